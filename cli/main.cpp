// The qor command-line tool; the commands register themselves (cli/commands.h).
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = qor::cli::RunQor(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
