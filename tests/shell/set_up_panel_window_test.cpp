// The set-up panel on the main window, driven by clicks: the piece chooser, the board in
// set-up mode, the menus while it lasts, the three ways OK ends, Abort, the FEN import, and a
// screenshot of the panel with a position half built.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/position_codes.h"
#include "shell/logic/set_up_panel.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Drives the set-up panel with mouse clicks and menu actions, then checks the controls, the
// session and the messages that result. A piece is first chosen on the Choice picture and then put
// down by a click on the board; until OK, the position lives in the session's setUp board, which
// At reads. OK either refuses with a message and keeps the panel open, or closes it and starts a
// game, whose position is then compared as FEN. The chosen piece and the platform's lists of beeps
// and messages carry over from step to step within a test, so the order of clicks matters and the
// lists are cleared between checks.
class SetUpWindow : public WindowTest {
  protected:
    QWidget* Panel() const { return window->findChild<QWidget*>("SetUp"); }
    template <typename T = QWidget>
    T* Control(const char* name) const {
        // Searches below the panel only, so a control of the same name elsewhere in the window
        // cannot be picked up. The panel must exist.
        return Panel()->findChild<T*>(name);
    }
    void Create() { window->Action("Create")->trigger(); }
    // A click on the Choice cell of the piece: White's column left, pawn to king downwards.
    void Choose(PieceCode piece) {
        // Cells are 48 pixels square and the added 24 hits the middle. The black pawn, type 1, is
        // column 1 and row 0, so the click goes to (72, 24); the white king, type 6, is column 0
        // and row 5, so (24, 264).
        const int column = IsBlackPiece(piece) ? 1 : 0;
        const int row = PieceType(piece) - 1;
        QTest::mouseClick(Control("Choice"), Qt::LeftButton, Qt::NoModifier,
                          QPoint(column * 48 + 24, row * 48 + 24));
    }
    // The square must be empty: a click on an occupied one picks up its piece instead of putting
    // this one down.
    void Place(PieceCode piece, std::string_view square) {
        Choose(piece);
        Click(square);
    }
    PieceCode At(std::string_view square) {
        // Files and ranks both count from 1, so "e4" becomes At(5, 4). This is the position being
        // built, not that of the game.
        return GetSession().setUp.board.At(square[0] - 'a' + 1, square[1] - '0');
    }
    void Ok() { QTest::mouseClick(Control<QPushButton>("SetUpOK"), Qt::LeftButton); }
    // Both this and PictureOf convert to RGB32, because images in different formats would not
    // compare equal even with the same pixels.
    QImage SelectedImage() const {
        return Control<QLabel>("SelectedImage")
            ->pixmap()
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage PictureOf(PieceCode piece) const {
        return window->Pictures()
            .Picture(PictureIndex(piece, false))
            .convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(SetUpWindow, CreateShowsThePanelWithTheMenusOfSetUp) {
    Create();
    ASSERT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(GetSession().app.setUpMode);
    // Two columns and six rows of 48 pixels, the layout that Choose relies on.
    EXPECT_EQ(Control<QLabel>("Choice")->pixmap().size(), QSize(96, 288));
    EXPECT_EQ(Control<QLabel>("Choice")->toolTip(), "Choose active item from here");
    EXPECT_EQ(Control<QCheckBox>("WhiteMove")->text(), "White to move");
    EXPECT_TRUE(Control<QCheckBox>("WhiteMove")->isChecked());
    EXPECT_EQ(Control<QCheckBox>("WhiteMove")->toolTip(), "Checked = White first");
    EXPECT_EQ(Control<QPushButton>("SetUpAbort")->text(), "Abort");
    EXPECT_EQ(Board()->toolTip(), "Copy to an empty square or remove a piece");
    // These items stay in their menus but are disabled, while the Edit, Move and Library menus
    // below disappear altogether.
    for (const char* name : {"New1", "Open", "Create", "Save", "SaveAs", "Merge", "TextSearch1",
                             "ImportfromPGNfile", "NFile1", "NFile8"})
        EXPECT_FALSE(window->Action(name)->isEnabled()) << name;
    EXPECT_FALSE(window->findChild<QMenu*>("Export1")->menuAction()->isEnabled());
    for (const char* menu : {"Edit1", "Move1", "Library1"})
        EXPECT_FALSE(window->findChild<QMenu*>(menu)->menuAction()->isVisible()) << menu;
    for (const char* name : {"CreateDoc", "Language1", "ShortAlgebraic", "MovesOnly1",
                             "Internationalaswell", "LastFew1"})
        EXPECT_FALSE(window->Action(name)->isEnabled()) << name;
    // FEN import stays available during set-up, unlike the PGN import above, since its result goes
    // to the panel.
    EXPECT_TRUE(window->Action("FEN1")->isEnabled());
    EXPECT_TRUE(window->findChild<QMenu*>("View1")->menuAction()->isVisible());
}

TEST_F(SetUpWindow, BoardClicksPlacePickUpAndRefuse) {
    Create();
    Place(piece::WhiteKing, "e1");
    EXPECT_EQ(At("e1"), piece::WhiteKing);
    // The piece stays selected after it is put down, which the next click relies on.
    EXPECT_EQ(SelectedImage(), PictureOf(piece::WhiteKing));
    // A second white king, and pawns on the edge ranks, are refused with the warning beep.
    platform.beeps.clear();
    // The white king is still selected from e1, so this tries to add a second one.
    Click("d4");
    Place(piece::BlackPawn, "c8");
    Place(piece::WhitePawn, "c1");
    // Compares the whole list: one beep for each refusal and none besides.
    EXPECT_EQ(platform.beeps, (std::vector<Beep>{Beep::Warning, Beep::Warning, Beep::Warning}));
    EXPECT_EQ(At("d4"), piece::Empty);
    EXPECT_EQ(At("c8"), piece::Empty);
    // A click on a piece picks it up, to be put down elsewhere.
    Choose(piece::BlackQueen);
    // The square is occupied, so the black queen is not put down; the king leaves the board and
    // replaces her as the selected piece.
    Click("e1");
    EXPECT_EQ(At("e1"), piece::Empty);
    EXPECT_EQ(SelectedImage(), PictureOf(piece::WhiteKing));
    // Accepted this time, because no white king is left on the board.
    Click("g1");
    EXPECT_EQ(At("g1"), piece::WhiteKing);
    // The side to move box turns the board with View > Side to Move.
    window->Action("SidetoMove1")->trigger();
    // The box starts checked, so this click gives Black the move and Black's side comes to the
    // bottom.
    QTest::mouseClick(Control<QCheckBox>("WhiteMove"), Qt::LeftButton);
    EXPECT_FALSE(GetSession().setUp.whiteMove);
    EXPECT_FALSE(GetSession().app.whiteAtBottom);
}

TEST_F(SetUpWindow, OkEndsInOneOfThreeWays) {
    Create();
    Place(piece::WhiteKing, "e1");
    Ok();
    // Only the white king has been placed, so the black one is missing.
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Needs a King"});
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(GetSession().app.setUpMode);

    // Cleared so that the next comparison sees the new message alone.
    platform.messages.clear();
    Place(piece::BlackKing, "e8");
    Place(piece::WhiteRook, "e4");  // White to move with the black king in check
    Ok();
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"King can be taken"});
    EXPECT_TRUE(Panel()->isVisible());
    // A refusal leaves the position as built, so it can be corrected instead of being started
    // again.
    EXPECT_EQ(At("e4"), piece::WhiteRook);

    platform.messages.clear();
    Click("e4");  // picked up again
    Click("h1");  // and put in the corner
    // White's king on e1 and rook on h1 support castling short. Black has no rook on a8, so
    // castling long cannot stand.
    QTest::mouseClick(Control<QCheckBox>("WhiteOO"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>("BlackOOO"), Qt::LeftButton);
    const int detailsBefore = details.shown;
    Ok();
    // Here the message is only a notice: the unsupported right is dropped and OK still goes
    // through.
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"NB Castling checks amended"});
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(GetSession().app.setUpMode);
    EXPECT_EQ(details.shown, detailsBefore + 1);
    EXPECT_TRUE(GetSession().app.modified);
    // Of the two rights ticked just K remains.
    EXPECT_EQ(MakeFen(GetSession()), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_TRUE(window->Action("New1")->isEnabled());
    EXPECT_TRUE(window->findChild<QMenu*>("Move1")->menuAction()->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>("ValidBox")->isVisible());
    EXPECT_FALSE(MoveListLines().isEmpty());
    // Shows that play goes on from the new position: the h-file is open, and from h8 the rook
    // checks the king on e8 along the empty squares f8 and g8.
    Drag("h1", "h8");
    EXPECT_EQ(CurrentLongMove(), "Rh1-h8 +");
}

TEST_F(SetUpWindow, AbortAndNewLeaveSetUp) {
    // A saved game puts a file into the recent-files list, whose items set-up disables.
    NewGame();
    // Queued before the command, which takes its file name from this answer.
    platform.QueueSaveFile(folder.Path() / "saved.qor");
    window->RunCommand(Command::SaveAs);
    // Makes sure the item is in use; otherwise finding it disabled later would say nothing about
    // set-up.
    ASSERT_TRUE(window->Action("NFile1")->isVisible());
    Create();
    EXPECT_FALSE(window->Action("NFile1")->isEnabled());
    Place(piece::WhiteQueen, "d4");
    QTest::mouseClick(Control<QPushButton>("SetUpAbort"), Qt::LeftButton);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_FALSE(GetSession().app.setUpMode);
    // The queen on d4 is gone with the panel, and the game stands at the starting position.
    EXPECT_EQ(MakeFen(GetSession()), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_TRUE(window->findChild<QMenu*>("Library1")->menuAction()->isVisible());
    EXPECT_TRUE(window->Action("NFile1")->isEnabled());

    // Second way out: the New command run while the panel is open, without Abort.
    Create();
    ASSERT_TRUE(Panel()->isVisible());
    window->RunCommand(Command::NewGame);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_TRUE(window->Action("Create")->isEnabled());
    EXPECT_TRUE(window->findChild<QMenu*>("Edit1")->menuAction()->isVisible());
}

TEST_F(SetUpWindow, FenFromTheClipboardStandsOnThePanel) {
    // Black to move, with castling short for White and long for Black only, so each box has its
    // own expected state. The text after the line break must be ignored.
    platform.clipboard = "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1\r\nsecond line";
    window->Action("FEN1")->trigger();
    ASSERT_TRUE(Panel()->isVisible());
    EXPECT_EQ(At("a8"), piece::BlackRook);
    EXPECT_FALSE(Control<QCheckBox>("WhiteMove")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("WhiteOO")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("WhiteOOO")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("BlackOO")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>("BlackOOO")->isChecked());
    Ok();
    // No castling notice, since the kings and the rooks on h1 and a8 stand where K and q need
    // them.
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(MakeFen(GetSession()), "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");

    // The x in the second rank is no FEN piece letter, so the text is rejected and quoted whole in
    // the message.
    platform.clipboard = "rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    window->Action("FEN1")->trigger();
    // Takes the last message, since the list keeps growing until it is cleared.
    EXPECT_EQ(platform.MessageTexts().back(),
              "Invalid FEN : rnbqkbnr/pppxpppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_TRUE(Panel()->isVisible());
}

TEST_F(SetUpWindow, Screenshot) {
    Create();
    // The first entry spells out std::pair so that the type of the list can be deduced. In the
    // loop body the name piece means the bound value and hides the namespace.
    for (auto [piece, square] : {std::pair{piece::WhiteKing, "g1"},
                                 {piece::WhiteRook, "f1"},
                                 {piece::WhitePawn, "g2"},
                                 {piece::WhitePawn, "h2"},
                                 {piece::WhiteKnight, "e5"},
                                 {piece::BlackKing, "g8"},
                                 {piece::BlackQueen, "d8"},
                                 {piece::BlackPawn, "f7"},
                                 {piece::BlackBishop, "b7"}})
        Place(piece, square);
    // Leaves a black rook selected, so the picture shows a selected piece that is not yet on the
    // board.
    Choose(piece::BlackRook);
    QTest::mouseClick(Control<QCheckBox>("BlackOO"), Qt::LeftButton);
    // Lets pending repaints run before the window is grabbed.
    QApplication::processEvents();
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    // Creates missing parent folders too, and an existing folder is no error.
    QDir().mkpath(folderName);
    const QString file = QDir(folderName).filePath("set_up_panel.png");
    // Fails only if the file cannot be written; the picture is not compared with anything.
    ASSERT_TRUE(window->grab().save(file)) << file.toStdString();
    std::printf("screenshot: %s\n", qPrintable(file));
}

}  // namespace
}  // namespace qor::testing
