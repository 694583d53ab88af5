// The Open, Save and Save As commands, the save question before them, and the recent-files
// list they feed.
#include <gtest/gtest.h>

#include "storage/file_commands.h"
#include "storage/recent_files.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

class CommandsTest : public ::testing::Test {
  protected:
    CommandsTest() : session(platform, view) {
        // The save question of NewGame and OpenCommand saves through the installed command, so it
        // has to be in place before a test leaves a modified game behind.
        InstallSaveCommand(session);
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    std::string Name(std::string_view file) const { return (folder / file).string(); }
    // A saved game of 1. e4 e5 in the scratch folder.
    std::string SavedGame(std::string_view file) {
        // A second session on its own platform builds the file, so the tested session keeps its
        // game, its queued replies and its recorded dialogs.
        HeadlessPlatform otherPlatform;
        Session other(otherPlatform);
        NewGame(other, false);
        RebuildLegalMoves(other);
        PlayLine(other, {"e4", "e5"});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
        // compile in a function that returns a string.
        EXPECT_TRUE(WriteGame(other, Name(file)));
        return Name(file);
    }

    // The session is built from the platform and the view. Members are constructed in the order of
    // declaration and destroyed in reverse, so both must stay declared above it.
    HeadlessPlatform platform;
    RecordingView view;
    Session session;
    ScratchFolder folder;
};

TEST_F(CommandsTest, SaveAsShowsTheGamesFilterAndStartsInTheGamesFolder) {
    platform.QueueSaveFile(folder / "mine.qor");
    ASSERT_TRUE(SaveAsCommand(session));
    // Fatal, because the lines below index the first dialog.
    ASSERT_EQ(platform.dialogsShown.size(), 1u);
    EXPECT_EQ(platform.dialogsShown[0].filter, "Games (*.qor)|*.qor");
    EXPECT_EQ(platform.dialogsShown[0].initialFolder, std::filesystem::path(".") / "games");
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(session.app.gameFileName.View(), Name("mine.qor"));
    EXPECT_TRUE(std::filesystem::exists(folder / "mine.qor"));
    EXPECT_EQ(view.caption, "QOR Chess : " + Name("mine.qor"));
}

struct ExtensionCase {
    const char* name;
    const char* file;
    std::optional<Answer> answer;  // none: no question expected
    const char* saved;             // the file written, or "" for none
};

// Deriving from the fixture as well gives each case a fresh session and an empty scratch folder,
// which the cancelled case relies on when it expects no files at all.
class SaveAsExtension : public CommandsTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(SaveAsExtension, AsksOnlyWhenTheExtensionIsNotQor) {
    const ExtensionCase& c = GetParam();
    // A name and a modified mark are set beforehand so that both outcomes show: a save replaces
    // the name and clears the mark, while a cancel has to leave both as they are.
    session.app.gameFileName = "before.qor";
    session.app.modified = true;
    if (c.answer) platform.QueueAnswer(*c.answer);
    platform.QueueSaveFile(folder / c.file);
    const bool saved = SaveAsCommand(session);
    if (c.answer) {
        ASSERT_EQ(platform.questions.size(), 1u);
        EXPECT_EQ(platform.questions[0].text,
                  "Shall I rename " + Name(c.file) + " to have a qor extension?");
        EXPECT_EQ(platform.questions[0].buttons, Buttons::YesNoCancel);
    } else {
        EXPECT_TRUE(platform.questions.empty());
    }
    // An empty expected name stands for a cancelled save, so the command's result must be true
    // exactly when a file is expected.
    EXPECT_EQ(saved, *c.saved != '\0');
    if (saved) {
        EXPECT_EQ(session.app.gameFileName.View(), Name(c.saved));
        EXPECT_TRUE(std::filesystem::exists(folder / c.saved));
        EXPECT_FALSE(session.app.modified);
    } else {
        // Cancelled: nothing written and the game keeps its name.
        EXPECT_EQ(session.app.gameFileName.View(), "before.qor");
        EXPECT_TRUE(session.app.modified);
        EXPECT_TRUE(folder.Names().empty());
    }
}

// Lower-case qor and upper-case QOR pass without a question, and so does a.qorx, while the mixed
// a.Qor is asked about. Yes replaces the extension or adds one: a.txt becomes a.qor and game
// becomes game.qor. No keeps a.txt as typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsExtension,
    ::testing::Values(ExtensionCase{"LowerQor", "a.qor", std::nullopt, "a.qor"},
                      ExtensionCase{"UpperQor", "a.QOR", std::nullopt, "a.QOR"},
                      ExtensionCase{"LongerExtension", "a.qorx", std::nullopt, "a.qorx"},
                      ExtensionCase{"MixedCaseYes", "a.Qor", Answer::Yes, "a.qor"},
                      ExtensionCase{"TextNo", "a.txt", Answer::No, "a.txt"},
                      ExtensionCase{"TextYes", "a.txt", Answer::Yes, "a.qor"},
                      ExtensionCase{"NoExtensionYes", "game", Answer::Yes, "game.qor"},
                      ExtensionCase{"Cancel", "a.txt", Answer::Cancel, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CommandsTest, SaveWritesToTheGamesNameOrAsksForOne) {
    session.app.gameFileName = Name("known.qor");
    ASSERT_TRUE(SaveCommand(session));
    EXPECT_TRUE(platform.dialogsShown.empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "known.qor"));

    session.app.gameFileName = "";
    // An empty optional plays the user cancelling the dialog. With no name to fall back on, the
    // save then reports failure.
    platform.QueueSaveFile(std::nullopt);
    EXPECT_FALSE(SaveCommand(session));
    EXPECT_EQ(platform.dialogsShown.size(), 1u);
}

TEST_F(CommandsTest, NewGamesSaveQuestionUsesTheSaveCommand) {
    session.app.gameFileName = Name("current.qor");
    Play(session, "e4");
    ASSERT_TRUE(session.app.modified);
    platform.QueueAnswer(Answer::Yes);
    NewGame(session, false);
    EXPECT_EQ(platform.questions.at(0).text, "Game in progress - Save current game?");
    ASSERT_TRUE(std::filesystem::exists(folder / "current.qor"));
    // The name is still set after NewGame, so this reads back the file that the question wrote.
    // Two nodes, the start node and e4, prove that the old game was saved before the new one
    // replaced it.
    ASSERT_TRUE(LoadGame(session, false));
    EXPECT_EQ(session.tree.NodeCount, 2);
}

TEST_F(CommandsTest, OpenAsksForAGameFromTheGamesFolderAndRemembersItsFolder) {
    const std::string file = SavedGame("open me.qor");
    session.app.gamesDirectory = folder.path().string() + "/";
    // Any square but the default will do here: opening a game has to drop a piece picked up in the
    // old one.
    session.app.pickedSquare = {5, 2};
    platform.QueueOpenFile(file);
    ASSERT_TRUE(OpenCommand(session, "Source of game"));
    const FileDialogOptions& dialog = platform.dialogsShown.at(0);
    EXPECT_EQ(dialog.title, "Source of game");
    EXPECT_EQ(dialog.filter, "Games (*.qor)|*.qor|All (*.*)|*.*");
    EXPECT_EQ(dialog.defaultExtension, "qor");
    EXPECT_EQ(dialog.initialFolder, folder.path().string() + "/");
    EXPECT_EQ(session.app.gameFileName.View(), file);
    EXPECT_EQ(session.app.gamesDirectory.View(), folder.path().string() + "/");
    EXPECT_EQ(session.app.pickedSquare, Square{});
    // The start node counts too, so 1. e4 e5 makes three nodes.
    EXPECT_EQ(session.tree.NodeCount, 3);
    EXPECT_EQ(view.progress.front(), "Restoring the game 0/100");
}

TEST_F(CommandsTest, OpenOffersToSaveFirstAndCancelledDialogChangesNothing) {
    Play(session, "d4");
    platform.QueueAnswer(Answer::No);
    platform.QueueOpenFile(std::nullopt);
    EXPECT_FALSE(OpenCommand(session, "Source of game"));
    EXPECT_EQ(platform.questions.at(0).text, "Game in progress - Save current game?");
    EXPECT_TRUE(session.app.modified) << "the game was not replaced, so its changes stay unsaved";
    EXPECT_EQ(session.tree.NodeCount, 2);
}

TEST_F(CommandsTest, OpenKeepsTheGameWhenTheWantedSaveDidNotHappen) {
    Play(session, "d4");
    platform.QueueAnswer(Answer::Yes);
    // The replies are used in this order: Yes starts a save, the save finds no name and shows its
    // dialog, and the dialog is cancelled. The open must stop there, although a file to open is
    // queued as well.
    platform.QueueSaveFile(std::nullopt);  // the game had no name and the dialog is cancelled
    const std::string file = SavedGame("other.qor");
    platform.QueueOpenFile(file);
    EXPECT_FALSE(OpenCommand(session, "Source of game"));
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(session.tree.NodeCount, 2);
    // The long form of a pawn move begins with a blank where other moves have their piece letter,
    // as in Ng1-f3.
    EXPECT_EQ(session.app.rootNode->FirstChild->LongMove.View(), " d2-d4");
}

// Mended: a game file whose full path passed 255 bytes could be neither saved nor opened,
// although every part of its path was a name the file system takes.
TEST_F(CommandsTest, PathsLongerThan255BytesSaveAndOpen) {
    // Three folder names of 120 characters keep each part under the usual limit of 255 for one
    // name, while the whole path passes 360.
    std::filesystem::path deep = folder.path();
    for (int level = 0; level < 3; ++level)
        deep /= std::string(120, static_cast<char>('a' + level));
    std::filesystem::create_directories(deep);
    const std::string name = (deep / "long.qor").string();
    ASSERT_GT(name.size(), 360u);
    PlayLine(session, {"d4", "d5"});
    platform.QueueSaveFile(name);
    ASSERT_TRUE(SaveAsCommand(session)) << ::testing::PrintToString(platform.MessageTexts());
    EXPECT_EQ(session.app.gameFileName.View(), name);

    // Emptying the tree first makes sure that the three nodes counted below come from the file and
    // not from the moves just played.
    NewGame(session, false);
    ASSERT_TRUE(OpenGameFile(session, name)) << ::testing::PrintToString(platform.MessageTexts());
    EXPECT_EQ(session.tree.NodeCount, 3);
    EXPECT_EQ(session.app.gameFileName.View(), name);
    EXPECT_EQ(session.app.gamesDirectory.View(), deep.string() + "/");
    // Beyond what the system opens, the name is refused, never cut to another file's.
    EXPECT_FALSE(OpenGameFile(session, name + std::string(4000, 'z')));
}

TEST_F(CommandsTest, OpenGameFileTakesTheFolderOfTheName) {
    const std::string file = SavedGame("arg.qor");
    ASSERT_TRUE(OpenGameFile(session, file));
    EXPECT_EQ(session.app.gamesDirectory.View(), folder.path().string() + "/");
    EXPECT_FALSE(OpenGameFile(session, std::string(300, 'x')));
    EXPECT_EQ(platform.MessageTexts().back(),
              std::string(kRestoreFailed) + "\nthe file cannot be read");
}

// ---- Recent files -----------------------------------------------------------------------

void Remember(Session& session, const std::string& path) {
    // AddToRecentFiles gets no path of its own; it takes the session's game file name.
    session.app.gameFileName = path;
    AddToRecentFiles(session);
}

std::vector<std::string> Captions(const Session& session) {
    std::vector<std::string> captions;
    for (const auto& entry : session.settings.recentFiles)
        captions.push_back(entry.caption + (entry.visible ? "" : " (hidden)"));
    return captions;
}

TEST(RecentFiles, NewFilesGoOnTopAndTheEighthDropsOut) {
    HeadlessPlatform platform;
    Session session(platform);
    // Nine names go into eight places, so g1.qor, the oldest, falls off the end.
    for (int i = 1; i <= 9; ++i)
        Remember(session, "g" + std::to_string(i) + ".qor");
    EXPECT_EQ(Captions(session),
              (std::vector<std::string>{"&1 g9.qor", "&2 g8.qor", "&3 g7.qor", "&4 g6.qor",
                                        "&5 g5.qor", "&6 g4.qor", "&7 g3.qor", "&8 g2.qor"}));
}

TEST(RecentFiles, AFileAlreadyListedMovesToTheTop) {
    HeadlessPlatform platform;
    Session session(platform);
    for (const char* name : {"a", "b", "c", "d", "e"})
        Remember(session, name);
    // e d c b a, then c again: c e d b a; the hidden placeholders moved down with them
    Remember(session, "c");
    // The number after the ampersand belongs to the place and is rewritten when entries move,
    // while the rest of the caption travels with its entry: File 1 starts in place 1 and ends in
    // place 6.
    EXPECT_EQ(Captions(session), (std::vector<std::string>{
                                     "&1 c", "&2 e", "&3 d", "&4 b", "&5 a", "&6 File 1 (hidden)",
                                     "&7 File 2 (hidden)", "&8 File 3 (hidden)"}));
    Remember(session, "c");  // already first: nothing moves
    EXPECT_EQ(Captions(session)[1], "&2 e");
}

TEST(RecentFiles, NothingChangesDuringBulkWorkOrAnImport) {
    HeadlessPlatform platform;
    Session session(platform);
    session.app.refreshSuspended = true;
    Remember(session, "bulk.qor");
    // The first flag is cleared before the second is set, so that each one is shown to block the
    // list by itself.
    session.app.refreshSuspended = false;
    session.app.importRunning = true;
    Remember(session, "import.qor");
    EXPECT_EQ(session.settings.recentFiles[0].caption, "&1 File 1");
    EXPECT_FALSE(session.settings.recentFiles[0].visible);
}

TEST_F(CommandsTest, ARecentEntryOpensItsFile) {
    const std::string file = SavedGame("recent.qor");
    Remember(session, file);
    Remember(session, Name("newer.qor"));
    session.app.gameFileName = "";
    // Entries count from 1 with the newest on top, so entry 2 is recent.qor. Opening it moves it
    // up to entry 1, which the caption below confirms.
    ASSERT_TRUE(OpenRecentFile(session, 2));
    EXPECT_EQ(session.app.gameFileName.View(), file);
    EXPECT_EQ(session.tree.NodeCount, 3);
    EXPECT_EQ(session.settings.recentFiles[0].caption, "&1 " + file);
    EXPECT_FALSE(OpenRecentFile(session, 5));  // hidden
}

}  // namespace
}  // namespace qor
