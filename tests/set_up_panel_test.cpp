/*
 * Drives the logic behind setting up a position by hand, without a window: clicks arrive as
 * coordinates or squares, and the tests read the session, the panel, the recorded beeps and
 * messages and the board drawn. CreateClick or a FEN from the clipboard opens set up mode; pieces
 * are then chosen and placed in session.setUp, which is apart from the game until OK. OK checks
 * the position and either leaves the mode open for corrections or starts a new game and shows the
 * details editor. Abort and New leave the mode without using the position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/position_codes.h"
#include "game/navigation.h"
#include "shell/logic/set_up_panel.h"
#include "shell/logic/window_commands.h"
#include "shell_logic_fixture.h"

namespace qor {
namespace {

// Takes the place of the game details dialog and confirms it at once. It counts its calls and
// keeps a copy of the form as it arrived, so a test can tell whether and with what contents OK
// opened it.
class CountingEditor final : public GameDetailsEditor {
  public:
    bool Edit(Session&, GameDetailsForm& form) override {
        ++shown;
        seen = form;
        return true;
    }
    int shown = 0;
    GameDetailsForm seen;
};

class SetUpPanelTest : public shell_test::ShellSession {
  protected:
    void Create() { ASSERT_TRUE(CreateClick(session, panel)); }
    // Picks a piece as a user would, by a click inside its cell: White in column 0, Black in
    // column 1, with rows following the piece type from the pawn down. A black knight is in column
    // 1, row 2. The ASSERT leaves just this helper when it fails, not the test that called it.
    void Choose(PieceCode piece) {
        const int column = IsBlackPiece(piece) ? 1 : 0;
        const int row = PieceType(piece) - 1;
        ChoiceMouseDown(session, column * kChoiceCell + 10, row * kChoiceCell + 30);
        ASSERT_EQ(session.setUp.activeItem, piece);
    }
    // Needs an empty square, because a click on an occupied one lifts the piece there instead of
    // placing the chosen one. "e4" becomes file 5, rank 4, both counted from 1.
    void Place(PieceCode piece, std::string_view square) {
        Choose(piece);
        SetUpBoardClick(session, square[0] - 'a' + 1, square[1] - '0');
    }
    PieceCode At(std::string_view square) const {
        return session.setUp.board.At(square[0] - 'a' + 1, square[1] - '0');
    }

    SetUpPanel panel;
    CountingEditor editor;
};

TEST_F(SetUpPanelTest, CreateOpensAnEmptyBoardWithTheMenusOfSetUp) {
    // A name left over from the earlier game, which Create has to clear.
    session.app.gameFileName = "old.qor";
    Create();
    EXPECT_TRUE(panel.visible);
    EXPECT_TRUE(session.app.setUpMode);
    EXPECT_TRUE(session.app.gameActive);
    EXPECT_TRUE(session.setUp.whiteMove);
    EXPECT_FALSE(session.setUp.whiteOO || session.setUp.whiteOOO || session.setUp.blackOO ||
                 session.setUp.blackOOO);
    EXPECT_TRUE(session.app.gameFileName.empty());
    EXPECT_EQ(SelectedPicture(session), 24);  // nothing chosen: the empty light square
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r)
            EXPECT_EQ(session.setUp.board.At(f, r), piece::Empty);
    // An ASSERT, since the next line reads through the optional.
    ASSERT_TRUE(view.board.has_value());
    EXPECT_EQ(view.board->boardHint, "Copy to an empty square or remove a piece");
    const SetUpMenus menus = SetUpMenusFor(session, panel);
    EXPECT_FALSE(menus.fileItemsEnabled);
    EXPECT_FALSE(menus.editMoveLibraryVisible);
    EXPECT_FALSE(menus.viewItemsEnabled);
}

TEST_F(SetUpPanelTest, TheChooserGivesEachCellItsPiece) {
    Create();
    const PieceCode white[] = {piece::WhitePawn,   piece::WhiteRook,  piece::WhiteKnight,
                               piece::WhiteBishop, piece::WhiteQueen, piece::WhiteKing};
    for (int row = 0; row < kChoiceRows; ++row) {
        EXPECT_EQ(ChoicePiece(0, row), white[row]);
        // Each black piece code is the white one plus 6, in the same row order.
        EXPECT_EQ(ChoicePiece(1, row), white[row] + 6);
    }
    // The last pixel of the chooser's bottom right cell: two columns and six rows of 48 end at 95
    // and 287.
    ChoiceMouseDown(session, 95, 287);
    EXPECT_EQ(session.setUp.activeItem, piece::BlackKing);
    EXPECT_EQ(SelectedPicture(session), 21);  // "bkl"
    ChoiceMouseDown(session, 0, 0);
    EXPECT_EQ(session.setUp.activeItem, piece::WhitePawn);
    // One pixel beyond an edge changes nothing, so the pawn stays chosen. The negative value needs
    // its own check, as -1 / 48 is 0 in C++ and would pass for the first column.
    ChoiceMouseDown(session, 96, 10);  // outside the two columns
    ChoiceMouseDown(session, 10, 288);
    ChoiceMouseDown(session, -1, 10);
    EXPECT_EQ(session.setUp.activeItem, piece::WhitePawn);
    EXPECT_EQ(ChoicePicture(1, 2), 9);  // "bnl"
}

struct ClickCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    PieceCode piece;
    const char* square;
    bool refused;
};

class SetUpClicks : public SetUpPanelTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SetUpClicks, RefusePawnsOnTheEdgeAndSecondKings) {
    const ClickCase& c = GetParam();
    Create();
    // With both kings on the board, a further king of either colour is one too many.
    Place(piece::WhiteKing, "a1");
    Place(piece::BlackKing, "h8");
    // Beeps and redraws are measured from here, so that placing the kings does not count.
    platform.beeps.clear();
    const int redraws = view.redraws;
    Place(c.piece, c.square);
    if (c.refused) {
        EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});
        EXPECT_EQ(At(c.square), piece::Empty);
        EXPECT_EQ(view.redraws, redraws);
    } else {
        EXPECT_TRUE(platform.beeps.empty());
        EXPECT_EQ(At(c.square), c.piece);
        // Exactly one redraw for choosing and placing together, so the choice alone must not
        // redraw the board.
        EXPECT_EQ(view.redraws, redraws + 1);
    }
}

// Pawns of both colours are barred from rank 1 and from rank 8. The last three cases are the
// allowed neighbours: pawns one rank inside the edge, and a queen on rank 8.
INSTANTIATE_TEST_SUITE_P(
    Squares, SetUpClicks,
    ::testing::Values(ClickCase{"WhitePawnRank1", piece::WhitePawn, "e1", true},
                      ClickCase{"WhitePawnRank8", piece::WhitePawn, "e8", true},
                      ClickCase{"BlackPawnRank1", piece::BlackPawn, "d1", true},
                      ClickCase{"BlackPawnRank8", piece::BlackPawn, "d8", true},
                      ClickCase{"SecondWhiteKing", piece::WhiteKing, "e4", true},
                      ClickCase{"SecondBlackKing", piece::BlackKing, "e5", true},
                      ClickCase{"PawnRank2", piece::WhitePawn, "e2", false},
                      ClickCase{"BlackPawnRank7", piece::BlackPawn, "e7", false},
                      ClickCase{"QueenRank8", piece::WhiteQueen, "d8", false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SetUpPanelTest, AClickOnAPiecePicksItUp) {
    Create();
    Place(piece::WhiteKing, "e1");
    Place(piece::WhiteRook, "a1");
    // The rook is the active item at this point, but the square is occupied, so the click lifts
    // the king instead of placing the rook.
    SetUpBoardClick(session, 5, 1);  // the king is lifted and becomes the active item
    EXPECT_EQ(At("e1"), piece::Empty);
    EXPECT_EQ(session.setUp.activeItem, piece::WhiteKing);
    EXPECT_EQ(SelectedPicture(session), 20);
    // Lifting must clear this flag; otherwise putting the king down on g1 would be refused as a
    // second king.
    EXPECT_FALSE(session.setUp.whiteKingPlaced);
    SetUpBoardClick(session, 7, 1);  // and put down elsewhere
    EXPECT_EQ(At("g1"), piece::WhiteKing);
    EXPECT_TRUE(session.setUp.whiteKingPlaced);
    EXPECT_TRUE(platform.beeps.empty());
}

TEST_F(SetUpPanelTest, WhiteMoveTurnsTheSideToMoveOnTheBoard) {
    Create();
    const int redraws = view.redraws;
    WhiteMoveClick(session, false);
    EXPECT_FALSE(session.setUp.whiteMove);
    EXPECT_EQ(view.redraws, redraws + 1);
    EXPECT_NE(view.board->nextMove2.find("Black to move"), std::string::npos);
}

// ---- OK and Abort --------------------------------------------------------------------------

TEST_F(SetUpPanelTest, WithoutBothKingsOkRefusesAndTheBoardStaysToBeAmended) {
    Create();
    Place(piece::WhiteKing, "e1");
    Place(piece::WhiteQueen, "d4");
    // The refusal leaves mode, panel and pieces as they were and does not open the editor, so one
    // more piece is enough to continue.
    EXPECT_EQ(SetUpOKClick(session, panel, editor), SetUpVerdict::NeedsAKing);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Needs a King"});
    EXPECT_TRUE(session.app.setUpMode);
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(At("d4"), piece::WhiteQueen);
    EXPECT_EQ(editor.shown, 0);

    // Amended, it is accepted.
    Place(piece::BlackKing, "e8");
    EXPECT_EQ(SetUpOKClick(session, panel, editor), SetUpVerdict::Accepted);
}

TEST_F(SetUpPanelTest, TheSideNotToMoveInCheckIsRefused) {
    Create();
    Place(piece::WhiteKing, "e1");
    Place(piece::BlackKing, "e8");
    // The e-file between e4 and e8 is empty.
    Place(piece::WhiteRook, "e4");  // gives check, and White is to move
    EXPECT_EQ(SetUpOKClick(session, panel, editor), SetUpVerdict::KingCanBeTaken);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"King can be taken"});
    EXPECT_TRUE(session.app.setUpMode);
    EXPECT_TRUE(panel.visible);

    // The same pieces with Black to move are an ordinary check that Black has to answer.
    WhiteMoveClick(session, false);
    EXPECT_EQ(SetUpOKClick(session, panel, editor), SetUpVerdict::Accepted);
    // An odd ply count stands for Black to move, so the game starts at 1 and not at 0.
    EXPECT_EQ(session.position.PlyCount, 1);
}

TEST_F(SetUpPanelTest, AnAcceptedSetUpStartsANewGameFromIt) {
    Create();
    Place(piece::WhiteKing, "g1");
    Place(piece::WhiteRook, "h1");
    Place(piece::BlackKing, "e8");
    Place(piece::BlackRook, "a8");
    Place(piece::WhitePawn, "e2");
    // White's box cannot hold, because the king is on g1 and not on e1. Black's can, with the king
    // on e8 and the rook on a8. OK corrects the first, keeps the second and says so in a message
    // instead of refusing.
    CastlingBoxClick(session, CastlingBox::WhiteOO, true);
    CastlingBoxClick(session, CastlingBox::BlackOOO, true);
    session.header.White = "Old";

    EXPECT_EQ(SetUpOKClick(session, panel, editor), SetUpVerdict::Accepted);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"NB Castling checks amended"});
    EXPECT_FALSE(session.setUp.whiteOO);
    EXPECT_TRUE(session.setUp.blackOOO);
    // The flags record rights that are lost. Both white rooks count as gone although one stands on
    // h1, and Black loses just the king's side, which leaves the single q in the FEN.
    EXPECT_EQ(session.app.rootNode->CastlingState,
              castling::WhiteKingMoved | castling::WhiteQueenRookGone |
                  castling::WhiteKingRookGone | castling::BlackKingRookGone);
    EXPECT_FALSE(session.app.setUpMode);
    EXPECT_FALSE(panel.visible);
    EXPECT_TRUE(session.tree.SetUpStart);
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(editor.seen.startDate, "07/03/1999");
    // The new game must have cleared the old header before the editor gets its form.
    EXPECT_TRUE(editor.seen.white.empty());
    EXPECT_EQ(MakeFen(session), "r3k3/8/8/8/8/8/4P3/6KR w q - 0 1");
    const SetUpMenus menus = SetUpMenusFor(session, panel);
    EXPECT_TRUE(menus.fileItemsEnabled && menus.editMoveLibraryVisible && menus.viewItemsEnabled);
    EXPECT_EQ(view.board->boardHint, "Click on piece to show just its moves (see F9)");
    // White plays on from it.
    const std::vector<std::string> moves = LongEntries();
    // Entries of the long list begin with a space.
    EXPECT_NE(std::find(moves.begin(), moves.end(), " e2-e4"), moves.end());
}

TEST_F(SetUpPanelTest, AbortGoesBackToTheInitialPosition) {
    Create();
    Place(piece::WhiteKing, "e1");
    SetUpAbortClick(session, panel);
    EXPECT_FALSE(session.app.setUpMode);
    EXPECT_FALSE(session.tree.SetUpStart);
    EXPECT_FALSE(panel.visible);
    EXPECT_EQ(MakeFen(session), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // The usual 20 first moves, 16 by pawns and 4 by knights, show that the move list was rebuilt
    // along with the board.
    EXPECT_EQ(session.app.legalMoves.longList.size(), 20u);
    EXPECT_TRUE(SetUpMenusFor(session, panel).fileItemsEnabled);
}

TEST_F(SetUpPanelTest, NewLeavesSetUpAndBringsTheMenusBack) {
    Create();
    // The command gets the session but not the panel, so the test asks about the mode and the
    // menus.
    NewGameCommand(session, editor);
    EXPECT_FALSE(session.app.setUpMode);
    const SetUpMenus menus = SetUpMenusFor(session, panel);
    EXPECT_TRUE(menus.fileItemsEnabled && menus.editMoveLibraryVisible && menus.viewItemsEnabled);
}

TEST_F(SetUpPanelTest, ASaveThatDoesNotHappenKeepsTheGame) {
    shell_test::ShellSession::DragMoves({{"e2", "e4"}});
    session.app.modified = true;
    // The user agrees to save, but the save reports failure. Create must then give up before it
    // touches the game, or the unsaved moves would be lost.
    session.saveGame = [](Session&) { return false; };
    // Queued beforehand, because the question is asked and answered inside CreateClick.
    platform.QueueAnswer(Answer::Yes);
    EXPECT_FALSE(CreateClick(session, panel));
    EXPECT_FALSE(panel.visible);
    EXPECT_FALSE(session.app.setUpMode);
    // The root and the move e2-e4.
    EXPECT_EQ(session.tree.NodeCount, 2);
    EXPECT_TRUE(session.app.modified);
}

// ---- File > Import > FEN -------------------------------------------------------------------

struct FenCase {
    const char* name;
    // No value stands for a clipboard without text, which differs from text that is not a FEN.
    std::optional<std::string> clipboard;
    std::vector<std::string> messages;
    FenOutcome outcome;
    bool whiteMove;
    std::array<bool, 4> castling;  // WhiteOO, WhiteOOO, BlackOO, BlackOOO
    std::string fenAfterOk;        // empty when OK is not pressed
};

class FenImport : public SetUpPanelTest, public ::testing::WithParamInterface<FenCase> {};

TEST_P(FenImport, ReadsTheBoardSideAndCastlingLetters) {
    const FenCase& c = GetParam();
    // Has to be set before the click, which reads the clipboard and opens set up mode in one step.
    platform.clipboard = c.clipboard;
    const std::optional<FenOutcome> outcome = FEN1Click(session, panel);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, c.outcome);
    EXPECT_EQ(platform.MessageTexts(), c.messages);
    // Set up mode is open even after a FEN that was refused, so the user can go on by hand.
    EXPECT_TRUE(session.app.setUpMode);
    EXPECT_TRUE(panel.visible);
    const SetUpState& s = session.setUp;
    EXPECT_EQ(s.whiteMove, c.whiteMove);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array<bool, 4>{s.whiteOO, s.whiteOOO, s.blackOO, s.blackOOO}), c.castling);
    // A refused FEN leaves nothing behind: even where the pieces could be read, as with two black
    // kings, the board is empty.
    if (c.outcome != FenOutcome::Read) {
        for (int f = 1; f <= 8; ++f)
            for (int r = 1; r <= 8; ++r)
                EXPECT_EQ(s.board.At(f, r), piece::Empty);
    }
    if (!c.fenAfterOk.empty()) {
        platform.messages.clear();
        // OK must take over what was read, so that writing the position out again gives the
        // expected FEN.
        EXPECT_EQ(SetUpOKClick(session, panel, editor), SetUpVerdict::Accepted);
        EXPECT_EQ(MakeFen(session), c.fenAfterOk);
    }
}

// Both follow the order of FenCase::castling: White's king side and queen side, then Black's.
constexpr std::array<bool, 4> kAll = {true, true, true, true};
constexpr std::array<bool, 4> kNone = {false, false, false, false};

// Just the first line of the clipboard is read, so "more text" does no harm. A board alone means
// White to move and no castling. Move counters are not kept: "5 40" comes back as "0 1", while the
// en passant square d6 survives. Bad letters, a pawn on the first rank or a wrong side letter make
// the FEN invalid and are quoted in the message; seven ranks or two black kings are reported as
// missing or excess pieces.
INSTANTIATE_TEST_SUITE_P(
    Lines, FenImport,
    ::testing::Values(
        FenCase{"Initial",
                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\r\nmore text",
                {},
                FenOutcome::Read,
                true,
                kAll,
                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        FenCase{"NoCastling",
                "r3k2r/8/8/8/8/8/8/R3K2R b - - 5 40",
                {},
                FenOutcome::Read,
                false,
                kNone,
                "r3k2r/8/8/8/8/8/8/R3K2R b - - 0 1"},
        FenCase{"KingSideWhiteQueenSideBlack",
                "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1",
                {},
                FenOutcome::Read,
                true,
                std::array<bool, 4>{true, false, false, true},
                "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"},
        FenCase{"BoardOnly",
                "4k3/8/8/8/8/8/8/4K3",
                {},
                FenOutcome::Read,
                true,
                kNone,
                "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"Deutsch",
                "tslfklst/bbbbbbbb/8/8/8/8/BBBBBBBB/TSLDKLST w KQkq - 0 1",
                {"Invalid FEN : tslfklst/bbbbbbbb/8/8/8/8/BBBBBBBB/TSLDKLST w KQkq - 0 1"},
                FenOutcome::InvalidFen,
                true,
                kNone,
                ""},
        FenCase{"EnPassantKept",
                "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
                {},
                FenOutcome::Read,
                true,
                kNone,
                "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"},
        FenCase{"TwoBlackKings",
                "4k3/8/8/8/8/8/8/K6k w - - 0 1",
                {"Missing/excess pieces"},
                FenOutcome::MissingExcessPieces,
                true,
                kNone,
                ""},
        FenCase{"PawnOnTheFirstRank",
                "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",
                {"Invalid FEN : 4k3/8/8/8/8/8/8/P3K3 w - - 0 1"},
                FenOutcome::InvalidFen,
                true,
                kNone,
                ""},
        FenCase{"SideLetterNeitherWNorB",
                "4k3/8/8/8/8/8/8/4K3 - - - 0 1",
                {"Invalid FEN : 4k3/8/8/8/8/8/8/4K3 - - - 0 1"},
                FenOutcome::InvalidFen,
                true,
                kNone,
                ""},
        FenCase{"ShortBoard",
                "4k3/8/8/8/8/8/4K3 w - - 0 1",
                {"Missing/excess pieces"},
                FenOutcome::MissingExcessPieces,
                true,
                kNone,
                ""},
        FenCase{"EmptyClipboard",
                std::nullopt,
                {"Clipboard setting?"},
                FenOutcome::NoClipboardText,
                true,
                kNone,
                ""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SetUpPanelTest, PlayingOnFromASetUpWithBlackToMoveAndBack) {
    platform.clipboard = "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1";
    ASSERT_EQ(FEN1Click(session, panel), FenOutcome::Read);
    ASSERT_EQ(SetUpOKClick(session, panel, editor), SetUpVerdict::Accepted);
    // Taken from the program's own writer, so that the comparison after going back is like with
    // like.
    const std::string setUp = MakeFen(session);
    DragMoves({{"e7", "e5"}, {"e2", "e4"}});
    // Black's move completes move 1, so the number is 2 when White has replied. The double step
    // leaves e3 as the en passant square although no black pawn can take there.
    EXPECT_EQ(MakeFen(session), "4k3/8/8/4p3/4P3/8/8/4K3 b - e3 0 2");
    BackMoves(session, 2);
    EXPECT_EQ(MakeFen(session), setUp);
    // Two moves back is the root itself, so the set up position is the start of the game and
    // nothing lies before it.
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

}  // namespace
}  // namespace qor
