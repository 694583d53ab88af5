// Directory compression: the compressed layout the reader expands, "Already" and "Ignored",
// the sizes in the grid against the files written, set-up games, nested codes, the folder
// run with its rows, totals, gauge and Abandon, and qor compress.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "storage/compress_run.h"
#include "storage/dictionaries.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;
namespace fs = std::filesystem;

// The folder of the compression tests' own files; the plain and compressed pairs shared with the
// reader's tests come from Fixture instead.
fs::path CompressFixture(std::string_view name) {
    return fs::path(QOR_TEST_DATA) / "compress" / name;
}

// A random game with variations, comments and dates, written to the file; from a set-up
// position when setUp is true.
void WriteRandomGame(const fs::path& file, unsigned seed, int moves, bool setUp = false) {
    // Works in a session of its own, so the session of the test is not changed. The same seed,
    // length and start give the same file, on which tests rely that write three equal games and
    // compare them with one copy.
    HeadlessPlatform platform;
    Session writer(platform);
    // The set-up position is filled in before NewGame, which starts the game from it. Set
    // afterwards it would come too late for the moves grown below.
    if (setUp) {
        writer.setUp.board = testing::BoardFromFen("r3k2r/pp3ppp/8/8/8/8/PP3PPP/R3K2R");
        // An even seed gives White the move, so seed 4 starts with White.
        writer.setUp.whiteMove = seed % 2 == 0;
        writer.tree.SetUpStart = true;
        writer.position.CastlingState = 0;
    }
    NewGame(writer, false);
    // The legal moves of the start must be there before the tree is grown.
    RebuildLegalMoves(writer);
    std::mt19937 random(seed);
    GrowRandomTree(writer, random, moves);
    writer.header.White = "Smith, John";
    // The name holds a byte above 127, so a compressor or reader that mishandles such bytes shows
    // up in the comparison of headers.
    writer.header.Black = "M\xfcller, Karl";
    writer.header.Tournament = "ICCF Email Cup 1999";
    // The seed also picks the language and the side of the board: seeds 1 to 5 give 1, 2, 3, 0 and
    // 1. Both are compared after loading.
    writer.app.moveLanguage = static_cast<MoveLanguage>(seed % 4);
    writer.app.viewSide = static_cast<ViewOrientation>(seed % 4);
    // In a helper a failed ASSERT leaves the helper and not the test, which goes on and then fails
    // on the file.
    ASSERT_TRUE(WriteGame(writer, file.string()));
}

// The game a file holds, as the reader gives it.
struct LoadedGame {
    // The moves with their variations, in the form Snapshot gives, so two trees can be compared as
    // values.
    std::vector<NodeRecord> nodes;
    std::string header;  // line 1 as FormatGame writes it again
    bool setUp = false;
    // Filled from the session for set-up games and left at zeros otherwise, so that two games from
    // the usual start do not differ by it.
    std::array<PieceCode, 144> board{};
    MoveLanguage language = MoveLanguage::English;
    ViewOrientation side = ViewOrientation::White;
    // Compares the members one after the other, so a member added here takes part in the round
    // trip tests at once.
    bool operator==(const LoadedGame&) const = default;
};

// Uses a fresh session for each call, so nothing of a game loaded before can make two results
// equal. A failed load is reported with EXPECT, since ASSERT cannot be used in a function that
// returns a value.
LoadedGame Load(const fs::path& file) {
    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    session.app.gameFileName = file.string();
    EXPECT_TRUE(LoadGame(session, false)) << file;
    LoadedGame game;
    game.nodes = Snapshot(session);
    const std::string text = FormatGame(session);
    // The first line is taken from the text written anew and not from the file, so it shows what
    // the reader understood.
    game.header = text.substr(0, text.find("\r\n"));
    game.setUp = session.tree.SetUpStart;
    if (game.setUp) game.board = session.setUp.board.Board;
    game.language = session.app.moveLanguage;
    game.side = session.app.viewSide;
    return game;
}

// The pieces SplitLines gives point into the bytes, which are gone when this returns, so each line
// is copied into a string.
std::vector<std::string> Lines(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(bytes))
        lines.emplace_back(line);
    return lines;
}

// Gives each test a session, an empty folder and a place for the run. The run is kept after it
// ends, so its rows can still be read. Members are destroyed in reverse order, so the run goes
// before the folder and the session it was made from.
class CompressTest : public ::testing::Test {
  protected:
    CompressTest() : session(platform) {}

    // The gauge is connected before Run, since the whole work is done within that call and later
    // would be too late.
    CompressionRun::Outcome RunOver(const std::vector<std::string>& files) {
        run = std::make_unique<CompressionRun>(session, folder.path(), files);
        run->onGauge = [this](int percent) { gauge.push_back(percent); };
        return run->Run();
    }
    // With at, a row that was not made throws and fails the test instead of reading past the end.
    const CompressRow& Row(std::size_t i) const { return run->Rows().at(i); }

    HeadlessPlatform platform;
    Session session;
    ScratchFolder folder;
    std::unique_ptr<CompressionRun> run;
    std::vector<int> gauge;
};

// ---- The compressed layout -------------------------------------------------------------

TEST(CompressGameText, GivesExactlyTheLayoutOfAnIndependentRendering) {
    // The reader's compressed fixtures were made from their plain twins by a separate
    // rendering of the same steps; the compressor must agree byte for byte.
    for (auto [plain, compressed] : {std::pair{"plain.qor", "compressed.qor"},
                                     std::pair{"setup-plain.qor", "setup-compressed.qor"}}) {
        SCOPED_TRACE(plain);
        // Works from text to text without a folder or a session, so a difference here lies in the
        // layout itself and not in the writing of files.
        const CompressedText result = CompressGameText(ReadBytes(Fixture(plain)));
        ASSERT_EQ(result.outcome, CompressOutcome::Compressed);
        EXPECT_EQ(result.text, ReadBytes(Fixture(compressed)));
    }
}

// Takes one game the whole way round: write, load, compress in place, load again and save. The
// sizes run from 60 to 2000 moves, and seed 4 begins from a set-up position, whose file has two
// more lines before the dictionaries.
TEST_F(CompressTest, CompressedGamesLoadToTheSameGameAndSaveInThePlainLayout) {
    struct Case {
        unsigned seed;
        int moves;
        bool setUp;
    };
    for (const Case& c : {Case{1, 60, false}, Case{2, 300, false}, Case{3, 900, false},
                          Case{4, 250, true}, Case{5, 2000, false}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        const fs::path file = folder / ("game" + std::to_string(c.seed) + ".qor");
        WriteRandomGame(file, c.seed, c.moves, c.setUp);
        // The plain bytes, lines and game are taken first, because the compression replaces the
        // file.
        const std::string plain = ReadBytes(file);
        const std::vector<std::string> plainLines = Lines(file);
        const LoadedGame before = Load(file);

        run = std::make_unique<CompressionRun>(session, folder.path(),
                                               std::vector<std::string>{file.filename()});
        // Calls the step for one file directly, so row 0 is the row of this file and no totals are
        // added.
        ASSERT_EQ(run->CompressFile(file), CompressionRun::Outcome::Finished);
        const CompressRow& row = Row(0);
        // An empty new size means that the file was passed over; the ratio column then holds the
        // reason, which is why it is printed.
        ASSERT_NE(row.newSize, "") << row.ratio;
        // "Old" is the plain file (CR LF ends), "New" the file written.
        EXPECT_EQ(row.oldSize, std::to_string(plain.size()));
        EXPECT_EQ(row.newSize, std::to_string(fs::file_size(file)));

        const std::vector<std::string> lines = Lines(file);
        const std::size_t first = c.setUp ? 4 : 2;
        // Twelve dictionary lines are added and no line is lost, so the moves keep their number of
        // lines.
        ASSERT_EQ(lines.size(), plainLines.size() + 12);
        EXPECT_EQ(lines[0], plainLines[0]);
        // The C at the end of the second line marks the compressed layout. Other tests look for it
        // there to tell whether a file was rewritten.
        EXPECT_EQ(lines[1], plainLines[1] + "C");
        for (std::size_t i = 2; i < first; ++i)
            EXPECT_EQ(lines[i], plainLines[i]) << "set-up line " << i + 1;

        EXPECT_EQ(Load(file), before);

        // Saving the loaded game writes the plain layout again.
        HeadlessPlatform platform2;
        Session again(platform2);
        NewGame(again, false);
        again.app.gameFileName = file.string();
        ASSERT_TRUE(LoadGame(again, false));
        // Saving gives back the first file byte for byte, so compressing and saving again costs
        // nothing of the game.
        EXPECT_EQ(FormatGame(again), plain);
    }
}

// A later dictionary may shorten its entries with codes of earlier ones, so the reader has to
// unfold a code found within an entry. The test first makes sure that such entries occur, then
// loads the game.
TEST_F(CompressTest, LaterDictionariesHoldCodesOfEarlierOnesThatUnfoldInTurn) {
    const fs::path file = folder / "long.qor";
    WriteRandomGame(file, 7, 1500);
    const LoadedGame before = Load(file);
    const CompressedText result = CompressGameText(ReadBytes(file));
    ASSERT_EQ(result.outcome, CompressOutcome::Compressed);

    // These pieces point into result.text, which therefore has to stay as it is while they are
    // used.
    const std::vector<std::string_view> lines = SplitLines(result.text);
    int nested = 0;
    for (int k = 1; k < 12; ++k) {
        const std::string_view line = lines[static_cast<std::size_t>(2 + k)];
        for (char c : line.substr(2)) {
            // Dictionary number j has the marker kFirstMarker + j. For k = 3 the markers of 0, 1
            // and 2 are counted; its own is not.
            if (c >= kFirstMarker && c < kFirstMarker + k) ++nested;
        }
    }
    // With no nested code the load below would prove nothing about unfolding in turn.
    EXPECT_GT(nested, 0) << "no dictionary entry holds an earlier code";
    WriteBytes(file, result.text);
    EXPECT_EQ(Load(file), before);
}

TEST_F(CompressTest, AlreadyCompressedFilesAreReportedAndLeftUntouched) {
    const fs::path file = folder / "twice.qor";
    WriteBytes(file, ReadBytes(Fixture("compressed.qor")));
    // Taken after the fixture is written. Comparing the bytes alone would not notice a file
    // rewritten with the same contents.
    const auto time = fs::last_write_time(file);
    ASSERT_EQ(RunOver({"twice.qor"}), CompressionRun::Outcome::Finished);
    // The old size is shown, while the new one stays empty, as nothing was written.
    EXPECT_EQ(Row(0), (CompressRow{file.string(), "2959", "", "Already"}));
    EXPECT_EQ(ReadBytes(file), ReadBytes(Fixture("compressed.qor")));
    EXPECT_EQ(fs::last_write_time(file), time);
    // Not counted in the totals.
    EXPECT_EQ(Row(1), (CompressRow{"Total (compressed files)", "0", "0", ""}));
}

TEST_F(CompressTest, FilesThatWouldNotGainAreIgnoredAndLeftUntouched) {
    // A tiny game (twelve dictionary lines cost more than it could save), a file of one line,
    // and a game edited by hand whose comment holds a marker character, which the reader
    // would take for a code.
    WriteBytes(folder / "a-tiny.qor", ReadBytes(CompressFixture("tiny.qor")));
    WriteBytes(folder / "b-one-line.qor", "not a game\r\n");
    WriteRandomGame(folder / "c-marker.qor", 11, 400);
    std::string edited = ReadBytes(folder / "c-marker.qor");
    // Shows that the game gains before the edit, so that it is the marker in the text, and not the
    // size, that makes the run ignore it.
    ASSERT_EQ(CompressGameText(edited).outcome, CompressOutcome::Compressed) << "before the edit";
    const std::size_t at = edited.find("e2-e4");
    ASSERT_NE(at, std::string::npos);
    // One character is replaced by another, so the length of the file stays the same.
    edited[at + 2] = kFirstMarker;  // " e2\x0E" + "e4": a code of dictionary 0
    WriteBytes(folder / "c-marker.qor", edited);

    // The names begin with a, b and c so that the rows below have the same numbers as the files.
    const std::vector<std::string> names = CompressibleFiles(folder.path());
    ASSERT_EQ(names, (std::vector<std::string>{"a-tiny.qor", "b-one-line.qor", "c-marker.qor"}));
    // Keeps the contents of all three to show that being ignored means not being written.
    std::map<std::string, std::string> before;
    for (const std::string& name : names)
        before[name] = ReadBytes(folder / name);

    ASSERT_EQ(RunOver(names), CompressionRun::Outcome::Finished);
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Row(i).ratio, "Ignored");
        EXPECT_EQ(Row(i).newSize, "");
        EXPECT_EQ(ReadBytes(folder / names[i]), before[names[i]]);
    }
    EXPECT_EQ(Row(0).oldSize, std::to_string(ReadBytes(CompressFixture("tiny.qor")).size()));
    EXPECT_EQ(Row(3), (CompressRow{"Total (compressed files)", "0", "0", ""}));
}

// ---- The folder run --------------------------------------------------------------------

TEST(CompressRatioText, HasOneDecimalInAFieldOfFour) {
    // The new size comes first. 2959 / 3259 is 0.9079, shown as 90.8; 5.0 gets a blank in front to
    // fill four places, while 100.0 takes five. With an old size of zero there is no ratio and the
    // text is empty, as in a totals row without compressed files.
    EXPECT_EQ(CompressRatioText(2959, 3259), "90.8");
    EXPECT_EQ(CompressRatioText(5, 100), " 5.0");
    EXPECT_EQ(CompressRatioText(100, 100), "100.0");
    EXPECT_EQ(CompressRatioText(0, 0), "");
}

// Runs the dialog over a folder with two games that gain, one already compressed and one too
// small. Around them stand things that must not be listed: another kind of file, a hidden file and
// a folder named like a game.
TEST_F(CompressTest, TheGridHasARowPerFileAndTheTotalsOfTheCompressedOnes) {
    WriteRandomGame(folder / "b.qor", 21, 300);
    WriteRandomGame(folder / "A.QOR", 22, 200);
    WriteBytes(folder / "c.qor", ReadBytes(Fixture("compressed.qor")));
    WriteBytes(folder / "d.qor", ReadBytes(CompressFixture("tiny.qor")));
    WriteBytes(folder / "notes.txt", "not a game");
    WriteBytes(folder / ".hidden.qor", ReadBytes(Fixture("plain.qor")));
    fs::create_directory(folder / "sub.qor");
    WriteRandomGame(folder / "sub.qor" / "deeper.qor", 23, 100);

    CompressDialog dialog(session);
    // Set before Activate, which takes its folder from it. The list of files stays hidden until a
    // folder is chosen.
    session.app.startDirectory = folder.path().string();
    dialog.Activate();
    EXPECT_EQ(dialog.Folder(), folder.path());
    EXPECT_FALSE(dialog.FileBoxVisible());
    EXPECT_FALSE(dialog.GridVisible());
    dialog.ChooseFolder(folder.path());
    EXPECT_TRUE(dialog.FileBoxVisible());
    EXPECT_EQ(dialog.Files(), (std::vector<std::string>{"A.QOR", "b.qor", "c.qor", "d.qor"}));
    EXPECT_EQ(dialog.FileCountText(), "4 files");

    // The old sizes have to be read before the run, since the files are replaced under the same
    // names.
    const std::int64_t sizeA = static_cast<std::int64_t>(fs::file_size(folder / "A.QOR"));
    const std::int64_t sizeB = static_cast<std::int64_t>(fs::file_size(folder / "b.qor"));
    std::vector<int> gaugeSteps;
    std::vector<std::size_t> rowEvents;
    bool runningDuringRun = false;
    // Called when the run exists and before its first file, the one moment at which the dialog's
    // state during a run can be seen and no row or gauge step has been missed.
    dialog.onRunStarted = [&](CompressionRun& started) {
        // While a run is going the window cannot be closed and the folder cannot be changed;
        // Abandon is the way to stop.
        runningDuringRun = dialog.Running() && dialog.GaugeVisible() && dialog.AbandonVisible() &&
                           !dialog.CloseEnabled() && !dialog.FolderControlsVisible();
        started.onGauge = [&](int percent) { gaugeSteps.push_back(percent); };
        started.onRow = [&](std::size_t row) { rowEvents.push_back(row); };
    };
    ASSERT_EQ(dialog.DoIt(), CompressionRun::Outcome::Finished);
    EXPECT_TRUE(runningDuringRun);
    EXPECT_TRUE(dialog.CloseEnabled());
    EXPECT_FALSE(dialog.GaugeVisible());
    EXPECT_FALSE(dialog.AbandonVisible());
    EXPECT_TRUE(dialog.GridVisible());

    const auto& rows = dialog.Run()->Rows();
    // Four files and the row of totals.
    ASSERT_EQ(rows.size(), 5u);
    const std::int64_t newA = static_cast<std::int64_t>(fs::file_size(folder / "A.QOR"));
    const std::int64_t newB = static_cast<std::int64_t>(fs::file_size(folder / "b.qor"));
    EXPECT_EQ(rows[0], (CompressRow{(folder / "A.QOR").string(), std::to_string(sizeA),
                                    std::to_string(newA), CompressRatioText(newA, sizeA)}));
    EXPECT_EQ(rows[1].newSize, std::to_string(newB));
    EXPECT_EQ(rows[2].ratio, "Already");
    EXPECT_EQ(rows[3].ratio, "Ignored");
    // Sums the two compressed files; the sizes of the other two are left out, as they would bring
    // the ratio nearer to 100 without anything having been done. The ratio is worked out from the
    // sums and is not a mean of the two ratios.
    EXPECT_EQ(rows[4], (CompressRow{"Total (compressed files)", std::to_string(sizeA + sizeB),
                                    std::to_string(newA + newB),
                                    CompressRatioText(newA + newB, sizeA + sizeB)}));
    // A file counts as one step whatever becomes of it: four files give steps of 25, the two
    // passed over included.
    EXPECT_EQ(gaugeSteps, (std::vector<int>{25, 50, 75, 100}));
    // Each row is shown when added, again with its size and again when done.
    EXPECT_EQ(rowEvents.front(), 0u);
    EXPECT_EQ(rowEvents.back(), 4u);
    // Pending window messages are handled after each of the twelve dictionaries of the three
    // files that went through them ("Already" does not).
    EXPECT_EQ(platform.pendingEventCalls, 36);
    // Files of subfolders and hidden files are not touched.
    EXPECT_EQ(Lines(folder / "sub.qor" / "deeper.qor")[1].find('C'), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / ".hidden.qor"), ReadBytes(Fixture("plain.qor")));
    // Nothing is left beside the games: each was written through a file renamed over it.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".hidden.qor", "A.QOR", "b.qor", "c.qor",
                                                        "d.qor", "notes.txt", "sub.qor"}));
}

// Twenty files and the totals make 21 rows, of which 16 are in view, so the top row ends at 5.
// While the rows still fit, it stays at 0.
TEST_F(CompressTest, TheGridKeepsItsLastSixteenRowsInView) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        names.push_back("g" + std::to_string(100 + i) + ".qor");
        WriteBytes(folder / names.back(), ReadBytes(CompressFixture("tiny.qor")));
    }
    run = std::make_unique<CompressionRun>(session, folder.path(), names);
    std::vector<std::size_t> tops;
    run->onRow = [&](std::size_t) { tops.push_back(run->TopRow()); };
    ASSERT_EQ(run->Run(), CompressionRun::Outcome::Finished);
    EXPECT_EQ(tops.front(), 0u);
    EXPECT_EQ(run->TopRow(), 21u - 16u);
}

// The three games share a seed and so are equal, which lets one copy of the plain text serve for
// both b.qor and c.qor.
TEST_F(CompressTest, AbandonLeavesTheFileInHandAndTheRestAsTheyWere) {
    for (const char* name : {"a.qor", "b.qor", "c.qor"})
        WriteRandomGame(folder / name, 31, 300);
    const std::string plain = ReadBytes(folder / "b.qor");
    run = std::make_unique<CompressionRun>(session, folder.path(),
                                           std::vector<std::string>{"a.qor", "b.qor", "c.qor"});
    // Abandon pressed while b.qor is in hand.
    run->onRow = [&](std::size_t row) {
        // Pressed from within the notice of a row, while Run is still at work. The request is
        // noticed before the next dictionary, so the file in hand is given up before it is
        // written.
        if (row == 1) run->Abandon();
    };
    EXPECT_EQ(run->Run(), CompressionRun::Outcome::Abandoned);
    EXPECT_NE(Lines(folder / "a.qor")[1].find('C'), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / "b.qor"), plain);
    EXPECT_EQ(ReadBytes(folder / "c.qor"), plain);
    // The rows are those of a.qor, which was finished, and b.qor, which was begun.
    EXPECT_EQ(run->Rows().size(), 2u) << "no totals row after Abandon";
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.qor", "b.qor", "c.qor"}));
}

// The hook is asked once before each dictionary. With pressedAfter at 6 it says no six times, six
// dictionaries are finished, and the seventh question stops the work; at 11 it stops just before
// the last. No partial text is given back.
TEST(Compressor, AbandonIsTestedBeforeEachDictionary) {
    const std::string plain = ReadBytes(Fixture("plain.qor"));
    // One object for all rounds on purpose: four abandoned runs leave its tables half filled
    // before the complete run at the end.
    Compressor compressor;
    for (int pressedAfter : {0, 1, 6, 11}) {
        SCOPED_TRACE(pressedAfter);
        int asked = 0;
        int handled = 0;
        CompressHooks hooks;
        hooks.abandoned = [&] { return asked++ == pressedAfter; };
        hooks.afterDictionary = [&] { ++handled; };
        const CompressedText result = compressor.Compress(plain, hooks);
        EXPECT_EQ(result.outcome, CompressOutcome::Abandoned);
        EXPECT_EQ(result.text, "");
        EXPECT_EQ(handled, pressedAfter);
    }
    // The tables are reused between files without anything of the earlier ones left in them.
    EXPECT_EQ(compressor.Compress(plain).text, ReadBytes(Fixture("compressed.qor")));
}

TEST_F(CompressTest, AFileThatCannotBeReadStopsTheRunAndLeavesTheOthers) {
    WriteRandomGame(folder / "a.qor", 41, 300);
    WriteRandomGame(folder / "c.qor", 42, 300);
    const std::string c = ReadBytes(folder / "c.qor");
    // b.qor was listed and has gone since.
    EXPECT_EQ(RunOver({"a.qor", "b.qor", "c.qor"}), CompressionRun::Outcome::Failed);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"Cannot read " + (folder / "b.qor").string() +
                                        ": No such file or directory"}));
    // Work done before the failure is kept: a.qor stays compressed, and nothing after b.qor is
    // begun.
    EXPECT_NE(Lines(folder / "a.qor")[1].find('C'), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / "c.qor"), c);
}

TEST_F(CompressTest, AFileThatCannotBeWrittenStopsTheRunAndStaysAsItWas) {
    for (const char* name : {"a.qor", "b.qor", "c.qor"})
        WriteRandomGame(folder / name, 43, 300);
    const std::string plain = ReadBytes(folder / "b.qor");
    // Replacing a file by renaming needs write permission for the folder and not for the file, so
    // the file's own permission has to count separately for this refusal to come.
    fs::permissions(folder / "b.qor", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(RunOver({"a.qor", "b.qor", "c.qor"}), CompressionRun::Outcome::Failed);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"Cannot write " + (folder / "b.qor").string() +
                                        ": Permission denied"}));
    EXPECT_NE(Lines(folder / "a.qor")[1].find('C'), std::string::npos);
    EXPECT_EQ(ReadBytes(folder / "b.qor"), plain);
    EXPECT_EQ(ReadBytes(folder / "c.qor"), plain);
    // No half-written file may be left beside the games after the failure.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.qor", "b.qor", "c.qor"}));
}

// Mended: a link was followed and the file it pointed to, outside the folder, rewritten.
TEST_F(CompressTest, LinksAreSkipped) {
    // A second folder, so that a write through the link would change a file outside the one being
    // compressed.
    ScratchFolder elsewhere;
    WriteRandomGame(elsewhere / "real.qor", 51, 300);
    const std::string real = ReadBytes(elsewhere / "real.qor");
    fs::create_symlink(elsewhere / "real.qor", folder / "link.qor");
    WriteRandomGame(folder / "own.qor", 52, 300);
    EXPECT_EQ(CompressibleFiles(folder.path()), std::vector<std::string>{"own.qor"});

    // One that became a link after the listing is left alone as well.
    ASSERT_EQ(RunOver({"link.qor", "own.qor"}), CompressionRun::Outcome::Finished);
    EXPECT_EQ(Row(0), (CompressRow{(folder / "link.qor").string(), "", "", "Link"}));
    EXPECT_EQ(ReadBytes(elsewhere / "real.qor"), real);
    // The link must still be a link: writing by renaming over it would have put an ordinary file
    // in its place.
    EXPECT_TRUE(fs::is_symlink(folder / "link.qor"));
    EXPECT_NE(Lines(folder / "own.qor")[1].find('C'), std::string::npos);

    std::ostringstream out;
    std::ostringstream err;
    // The command makes its own listing, so the link gets no row at all here.
    EXPECT_EQ(cli::RunQor({"compress", folder.path().string()}, out, err), cli::kExitOk);
    EXPECT_EQ(out.str().find("link.qor"), std::string::npos) << out.str();
    EXPECT_EQ(ReadBytes(elsewhere / "real.qor"), real);
}

// Mended: the temporary file's name was the file's own and 14 bytes more, too long for a
// name of 242 bytes or more.
TEST_F(CompressTest, AFileWhoseNameUsesAllItsBytesIsCompressed) {
    // 251 letters and the ending make 255 bytes, the longest name that common Linux file systems
    // take, so nothing can be added to it for a temporary file.
    const std::string name = std::string(251, 'g') + ".qor";
    WriteBytes(folder / name, ReadBytes(Fixture("plain.qor")));
    ASSERT_EQ(RunOver({name}), CompressionRun::Outcome::Finished)
        << ::testing::PrintToString(platform.MessageTexts());
    EXPECT_EQ(ReadBytes(folder / name), ReadBytes(Fixture("compressed.qor")));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
}

// ---- qor compress ----------------------------------------------------------------------

TEST_F(CompressTest, QorCompressPrintsTheGridRows) {
    WriteBytes(folder / "a.qor", ReadBytes(Fixture("plain.qor")));
    WriteBytes(folder / "b.qor", ReadBytes(Fixture("compressed.qor")));
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::RunQor({"compress", folder.path().string()}, out, err), cli::kExitOk);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), "Name\tOld\tNew\tNew/Old %\n" + (folder / "a.qor").string() +
                             "\t3259\t2959\t90.8\n" + (folder / "b.qor").string() +
                             "\t2959\t\tAlready\n"
                             "Total (compressed files)\t3259\t2959\t90.8\n");
    EXPECT_EQ(ReadBytes(folder / "a.qor"), ReadBytes(Fixture("compressed.qor")));

    std::ostringstream out2;
    std::ostringstream err2;
    // A folder that does not exist is a refusal, while a call without a folder is wrong usage; the
    // two have different statuses.
    EXPECT_EQ(cli::RunQor({"compress", (folder / "nothing").string()}, out2, err2),
              cli::kExitRefused);
    EXPECT_EQ(cli::RunQor({"compress"}, out2, err2), cli::kExitUsage);
}

}  // namespace
}  // namespace qor
