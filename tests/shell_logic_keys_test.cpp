// The key map with its modifier rules, the comment-box focus and the game checks; the
// pop-up menu and the toolbar tables.
#include <gtest/gtest.h>

#include <set>

#include "platform/headless_platform.h"
#include "shell/logic/key_map.h"
#include "shell/logic/menus.h"
#include "support/test_names.h"

namespace qor {
namespace {

// Designated initialisers have to follow the order in which the struct declares its fields, here
// shift, ctrl, alt. Fields left out keep their defaults, so kNone stands for a key pressed alone.
constexpr Modifiers kNone{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrlShift{.shift = true, .ctrl = true};
constexpr Modifiers kCtrlAlt{.ctrl = true, .alt = true};

// The decision expected for a key that runs something: the key is used up, the command is named
// and the warning flag in the third field stays false.
constexpr KeyDecision Runs(Command command) {
    return {KeyDisposition::Consumed, command, false};
}
// The key goes on to whatever has the focus, with no command and no sound. It differs from
// kNothing, where the key is swallowed and the focused control never sees it.
constexpr KeyDecision kPassOn{KeyDisposition::PassOn, Command::None, false};
constexpr KeyDecision kBeep{KeyDisposition::QuestionBeepPassOn, Command::None, false};
// Consumed without a command: the map knows the key but the state of the program does not allow
// it, for example Home with no game open.
constexpr KeyDecision kNothing{KeyDisposition::Consumed, Command::None, false};
// Like kNothing but with the last field set, which SoundKeyBeep turns into a warning beep.
constexpr KeyDecision kNotAvailable{KeyDisposition::Consumed, Command::None, true};

// One row of the key table. Game and commentFocused are the parts of the state that vary between
// rows; auto play and set-up mode have tests of their own below.
struct KeyCase {
    const char* what;
    Key key;
    Modifiers modifiers;
    bool game;
    bool commentFocused;
    KeyDecision expected;
};

// GoogleTest does not allow TEST_P and plain TEST in a suite of the same name, so the tests
// without parameters use KeyMapRules.
class KeyMap : public ::testing::TestWithParam<KeyCase> {};

// DecideKey only reports what should happen, so the test compares the whole decision and needs no
// window. A fresh session for each row keeps one key from influencing the next.
TEST_P(KeyMap, Decides) {
    const KeyCase& c = GetParam();
    HeadlessPlatform platform;
    Session session(platform);
    session.app.gameActive = c.game;
    EXPECT_EQ(DecideKey(session, c.key, c.modifiers, c.commentFocused), c.expected) << c.what;
}

// The rows pin down how the modifiers are sorted out. Ctrl with Shift or Alt gives F4 its plain
// meaning, while Alt alone passes the key on. Shift or Ctrl alone selects its own list: Shift+F9
// deletes the last move, but Shift+F4 is in no such list and passes on. Without a game, F3, Home
// and Page Up are consumed silently, not passed on. With the comment box focused, letters, Enter,
// Home and F1 go to the text, but F3, F4 and Page Up still reach the map.
INSTANTIATE_TEST_SUITE_P(
    Rules, KeyMap,
    ::testing::Values(
        KeyCase{"F4 new game", Key::F4, kNone, false, false, Runs(Command::NewGame)},
        KeyCase{"Shift+F4 is not a Shift key", Key::F4, kShift, true, false, kPassOn},
        KeyCase{"Ctrl+Shift+F4 counts as plain", Key::F4, kCtrlShift, true, false,
                Runs(Command::NewGame)},
        KeyCase{"Ctrl+Alt+F4 counts as plain", Key::F4, kCtrlAlt, true, false,
                Runs(Command::NewGame)},
        KeyCase{"Alt alone ignores F4", Key::F4, kAlt, true, false, kPassOn},
        KeyCase{"Alt alone ignores Enter", Key::Enter, kAlt, true, false, kPassOn},
        KeyCase{"Alt alone ignores letters", Key::Other, kAlt, true, false, kPassOn},
        KeyCase{"Enter plays", Key::Enter, kNone, false, false, Runs(Command::PlaySelected)},
        KeyCase{"Ctrl+Enter plays a variation", Key::Enter, kCtrl, true, false,
                Runs(Command::PlaySelectedAsVariation)},
        KeyCase{"Shift+Enter is not a Shift key", Key::Enter, kShift, true, false, kPassOn},
        KeyCase{"F2 opens without a game", Key::F2, kNone, false, false, Runs(Command::OpenGame)},
        KeyCase{"Ctrl+F3 is not a Ctrl key", Key::F3, kCtrl, true, false, kPassOn},
        KeyCase{"F3 saves", Key::F3, kNone, true, false, Runs(Command::SaveWithSignal)},
        KeyCase{"F3 needs a game", Key::F3, kNone, false, false, kNothing},
        KeyCase{"F11 game details", Key::F11, kNone, true, false, Runs(Command::GameDetails)},
        KeyCase{"F11 needs a game", Key::F11, kNone, false, false, kNothing},
        KeyCase{"F9 hints", Key::F9, kNone, true, false, Runs(Command::ToggleHints)},
        KeyCase{"Home start of game", Key::Home, kNone, true, false, Runs(Command::StartOfGame)},
        KeyCase{"Home needs a game", Key::Home, kNone, false, false, kNothing},
        KeyCase{"Shift+F9 delete last move", Key::F9, kShift, true, false,
                Runs(Command::DeleteLastMove)},
        KeyCase{"F8 stamp", Key::F8, kNone, true, false, Runs(Command::StampGamePgn)},
        KeyCase{"F5 without a game does nothing, silently", Key::F5, kNone, false, false, kNothing},
        KeyCase{"Shift+F10 count dialog", Key::F10, kShift, true, false,
                Runs(Command::CorrespondenceMovesCount)},
        KeyCase{"Page Up back one move", Key::PageUp, kNone, true, false,
                Runs(Command::BackOneMove)},
        KeyCase{"Page Up needs a game", Key::PageUp, kNone, false, false, kNothing},
        KeyCase{"F1 beeps and goes to help", Key::F1, kNone, true, false, kBeep},
        KeyCase{"a letter beeps", Key::Other, kNone, true, false, kBeep},
        KeyCase{"Escape beeps", Key::Escape, kNone, true, false, kBeep},
        KeyCase{"Shift+letter is silent", Key::Other, kShift, true, false, kPassOn},
        KeyCase{"arrows pass silently", Key::Left, kNone, true, false, kPassOn},
        KeyCase{"comment: letters go to the comment", Key::Other, kNone, true, true, kPassOn},
        KeyCase{"comment: Enter goes to the comment", Key::Enter, kNone, true, true, kPassOn},
        KeyCase{"comment: Home goes to the comment", Key::Home, kNone, true, true, kPassOn},
        KeyCase{"comment: F1 goes to the comment", Key::F1, kNone, true, true, kPassOn},
        KeyCase{"comment: F3 still saves", Key::F3, kNone, true, true,
                Runs(Command::SaveWithSignal)},
        KeyCase{"comment: F4 new game", Key::F4, kNone, true, true, Runs(Command::NewGame)},
        KeyCase{"comment: Page Up reaches the map", Key::PageUp, kNone, true, true,
                Runs(Command::BackOneMove)}),
    [](const ::testing::TestParamInfo<KeyCase>& param) {
        // GoogleTest needs parameter names that are unique and made of letters, digits and
        // underscores. Two descriptions that turn into the same name would therefore clash, so
        // keep them distinct.
        return testing::TestNameFrom(param.param.what);
    });

// The game is active, so F3 would run SaveWithSignal as in the table's "F3 saves" row; auto play
// is the one difference that turns the decision into kNothing.
TEST(KeyMapRules, F3WaitsForAutoPlay) {
    HeadlessPlatform platform;
    Session session(platform);
    session.app.gameActive = true;
    session.app.autoplayRunning = true;
    EXPECT_EQ(DecideKey(session, Key::F3, kNone, false), kNothing);
}

// The set-up board is no game position: the keys of navigation, saving and the game's own
// commands do nothing until the position is set up; the others keep their meaning.
TEST(KeyMapRules, WhileSettingUpOnlyKeysThatNeedNoGamePositionRun) {
    // Smaller than KeyCase because the game is active and the comment box unfocused for every row
    // here.
    struct Case {
        const char* what;
        Key key;
        Modifiers modifiers;
        KeyDecision expected;
    };
    // F4, F9 and F1 give the same decisions here as in the main table. The other rows do nothing
    // even though a game counts as active, and F2, which opens a game without one being active, is
    // blocked as well.
    const Case cases[] = {
        {"Home", Key::Home, kNone, kNothing},
        {"End", Key::End, kNone, kNothing},
        {"Page Up", Key::PageUp, kNone, kNothing},
        {"Page Down", Key::PageDown, kNone, kNothing},
        {"Enter", Key::Enter, kNone, kNothing},
        {"F3 save", Key::F3, kNone, kNothing},
        {"F2 open, disabled in the File menu", Key::F2, kNone, kNothing},
        {"Ctrl+F2 open latest", Key::F2, kCtrl, kNothing},
        {"F4 new game ends set-up", Key::F4, kNone, Runs(Command::NewGame)},
        {"F7 last few moves, disabled in the View menu", Key::F7, kNone, kNothing},
        {"Shift+F9 delete last move, in the hidden Edit menu", Key::F9, kShift, kNothing},
        {"F11 game details, in the hidden Edit menu", Key::F11, kNone, kNothing},
        {"F9 hints", Key::F9, kNone, Runs(Command::ToggleHints)},
        {"F1 help", Key::F1, kNone, kBeep},
    };
    // Set-up marks the game active, as File > Create does.
    HeadlessPlatform platform;
    Session session(platform);
    // With gameActive left false, Home or F3 would do nothing anyway and the rows would prove
    // nothing about set-up. Setting it makes setUpMode the cause of each refusal.
    session.app.gameActive = true;
    session.app.setUpMode = true;
    for (const Case& c : cases)
        EXPECT_EQ(DecideKey(session, c.key, c.modifiers, false), c.expected) << c.what;
    // The toolbar's buttons follow the same rule.
    EXPECT_FALSE(CommandEnabled(session, Command::BackOneMove));
    // CommandEnabled is asked by command, not by key, so a new command that needs a game position
    // has to be refused there as well as in DecideKey.
    EXPECT_FALSE(CommandEnabled(session, Command::EndOfGame));
    EXPECT_TRUE(CommandEnabled(session, Command::SwapView));
    EXPECT_TRUE(CommandEnabled(session, Command::ImportFen));
    EXPECT_TRUE(CommandEnabled(session, Command::ViewSideToMove));
}

// Three decisions go in and two beeps come out, in order: the question beep, the warning for
// kNotAvailable, and nothing for a command that runs. Comparing the whole list also catches a beep
// too many.
TEST(KeyMapRules, BeepsAskedFor) {
    HeadlessPlatform platform;
    Session session(platform);
    SoundKeyBeep(session, kBeep);
    SoundKeyBeep(session, kNotAvailable);
    SoundKeyBeep(session, Runs(Command::NewGame));
    EXPECT_EQ(platform.beeps, (std::vector<Beep>{Beep::Question, Beep::Warning}));
}

TEST(PopupMenu, EighteenItemsEnabledByGame) {
    HeadlessPlatform platform;
    Session session(platform);
    std::vector<PopupItem> items = PopupMenuItems(session);
    // ASSERT stops the test here if the count is wrong, since front, back and the index below
    // would read outside a shorter list.
    ASSERT_EQ(items.size(), 18u);
    EXPECT_EQ(items.front().caption, "F1 = HELP");
    // In menu captions a single ampersand marks the access key, so a visible one has to be written
    // twice.
    EXPECT_EQ(items[2].caption, "   F2/Ctrl = Open latest && reverse view");
    EXPECT_EQ(items.back().caption, "F12 = Move details");
    // The lambda holds items by reference, so after the list is built again below it looks at the
    // new entries. A name that is not found is reported as a failure of its own; returning false
    // alone would let the EXPECT_FALSE checks pass on a misspelt name.
    auto enabled = [&items](std::string_view name) {
        for (const PopupItem& item : items)
            if (item.name == name) return item.enabled;
        ADD_FAILURE() << name;
        return false;
    };
    EXPECT_TRUE(enabled("F1HELP1"));
    EXPECT_TRUE(enabled("F4Newgame1"));
    EXPECT_TRUE(enabled("F9Suppresshint1"));
    EXPECT_FALSE(enabled("F3SaveGame1"));
    EXPECT_FALSE(enabled("F11Gamedetails1"));

    session.app.gameActive = true;
    // The enabled flags are fixed when the list is built, so a change of gameActive shows only
    // after PopupMenuItems is called again.
    items = PopupMenuItems(session);
    EXPECT_TRUE(enabled("F3SaveGame1"));
    EXPECT_TRUE(enabled("F11Gamedetails1"));
    EXPECT_TRUE(enabled("F8PGN"));
}

// The expected points fit the sum of the first and fourth arguments moved sideways by 170. 100 +
// 171 - 170 = 101 puts the menu on the left, 100 + 170 + 170 = 440 on the right, so the side
// changes between 170 and 171. Downwards 50 + 10 = 60 is kept, while 300 + 200 = 500 is reduced by
// 480 to 20.
TEST(PopupMenu, OpensBesideTheClick) {
    EXPECT_EQ(PopupPosition(100, 50, 480, 171, 10), (ScreenPoint{101, 60}));
    EXPECT_EQ(PopupPosition(100, 50, 480, 170, 10), (ScreenPoint{440, 60}));
    EXPECT_EQ(PopupPosition(100, 300, 480, 20, 200), (ScreenPoint{290, 20}));
}

TEST(Toolbar, ElevenButtonsWithTheirHints) {
    const std::vector<ToolbarButton>& buttons = ToolbarButtons();
    ASSERT_EQ(buttons.size(), 11u);
    EXPECT_EQ(buttons.front().name, "Vartext");
    EXPECT_EQ(buttons.front().left, 256);
    // The hint is single-byte text in which E9 is the accented e, not UTF-8. The escape ends there
    // because r is no hex digit; a letter from a to f after it would be taken into the number.
    EXPECT_EQ(buttons[1].hint, "Vive la diff\xE9rence");
    EXPECT_EQ(buttons[3].command, Command::SwapView);
    EXPECT_EQ(buttons.back().left, 600);
    EXPECT_TRUE(IsAvailable(Command::SwapView));
    EXPECT_TRUE(IsAvailable(Command::AnalysisDocument));
}

// The window runs these tree commands, so their menu items, buttons and keys are live.
TEST(CommandTable, TreeCommandsTheWindowRunsAreAvailable) {
    // IsAvailable takes no session: it tells whether a command can be used at all, while
    // CommandEnabled also depends on the state of the game.
    for (const Command command :
         {Command::BackOneMove, Command::Backtrack, Command::StartOfVariation, Command::EndOfGame,
          Command::NextGameMove, Command::MarkGameToHere, Command::GameToVariation,
          Command::KillVariation, Command::DeleteLastMove}) {
        EXPECT_TRUE(IsAvailable(command)) << InfoOf(command).name;
    }
}

// Also guards the link between the list and the lookup. A row flagged kRecentList may sit in a
// menu without a caption of its own.
TEST(CommandTable, NamesEveryCommandOnce) {
    std::set<std::string_view> names;
    for (const CommandInfo& row : AllCommands()) {
        // Addresses are compared, not contents, so InfoOf must return the table's own row. Two
        // rows for one command would fail here, because the lookup can return only one of them.
        EXPECT_EQ(&InfoOf(row.command), &row);
        EXPECT_FALSE(row.name.empty());
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        // A menu item has a caption; a command without one has nothing to show.
        EXPECT_EQ(row.menu != MenuId::None, !row.caption.empty() || (row.flags & kRecentList))
            << row.name;
    }
    EXPECT_FALSE(IsAvailable(Command::None));
}

TEST(WindowState, NoGameThenGameOpen) {
    HeadlessPlatform platform;
    Session session(platform);
    MainWindowState state = WindowStateFor(session);
    EXPECT_FALSE(state.viewMenuVisible);
    EXPECT_FALSE(state.toolbarVisible);
    EXPECT_FALSE(state.boardEnabled);
    EXPECT_TRUE(state.infoMenuVisible);
    EXPECT_FALSE(CommandEnabled(session, Command::Save));
    EXPECT_FALSE(CommandEnabled(session, Command::PrintGame));
    session.app.gameActive = true;
    session.settings.lastFewMoves = true;
    // WindowStateFor returns a snapshot, so the changed session has to be asked again.
    // CommandEnabled reads the session directly and needs no such step.
    state = WindowStateFor(session);
    EXPECT_TRUE(state.viewMenuVisible && state.editMenuVisible && state.moveMenuVisible);
    EXPECT_TRUE(state.toolbarVisible && state.boardEnabled && state.moveListVisible);
    EXPECT_TRUE(state.lastFewBoxVisible);
    EXPECT_TRUE(CommandEnabled(session, Command::Save));
    EXPECT_TRUE(CommandEnabled(session, Command::PrintGame));
}

}  // namespace
}  // namespace qor
