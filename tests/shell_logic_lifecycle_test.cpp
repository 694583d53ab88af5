// Start and stop of the main window: start values, the command-line game, the window's
// placement, the exit questions, the board picture files and the timer's save signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/fatal_error.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/logic/window_commands.h"
#include "storage/game_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Each test has a session on a headless platform and a scratch folder of its own for the files
// that starting and closing read or write.
class Lifecycle : public ::testing::Test {
  protected:
    Lifecycle() : session(platform) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name in the path keeps the tests apart. Removing the folder first clears what
        // an aborted run may have left behind.
        folder = fs::temp_directory_path() / (std::string("qor_lifecycle_") + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~Lifecycle() override {
        std::error_code ignored;
        // With an error code the call reports a failure instead of throwing, which would end the
        // whole program from inside a destructor.
        fs::remove_all(folder, ignored);
    }
    // A modified game whose saves are counted and succeed or fail as told.
    void ModifiedGame(bool saveSucceeds) {
        NewGame(session, false);
        session.app.gameActive = true;
        session.app.modified = true;
        // Replaces the session's save function, so no file is written and no dialog is needed. A
        // failing save leaves the modified flag set, and the exit code has to respect that.
        session.saveGame = [this, saveSucceeds](Session& s) {
            ++saves;
            if (saveSucceeds) s.app.modified = false;
            return saveSucceeds;
        };
    }

    HeadlessPlatform platform;
    Session session;
    fs::path folder;
    int saves = 0;
};

TEST_F(Lifecycle, StartUpPreparesTheState) {
    // Values that StartUp has to replace; with the defaults the checks below could pass without it
    // doing anything.
    session.app.libraryDepth = 3;
    session.app.gameActive = true;
    session.app.reuseDetails = true;
    // Appending an empty name gives the path a separator at its end, which the stored directory
    // must lose.
    const StartUpResult result = StartUp(session, folder / "");
    EXPECT_EQ(result.dateCaption, "7 Mar 1999");
    EXPECT_EQ(result.caption, "QOR Chess");
    EXPECT_EQ(session.app.startDirectory, folder.string());  // no trailing separator
    EXPECT_EQ(session.app.libraryDepth, 24);
    EXPECT_FALSE(session.app.gameActive);
    EXPECT_FALSE(session.app.reuseDetails);
    EXPECT_EQ(platform.printer.title, "QOR Chess");
    EXPECT_TRUE(static_cast<bool>(session.saveGame));
}

TEST(DateCaption, DayMonthYear) {
    // The day has no leading zero, and the months are the usual three letters.
    EXPECT_EQ(DateCaption({1999, 3, 7}), "7 Mar 1999");
    EXPECT_EQ(DateCaption({2024, 6, 30}), "30 Jun 2024");
    EXPECT_EQ(DateCaption({2001, 12, 1}), "1 Dec 2001");
}

TEST(ScreenPlacement, LeftRightCentre) {
    EXPECT_EQ(ScreenLeft(ScreenPosition::Left, 1024, 640), 0);
    // 1024 less 640 leaves 384 free: all of it to the left for Right, half of it for Centre.
    EXPECT_EQ(ScreenLeft(ScreenPosition::Right, 1024, 640), 384);
    EXPECT_EQ(ScreenLeft(ScreenPosition::Centre, 1024, 640), 192);
    // An odd remainder is rounded down: 385 halved gives 192.
    EXPECT_EQ(ScreenLeft(ScreenPosition::Centre, 1025, 640), 192);
}

TEST_F(Lifecycle, CancelAtTheFirstQuestionKeepsTheProgramAndTheGame) {
    ModifiedGame(true);
    platform.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(CloseQuery(session));
    EXPECT_EQ(platform.questions.back().text, "Game in progress - Save it?");
    EXPECT_EQ(platform.questions.back().buttons, Buttons::YesNoCancel);
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(saves, 0);
}

TEST_F(Lifecycle, YesSavesNoDiscards) {
    ModifiedGame(true);
    platform.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(CloseQuery(session));
    EXPECT_EQ(saves, 1);

    // The successful save cleared the flag, and without it there would be no second question.
    session.app.modified = true;
    platform.QueueAnswer(Answer::No);
    EXPECT_TRUE(CloseQuery(session));
    // Answering No drops the unsaved mark as well, so closing the window afterwards does not ask
    // again.
    EXPECT_FALSE(session.app.modified);
    EXPECT_EQ(saves, 1);
}

TEST_F(Lifecycle, AnUnmodifiedGameClosesWithoutQuestions) {
    // Closing the window writes its settings file to the start directory, so this has to be the
    // scratch folder.
    session.app.startDirectory = folder.string();
    EXPECT_TRUE(CloseQuery(session));
    EXPECT_TRUE(CloseMainWindow(session));
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_TRUE(fs::exists(folder / "RIDUZURE.INI"));
}

TEST_F(Lifecycle, SecondQuestionAtClose) {
    session.app.startDirectory = folder.string();
    ModifiedGame(true);
    platform.QueueAnswer(Answer::No);
    // CloseQuery is left out here, so the game is still modified when the window closes and this
    // step asks a question of its own. That question has no Cancel.
    EXPECT_TRUE(CloseMainWindow(session));
    EXPECT_EQ(platform.questions.back().text, "Game in progress - Save current game?");
    EXPECT_EQ(platform.questions.back().buttons, Buttons::YesNo);
    EXPECT_FALSE(session.app.modified);
}

// A save the user asked for that did not happen must not let the game go with the program.
TEST_F(Lifecycle, FailedSaveAtExitKeepsTheProgramRunning) {
    session.app.startDirectory = folder.string();
    ModifiedGame(false);
    platform.QueueAnswer(Answer::Yes);
    EXPECT_FALSE(CloseQuery(session));
    // Each of the two steps asks for itself and tries the save again, which makes two saves in
    // all.
    platform.QueueAnswer(Answer::Yes);
    EXPECT_FALSE(CloseMainWindow(session));
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(saves, 2);
    // The close is broken off before the settings are written.
    EXPECT_FALSE(fs::exists(folder / "RIDUZURE.INI"));
}

// The name is opened as given: upper case would name another file on this file system.
TEST_F(Lifecycle, CommandLineGameKeepsTheCaseOfItsName) {
    const fs::path game = folder / "Corr" / "MyGame.qor";
    fs::create_directories(game.parent_path());
    {
        // The game is written by a separate session, so what the tested session shows later must
        // have come from the file.
        HeadlessPlatform writerPlatform;
        Session writer(writerPlatform);
        NewGame(writer, false);
        writer.header.White = "Anna";
        ASSERT_TRUE(WriteGame(writer, game.string()));
    }
    StartUp(session, folder);
    FirstActivation(session, {game.string()});
    // The text after << is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(platform.messages.empty()) << platform.MessageTexts().front();
    EXPECT_TRUE(session.app.gameActive);
    EXPECT_EQ(session.header.White, "Anna");
    EXPECT_EQ(session.app.gameFileName, game.string());
    // The games directory follows the opened file and ends with a separator, unlike the start
    // directory.
    EXPECT_EQ(session.app.gamesDirectory, (folder / "Corr").string() + "/");
    // The ampersand makes the 1 the key for this entry in the menu.
    EXPECT_EQ(session.settings.recentFiles[0].caption, "&1 " + game.string());
}

TEST_F(Lifecycle, NoArgumentOpensNothing) {
    StartUp(session, folder);
    FirstActivation(session, {});
    EXPECT_FALSE(session.app.gameActive);
    EXPECT_TRUE(platform.messages.empty());
    // Any address that is not null will do: the test only looks at whether the activation resets
    // the pointer.
    session.app.lastAddedNode = reinterpret_cast<MoveNode*>(&session);
    EveryActivation(session);
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
}

TEST_F(Lifecycle, BoardPictureFiles) {
    EXPECT_EQ(kBoardPictureStems.size(), 26u);
    EXPECT_EQ(BoardPicturePath("/data", 0), fs::path("/data/wpl.bmp"));
    // The pictures are numbered from 0, so 25 is the last of the 26.
    EXPECT_EQ(BoardPicturePath("/data", 25), fs::path("/data/dark.bmp"));
    EXPECT_EQ(BoardPicturesFailedMessage("/data/bqd.bmp"),
              "Unable to open all the 26 BMP files for boardimages : /data/bqd.bmp");
}

TEST_F(Lifecycle, BoardSetsAreSubFoldersEndingInBmp) {
    // The ending is matched in either case and the name is returned as it is on disk. A folder
    // with another ending and a plain file ending in .bmp are both left out.
    fs::create_directories(folder / "Wood.BMP");
    fs::create_directories(folder / "plain.bmp");
    fs::create_directories(folder / "notes");
    std::ofstream(folder / "file.bmp") << "x";
    EXPECT_EQ(BoardSetFolders(folder), (std::vector<std::string>{"Wood.BMP", "plain.bmp"}));
}

TEST_F(Lifecycle, MakingASetTheDefaultCopiesItsPictures) {
    session.app.startDirectory = folder.string();
    const fs::path set = folder / "wood.bmp";
    fs::create_directories(set);
    for (int i = 0; i < 26; ++i) {
        // Every picture holds its own number, so a copy under the wrong name would be noticed.
        std::ofstream(BoardPicturePath(set, i), std::ios::binary) << "picture " << i;
    }
    MakeBoardSetDefault(session.app, "wood.bmp");
    for (int i = 0; i < 26; ++i) {
        std::ifstream in(BoardPicturePath(folder, i), std::ios::binary);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, "picture " + std::to_string(i));
    }

    // One missing picture is enough to make the whole command fail. The error is caught by hand
    // because its text is checked too.
    fs::remove(BoardPicturePath(set, 7));
    try {
        MakeBoardSetDefault(session.app, "wood.bmp");
        FAIL() << "no FatalError";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Text(), "Open file fail");
    }
}

TEST_F(Lifecycle, SaveSignalAndTimer) {
    ModifiedGame(true);
    // Saving shows the signal and returns 1000 as the timer's interval.
    EXPECT_EQ(SaveWithSignal(session), 1000);
    EXPECT_TRUE(session.app.savingShown);
    EXPECT_EQ(saves, 1);

    // The first tick takes the signal away and sets the interval to 60000. The next finds nothing
    // shown and returns 0, with nothing to hide.
    TimerTickResult tick = TimerTick(session);
    EXPECT_TRUE(tick.hideSaving);
    EXPECT_EQ(tick.newInterval, 60000);
    EXPECT_FALSE(session.app.savingShown);
    tick = TimerTick(session);
    EXPECT_FALSE(tick.hideSaving);
    EXPECT_EQ(tick.newInterval, 0);

    session.app.autoplayRunning = true;
    EXPECT_EQ(SaveWithSignal(session), 0);  // not during auto play
    EXPECT_TRUE(TimerTick(session).autoPlayStep);
    // Auto play still counts as running while it is paused, so both flags decide whether a tick
    // makes a step.
    session.app.autoplayPaused = true;
    EXPECT_FALSE(TimerTick(session).autoPlayStep);
}

TEST_F(Lifecycle, SmallCommands) {
    HomepageCommand(session);
    ASSERT_EQ(platform.MessageTexts().size(), 1u);
    EXPECT_EQ(platform.MessageTexts()[0],
              "QOR Homepage is (url in clipboard) " + std::string(HomePageAddress()));
    EXPECT_EQ(platform.clipboard, std::string(HomePageAddress()));
    CopyHomepageAddress(session);
    // One beep in the whole list: it comes from copying the address, while the homepage command
    // before it shows a message instead.
    EXPECT_EQ(platform.beeps, (std::vector<Beep>{Beep::Default}));
    DeutschHilfeCommand(session);
    EXPECT_EQ(platform.MessageTexts().back(), "Bitte suchen README.TXT : Deutsche.hlp");
    ChessHelpCommand(session);
    EXPECT_EQ(platform.helpTopics, (std::vector<int>{1}));
    ToggleHints(session);
    EXPECT_TRUE(session.settings.hintsOff);
    EXPECT_EQ(kVersionText, "2.0f (32bit)");
}

}  // namespace
}  // namespace qor
