/*
 * Runs the logic of the side panels and small dialogs against a session from the shared shell
 * fixture, with panels and dialogs held as plain structs that the handlers fill. Most tests set up
 * a game with Start, call a menu or click handler as the shell would, then compare the struct, the
 * session and the recorded beeps or messages. The calendar tests need no session, as their model
 * holds its whole state. Auto play is driven by hand-made timer ticks, so no real time passes.
 * Handlers are called in the order of the user's actions, since later ones read what earlier ones
 * left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "core/position_codes.h"
#include "shell/logic/commands.h"
#include "shell/logic/panel_autoplay.h"
#include "shell/logic/panel_calendar.h"
#include "shell/logic/panel_dialogs.h"
#include "shell/logic/panel_last_few.h"
#include "shell/logic/panel_material.h"
#include "shell/logic/window_commands.h"
#include "shell_logic_fixture.h"

namespace qor {
namespace {

class PanelsTest : public shell_test::ShellSession {
  protected:
    // May be called again within a test to replace the game. The ASSERT needs a void function and
    // leaves only Start when it fails, so the calling test still runs on.
    void Start(std::vector<std::string> moves, std::optional<std::string> fen = std::nullopt) {
        ASSERT_TRUE(cli::SetUpGame(session, {std::move(fen), std::move(moves)}));
        session.view->Redraw();
    }
    // Follows FirstChild from the root, so 0 gives the root itself. It ignores which child is the
    // game move, and the ply must not exceed the length of that line because no null check is
    // made.
    MoveNode* Node(int ply) {
        MoveNode* node = session.app.rootNode;
        for (int i = 0; i < ply; ++i)
            node = node->FirstChild;
        return node;
    }
    LastFewPanel lastFew;
};

// Twelve plies, so that a prefix of seven stays below the list's limit of eight and the whole line
// goes beyond it.
const std::vector<std::string> kRuyLopez = {"e4",  "e5",  "Nf3", "Nc6", "Bb5", "a6",
                                            "Ba4", "Nf6", "O-O", "Be7", "Re1", "b5"};

// ---- Last few moves ------------------------------------------------------------------------

TEST_F(PanelsTest, TheLastFewListShowsUpToEightMovesOldestFirst) {
    Start(std::vector<std::string>(kRuyLopez.begin(), kRuyLopez.begin() + 7));
    EXPECT_EQ(LastFewLines(session),
              (std::vector<std::string>{"1.  e4", "     e5", "2. Nf3", "    Nc6", "3. Bb5",
                                        "     a6", "4. Ba4"}));
    // Of twelve plies the last eight remain, plies 5 to 12, so the list opens with White's third
    // move.
    Start(kRuyLopez);
    EXPECT_EQ(LastFewLines(session),
              (std::vector<std::string>{"3. Bb5", "     a6", "4. Ba4", "    Nf6", "5.  O-O",
                                        "    Be7", "6. Re1", "     b5"}));
    // The tree still holds twelve moves here; the list empties because it follows the current
    // position, not the length of the game.
    GoToStart(session);
    EXPECT_TRUE(LastFewLines(session).empty());
}

TEST_F(PanelsTest, ToggleShowsTheBoxAndKeepsTheSetting) {
    Start({"d4"});
    ToggleLastFew(session, lastFew);
    EXPECT_TRUE(lastFew.visible);
    EXPECT_TRUE(session.settings.lastFewMoves);
    EXPECT_EQ(lastFew.lines, std::vector<std::string>{"1.  d4"});
    ToggleLastFew(session, lastFew);
    EXPECT_FALSE(lastFew.visible);
    EXPECT_FALSE(session.settings.lastFewMoves);
}

struct DoubleClickCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    int plies;
    int y;         // where the list was pressed
    int plyAfter;  // -1: nothing happens
};

// WithParamInterface adds the parameter to a fixture that is already a test class; TestWithParam
// would bring in a second Test base.
class LastFewDoubleClick : public PanelsTest,
                           public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(LastFewDoubleClick, GoesBackToBeforeTheMoveClicked) {
    const DoubleClickCase& c = GetParam();
    Start(std::vector<std::string>(kRuyLopez.begin(), kRuyLopez.begin() + c.plies));
    SetLastFewVisible(session, lastFew, true);
    MoveNode* before = session.app.currentNode;
    // The double click carries no position of its own, so the press has to come first to tell
    // which row is meant.
    LastFewMouseDown(lastFew, c.y);
    LastFewDblClick(session, lastFew);
    if (c.plyAfter < 0) {
        EXPECT_EQ(session.app.currentNode, before);
        EXPECT_TRUE(platform.beeps.empty());
    } else {
        // Board and tree are checked separately, since going back has to move both to the same
        // ply.
        EXPECT_EQ(session.position.PlyCount, c.plyAfter);
        EXPECT_EQ(session.app.currentNode, Node(c.plyAfter));
    }
}

// Rows are 20 high and the target ply is plies - lines shown + row. With 7 plies, y 125 is row 6
// and leads to ply 6; with 12 plies, row 0 leads to 12 - 8 + 0 = 4. Row 0 of a game that fits the
// list would lead to ply 0, and there the click does nothing.
INSTANTIATE_TEST_SUITE_P(Rows, LastFewDoubleClick,
                         ::testing::Values(DoubleClickCase{"NewestLine", 7, 6 * 20 + 5, 6},
                                           DoubleClickCase{"SecondLine", 7, 1 * 20, 1},
                                           DoubleClickCase{"FirstMoveOfTheGame", 7, 5, -1},
                                           DoubleClickCase{"OldestOfEight", 12, 0, 4},
                                           DoubleClickCase{"BelowTheLastLine", 7, 7 * 20 + 3, -1}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- Material difference -------------------------------------------------------------------

TEST_F(PanelsTest, MaterialShowsQueensRooksKnightsBishopsPawnsInThisOrder) {
    // Black is a rook ahead, White a knight and a pawn, so both sides' surpluses stand in one row,
    // 48 apart. The kings add no picture.
    Start({}, "r3k3/8/8/8/8/8/P7/1N2K3 w - - 0 1");
    EXPECT_EQ(MaterialDifferenceTable(session),
              (std::vector<MaterialPicture>{{5, 0, 48}, {8, 48, 48}, {0, 96, 48}}));
    Start({});
    EXPECT_TRUE(MaterialDifferenceTable(session).empty());
}

TEST_F(PanelsTest, MaterialPicturesFillTheLowerRowThenTheUpperOne) {
    Position& board = session.position;
    ClearBoard(board);
    // Against the two black pawns placed below, the eight white ones leave a surplus of six; with
    // eight rooks and one queen that makes 15 pictures.
    for (int f = 1; f <= 8; ++f) {
        board.Put(f, 1, piece::BlackRook);
        board.Put(f, 3, piece::WhitePawn);
    }
    board.Put(1, 5, piece::BlackPawn);
    board.Put(2, 5, piece::BlackPawn);
    board.Put(1, 6, piece::BlackQueen);
    const std::vector<MaterialPicture> pictures = MaterialDifferenceTable(session);
    ASSERT_EQ(pictures.size(), 1u + 8u + 6u);
    EXPECT_EQ(pictures[0], (MaterialPicture{17, 0, 48}));   // the black queen
    EXPECT_EQ(pictures[7], (MaterialPicture{5, 336, 48}));  // black rooks to the end
    EXPECT_EQ(pictures[8], (MaterialPicture{5, 0, 0}));     // then the upper row
    EXPECT_EQ(pictures[14], (MaterialPicture{0, 288, 0}));  // six white pawns
    // Now 16 white pawns face none and the queen is gone, giving 8 + 16 = 24 pictures, more than
    // the 16 places of the two rows.
    for (int f = 1; f <= 8; ++f)
        board.Put(f, 4, piece::WhitePawn);
    board.Put(1, 5, piece::Empty);
    board.Put(2, 5, piece::Empty);
    board.Put(1, 6, piece::Empty);
    const std::vector<MaterialPicture> more = MaterialDifferenceTable(session);
    ASSERT_EQ(more.size(), 24u);
    // The seventeenth starts again at the left of the upper row.
    EXPECT_EQ(more[16], (MaterialPicture{0, 0, 0}));
    // Index 23 lies seven places after the restart at index 16, so x is 7 * 48 = 336, the same
    // place as index 15.
    EXPECT_EQ(more[23], (MaterialPicture{0, 336, 0}));
}

// ---- Calendar ------------------------------------------------------------------------------

TEST(Calendar, StepsMonthsAcrossYearsAndShowsTheMonth) {
    CalendarModel calendar = StartCalendar(Date{1999, 12, 31});
    EXPECT_FALSE(calendar.visible);
    EXPECT_EQ(CurrentDateText(calendar), "Dec 1999");
    // The day is kept where the new month has it: 31 December becomes 31 January, and the next
    // step cuts it to 29.
    CalendarMonthLater(calendar);  // the down arrow in December
    EXPECT_EQ(calendar.date, (Date{2000, 1, 31}));
    // Tabs count from 0 while the month in Date counts from 1.
    EXPECT_EQ(TabIndex(calendar), 0);
    EXPECT_EQ(CurrentDateText(calendar), "Jan 2000");
    CalendarMonthLater(calendar);
    EXPECT_EQ(calendar.date, (Date{2000, 2, 29}));  // the last day of a leap February
    CalendarMonthEarlier(calendar);
    CalendarMonthEarlier(calendar);
    // Year and month are compared without the day, which the step through February had already
    // shortened.
    EXPECT_EQ(calendar.date.year, 1999);
    EXPECT_EQ(calendar.date.month, 12);

    CalendarTabClick(calendar, 2);
    EXPECT_EQ(CurrentDateText(calendar), "Mar 1999");
    CalendarYearScroll(calendar, 1850);
    EXPECT_EQ(CurrentDateText(calendar), "Mar 1850");
    // 1700 lies below the scroll bar's range, which starts at 1850, and leaves the year there.
    CalendarYearScroll(calendar, 1700);
    EXPECT_EQ(calendar.date.year, 1850);
    FlipCalendar(calendar);
    EXPECT_TRUE(calendar.visible);
}

TEST(Calendar, StaysWithinTheYearsOfItsScrollBar) {
    // A step past either end leaves the whole date as it was; the month does not wrap round within
    // the year.
    CalendarModel calendar = StartCalendar(Date{2099, 12, 1});
    CalendarMonthLater(calendar);
    EXPECT_EQ(calendar.date, (Date{2099, 12, 1}));
    calendar.date = Date{1850, 1, 1};
    CalendarMonthEarlier(calendar);
    EXPECT_EQ(calendar.date, (Date{1850, 1, 1}));
}

// ---- Auto play -----------------------------------------------------------------------------

class AutoPlayTest : public PanelsTest {
  protected:
    // Plays one timer event: TimerTick decides whether a step is due, and without that flag the
    // board stays where it is, as it does during a pause.
    void Tick() {
        const TimerTickResult tick = TimerTick(session);
        if (tick.autoPlayStep) AutoPlayStep(session, window, lastFew);
    }
    AutoPlayWindow window;
};

TEST_F(AutoPlayTest, StepsAlongTheGameLineAndStopsAtItsEnd) {
    Start({"e4", "e5", "Nf3"});
    MoveNode* e4 = Node(1);
    // Playing c5 from the position after e4 adds a variation beside e5. Marking it as the game
    // then separates the game child from FirstChild, so a playback that simply followed FirstChild
    // would end on e5 and fail below.
    GoToNode(session, *e4, false);
    MoveNode* c5 = shell_test::ShellSession::Drag("c7", "c5") == DropOutcome::Played
                       ? session.app.currentNode
                       : nullptr;
    ASSERT_NE(c5, nullptr);
    MarkGameToHere(session, *c5);  // the game child of e4 is now second in its ring
    // The set-up itself edits the game, so the flag is cleared here to let the later check speak
    // for the playback alone.
    session.app.modified = false;

    AutoPlayMenuClick(session, window, lastFew);
    EXPECT_TRUE(session.app.autoplayRunning);
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.timerInterval, 3000);
    EXPECT_EQ(RateText(window.timerInterval), "3.00 secs");
    EXPECT_FALSE(window.validBoxVisible || window.movesTitleVisible);
    EXPECT_TRUE(lastFew.visible);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    EXPECT_FALSE(WindowStateFor(session).moveListVisible);

    Tick();
    EXPECT_EQ(session.app.currentNode, e4);
    EXPECT_FALSE(view.board->autoPlayFrame.empty());  // the pawn on c7 moves next
    Tick();
    EXPECT_EQ(session.app.currentNode, c5);
    EXPECT_EQ(lastFew.lines.size(), 2u);
    // Two moves take three ticks: the end is noticed on the tick that finds no further move, not
    // on the one that plays the last.
    Tick();  // no game move left
    EXPECT_FALSE(session.app.autoplayRunning);
    EXPECT_FALSE(window.open);
    EXPECT_EQ(window.timerInterval, 60000);
    EXPECT_TRUE(window.validBoxVisible && window.movesTitleVisible);
    EXPECT_FALSE(lastFew.visible);  // as before the start
    EXPECT_FALSE(session.app.modified);
    EXPECT_EQ(session.app.currentNode, c5);
}

TEST_F(AutoPlayTest, AGameWithoutMovesStopsAtTheFirstTick) {
    Start({});
    // Shown before the start this time, so it must still be visible after the stop, whereas the
    // previous test expects it hidden again.
    SetLastFewVisible(session, lastFew, true);
    AutoPlayMenuClick(session, window, lastFew);
    Tick();
    EXPECT_FALSE(session.app.autoplayRunning);
    EXPECT_TRUE(window.validBoxVisible);
    EXPECT_TRUE(WindowStateFor(session).moveListVisible);
    // The starting position has 20 legal moves, 16 by pawns and 4 by knights, so the move list is
    // filled as well as visible.
    EXPECT_EQ(session.app.legalMoves.longList.size(), 20u);
    EXPECT_TRUE(lastFew.visible);
}

TEST_F(AutoPlayTest, EscPausesAndResumes) {
    Start({"e4", "e5"});
    AutoPlayMenuClick(session, window, lastFew);
    AutoPlayPauseClick(session, window);  // Esc answers the Pause button
    EXPECT_TRUE(session.app.autoplayPaused);
    EXPECT_EQ(window.pauseCaption, "Resume");
    // Two ticks pass without a step, and the first tick after resuming plays the first move, so
    // paused ticks are not made up for.
    Tick();
    Tick();
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    AutoPlayPauseClick(session, window);
    EXPECT_FALSE(session.app.autoplayPaused);
    EXPECT_EQ(window.pauseCaption, "Pause");
    Tick();
    EXPECT_EQ(session.app.currentNode, Node(1));

    AutoPlayCancelClick(session, window, lastFew);
    EXPECT_FALSE(session.app.autoplayRunning);
    EXPECT_TRUE(window.movesTitleVisible);
    AutoPlayStop(session, window, lastFew);  // closing again changes nothing
    EXPECT_EQ(window.timerInterval, 60000);
}

TEST_F(AutoPlayTest, TheRateStaysBetween200And10000Milliseconds) {
    Start({"e4"});
    AutoPlayMenuClick(session, window, lastFew);
    // Steps are 200 ms: 14 of them take 3000 down to exactly 200 without a beep. The next one is
    // refused with a warning and leaves the interval alone.
    for (int i = 0; i < 14; ++i)
        AutoPlayFaster(session, window);
    EXPECT_EQ(window.timerInterval, 200);
    EXPECT_EQ(RateText(window.timerInterval), "0.20 secs");
    EXPECT_TRUE(platform.beeps.empty());
    AutoPlayFaster(session, window);
    EXPECT_EQ(window.timerInterval, 200);
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});

    // 49 steps of 200 lead from 200 to 10000; the beep count stays at 1 until the step beyond
    // that.
    for (int i = 0; i < 49; ++i)
        AutoPlaySlower(session, window);
    EXPECT_EQ(window.timerInterval, 10000);
    EXPECT_EQ(RateText(window.timerInterval), "10.00 secs");
    EXPECT_EQ(platform.beeps.size(), 1u);
    AutoPlaySlower(session, window);
    EXPECT_EQ(window.timerInterval, 10000);
    EXPECT_EQ(platform.beeps.size(), 2u);
    EXPECT_EQ(AutoPlayWindowLeft(100, 640), 566);
}

// ---- Language, screen position, depth ------------------------------------------------------

TEST_F(PanelsTest, TheLanguageDialogChangesEveryMoveText) {
    Start({"e4"});
    // Set beforehand to show that opening the dialog switches it off, in the session as well as in
    // the dialog.
    session.app.yahooNotation = true;
    session.app.modified = false;
    LanguageDialog dialog = OpenLanguageDialog(session);
    EXPECT_FALSE(session.app.yahooNotation);
    EXPECT_FALSE(dialog.yahoo);
    EXPECT_EQ(dialog.selected, 0);
    YahooBoxClick(session, dialog, true);
    EXPECT_TRUE(session.app.yahooNotation);
    EXPECT_TRUE(LanguageGroupClick(session, dialog, 3));
    EXPECT_EQ(session.app.moveLanguage, MoveLanguage::Deutsch);
    EXPECT_TRUE(session.app.modified);
    // The click changes the language, and the move list is read after this call. Black is to move
    // after e4, so the knight move to f6 must appear with the German letter S.
    LanguageCommandDone(session);
    const std::vector<std::string>& items = view.list.items;
    EXPECT_NE(std::find(items.begin(), items.end(), std::string("\xa0 Sf6")), items.end());
    // The FEN text uses the German piece letters too, so b and B stand for pawns here and l and L
    // for bishops.
    EXPECT_EQ(MakeFen(session), "tsldklst/bbbbbbbb/8/8/4B3/8/BBBB1BBB/TSLDKLST b KQkq e3 0 1");
    EXPECT_FALSE(LanguageGroupClick(session, dialog, 4));
}

TEST_F(PanelsTest, TheScreenPositionDialogKeepsTheChoice) {
    EXPECT_EQ(ScreenPositionIndex(session), 1);  // Right by default
    ScreenPositionClick(session, 2);
    EXPECT_EQ(session.settings.screenPosition, ScreenPosition::Centre);
    EXPECT_EQ(ScreenPositionIndex(session), 2);
    // 7 is no valid choice and leaves the setting at Centre.
    ScreenPositionClick(session, 7);
    EXPECT_EQ(session.settings.screenPosition, ScreenPosition::Centre);
}

struct DepthCase {
    const char* name;
    std::string text;
    bool okEnabled;
    bool invalid;
    int depth;
};

class DepthDialogTest : public PanelsTest, public ::testing::WithParamInterface<DepthCase> {};

// An accepted number reaches libraryDepth while it is being typed, before OK, so Cancel has to put
// back the 24 from the opening. For 30 the depth goes 24, 30, 24; a refused text leaves it at 24
// throughout.
TEST_P(DepthDialogTest, TakesOnlyWholeNumbersFromOne) {
    const DepthCase& c = GetParam();
    DepthDialog dialog = OpenDepthDialog(session);
    EXPECT_EQ(dialog.text, "24");
    DepthTextChanged(session, dialog, c.text);
    EXPECT_EQ(dialog.okEnabled, c.okEnabled);
    EXPECT_EQ(platform.MessageTexts(),
              c.invalid ? std::vector<std::string>{"Invalid number"} : std::vector<std::string>{});
    EXPECT_EQ(session.app.libraryDepth, c.depth);
    DepthDialogCancel(session, dialog);
    EXPECT_EQ(session.app.libraryDepth, 24);
}

// Empty text disables OK without a message, unlike the other refused texts. The number in TooLarge
// consists of digits alone but does not fit a 32-bit int, and a leading blank is refused although
// a number follows it.
INSTANTIATE_TEST_SUITE_P(Texts, DepthDialogTest,
                         ::testing::Values(DepthCase{"Thirty", "30", true, false, 30},
                                           DepthCase{"One", "1", true, false, 1},
                                           DepthCase{"Zero", "0", false, true, 24},
                                           DepthCase{"Negative", "-3", false, true, 24},
                                           DepthCase{"Empty", "", false, false, 24},
                                           DepthCase{"Letters", "3a", false, true, 24},
                                           DepthCase{"TooLarge", "99999999999", false, true, 24},
                                           DepthCase{"Blank", " 5", false, true, 24}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace qor
