/*
 * Translates between engine move words and the program's own moves and texts. CheckEngineMoves
 * takes words in: each is looked up by FindMove among the legal moves of the position reached so
 * far, then applied, so every word depends on those before it. PathToNode goes the other way,
 * replaying a node's stored moves from the start and writing each with UciText. The show functions
 * format LineMove values that CheckEngineMoves has filled, including its mark for mate.
 */
#include "engine/engine_moves.h"

#include "core/move_matching.h"
#include "core/notation.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "engine/uci_info.h"

namespace qor::engine {

namespace {

// A kind that promotes to nothing gives '\0', the same value FindMove uses for a word without a
// fifth letter, so one comparison covers both cases.
char PromotionLetter(MoveKind kind) {
    switch (PromotedType(kind)) {
        case 5:
            return 'q';
        case 2:
            return 'r';
        case 4:
            return 'b';
        case 3:
            return 'n';
        default:
            return '\0';
    }
}

// The index of the move the engine means among the legal moves, or -1. Castling comes as the
// king's two-square move; an engine in its Chess960 habit sends the king taking its own rook,
// which is read as the same castling.
int FindMove(const Position& position, MoveChoice& choice, std::string_view word) {
    if (!LooksLikeUciMove(word)) return -1;
    const int fromFile = word[0] - 'a' + 1;
    const int fromRank = word[1] - '0';
    int toFile = word[2] - 'a' + 1;
    const int toRank = word[3] - '0';
    const char promotion = word.size() == 5 ? word[4] : '\0';
    const PieceCode mover = position.At(fromFile, fromRank);
    const PieceCode target = position.At(toFile, toRank);
    if (PieceType(mover) == 6 && fromRank == toRank && target != piece::Empty &&
        PieceType(target) == 2 && IsWhitePiece(mover) == IsWhitePiece(target)) {
        // With the king on e1, "e1h1" has toFile 8 > 5 and becomes 7, the g-file; "e1a1" becomes
        // 3, the c-file. The move must still be found among the legal ones below.
        toFile = toFile > fromFile ? 7 : 3;
    }
    for (std::size_t i = 0; i < choice.size(); ++i) {
        const Move& m = choice.Unflagged(i).move;
        if (m.FromFile != fromFile || m.FromRank != fromRank || m.ToFile != toFile ||
            m.ToRank != toRank)
            continue;
        // "e7e8" without a letter does not match a promotion, and a letter on an ordinary move
        // matches nothing.
        if (PromotionLetter(m.Kind) != promotion) continue;
        return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

CheckedLine CheckEngineMoves(const Position& start, const std::vector<std::string>& uciMoves) {
    CheckedLine line;
    // With no words, or an illegal first one, the end is the start position itself.
    line.end = start;
    for (const std::string& word : uciMoves) {
        // Built anew for each word, since the legal moves change with line.end.
        MoveChoice choice(line.end);
        const int index = FindMove(line.end, choice, word);
        if (index < 0) {
            line.illegalMove = word;
            break;
        }
        const auto at = static_cast<std::size_t>(index);
        const LegalMove& legal = choice.At(at);
        LineMove move;
        move.move = legal.move;
        move.longForm = LongForm(legal);
        move.shortForm = ShortFormAmong(choice, at);
        move.uci = UciText(legal.move);
        // Comes after the texts are made, while choice still belongs to the position before the
        // move.
        ApplyMove(line.end, legal.move, 0);
        line.moves.push_back(std::move(move));
    }
    // Only the last move of a line can end the game.
    if (!line.moves.empty() && MoveChoice(line.end).size() == 0 &&
        IsKingAttacked(line.end, line.end.SideToMove()))
        line.moves.back().mates = true;
    return line;
}

std::string UciText(const Move& move) {
    std::string text =
        SquareName(move.FromFile, move.FromRank) + SquareName(move.ToFile, move.ToRank);
    if (const char letter = PromotionLetter(move.Kind); letter != '\0') text += letter;
    return text;
}

GamePath PathToNode(const Game& game, const MoveNode& node) {
    GamePath path;
    path.position = StartPosition(game);
    // Taken before any move is applied, as the loop below changes path.position.
    path.startFen = FenOf(path.position, MoveLanguage::English, nullptr);
    std::vector<const MoveNode*> nodes;
    // Goes from the node up to the root, which has no parent and carries no move. For the root
    // itself the list stays empty and the path is just the start.
    for (const MoveNode* at = &node; at != nullptr && at->Parent != nullptr; at = at->Parent)
        nodes.push_back(at);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        // Each stored move is decoded in the position it was played from, so the order from root
        // to node must hold.
        const Move move =
            DecodeLongMoveIn(path.position, "  " + std::string((*it)->LongMove.View()));
        path.moves.push_back(UciText(move));
        ApplyMove(path.position, move, (*it)->Id);
    }
    return path;
}

namespace {

// The check of a mating move written as mate.
void MarkMate(const LineMove& move, std::string& text) {
    if (move.mates && !text.empty() && text.back() == '+') text.back() = '#';
}

}  // namespace

std::string ShownMove(const LineMove& move, bool shortAlgebraic, MoveLanguage language) {
    std::string text = shortAlgebraic ? move.shortForm : move.longForm;
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    // Comes after the blank is removed and before the letters change: " e8 =Q +" gives "e8 =Q #"
    // in a mating move.
    MarkMate(move, text);
    for (char& c : text)
        c = DisplayLetter(language, c);
    return text;
}

std::string SanText(const LineMove& move) {
    std::string text = move.shortForm;
    if (const auto at = text.find("e.p."); at != std::string::npos) text.erase(at, 4);
    // All blanks go before the mate mark is set: " e8 =Q +" becomes "e8=Q+", or "e8=Q#" when it
    // mates.
    std::erase(text, ' ');
    MarkMate(move, text);
    return text;
}

std::string ShownLine(const std::vector<LineMove>& moves, int startPly, bool shortAlgebraic,
                      MoveLanguage language) {
    std::string text;
    int ply = startPly;
    for (std::size_t i = 0; i < moves.size(); ++i, ++ply) {
        // An even ply means White is to move. From ply 23 the first move gets 23 / 2 + 1 = 12 and
        // "12... ", the next, at ply 24, "13. ".
        const bool white = ply % 2 == 0;
        if (!text.empty()) text += ' ';
        if (white) {
            text += std::to_string(ply / 2 + 1) + ". ";
        } else if (i == 0) {
            text += std::to_string(ply / 2 + 1) + "... ";
        }
        text += ShownMove(moves[i], shortAlgebraic, language);
    }
    return text;
}

}  // namespace qor::engine
