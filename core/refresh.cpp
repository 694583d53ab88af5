/*
 * Keeps the board, the list of legal moves and the end-of-game messages in step with the current
 * node. RebuildLegalMoves works from session.position alone, spells each move through LongForm,
 * and then looks at the current node's children to mark moves already in the tree. GoToStart and
 * ApplyMove change the position but leave the list as it was, so a rebuild has to follow them,
 * with currentNode already set to the node the position belongs to.
 */
#include "core/refresh.h"

#include "core/move_matching.h"
#include "core/notation.h"
#include "core/working_position.h"

namespace qor {

namespace {

constexpr char kPieceLetters[7] = {' ', ' ', 'R', 'N', 'B', 'Q', 'K'};

// Marker and mate sign for an entry from the children of the current node.
void MarkFromChildren(const MoveNode* current, std::string& entry) {
    if (current == nullptr || current->FirstChild == nullptr) return;
    // The view looks into entry itself, past the marker and its blank; it stays valid because the
    // loop only overwrites single characters and never changes the length.
    const std::string_view longForm = std::string_view(entry).substr(2);
    const MoveNode* first = current->FirstChild;
    const MoveNode* child = first;
    do {
        if (child->LongMove.View() == longForm) {
            entry[0] = child->IsGameMove ? '*' : '?';
            if (child->IsMate) {
                if (auto plus = entry.find('+'); plus != std::string::npos) entry[plus] = '#';
            }
        }
        // Ends at a null link or on coming back to the first child, so open and circular sibling
        // chains both work.
        child = child->NextSibling;
    } while (child != nullptr && child != first);
}

// The IsMate flag set here is what later lets MarkFromChildren show "#" once the parent is current
// again; a comment already on the node is kept.
void AnnounceMate(Session& session) {
    session.platform.ShowMessage("Checkmate", MessageKind::Announcement);
    MoveNode* node = session.app.currentNode;
    if (node == nullptr) return;
    node->IsMate = 1;
    if (node->Comment.empty()) {
        node->Comment = " # ";
        session.view->ShowComment();
    }
}

void AnnounceStalemate(Session& session) {
    session.platform.ShowMessage("Stalemate", MessageKind::Announcement);
    MoveNode* node = session.app.currentNode;
    if (node != nullptr && node->Comment.empty()) {
        node->Comment = "Stalemate";
        session.view->ShowComment();
    }
}

}  // namespace

void GoToStart(Session& session) {
    session.app.currentNode = session.app.rootNode;
    session.position = StartPosition(session);
}

Position StartPosition(const Session& session) {
    Position pos;
    // Only the parity matters for the side to move: 1 gives Black the first move.
    pos.PlyCount = session.tree.SetUpStart && !session.setUp.whiteMove ? 1 : 0;
    pos.CastlingState = session.app.rootNode != nullptr ? session.app.rootNode->CastlingState : 0;
    pos.EnPassantFile = session.tree.SetUpStart ? session.setUp.enPassantFile : 0;
    // The border must read as off the board; both branches below fill only the 8 x 8 interior.
    pos.Board.fill(piece::OffBoard);
    if (session.tree.SetUpStart) {
        for (int f = 1; f <= 8; ++f)
            for (int r = 1; r <= 8; ++r)
                pos.Put(f, r, session.setUp.board.At(f, r));
    } else {
        PlaceInitialPieces(pos);
    }
    return pos;
}

// The current node only supplies the id for an error text and is not advanced here. If the move
// throws, the view is left alone.
void ApplyMove(Session& session, const Move& move) {
    const MoveNode* current = session.app.currentNode;
    ApplyMove(session.position, move, current != nullptr ? current->Id : 0);
    session.view->SetDeleteLastMoveEnabled(true);
}

std::string LongForm(const LegalMove& legal) {
    const Move& m = legal.move;
    // Put together in place: the longest form, " e5xd6 e.p. +", fits in 16 characters.
    char text[16];
    std::size_t size = 0;
    auto add = [&text, &size](std::string_view part) {
        // copy checks no bounds in text and adds no NUL, so size alone marks the end; the longest
        // form takes 6 + 5 + 2 = 13 characters.
        part.copy(text + size, part.size());
        size += part.size();
    };
    if (m.Kind == MoveKind::CastleKingSide) {
        add(" O-O");
    } else if (m.Kind == MoveKind::CastleQueenSide) {
        add(" O-O-O");
    } else {
        // These six characters have fixed columns, as in "Ng1-f3" or " e4xd5"; HalfMoveClockAt
        // relies on the blank for a pawn and on the separator at index 3.
        text[size++] = kPieceLetters[PieceType(legal.piece)];
        text[size++] = static_cast<char>('a' + m.FromFile - 1);
        text[size++] = static_cast<char>('0' + m.FromRank);
        text[size++] = IsCaptureKind(m.Kind) ? 'x' : '-';
        text[size++] = static_cast<char>('a' + m.ToFile - 1);
        text[size++] = static_cast<char>('0' + m.ToRank);
        if (m.Kind == MoveKind::EnPassant) add(" e.p.");
        if (IsPromotion(m.Kind)) {
            add(" =");
            text[size++] = kPieceLetters[PromotedType(m.Kind)];
        }
    }
    if (legal.givesCheck) add(" +");
    return std::string(text, size);
}

void RebuildLegalMoves(Session& session) {
    AppState& app = session.app;
    LegalMoveList& list = app.legalMoves;
    const std::vector<LegalMove> moves = WorkingPosition(session.position).LegalMoves();
    list.longList.clear();
    list.longList.reserve(moves.size());
    for (const LegalMove& legal : moves) {
        std::string entry;
        entry += kNewMoveMarker;
        entry += ' ';
        entry += LongForm(legal);
        MarkFromChildren(app.currentNode, entry);
        list.longList.push_back(std::move(entry));
    }

    // An import needs the short forms even while display is suspended; bulk jobs do not.
    if (!app.refreshSuspended || app.importRunning) {
        list.shortList.clear();
        list.shortList.reserve(moves.size());
        // Both lists keep the order of moves, so one index names the same move in all three.
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const std::string& entry = list.longList[i];
            // Takes over the marker that MarkFromChildren has already set.
            std::string shortEntry = entry.substr(0, 2);
            shortEntry += ShortFormAmong(moves[i], moves);
            // A move known to mate shows "#" for its check in both forms.
            if (entry.find('#') != std::string::npos) {
                if (auto plus = shortEntry.find('+'); plus != std::string::npos)
                    shortEntry[plus] = '#';
            }
            list.shortList.push_back(std::move(shortEntry));
        }
        list.isFullList = true;
    }
    // An import leaves here with both lists built, but without display or announcements.
    if (app.refreshSuspended || app.importRunning) return;

    session.view->ShowMoveList();
    // No legal move means mate if the side to move is in check, otherwise stalemate.
    if (list.longList.empty() && !app.announcementsSuppressed) {
        if (IsKingAttacked(session.position, session.position.SideToMove())) {
            AnnounceMate(session);
        } else {
            AnnounceStalemate(session);
        }
    }
    // 100 half-moves are 50 by each side.
    if (HalfMoveClock(session) >= 100)
        session.platform.ShowMessage("Draw on 50 move rule", MessageKind::Announcement);
}

int HalfMoveClock(const Session& session) {
    return HalfMoveClockAt(session.app.currentNode);
}

// Walks back towards the root, which has no parent and is not counted. The pawn move or capture
// that stops the walk is not counted either: after " e2-e4" the result is 0, after a following
// "Ng8-f6" it is 1.
int HalfMoveClockAt(const MoveNode* node) {
    int count = 0;
    for (; node != nullptr && node->Parent != nullptr; node = node->Parent) {
        const std::string_view move = node->LongMove.View();
        // Castling also starts with a blank, so the "O" test keeps " O-O" from passing as a pawn
        // move.
        const bool pawnMove = move.size() > 1 && move[0] == ' ' && move[1] != 'O';
        const bool capture = move.size() > 3 && move[3] == 'x';
        if (pawnMove || capture) break;
        ++count;
    }
    return count;
}

}  // namespace qor
