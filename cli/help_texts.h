// The parts of qor's help that belong to no single command: its one-line description and
// the closing notes on texts and exit statuses. `qor --help` and the manual page print the
// same words.
#pragma once

#include <string>
#include <string_view>

namespace qor::cli {

inline constexpr std::string_view kQorTagline =
    "the chess rules, notation and game files of QOR Chess on the command line";

inline constexpr std::string_view kTextsNote =
    "Texts are printed in UTF-8; game texts are read and written in Windows-1252. In the\n"
    "rows that commands print, fields are separated by tabs, and a control character inside\n"
    "a field (a line break or a tab in a file name or a game text) is printed as \\n, \\r,\n"
    "\\t or \\xHH, so that every row stays one line.\n";

inline constexpr std::string_view kExitStatusNote =
    "  0  done\n"
    "  1  wrong arguments (the usage is printed), or some files failed, each named on\n"
    "     stderr\n"
    "  2  the program refused a position, a move or a file, or stopped on an internal\n"
    "     error; its message is on stderr, an internal error as \"Error : ...?\"\n";

// The manual page qor(1) in roff: the usage, every registered command with its synopsis,
// summary and details, the position arguments and the closing notes.
std::string ManPage(std::string_view version);

}  // namespace qor::cli
