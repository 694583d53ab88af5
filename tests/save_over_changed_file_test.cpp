// Save never writes over a game file (or the shortcut texts) that something else changed
// since it was opened or saved here: it asks, Overwrite, Save as... or Cancel.
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/file_commands.h"
#include "storage_test_support.h"
#include "support/qor_run.h"
#include "tools/shortcut_texts.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using namespace storage_test;
using test_support::Qor;

class SaveOverChangedFile : public ::testing::Test {
  protected:
    // The save command is installed before any test body runs, since the tests save through
    // SaveCommand.
    SaveOverChangedFile() : session(platform, view) { InstallSaveCommand(session); }

    // A game of the given moves written by another program (another window, qor resave).
    void WriteOther(const fs::path& file, std::initializer_list<std::string_view> moves) {
        // The second session has a platform of its own, so nothing it does can add to the
        // questions counted for the window.
        HeadlessPlatform otherPlatform;
        Session other(otherPlatform);
        NewGame(other, false);
        RebuildLegalMoves(other);
        PlayLine(other, moves);
        // The game is written to a side file and then resaved over the target by the command, so
        // the window's session never takes part in the change. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(WriteGame(other, (folder / "other.qor").string()));
        ASSERT_EQ(Qor({"resave", (folder / "other.qor").string(), file.string()}).status, 0);
    }

    // game.qor opened in the window, then changed on disk by another program, then a move
    // made in the window.
    void OpenThenChangeOutside() {
        WriteOther(game, {"e4"});
        ASSERT_TRUE(OpenGameFile(session, game.string()));
        // The second write must come after the opening, or it would be the state the window
        // already knows. Its bytes are kept so that a test can tell whether a save replaced them.
        WriteOther(game, {"d4", "d5"});
        outside = ReadBytes(game);
        PlayLine(session, {"e5"});
        session.app.modified = true;
    }

    // The session is built from the platform and the view, so both must be declared before it. In
    // the same way game is built from folder and must follow it.
    HeadlessPlatform platform;
    RecordingView view;
    Session session;
    ScratchFolder folder;
    fs::path game = folder / "game.qor";
    std::string outside;
};

TEST_F(SaveOverChangedFile, CancelKeepsTheOtherChangeAndTheGameModified) {
    OpenThenChangeOutside();
    // The answer is queued first because the question is put and answered inside SaveCommand.
    platform.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(SaveCommand(session));
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text,
              "game.qor was changed outside QOR Chess since you opened it: Overwrite / Save as... "
              "/ Cancel");
    EXPECT_EQ(platform.questions[0].buttons, Buttons::OverwriteSaveAsCancel);
    EXPECT_EQ(ReadBytes(game), outside);
    EXPECT_TRUE(session.app.modified);
}

TEST_F(SaveOverChangedFile, OverwriteWritesAndTheNextSaveAsksNoMore) {
    OpenThenChangeOutside();
    // Yes stands for Overwrite, No for Save as... and Cancel for itself.
    platform.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(SaveCommand(session));
    EXPECT_NE(ReadBytes(game), outside);
    EXPECT_FALSE(session.app.modified);
    PlayLine(session, {"Nf3"});
    EXPECT_TRUE(SaveCommand(session));
    // The overwrite makes the new file the known state, so the count stays at the one question
    // from the first save.
    EXPECT_EQ(platform.questions.size(), 1u);
}

TEST_F(SaveOverChangedFile, SaveAsWritesElsewhereAndLeavesTheOtherChange) {
    OpenThenChangeOutside();
    platform.QueueAnswer(Answer::No);
    // Save as... asks for a path, which must be queued along with the answer.
    platform.QueueSaveFile(folder / "mine.qor");
    EXPECT_TRUE(SaveCommand(session));
    EXPECT_EQ(ReadBytes(game), outside);
    EXPECT_TRUE(fs::exists(folder / "mine.qor"));
    // The window goes on with the new file, so later saves no longer aim at game.qor.
    EXPECT_EQ(session.app.gameFileName.View(), (folder / "mine.qor").string());
}

TEST_F(SaveOverChangedFile, AFileUnchangedOnDiskIsSavedWithoutAQuestion) {
    WriteOther(game, {"e4"});
    ASSERT_TRUE(OpenGameFile(session, game.string()));
    PlayLine(session, {"e5"});
    EXPECT_TRUE(SaveCommand(session));
    // The second save shows that the program's own write is not taken for a change from outside.
    PlayLine(session, {"Nf3"});
    EXPECT_TRUE(SaveCommand(session));
    EXPECT_TRUE(platform.questions.empty());
}

TEST(ShortcutsOverChangedFile, AreNotWrittenOverUnasked) {
    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session(platform);
    // The shortcut texts are looked for in the start directory, so it must be set before they are
    // loaded.
    session.app.startDirectory = folder.path().string();
    const fs::path file = folder / "ShortCut.TXT";
    WriteBytes(file, "mine\r\n");
    ShortcutTexts texts;
    LoadShortcutTexts(session, texts);
    texts.Add("added here");
    session.app.shortcutsChanged = true;
    WriteBytes(file, "written by another window\r\n");

    platform.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(SaveShortcutTextsIfChanged(session, texts));
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text,
              "ShortCut.TXT was changed outside QOR Chess since you opened it: Overwrite / Save "
              "as... / Cancel");
    EXPECT_EQ(ReadBytes(file), "written by another window\r\n");
    // The flag survives a cancelled save, so the added text is still known to be unsaved and the
    // next call tries again.
    EXPECT_TRUE(session.app.shortcutsChanged);

    platform.QueueAnswer(Answer::No);
    platform.QueueSaveFile(folder / "mine.txt");
    EXPECT_TRUE(SaveShortcutTextsIfChanged(session, texts));
    // The text added last stands first in the file, and each line ends in CR LF.
    EXPECT_EQ(ReadBytes(folder / "mine.txt"), "added here\r\nmine\r\n");
    EXPECT_EQ(ReadBytes(file), "written by another window\r\n");

    // Overwritten when asked; then the next change is written without a question.
    session.app.shortcutsChanged = true;
    // Saving to mine.txt did not settle the change to ShortCut.TXT, so this save asks a third
    // time.
    platform.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(SaveShortcutTextsIfChanged(session, texts));
    EXPECT_EQ(ReadBytes(file), "added here\r\nmine\r\n");
    texts.Add("more");
    session.app.shortcutsChanged = true;
    EXPECT_TRUE(SaveShortcutTextsIfChanged(session, texts));
    // The three questions are the cancelled save, the save elsewhere and the overwrite. The last
    // save added none.
    EXPECT_EQ(platform.questions.size(), 3u);
}

}  // namespace
}  // namespace qor
