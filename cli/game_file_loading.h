// Loading one game file for the commands that render it.
#pragma once

#include <string>

#include "cli/commands.h"
#include "cli/game_arguments.h"

namespace qor::cli {

// Reads the file as File > Open does; the board then stands at the last game move. False
// after the file's name and the reason on err.
bool LoadGameFile(ToolSession& tool, const std::string& file, CommandIo& io);

}  // namespace qor::cli
