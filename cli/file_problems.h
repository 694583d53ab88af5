// Why a file named on the command line could not be read or written, in a few words for the
// line that follows the program's own message.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "storage/game_file.h"

namespace qor::cli {

// Why a PGN file lists no games (empty, binary, or UTF-16 without its byte order mark).
inline constexpr std::string_view kNoPgnGames =
    "no PGN games in it (each game begins with an [Event tag)";

// The reason a game file did not load: "path too long", "no such file", "is a folder", the
// system's reason when it cannot be opened, and otherwise "not a game file" (the file is
// there and readable, but empty, binary or damaged).
std::string ReadProblem(std::string_view name);

// The reason a game file did not load, as `qor` gives it after the file's name: the file
// system's reason where the file cannot be read, else the reader's own ("line 7: no field
// separator after the Sent date").
std::string LoadProblem(std::string_view name, const GameLoadResult& result);

// The reason a write failed: "path too long" and "is a folder" as for reading, otherwise
// the system's own text ("No space left on device", "Permission denied").
std::string WriteProblem(std::error_code reason);

}  // namespace qor::cli
