// The qor command-line tool; the commands register themselves (cli/commands.h).
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/help_layout.h"

namespace {

// The width of the terminal stdout goes to; the plain width when it is none.
std::size_t OutputWidth() {
    winsize size{};
    if (isatty(STDOUT_FILENO) == 1 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
        size.ws_col >= 20)
        return size.ws_col;
    return qor::cli::kPlainHelpWidth;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status =
        qor::cli::RunQor(args, std::cout, std::cerr, OutputWidth(), isatty(STDERR_FILENO) == 1);
    std::cout.flush();
    return status;
}
