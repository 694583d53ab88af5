// Runs the qor tool in-process through its dispatcher and keeps what it printed and its exit
// status, for the tests of the commands.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace qor::test_support {

struct QorRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline QorRun Qor(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    QorRun run;
    run.status = cli::RunQor(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace qor::test_support
