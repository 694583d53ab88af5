#include "shell/logic/board_highlights.h"

#include <algorithm>
#include <string_view>

namespace qor {

namespace {

std::optional<Square> SquareAt(std::string_view text, std::size_t at) {
    if (text.size() < at + 2) return std::nullopt;
    const int file = text[at] - 'a' + 1;
    const int rank = text[at + 1] - '0';
    if (file < 1 || file > 8 || rank < 1 || rank > 8) return std::nullopt;
    return Square{file, rank};
}

// The king's two squares of a castling written from `at` on ("O-O", "O-O-O").
std::vector<Square> CastlingSquares(std::string_view text, std::size_t at, int rank) {
    const bool queenSide = text.substr(at).starts_with("O-O-O");
    return {Square{5, rank}, Square{queenSide ? 3 : 7, rank}};
}

}  // namespace

BoardHighlights HighlightsFor(const Session& session) {
    const AppState& app = session.app;
    BoardHighlights marks;
    if (!app.gameActive || app.setUpMode) return marks;

    // The long form of a move: piece letter or blank, from-square, "-" or "x", to-square.
    const MoveNode* current = app.currentNode;
    if (current != nullptr && current != app.rootNode) {
        const std::string_view move = current->LongMove.View();
        const int moverRank = session.position.SideToMove() == Colour::White ? 8 : 1;
        if (move.size() > 1 && move[1] == 'O') {
            marks.lastMove = CastlingSquares(move, 1, moverRank);
        } else if (const auto from = SquareAt(move, 1), to = SquareAt(move, 4); from && to) {
            marks.lastMove = {*from, *to};
        }
    }

    // A list narrowed to one piece's moves: marker, blank, then the long form.
    if (!app.legalMoves.isFullList && app.pickedSquare.file != 0) {
        marks.picked = app.pickedSquare;
        const int rank = session.position.SideToMove() == Colour::White ? 1 : 8;
        for (const std::string& entry : app.legalMoves.longList) {
            std::optional<Square> to;
            if (entry.size() > 3 && entry[3] == 'O')
                to = CastlingSquares(entry, 3, rank)[1];
            else
                to = SquareAt(entry, 6);
            if (to && std::find(marks.reachable.begin(), marks.reachable.end(), *to) ==
                          marks.reachable.end())
                marks.reachable.push_back(*to);
        }
    }
    return marks;
}

}  // namespace qor
