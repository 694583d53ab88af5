#include "storage/tree_moves_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bitboard.h"
#include "core/move_matching.h"
#include "core/movegen.h"
#include "core/notation.h"
#include "core/position.h"
#include "core/refresh.h"
#include "core/working_position.h"
#include "game/game_tree.h"
#include "storage/short_form_fit.h"

namespace qor {

namespace {

// The stored long form with a mate sign read as the check it is.
std::string AsStored(std::string_view longMove) {
    std::string text(longMove);
    std::replace(text.begin(), text.end(), '#', '+');
    return text;
}

// The legal move whose long form is the text; `moves` is room for the candidates.
std::optional<LegalMove> LegalMoveOf(const WorkingPosition& position, std::string_view text,
                                     std::vector<LegalMove>& moves) {
    const LongFormReading reading = ReadLongForm(text, position.SideToMove());
    if (reading.fault != LongFormFault::None) return std::nullopt;
    const Move& m = reading.move;
    position.MovesBetween(m.FromFile, m.FromRank, m.ToFile, m.ToRank, moves);
    for (const LegalMove& legal : moves) {
        if (LongForm(legal) == text) return legal;
    }
    return std::nullopt;
}

// Calls rival(file, rank) for each square, other than the mover's own, that holds a piece
// like the mover, until it returns true; true when it did.
template <class Rival>
bool AnyLikePiece(const WorkingPosition& position, const LegalMove& move, Rival rival) {
    const Move& m = move.move;
    if (const auto& fast = position.Fast()) {
        const Colour colour = IsWhitePiece(move.piece) ? Colour::White : Colour::Black;
        bitboard::Bitboard like = fast->Pieces(colour, PieceType(move.piece)) &
                                  ~bitboard::Bit(bitboard::SquareOf(m.FromFile, m.FromRank));
        for (; like != 0; like &= like - 1) {
            const int square = __builtin_ctzll(like);
            if (rival(bitboard::FileOf(square), bitboard::RankOf(square))) return true;
        }
        return false;
    }
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            if ((file != m.FromFile || rank != m.FromRank) &&
                position.Board().At(file, rank) == move.piece && rival(file, rank))
                return true;
    return false;
}

// Whether a stored short form that fits its move (ShortFormFits) also tells it apart from
// every other legal move of a like piece to the same square: a damaged file can hold "Rb8"
// where two rooks reach b8, which no reader of the PGN could follow. Pawn moves and castling
// name themselves by their squares.
bool TellsItsMoveApart(const WorkingPosition& position, const LegalMove& move,
                       std::string_view shortForm, std::vector<LegalMove>& room) {
    const MoveKind kind = move.move.Kind;
    if (PieceType(move.piece) == 1 || kind == MoveKind::CastleKingSide ||
        kind == MoveKind::CastleQueenSide)
        return true;
    std::string_view core = shortForm.substr(0, shortForm.find(' '));
    if (core.size() < 3) return true;  // ShortFormFits has read it; nothing more to tell
    core.remove_prefix(1);
    core.remove_suffix(2);
    if (!core.empty() && core.back() == 'x') core.remove_suffix(1);
    if (core.size() == 2) return true;  // the whole from-square
    const bool byFile = core.size() == 1 && core[0] >= 'a' && core[0] <= 'h';
    const bool byRank = core.size() == 1 && core[0] >= '1' && core[0] <= '8';
    const Move& m = move.move;
    return !AnyLikePiece(position, move, [&](int file, int rank) {
        // A rival counts only where the written part of the from-square is its own too.
        if ((byFile && file != m.FromFile) || (byRank && rank != m.FromRank)) return false;
        position.MovesBetween(file, rank, m.ToFile, m.ToRank, room);
        return !room.empty();
    });
}

struct Frame {
    MoveNode* node;
    WorkingPosition position;  // after the node's move
    bool onGameLine;
};

}  // namespace

TreeMovesCheck CheckTreeMoves(Session& session) {
    TreeMovesCheck result;
    MoveNode* root = session.app.rootNode;
    if (root == nullptr) return result;
    GoToStart(session);
    const int nodesBefore = session.tree.NodeCount;

    // Each frame's slot is taken over by its first child that fits, the others get copies:
    // along a line of single moves no position is copied at all.
    std::vector<Frame> stack{{root, WorkingPosition(session.position), true}};
    struct Fit {
        MoveNode* node;
        Move move;
    };
    std::vector<MoveNode*> children;
    std::vector<std::string> kept;  // the moves of the children that stay, as stored
    std::vector<Fit> fits;
    std::vector<MoveNode*> unfit;
    std::vector<LegalMove> between;
    std::vector<LegalMove> rivals;
    while (!stack.empty()) {
        const std::size_t at = stack.size() - 1;
        MoveNode* const parent = stack[at].node;
        MoveNode* first = parent->FirstChild;
        if (first == nullptr) {
            stack.pop_back();
            continue;
        }

        children.clear();
        MoveNode* child = first;
        do {
            children.push_back(child);
            child = child->NextSibling;
        } while (child != first);
        // The game child is checked first: a variation that repeats its move is the one to go.
        MoveNode* gameChild = stack[at].onGameLine ? NextGameChild(*parent) : nullptr;
        if (gameChild != nullptr && gameChild != first) {
            std::stable_partition(children.begin(), children.end(),
                                  [gameChild](const MoveNode* n) { return n == gameChild; });
        }

        kept.clear();
        fits.clear();
        unfit.clear();
        for (MoveNode* node : children) {
            std::string text = AsStored(node->LongMove.View());
            const std::optional<LegalMove> legal = LegalMoveOf(stack[at].position, text, between);
            const bool repeated = std::find(kept.begin(), kept.end(), text) != kept.end();
            if (!legal || repeated) {
                if (node == gameChild) {
                    result.gameLineFits = false;
                    return result;
                }
                unfit.push_back(node);
                continue;
            }
            // A short form that says another move, or does not tell it apart from another,
            // gives way to the move's own short form, made in its position: the texts of the
            // game (PGN first) write the short form as it stands.
            if (!ShortFormFits(node->ShortMove.View(), node->LongMove.View()) ||
                !TellsItsMoveApart(stack[at].position, *legal, node->ShortMove.View(), rivals))
                node->ShortMove = ShortFormIn(stack[at].position, legal->move);
            node->Played = legal->move;
            fits.push_back({node, legal->move});
            kept.push_back(std::move(text));
        }
        for (MoveNode* node : unfit)
            RemoveSubtree(session, *node);

        if (fits.empty()) {
            stack.pop_back();
            continue;
        }
        for (std::size_t k = 1; k < fits.size(); ++k) {
            stack.push_back(stack[at]);
            Frame& next = stack.back();
            next.node = fits[k].node;
            next.onGameLine = fits[k].node == gameChild;
            next.position.Advance(fits[k].move);
        }
        Frame& reused = stack[at];
        reused.node = fits[0].node;
        reused.onGameLine = fits[0].node == gameChild;
        reused.position.Advance(fits[0].move);
    }
    result.leftOut = nodesBefore - session.tree.NodeCount;
    return result;
}

std::string LeftOutMovesMessage(int leftOut) {
    if (leftOut == 1) return "1 variation move was left out: it does not fit its position";
    return std::to_string(leftOut) +
           " variation moves were left out: a move that does not fit its position goes with the "
           "moves after it";
}

}  // namespace qor
