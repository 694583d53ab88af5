// A session as the main window holds it, with a view that fills its move list the way the
// window does (through ComputeMoveListDisplay) and counts redraws.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/board_display.h"
#include "shell/logic/move_entry.h"
#include "shell/logic/move_list_display.h"

namespace qor::shell_test {

// Keeps the results of the display functions as plain values, so tests can look at what a window
// would draw. The session pointer is set by ShellSession after both objects exist; until then
// calls are counted but nothing is computed.
class WindowView final : public View {
  public:
    void Redraw() override {
        ++redraws;
        if (session != nullptr) board = ComputeBoardDisplay(*session);
    }
    void ShowMoveList() override {
        ++moveListsShown;
        if (session != nullptr) list = ComputeMoveListDisplay(*session);
    }
    void SetCaption(std::string_view text) override { caption = text; }

    // Not owned. The session in turn is built with this view, so the link can only be made
    // afterwards.
    Session* session = nullptr;
    int redraws = 0;
    int moveListsShown = 0;
    std::optional<BoardDisplay> board;
    MoveListDisplay list;
    std::string caption;
};

// The flags record what has moved or gone, so setting all six takes castling away from both sides.
inline constexpr std::uint32_t kNoCastling =
    castling::WhiteKingMoved | castling::WhiteQueenRookGone | castling::WhiteKingRookGone |
    castling::BlackKingMoved | castling::BlackQueenRookGone | castling::BlackKingRookGone;

struct Placed {
    std::string_view square;  // "e1"
    PieceCode piece;
};

// Platform and view are declared before the session because it is constructed from them. The view
// gets its session pointer before the first redraw, and the legal moves are built last, from the
// new position.
class ShellSession : public ::testing::Test {
  protected:
    ShellSession() : session(platform, view) {
        view.session = &session;
        NewGame(session, false);
        session.app.gameActive = true;
        session.view->Redraw();
        RebuildLegalMoves(session);
    }

    // A game from a set-up position without castling rights.
    void StartFromSetUp(std::initializer_list<Placed> pieces, bool whiteMove) {
        ClearBoard(session.setUp.board);
        for (int f = 1; f <= 8; ++f)
            for (int r = 1; r <= 8; ++r)
                session.setUp.board.Put(f, r, piece::Empty);
        for (const Placed& p : pieces) {
            // Files and ranks count from 1: "e1" gives 'e' - 'a' + 1 = 5 and '1' - '0' = 1.
            session.setUp.board.Put(p.square[0] - 'a' + 1, p.square[1] - '0', p.piece);
        }
        session.setUp.whiteMove = whiteMove;
        // The start flag and the castling state go in before NewGame, which has to begin from the
        // set-up board and not from the usual position.
        session.tree.SetUpStart = true;
        session.position.CastlingState = kNoCastling;
        NewGame(session, false);
        session.app.gameActive = true;
        session.view->Redraw();
        RebuildLegalMoves(session);
    }

    // Expects a letter and a digit; shorter names are not caught.
    static Square Sq(std::string_view name) { return Square{name[0] - 'a' + 1, name[1] - '0'}; }

    // The middle of a square in board pixels under the current orientation.
    Pixel Centre(std::string_view name) const {
        // The orientation is read at each call, so a name still hits its square after the board
        // has been turned.
        const Pixel corner = SquareToPixel(Sq(name), session.app.whiteAtBottom);
        return Pixel{corner.x + kSquareSize / 2, corner.y + kSquareSize / 2};
    }

    PickResult Pick(std::string_view name) {
        const Pixel p = Centre(name);
        return BoardMouseDown(session, p.x, p.y, MouseButton::Left);
    }
    DropOutcome Drop(std::string_view name, Modifiers modifiers = {}) {
        const Pixel p = Centre(name);
        return BoardMouseUp(session, p.x, p.y, MouseButton::Left, modifiers);
    }
    // The result is that of the drop alone. What the pick returned is not looked at.
    DropOutcome Drag(std::string_view from, std::string_view to, Modifiers modifiers = {}) {
        Pick(from);
        return Drop(to, modifiers);
    }
    // Plays moves by dragging; fails the test when one is not played.
    void DragMoves(std::initializer_list<std::pair<std::string_view, std::string_view>> moves) {
        for (const auto& [from, to] : moves) {
            // An ASSERT leaves only this helper. The calling test goes on, though it is marked as
            // failed.
            ASSERT_EQ(Drag(from, to), DropOutcome::Played) << from << "-" << to;
        }
    }

    std::vector<std::string> LongEntries() const {
        std::vector<std::string> moves;
        for (const std::string& entry : session.app.legalMoves.longList)
            moves.push_back(entry.substr(2));
        return moves;
    }

    HeadlessPlatform platform;
    WindowView view;
    Session session;
};

}  // namespace qor::shell_test
