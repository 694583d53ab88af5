// Which engine program to run.
#pragma once

#include <string>
#include <string_view>

namespace qor::engine {

// The engine named by the user (settings or --engine) when given, else $QOR_ENGINE, else
// "stockfish" on PATH, else /usr/games/stockfish. A name without "/" is looked up on PATH.
// A choice of the user's comes back even when it is no program, so that starting it names
// the fault; empty when nothing was chosen and no stockfish is found.
std::string FindEnginePath(std::string_view chosen);

inline constexpr std::string_view kNoEngine =
    "No engine found: name one (--engine PATH, $QOR_ENGINE or the engine settings) or "
    "install stockfish";

}  // namespace qor::engine
