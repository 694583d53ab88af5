// A folder of game files to one PGN file: the preselection, the failed write, and the round
// trip of our PGN back through the importer, move for move with the same header.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/game_tree.h"
#include "interchange/folder_export.h"
#include "interchange/pgn_encoding.h"
#include "interchange/pgn_listing.h"
#include "interchange/range_import.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

// Joins the long forms of the game line, each closed by a semicolon, so that a mismatch shows
// where two games part: 1. e4 e5 gives " e2-e4; e7-e5;". Variations do not appear in it.
std::string GameLine(const Session& session) {
    std::string line;
    for (const MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        line += node->LongMove.Str() + ";";
    return line;
}

// Every result, a set-up start with Black to move, an unfinished game ending with Black's
// move, castling, en passant and promotions.
const std::string kGames =
    "[Event \"Club 99\"]\n[Date \"1999.03.07\"]\n[White \"M\xfcller\"]\n[Black \"Jones\"]\n"
    "[Result \"1-0\"]\n[TimeControl \"2000.01.01\"]\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. d3 Bc5 5. O-O O-O 1-0\n"
    "[Event \"Open\"]\n[Result \"0-1\"]\n1. f3 e5 2. g4 Qh4# 0-1\n"
    "[Event \"Open\"]\n[Result \"1/2-1/2\"]\n1. e4 Nf6 2. e5 d5 3. exd6 Kd7 4. dxc7+ Ke8 "
    "5. cxb8=N Rxb8 1/2-1/2\n"
    "[Event \"Open\"]\n[Opening \"?\"]\n1. d4 d5 *\n"
    "[Event \"Ending\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n"
    "1... Kd7 2. e4 Ke6 3. Ke2 *\n";

// The games go from PGN text to game files through ImportRange, from there to out.pgn through
// ExportFolderToPgn, and are then read again as PGN. A loss in either direction shows up in the
// comparison.
TEST(FolderExport, OurPgnReadsBackMoveForMoveWithTheSameHeader) {
    ScratchFolder folder;
    const PgnFile source(kGames);
    RangeImportRequest request;
    request.folder = folder / "games";
    request.to = static_cast<int>(source.Games().size());
    const RangeImportOutcome imported = ImportRange(source, request);
    ASSERT_EQ(imported.whole, 5);

    FolderExportRequest exportRequest;
    exportRequest.folder = request.folder;
    // Every listed name is taken, whatever its selected flag says.
    for (const ExportListItem& item : ExportList(request.folder, false, false))
        exportRequest.names.push_back(item.name);
    exportRequest.output = folder / "out.pgn";
    const FolderExportOutcome exported = ExportFolderToPgn(exportRequest);
    ASSERT_TRUE(exported.written) << exported.message;
    EXPECT_EQ(exported.games, 5);

    const std::optional<PgnFile> written = PgnFile::Read(exportRequest.output);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->Games().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        // The source text goes through the same importer as the written text, so whatever the
        // importer itself changes or leaves out is the same on both sides, and a difference must
        // come from the files or the export.
        const ImportOutcome original = ImportMoveText(source.GameText(i), {});
        const ImportOutcome back = ImportMoveText(written->GameText(i), {});
        // The streamed part is evaluated only when the expectation fails, so messages may be empty
        // for a game that was read to its end.
        EXPECT_FALSE(back.stopped) << back.messages.front();
        // These refer into original and back, which live until the end of this round of the loop.
        const Session& a = original.game->session;
        const Session& b = back.game->session;
        EXPECT_EQ(GameLine(b), GameLine(a));
        EXPECT_EQ(b.tree.SetUpStart, a.tree.SetUpStart);
        EXPECT_EQ(b.header.White, a.header.White);
        EXPECT_EQ(b.header.Black, a.header.Black);
        EXPECT_EQ(b.header.Tournament, a.header.Tournament);
        EXPECT_EQ(b.header.StartDate, a.header.StartDate);
        EXPECT_EQ(b.header.AdjDate, a.header.AdjDate);
        EXPECT_EQ(b.header.Result, a.header.Result);
        EXPECT_EQ(b.header.Comment, a.header.Comment);
    }
}

// Games read side by side still come out in list order, the unreadable ones named in order.
TEST(FolderExport, SideBySideWritesTheSameFileAsOneAtATime) {
    ScratchFolder folder;
    const PgnFile source(kGames + kGames + kGames);
    RangeImportRequest request;
    request.folder = folder / "games";
    request.to = static_cast<int>(source.Games().size());
    ASSERT_EQ(ImportRange(source, request).whole, 15);

    FolderExportRequest exportRequest;
    exportRequest.folder = request.folder;
    for (const ExportListItem& item : ExportList(request.folder, false, false)) {
        exportRequest.names.push_back(item.name);
        // An unreadable name is mixed in each time the list reaches a multiple of four, counting
        // those already added: after games 4, 7, 10 and 13. With missing.qor the list has 20
        // names, 15 of them readable.
        if (exportRequest.names.size() % 4 == 0) exportRequest.names.push_back("absent.qor");
    }
    exportRequest.names.push_back("missing.qor");
    exportRequest.output = folder / "one.pgn";
    // This export keeps the default of threads; only the one after it asks for four.
    const FolderExportOutcome one = ExportFolderToPgn(exportRequest);
    exportRequest.output = folder / "four.pgn";
    exportRequest.threads = 4;
    const FolderExportOutcome four = ExportFolderToPgn(exportRequest);

    ASSERT_TRUE(one.written);
    ASSERT_TRUE(four.written);
    EXPECT_EQ(four.games, 15);
    EXPECT_EQ(four.games, one.games);
    EXPECT_EQ(four.plies, one.plies);
    EXPECT_EQ(four.unreadable, one.unreadable);
    // The only name that differs from the others comes last in the request, so finding it last
    // shows that the order was kept.
    EXPECT_EQ(four.unreadable.back(), "missing.qor");
    EXPECT_EQ(ReadWholeFile(folder / "four.pgn"), ReadWholeFile(folder / "one.pgn"));
}

TEST(FolderExport, PreselectsMyGamesAndCompletedOnes) {
    ScratchFolder folder;
    const std::string fs(1, kFieldSeparator);
    auto write = [&](const char* name, const char* letters) {
        // Seven separators put the letters in the eighth field of the first line. The first letter
        // tells the result, with U for an unfinished game, and the second my side, with - for
        // none.
        WriteBytes(folder / name, fs + fs + fs + fs + fs + fs + fs + letters + "\r\n");
    };
    write("a.qor", "Ww");
    write("b.qor", "U-");
    write("c.qor", "Db");
    write("d.qor", "Uw");
    // A file without a header is still listed, which makes five items, but it is not selected even
    // when neither filter is on.
    WriteBytes(folder / "e.qor", "no header\r\n");
    struct Case {
        bool mine;
        bool completed;
        std::vector<bool> selected;  // a to e
    };
    // The two filters are joined by "and": d.qor ("Uw") is mine but unfinished, so it is selected
    // by the first filter alone and dropped once completed games are asked for.
    for (const Case& c : {Case{false, false, {true, true, true, true, false}},
                          Case{true, false, {true, false, true, true, false}},
                          Case{false, true, {true, false, true, false, false}},
                          Case{true, true, {true, false, true, false, false}}}) {
        const std::vector<ExportListItem> items = ExportList(folder.path(), c.mine, c.completed);
        ASSERT_EQ(items.size(), 5u);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].selected, c.selected[i]) << items[i].name << c.mine << c.completed;
    }
}

TEST(FolderExport, AFailedWriteLeavesNoFileAndAnEmptySelectionAnEmptyFile) {
    ScratchFolder folder;
    FolderExportRequest request;
    request.folder = folder.path();
    // The folder "missing" does not exist, and the export is expected to fail and not to create
    // it.
    request.output = folder / "missing" / "out.pgn";
    const FolderExportOutcome failed = ExportFolderToPgn(request);
    EXPECT_FALSE(failed.written);
    EXPECT_EQ(failed.message, "Cannot write " + request.output.string());
    EXPECT_FALSE(std::filesystem::exists(request.output));

    request.output = folder / "out.pgn";
    // The one name asked for does not load. That is reported in unreadable and does not count as a
    // failed write, so written is true and the file has no text.
    request.names = {"absent.qor"};
    const FolderExportOutcome empty = ExportFolderToPgn(request);
    EXPECT_TRUE(empty.written);
    EXPECT_EQ(empty.unreadable, std::vector<std::string>{"absent.qor"});
    EXPECT_EQ(ReadWholeFile(request.output), std::string());
}

// Games whose texts depend on the positions of their game line: set-up starts with an
// en-passant capture at once (the opening's name goes by the file, the text's start does not
// show it), a mate, a check that is no mate, and openings of the table.
const std::string kPlayedGames =
    kGames +
    "[Event \"Open\"]\n[SetUp \"1\"]\n"
    "[FEN \"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3\"]\n"
    "3... dxe3 4. Nf3 Nf6 *\n"
    "[Event \"Open\"]\n[SetUp \"1\"]\n"
    "[FEN \"rnbqkbnr/ppp2ppp/8/3Pp3/8/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 3\"]\n"
    "3. dxe6 Bxe6 *\n"
    "[Event \"Open\"]\n[Result \"1-0\"]\n1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n"
    "[Event \"Open\"]\n1. e4 e5 2. Nf3 d6 3. Bb5+ *\n"
    "[Event \"Open\"]\n1. d4 Nf6 2. c4 e6 (2... g6 3. Nc3 Bg7) 3. Nc3 Bb4 4. e3 O-O 5. Bd3 d5 6. "
    "Nf3 c5 *\n";

// Imports the PGN into game files and returns a request that names them all. The output and the
// source of the ECO codes are left for the caller to set. The request refers to files on disk, so
// the scratch folder must outlive its use.
FolderExportRequest ImportedForExport(const ScratchFolder& folder, const std::string& pgn,
                                      int games) {
    const PgnFile source(pgn);
    RangeImportRequest import;
    import.folder = folder / "games";
    import.to = static_cast<int>(source.Games().size());
    import.options.variations = true;
    // An ASSERT cannot stand in a function that returns a value, since it leaves with a plain
    // return. On a wrong count the test therefore fails but runs on.
    EXPECT_EQ(ImportRange(source, import).whole, games);
    FolderExportRequest request;
    request.folder = import.folder;
    request.names = ExportNames(import.folder);
    return request;
}

// The ECO code named from the positions the text is written from gives the file that the code
// classified beforehand gives, with and without the variations.
TEST(FolderExport, TheCodeNamedOnTheWayGivesTheFileOfTheCodeClassifiedFirst) {
    ScratchFolder folder;
    FolderExportRequest request = ImportedForExport(folder, kPlayedGames, 10);
    const std::optional<EcoTable> table = ReadEcoTable(QOR_SHIPPED_DATA);
    ASSERT_TRUE(table);
    // Both options are switched together, so the files are compared with both off and with both
    // on, not with one of each.
    for (const bool variations : {false, true}) {
        request.variations = variations;
        request.ccsnt = variations;
        // The request is used again on each round, so the namer left from the round before has to
        // be cleared; otherwise both sources of the code would be set. The same goes for classify
        // below.
        request.namer = nullptr;
        request.classify = [&table](const Game& game) { return EcoCodeOfGame(*table, game); };
        request.output = folder / "classified.pgn";
        const FolderExportOutcome classified = ExportFolderToPgn(request);
        request.classify = nullptr;
        // The namer is a factory: each call makes an EcoLineNamer of its own, while the table is
        // captured by reference and must outlive the export.
        request.namer = [&table] { return std::make_unique<EcoLineNamer>(*table); };
        request.output = folder / "named.pgn";
        const FolderExportOutcome named = ExportFolderToPgn(request);
        ASSERT_TRUE(classified.written);
        ASSERT_TRUE(named.written);
        EXPECT_EQ(named.games, 10);
        EXPECT_EQ(named.plies, classified.plies);
        const std::string text = ReadBytes(folder / "named.pgn");
        EXPECT_EQ(text, ReadBytes(folder / "classified.pgn")) << variations;
        // Only the first letter of the code is looked for, so any code of the E volume will do.
        EXPECT_NE(text.find("[ECO \"E"), std::string::npos) << "the Nimzo-Indian is named";
        // The Boehnke Gambit, reached by an en-passant capture from the start.
        EXPECT_NE(text.find("[ECO \"B01\"]"), std::string::npos);
        EXPECT_NE(text.find("Qxf7#"), std::string::npos);
        // Each game as loaded for bulk work on its own, the board never played to its end.
        std::string expected;
        for (const std::string& name : request.names) {
            HeadlessPlatform platform;
            Session session{platform};
            // Set before the load, so that it already holds while LoadWholeGame runs.
            session.app.refreshSuspended = true;
            session.app.gameFileName = (request.folder / name).string();
            ASSERT_TRUE(LoadWholeGame(session));
            // The text of a game is in Windows-1252 and the file in UTF-8, so the \xfc in the
            // player's name becomes the two bytes c3 bc. The texts are joined with nothing between
            // them, so each must bring its own closing blank line.
            expected += Utf8FromWindows1252Text(
                ExportedGameText(session.game, request, EcoCodeOfGame(*table, session.game)));
        }
        EXPECT_EQ(text, expected);
        // The check that is no mate must be written with + and not with the # that Qxf7# gets.
        EXPECT_NE(text.find("3.Bb5+ *"), std::string::npos);
    }
}

TEST(FolderExport, ManyRoundsOnSeveralThreadsWriteTheFileOfOneThread) {
    ScratchFolder folder;
    std::string pgn;
    // Seventeen copies of the ten games make 170 files, far more than there are threads.
    for (int i = 0; i < 17; ++i)
        pgn += kPlayedGames;
    FolderExportRequest request = ImportedForExport(folder, pgn, 17 * 10);
    const std::optional<EcoTable> table = ReadEcoTable(QOR_SHIPPED_DATA);
    ASSERT_TRUE(table);
    request.namer = [&table] { return std::make_unique<EcoLineNamer>(*table); };
    // The unreadable name goes in after the first 100 games, with 70 more behind it, so a slip in
    // the order there would shift the games that follow.
    request.names.insert(request.names.begin() + 100, "absent.qor");
    std::string first;
    // The run with one thread must come first, because its file is what the other two are compared
    // with.
    for (const unsigned threads : {1u, 2u, 3u}) {
        request.threads = threads;
        request.output = folder / ("out" + std::to_string(threads) + ".pgn");
        const FolderExportOutcome outcome = ExportFolderToPgn(request);
        ASSERT_TRUE(outcome.written);
        EXPECT_EQ(outcome.games, 17 * 10);
        EXPECT_EQ(outcome.unreadable, std::vector<std::string>{"absent.qor"});
        if (threads == 1)
            first = ReadBytes(request.output);
        else
            EXPECT_EQ(ReadBytes(request.output), first) << threads << " threads";
    }
}

// The games are read all the same, so that every file that does not load is named, as when
// the whole text was written at the end; nothing is left beside the output.
TEST(FolderExport, AnOutputThatCannotBeWrittenStillNamesTheFilesThatDidNotLoad) {
    ScratchFolder folder;
    FolderExportRequest request = ImportedForExport(folder, kGames, 5);
    request.names.push_back("absent.qor");
    // A folder with the name of the output stands in the way, so the failure comes from the system
    // and also holds for root.
    std::filesystem::create_directory(folder / "out.pgn");
    request.output = folder / "out.pgn";
    const FolderExportOutcome outcome = ExportFolderToPgn(request);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.reason, std::errc::is_a_directory);
    // The message names only the file; the system's reason is carried apart from it, in
    // outcome.reason.
    EXPECT_EQ(outcome.message, "Cannot write " + request.output.string());
    EXPECT_EQ(outcome.unreadable, std::vector<std::string>{"absent.qor"});
    EXPECT_TRUE(std::filesystem::is_empty(folder / "out.pgn"));
    // A temporary file left next to the output would make this count three.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 2u);  // the games and the folder in the way
}

TEST(FolderExport, TheNamesWithoutReadingAreThoseOfTheListInItsOrder) {
    ScratchFolder folder;
    // The extension counts in either case, so a.QOR is a game file, while notes.txt and the hidden
    // file are left out. Numbers in names sort by value, which puts b9 ahead of b10.
    for (const char* name : {"b10.qor", "b9.qor", "a.QOR", "notes.txt", "c.qor", ".hidden.qor"})
        WriteBytes(folder / name, "no header\r\n");
    // A link that leads to a regular file is listed like the file itself.
    std::filesystem::create_symlink(folder / "c.qor", folder / "link.qor");
    // Files that are merely left out, such as notes.txt and .hidden.qor, are not odd entries.
    EXPECT_FALSE(AnyOddGameEntry(folder.path()));
    // A folder with the extension of a game file is odd: it is reported by these calls and kept
    // out of both lists.
    std::filesystem::create_directory(folder / "d.qor");
    EXPECT_TRUE(AnyOddGameEntry(folder.path()));
    std::vector<std::string> listed;
    for (const ExportListItem& item : ExportList(folder.path(), false, false))
        listed.push_back(item.name);
    EXPECT_EQ(ExportNames(folder.path()), listed);
    EXPECT_EQ(listed,
              (std::vector<std::string>{"a.QOR", "b9.qor", "b10.qor", "c.qor", "link.qor"}));
    EXPECT_EQ(OddGameEntries(folder.path()).size(), 1u);
    std::filesystem::remove(folder / "d.qor");
    // With d.qor gone as well, the dangling link is the one odd entry left, so the count of 1
    // below is not the folder's.
    std::filesystem::remove(folder / "c.qor");  // the link now leads nowhere
    EXPECT_TRUE(AnyOddGameEntry(folder.path()));
    EXPECT_EQ(OddGameEntries(folder.path()).size(), 1u);
    // A folder that does not exist gives an empty list and no exception.
    EXPECT_TRUE(ExportNames(folder / "missing").empty());
}

}  // namespace
}  // namespace qor
