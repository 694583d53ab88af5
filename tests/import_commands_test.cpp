// The main window's imports and exports: the game read goes over into the window's session,
// with its messages shown; the PGN dialog's listing, search and range import; Genius files.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/board_display.h"
#include "shell/logic/import_commands.h"
#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Gives each test a headless platform, a session with a new game and a folder of its own. The
// folder is named after the running test, so tests running at the same time do not get in each
// other's way.
class ImportCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("qor-import-commands-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left its folder behind, and the tests rely on names
        // in it being free.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Folder names given to ImportSelection are taken below the start directory, so this keeps
        // what the tests write inside the scratch folder.
        session.app.startDirectory = folder.string();
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Half-moves of the main line, counted from the root whatever the current node is: 1. e4 e5 2.
    // Nf3 gives 3.
    int Plies() const {
        int plies = 0;
        for (const MoveNode* node = session.app.rootNode->FirstChild; node != nullptr;
             node = node->FirstChild)
            ++plies;
        return plies;
    }

    // Declared before the session, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    HeadlessPlatform platform;
    Session session{platform};
    fs::path folder;
};

TEST_F(ImportCommands, TheClipboardGameBecomesTheOpenGame) {
    EXPECT_FALSE(ImportClipboardCommand(session));
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"There is no text in the clipboard to import from"});

    // Messages pile up over a test, so they are cleared before the next command whose messages are
    // compared as a whole.
    platform.messages.clear();
    // Sf3 and Sc6 are German knight moves, read by the language set below; the game keeps them in
    // English, as Nc6. A king on e1 cannot reach e3, so reading stops there. The four plies before
    // it still become the open game, and the command returns true although it shows a message.
    platform.clipboard = "[White \"Smith\"]\n1. e4 e5 2. Sf3 Sc6 3. Ke3";
    session.app.moveLanguage = MoveLanguage::Deutsch;
    EXPECT_TRUE(ImportClipboardCommand(session));
    EXPECT_EQ(Plies(), 4);
    EXPECT_EQ(session.app.currentNode->ShortMove, "Nc6");
    EXPECT_EQ(session.header.White, "Smith");
    EXPECT_EQ(session.app.moveLanguage, MoveLanguage::Deutsch);
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"This move (Ke3) not recognised"});
    // The move list is that of the position reached: White to move after 2... Nc6.
    EXPECT_EQ(session.position.PlyCount, 4);
    EXPECT_FALSE(session.app.legalMoves.longList.empty());
}

TEST_F(ImportCommands, AMateAtTheEndIsAnnouncedAfterTheImport) {
    platform.clipboard = "1. f3 e5 2. g4 Qh4#";
    EXPECT_TRUE(ImportClipboardCommand(session));
    // The list is compared whole, so the mate is announced once and no other message comes with
    // it.
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Checkmate"});
}

const std::string kTwoGames =
    "[Event \"Club championship of the northern county league, first division\"]\n"
    "[White \"Smith\"]\n\n1. e4 e5 *\n\n[Event \"Second\"]\n[White \"Jones\"]\n\n1. d4 *\n";

TEST_F(ImportCommands, AListedGameIsImportedAndNamedByItsDetails) {
    const PgnFile file(kTwoGames);
    // Games are counted from 0 here, so 1 is the second game. The last argument sets whether the
    // game is excluded from the library.
    EXPECT_TRUE(ImportListedGame(session, file, 1, true));
    // The file's LF line ends become CR LF, as in every clipboard text.
    const std::string crLf = "[Event \"Second\"]\r\n[White \"Jones\"]\r\n\r\n1. d4 *\r\n";
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_EQ(platform.clipboard->substr(0, crLf.size()), crLf);
    // Only the CRs may differ: with them removed, the clipboard has to equal the game's text in
    // the file to the last character.
    std::string withoutCr = *platform.clipboard;
    std::erase(withoutCr, '\r');
    EXPECT_EQ(withoutCr, std::string(file.GameText(1)));
    EXPECT_EQ(platform.emailPastes, std::vector<std::string>{*platform.clipboard});
    EXPECT_TRUE(session.app.saveClipboardEnabled);
    EXPECT_EQ(session.header.White, "Jones");
    EXPECT_TRUE(session.header.ExcludedFromLibrary);
    EXPECT_EQ(Plies(), 1);
    EXPECT_EQ(session.app.gameFileName, "Second : Jones");

    // The imported game is not kept.
    platform.QueueAnswer(Answer::No);
    // Passing false clears the exclusion that the import before had set, so the flag does not
    // linger from one game to the next.
    EXPECT_TRUE(ImportListedGame(session, file, 0, false));
    EXPECT_FALSE(session.header.ExcludedFromLibrary);
    EXPECT_EQ(session.app.gameFileName.size(), 60u);
    EXPECT_EQ(session.app.gameFileName, file.Games()[0].details.substr(0, 60));
}

TEST_F(ImportCommands, TheGridListsTheGamesUnderTitlesAndIsSearched) {
    const PgnFile file(kTwoGames);
    const std::vector<ListingRow> grid = ListingGrid(file);
    // The titles take row 0, so game n stands at row n.
    ASSERT_EQ(grid.size(), 3u);
    EXPECT_EQ(grid[0], (ListingRow{"#", "Line", "  Details"}));
    EXPECT_EQ(grid[2], (ListingRow{"2", "6", "Second : Jones"}));

    // The search ignores case and gives back row and column. Its last argument is a row: Smith
    // belongs to game 1, at row 1, so searching with 2 does not find him, which also shows that
    // the search does not start over from the top.
    const std::optional<GridCell> jones = SearchListing(session, grid, "JONES", 0);
    ASSERT_TRUE(jones);
    EXPECT_EQ(jones->row, 2u);
    EXPECT_EQ(jones->column, 2u);
    const std::optional<GridCell> line = SearchListing(session, grid, "6", 1);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->row, 2u);
    EXPECT_EQ(line->column, 1u);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(SearchListing(session, grid, "Smith", 2));
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Not found"});
}

// The comment before the first move belongs to the start position: the comment box shows it
// there.
TEST_F(ImportCommands, ThePreGameCommentIsShownAtTheStart) {
    // The comment holds "1." and "2." on purpose: inside the braces they must not be taken for
    // move numbers.
    platform.clipboard = "[Event \"Study\"]\n{Chapter 1. Read 2. first}\n1. e4 {Best} e5 *";
    ASSERT_TRUE(ImportClipboardCommand(session));
    // The import leaves the session at the last move, so the start has to be gone to before the
    // display is computed.
    GoToStart(session);
    std::optional<BoardDisplay> display = ComputeBoardDisplay(session);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->comment, "Chapter 1. Read 2. first");
    ASSERT_EQ(session.app.rootNode->FirstChild->ShortMove, " e4");
    EXPECT_EQ(session.app.rootNode->FirstChild->Comment, "Best");
}

TEST_F(ImportCommands, TheSelectionGoesIntoANewFolderBelowTheStartFolder) {
    const PgnFile file(kTwoGames + "\n[Event \"Third\"]\n\n1. e4 e5 Nf3\n");
    // A bound that is not a number is refused before the folder is made; otherwise the name would
    // be taken when the import is tried again.
    ImportSelection(session, file, "x", "2", "games", true);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Invalid range of Game numbers"});
    EXPECT_FALSE(fs::exists(folder / "games"));

    platform.messages.clear();
    // Blanks around the numbers are accepted. The outcome counts all three games as written, the
    // one cut short included, while the message counts only the two that were read whole.
    const RangeImportOutcome outcome = ImportSelection(session, file, " 1", "3 ", "games", true);
    EXPECT_EQ(outcome.games, 3);
    EXPECT_TRUE(fs::exists(folder / "games" / "0003.qor"));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              "2 of 3 games imported into " + (folder / "games").string() +
                  "\r\n1 game saved with the moves read up to a fault"
                  "\r\nGame 3 (line 11): Move number was expected here\r\nTheir PGN texts are in " +
                  (folder / "games" / "not-imported.pgn").string());

    // The first import finished, so its folder is merely one that exists already, and a second
    // import into it is refused.
    platform.messages.clear();
    ImportSelection(session, file, "1", "1", "games", true);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Could not create a new subdir/folder " +
                                       (folder / "games").string() + " : Already exists?"});
}

TEST_F(ImportCommands, TheSelectionWithVariationsNamesTheGamesThatKeptOneAsComment) {
    // White's 1. e5 is not a legal move, so that variation is kept as a comment, while 1. c4 in
    // the second game is legal and goes unmentioned. A variation that cannot be played does not
    // spoil its game: both count as whole.
    const PgnFile file(std::string("[Event \"One\"]\n\n1. e4 (1. e5) e5 *\n\n") +
                       "[Event \"Two\"]\n\n1. d4 (1. c4) d5 *\n");
    session.app.importVariations = true;
    const RangeImportOutcome outcome = ImportSelection(session, file, "1", "2", "lines", true);
    EXPECT_EQ(outcome.whole, 2);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{
                  "2 of 2 games imported into " + (folder / "lines").string() +
                  "\r\nGame 1 (line 1) imported whole: This move ( e5) not recognised - "
                  "variation kept as comment"});
}

TEST_F(ImportCommands, GeniusFilesGoOutAndComeBack) {
    platform.clipboard = "1. e4 e5 2. Nf3";
    ASSERT_TRUE(ImportClipboardCommand(session));
    fs::path lastFolder = folder;
    // Placed in a subfolder so that the change of lastFolder shows: the export moves it there, and
    // the import's dialog then opens in it.
    const fs::path file = folder / "sub" / "game.gam";
    fs::create_directories(file.parent_path());
    platform.QueueSaveFile(file);
    EXPECT_TRUE(ExportGeniusCommand(session, lastFolder));
    EXPECT_EQ(lastFolder, file.parent_path());
    EXPECT_EQ(platform.dialogsShown.back().filter, "Games (*.gam)|*.gam");

    NewGame(session, false);
    // Set after NewGame and before the import, to show that importing a Genius file leaves the
    // header's details alone.
    session.header.White = "Given in the details";
    platform.QueueOpenFile(file);
    EXPECT_TRUE(ImportGeniusCommand(session, lastFolder));
    EXPECT_EQ(platform.dialogsShown.back().initialFolder, file.parent_path());
    EXPECT_EQ(Plies(), 3);
    EXPECT_EQ(session.header.White, "Given in the details");
    EXPECT_EQ(session.app.gameFileName, "Genius : game.gam");
    EXPECT_TRUE(session.app.modified);

    // Returning true does not mean that a game was read: the missing file gives the error message
    // and still true. The modified flag tells the two apart, set after the good import and clear
    // after this one.
    platform.QueueOpenFile(folder / "missing.gam");
    EXPECT_TRUE(ImportGeniusCommand(session, lastFolder));
    EXPECT_EQ(platform.MessageTexts().back(), "Error in import");
    EXPECT_FALSE(session.app.modified);
}

TEST_F(ImportCommands, ASetUpGameIsNotExportedToGenius) {
    platform.clipboard = "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n1. e4";
    ASSERT_TRUE(ImportClipboardCommand(session));
    fs::path lastFolder = folder;
    EXPECT_FALSE(ExportGeniusCommand(session, lastFolder));
    EXPECT_EQ(platform.MessageTexts().back(), "\"Created\" games not implemented (yet)");
    // The refusal comes before the save dialog, so the user is not asked for a file name in vain.
    EXPECT_TRUE(platform.dialogsShown.empty());
}

TEST_F(ImportCommands, ThePgnFileDialogOffersPgnFirst) {
    session.app.daysPresent = true;
    // An empty answer stands for a cancelled dialog, which must leave daysPresent as it was; only
    // choosing a file clears it.
    platform.QueueOpenFile(std::nullopt);
    EXPECT_FALSE(ChoosePgnFile(session));
    EXPECT_TRUE(session.app.daysPresent);
    ASSERT_EQ(platform.dialogsShown.size(), 1u);
    EXPECT_EQ(platform.dialogsShown[0].filter,
              "PGN  (*.PGN)|*.pgn|Text (*.txt)|*.txt|All  (*.*)|*.*");
    EXPECT_EQ(platform.dialogsShown[0].defaultExtension, "pgn");
    platform.QueueOpenFile(folder / "games.pgn");
    EXPECT_EQ(ChoosePgnFile(session), folder / "games.pgn");
    EXPECT_FALSE(session.app.daysPresent);
}

}  // namespace
}  // namespace qor
