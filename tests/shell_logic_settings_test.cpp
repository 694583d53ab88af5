// The settings file: letters read wherever they stand, written in their fixed order, silent
// defaults, the games folder line, the recent files, and the write at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless_platform.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/logic/settings_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Gives a test its own empty folder and a session whose start directory is that folder, so the
// settings file is read and written there and not beside a real one.
class SettingsFileTest : public ::testing::Test {
  protected:
    SettingsFileTest() : session(platform) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the object's address both go into the folder name, so different
        // tests do not share a folder even when they run at the same time.
        folder =
            fs::temp_directory_path() / (std::string("qor_settings_") + info->name() + "_" +
                                         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // A run that was killed never reaches the destructor. Clearing what it left matters
        // because some tests depend on there being no settings file yet.
        fs::remove_all(folder);
        fs::create_directories(folder);
        session.app.startDirectory = folder.string();
    }
    ~SettingsFileTest() override {
        // With an error code the removal reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    void WriteIni(std::string_view bytes) {
        // Binary mode keeps the line ends exactly as the test gives them. Opening also empties the
        // file, so a second call replaces the first text.
        std::ofstream out(folder / "RIDUZURE.INI", std::ios::binary);
        out << bytes;
    }
    // Returns an empty string for a missing file as well as for an empty one, so a comparison with
    // "" cannot tell the two apart.
    std::string ReadIni() const {
        std::ifstream in(folder / "RIDUZURE.INI", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Must stay above the session: members are built in the order they are declared, and the
    // constructor hands this one to the session.
    HeadlessPlatform platform;
    Session session;
    fs::path folder;
};

// The caption lines as they are written when no recent file is known, with the CR LF ends that the
// writer uses.
constexpr std::string_view kDefaultCaptions =
    "&1 File 1\r\n&2 File 2\r\n&3 File 3\r\n&4 File 4\r\n&5 File 5\r\n&6 File 6\r\n"
    "&7 File 7\r\n&8 File 8\r\n";

TEST_F(SettingsFileTest, MissingFileKeepsDefaultsAndExitWritesACompleteFile) {
    StartUp(session, folder);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(session.settings.shortAlgebraic);
    EXPECT_EQ(session.settings.screenPosition, ScreenPosition::Right);
    EXPECT_EQ(session.settings.clipboardOptions, (std::array<char, 2>{'a', '`'}));
    EXPECT_EQ(session.app.gamesDirectory, "");

    EXPECT_TRUE(CloseMainWindow(session));
    // Read in pieces: S for short algebraic, Y for the right-hand position, E followed by the
    // clipboard pair, then one F for each of the eight recent files that is not shown.
    EXPECT_EQ(ReadIni(), "SYEa`\r\nFFFFFFFF\r\n" + std::string(kDefaultCaptions));
    EXPECT_TRUE(platform.messages.empty());
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, LettersCountWhereverTheyStand) {
    // The * and the H stand behind the clipboard pair "ab" and must still count as options. The T
    // at the start of the second line makes the first recent file visible.
    WriteIni(
        "LZEab*H\r\nTFFFFFFF\r\n&1 /g/a.qor\r\n&2 File 2\r\n&3 File 3\r\n&4 File 4\r\n"
        "&5 File 5\r\n&6 File 6\r\n&7 File 7\r\n&8 File 8\r\n");
    ReadSettingsFile(session);
    const Settings& s = session.settings;
    EXPECT_FALSE(s.shortAlgebraic);
    EXPECT_EQ(s.screenPosition, ScreenPosition::Centre);
    EXPECT_TRUE(s.markedMovesOnly);
    EXPECT_TRUE(s.hintsOff);
    EXPECT_FALSE(s.win9xOrdering);
    EXPECT_EQ(s.clipboardOptions, (std::array<char, 2>{'a', 'b'}));
    EXPECT_TRUE(s.recentFiles[0].visible);
    EXPECT_FALSE(s.recentFiles[1].visible);
    EXPECT_TRUE(RecentSeparatorVisible(s));
    EXPECT_EQ(s.recentFiles[0].caption, "&1 /g/a.qor");

    // Written back in the fixed order.
    ASSERT_TRUE(WriteSettingsFile(session));
    // On writing, * and H move in front of E, so the line ends with the pair: "LZEab*H" comes back
    // as "LZ*HEab".
    EXPECT_EQ(ReadIni().substr(0, ReadIni().find("\r\n")), "LZ*HEab");
}

TEST_F(SettingsFileTest, ScreenPositionLastOfXYZWins) {
    struct Row {
        const char* line;
        ScreenPosition position;
    };
    // The place in the line does not decide: "XZ" and "ZX" both give Centre, and "YX" gives Right
    // although X comes later. "S" names no position and leaves the default, Right.
    for (const Row row : {Row{"XZ", ScreenPosition::Centre}, Row{"ZX", ScreenPosition::Centre},
                          Row{"YX", ScreenPosition::Right}, Row{"X", ScreenPosition::Left},
                          Row{"S", ScreenPosition::Right}}) {
        // Fresh settings for each row, so that a position set by the row before cannot pass for
        // this row's result.
        Settings settings;
        PathText games;
        ApplySettingsLines({row.line}, settings, games);
        EXPECT_EQ(settings.screenPosition, row.position) << row.line;
    }
}

TEST_F(SettingsFileTest, EveryLetterWrittenInOrderAndReadBack) {
    Settings all;
    all.shortAlgebraic = false;
    all.screenPosition = ScreenPosition::Left;
    all.win9xOrdering = all.markedMovesOnly = all.hintsOff = all.backupFiles = true;
    all.lastFewMoves = all.loadLibraryOnStartup = all.reversedKnights = true;
    all.printBoardDiagram = all.gameScore = true;
    all.clipboardOptions = {'q', 'g'};
    all.recentFiles[0] = {"&1 /games/x.qor", true};
    all.recentFiles[1] = {"&2 /games/y.qor", true};
    const std::vector<std::string> lines = SettingsLines(all, "/games/");
    // One line of options, the games folder, one line of flags and eight captions make eleven.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "LX5*HIBFORTGEqg");
    EXPECT_EQ(lines[1], "/games/");
    EXPECT_EQ(lines[2], "TTFFFFFF");
    EXPECT_EQ(lines[3], "&1 /games/x.qor");

    Settings back;
    PathText games;
    ApplySettingsLines(lines, back, games);
    // Comparing the written lines covers the options together: one that was written but not read
    // back would be missing the second time.
    EXPECT_EQ(SettingsLines(back, games.View()), lines);
    EXPECT_EQ(games, "/games/");
}

TEST_F(SettingsFileTest, GamesFolderLineOnlyWithI) {
    WriteIni(
        "SY\r\nTTFFFFFF\r\n&1 a\r\n&2 b\r\n&3 File 3\r\n&4 File 4\r\n&5 File 5\r\n"
        "&6 File 6\r\n&7 File 7\r\n&8 File 8\r\n");
    ReadSettingsFile(session);
    EXPECT_EQ(session.app.gamesDirectory, "");
    EXPECT_TRUE(session.settings.recentFiles[1].visible);
    EXPECT_EQ(session.settings.recentFiles[1].caption, "&2 b");

    // With "I" the next line is the folder; LF line ends are read too.
    WriteIni("SYI\n/home/me/games/\nTFFFFFFF\n&1 a\n");
    // A second session starts from defaults, so nothing that the first file set can show up in
    // these checks.
    Session other(platform);
    other.app.startDirectory = folder.string();
    ReadSettingsFile(other);
    EXPECT_EQ(other.app.gamesDirectory, "/home/me/games/");
    EXPECT_TRUE(other.settings.recentFiles[0].visible);
    EXPECT_EQ(other.settings.recentFiles[0].caption, "&1 a");
    // The file ended early: the other captions keep their defaults.
    EXPECT_EQ(other.settings.recentFiles[1].caption, "&2 File 2");
}

TEST_F(SettingsFileTest, EmptyFileKeepsEverythingSilently) {
    WriteIni("");
    ReadSettingsFile(session);
    EXPECT_TRUE(session.settings.shortAlgebraic);
    EXPECT_EQ(session.settings.screenPosition, ScreenPosition::Right);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(SettingsFileTest, ClipboardPairIsTheTwoCharactersAfterTheFirstE) {
    Settings settings;
    PathText games;
    ApplySettingsLines({"SYEcd"}, settings, games);
    EXPECT_EQ(settings.clipboardOptions, (std::array<char, 2>{'c', 'd'}));
    Settings shortLine;
    // Just one character follows the E. It is taken, and the second keeps its default.
    ApplySettingsLines({"SYEc"}, shortLine, games);
    EXPECT_EQ(shortLine.clipboardOptions, (std::array<char, 2>{'c', '`'}));
    // A damaged pair of letters is not taken: written back it would read as options.
    Settings damaged;
    ApplySettingsLines({"SYEIB"}, damaged, games);
    EXPECT_EQ(damaged.clipboardOptions, (std::array<char, 2>{'a', '`'}));
    EXPECT_EQ(SettingsLines(damaged, "")[0], "SYBEa`");
}

TEST_F(SettingsFileTest, UnwritableFolderSaysSoAndTheProgramEnds) {
    session.app.startDirectory = (folder / "no such folder").string();
    // Closing still succeeds when the settings cannot be saved; the user gets one message and is
    // not held in the program.
    EXPECT_TRUE(CloseMainWindow(session));
    EXPECT_EQ(platform.MessageTexts(), (std::vector<std::string>{"INI file not updated"}));
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

TEST(SettingsWindowSize, KeptOnTheLineAfterTheCaptionsWhenNotTheClassicSize) {
    Settings classic;
    EXPECT_EQ(SettingsLines(classic, "").size(), 10u) << "no size line for the classic size";

    Settings larger;
    larger.windowWidth = 1264;
    larger.windowHeight = 868;
    const std::vector<std::string> lines = SettingsLines(larger, "");
    // Ten lines without a games folder, and the size line after them.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines.back(), "WindowSize=1264 868");
    Settings back;
    PathText games;
    ApplySettingsLines(lines, back, games);
    EXPECT_EQ(back.windowWidth, 1264);
    EXPECT_EQ(back.windowHeight, 868);
}

TEST(SettingsWindowSize, ALineThatIsNoSizeLeavesTheClassicOne) {
    // The first eight are malformed, the last four are well formed but out of range. Both numbers
    // must pass before either is stored: "WindowSize=1264 400" has a usable width, yet the width
    // stays 0, which stands for the classic size.
    for (const char* line :
         {"", "WindowSize=", "WindowSize=1264", "WindowSize=1264 ", "WindowSize=1264x868",
          "WindowSize= 1264 868", "W1264 868", "WindowSize=1264 868 1", "WindowSize=600 868",
          "WindowSize=1264 400", "WindowSize=99999 868", "WindowSize=-700 868"}) {
        Settings settings;
        ReadWindowSizeLine(line, settings);
        EXPECT_EQ(settings.windowWidth, 0) << line;
        EXPECT_EQ(settings.windowHeight, 0) << line;
    }
}

}  // namespace
}  // namespace qor
