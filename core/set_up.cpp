/*
 * Starts a board set-up and later judges the finished board. PrepareSetUpState resets the
 * session's shared SetUpState to an empty board. CheckSetUp then reads that board and its boxes,
 * and either refuses it with a message or trims the castling claims the pieces do not support. The
 * trimmed boxes are written back to SetUpState, but the castling bits are only returned in the
 * result: the session's Position is not touched by the check.
 */
#include "core/position_codes.h"

namespace qor {

void PrepareSetUpState(Session& session) {
    session.position.CastlingState = 0;
    SetUpState& setUp = session.setUp;
    setUp.whiteMove = true;
    setUp.whiteOO = setUp.whiteOOO = setUp.blackOO = setUp.blackOOO = false;
    setUp.enPassantFile = 0;
    session.app.gameFileName = "";
    session.app.lastAddedNode = nullptr;
    session.app.setUpMode = true;
    session.tree.SetUpStart = true;
    ClearBoard(setUp.board);
    setUp.activeItem = piece::Empty;
    // The board is empty now, so no king stands on it: flags left over from an earlier
    // set-up would refuse the first king placed and let OK look for a king that is not there.
    setUp.whiteKingPlaced = false;
    setUp.blackKingPlaced = false;
}

SetUpCheck CheckSetUp(Session& session) {
    SetUpState& setUp = session.setUp;
    const Position& board = setUp.board;
    SetUpCheck check;
    if (!setUp.whiteKingPlaced || !setUp.blackKingPlaced) {
        session.platform.ShowMessage("Needs a King");
        check.verdict = SetUpVerdict::NeedsAKing;
        return check;
    }
    // The side that has just moved may not be left in check: with White to move, it is the black
    // king that is tested.
    const Colour notToMove = setUp.whiteMove ? Colour::Black : Colour::White;
    if (IsKingAttacked(board, notToMove)) {
        session.platform.ShowMessage("King can be taken");
        check.verdict = SetUpVerdict::KingCanBeTaken;
        return check;
    }

    // Kept from before the trimming, so that the message appears only if a ticked box was cleared,
    // and once however many were.
    const bool before[4] = {setUp.whiteOO, setUp.whiteOOO, setUp.blackOO, setUp.blackOOO};
    const bool whiteKingHome = board.At(5, 1) == piece::WhiteKing;
    const bool blackKingHome = board.At(5, 8) == piece::BlackKing;
    if (!whiteKingHome) setUp.whiteOO = setUp.whiteOOO = false;
    if (!blackKingHome) setUp.blackOO = setUp.blackOOO = false;
    if (board.At(1, 1) != piece::WhiteRook) setUp.whiteOOO = false;
    if (board.At(8, 1) != piece::WhiteRook) setUp.whiteOO = false;
    if (board.At(1, 8) != piece::BlackRook) setUp.blackOOO = false;
    if (board.At(8, 8) != piece::BlackRook) setUp.blackOO = false;
    const bool after[4] = {setUp.whiteOO, setUp.whiteOOO, setUp.blackOO, setUp.blackOOO};
    for (int i = 0; i < 4; ++i) {
        if (before[i] && !after[i]) {
            session.platform.ShowMessage("NB Castling checks amended");
            break;
        }
    }

    setUp.enPassantFile = PossibleEnPassantFile(
        board, setUp.whiteMove ? Colour::White : Colour::Black, setUp.enPassantFile);

    // Set bits are lost rights. With the white king on e1, only whiteOO left ticked and the black
    // king away from e8, the state is 2 + 8 + 16 + 32 = 58.
    std::uint32_t state = 0;
    if (!whiteKingHome) state |= castling::WhiteKingMoved;
    if (!blackKingHome) state |= castling::BlackKingMoved;
    if (!setUp.whiteOOO) state |= castling::WhiteQueenRookGone;
    if (!setUp.whiteOO) state |= castling::WhiteKingRookGone;
    if (!setUp.blackOOO) state |= castling::BlackQueenRookGone;
    if (!setUp.blackOO) state |= castling::BlackKingRookGone;
    check.verdict = SetUpVerdict::Accepted;
    check.castlingState = state;
    return check;
}

}  // namespace qor
