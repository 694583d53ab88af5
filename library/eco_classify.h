// Naming the opening of a game: its game line is replayed and the position after every game
// move looked up in the ECO table, so that a transposition is recognised too; the deepest
// classified position wins, and its entry and those above it give the code and the names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/game_records.h"
#include "core/position.h"
#include "core/session.h"
#include "library/eco_table.h"

namespace qor {

inline constexpr std::string_view kEcoCaption = "ECO Classification";
inline constexpr std::string_view kEcoProblem = "Problem with ECO files?";
// A name is never longer than this, its abbreviations written out.
inline constexpr std::size_t kEcoNameWidth = 40;

struct EcoClassification {
    bool matched = false;
    std::string code;                  // ECOText: "B20", or empty
    std::array<std::string, 3> names;  // Var1, Var2, Var3: opening, variation, sub-variation
    // The dialog's caption: kEcoCaption, or "After " + the move that reached the position.
    std::string caption{kEcoCaption};
    // kEcoProblem when the game could not be replayed or named; empty otherwise.
    std::string message;
};

// Classifies the game whose tree hangs from root and starts from start (the initial
// position, or a set-up start, which its moves are replayed from). Only the game line is
// followed and only its game moves are compared; nothing of the game is changed.
EcoClassification ClassifyOpening(const EcoTable& table, const MoveNode& root,
                                  const Position& start);

// The code of a loaded game's opening for the ECO tag of its texts: the game line of the
// session's tree from its start position, the session itself untouched. Empty without a
// match or when the game cannot be replayed.
std::string EcoCodeOfGame(const EcoTable& table, const Session& game);

// The names of the table's text written out: "#" and a capital letter of the table
// (#A Attack, #D Defence, ...) becomes its word; another "#" stays. Cut to kEcoNameWidth.
std::string ExpandEcoAbbreviations(std::string_view text);

// Var1, then ", " + Var2 and ", " + Var3 where they are not empty.
std::string EcoNamesText(const EcoClassification& classification);

// What Set Clipboard copies: the code, " : " and the names.
std::string EcoClipboardText(const EcoClassification& classification);

}  // namespace qor
