// The game line of a game of our own and the one a server sends, side by side: both as long
// forms, compared without their check and mate marks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

namespace qor::xfcc {

// The nodes of the game line from the first move on.
std::vector<MoveNode*> GameLineNodes(const Game& game);

// A long form without the check or mate mark and the blanks around it: "Ng1-f3".
std::string ComparableMove(std::string_view longForm);

struct ServerLine {
    std::vector<std::string> moves;  // comparable long forms
    std::vector<MoveMarks> marks;    // the glyphs, arrows and squares of each move
    std::string error;               // the importer's message when the text cannot be read
};

// The server's PGN movetext (UTF-8) played through the program's own move matching.
ServerLine ReadServerLine(std::string_view movetext);

// Where the two lines first part, or -1 when one is the start of the other.
int FirstDifference(const std::vector<MoveNode*>& local, const std::vector<std::string>& server);

// "12. Nf3" or "12... Nf6" for the move of the given ply (1 for White's first).
std::string NumberedMove(int ply, std::string_view move);

// The move as PGN writes it, English short algebraic: "Nf3", "exd6", "e8=Q+", "O-O".
std::string SanOf(const MoveNode& node);

}  // namespace qor::xfcc
