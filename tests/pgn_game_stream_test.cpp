// A PGN file streamed game by game from the disk, as the import reads it: the same games,
// lines, texts and folded characters as the file listed in memory, whatever its encoding and
// length; the same import from either; and the one writer of the game files, which creates
// each whole and never through a link or over something already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interchange/pgn_game_stream.h"
#include "interchange/pgn_listing.h"
#include "interchange/range_import.h"
#include "interchange/range_import_writer.h"
#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Uses the in-memory PgnFile as the yardstick for PgnGameStream. The same bytes go to a file and
// to a listing, and ExpectSameGames steps through the stream with Next beside the listed games.
// The import test hands both sources to ImportRange with equal requests and compares the outcomes
// and the files written. Opening a stream already counts its games, which is what lets a file that
// shrinks afterwards be noticed. The last test drives GameFileWriter directly: jobs go in through
// Write, and Finish returns the totals once they are done.
class PgnStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base =
            fs::temp_directory_path() /
            ("qor-pgn-stream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, because old files
        // would show up in the folder comparisons.
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path file = base / name;
        // The writer returns an error that is false on success, so EXPECT_FALSE means the file was
        // written.
        EXPECT_FALSE(WriteFileAtomically(file, bytes));
        return file;
    }

    fs::path base;
};

// Every game of the stream against the listing of the same bytes in memory.
void ExpectSameGames(const fs::path& file, const std::string& bytes) {
    // The listing is made from the bytes directly and not read back from the file, so it does not
    // depend on the reading under test.
    const PgnFile listed(bytes);
    std::error_code reason;
    std::optional<PgnGameStream> stream = PgnGameStream::Open(file, reason);
    // A failed ASSERT leaves only this function. The caller's loop goes on to its next case.
    ASSERT_TRUE(stream.has_value()) << reason.message();
    // The number of games is known as soon as the stream is open, before the first call of Next.
    ASSERT_EQ(stream->Games(), listed.Games().size());
    // One object serves the whole walk and each Next fills it anew, so a game must be compared
    // before the next is fetched.
    PgnStreamGame game;
    std::size_t index = 0;
    while (stream->Next(game)) {
        // Stops at a game too many, because the lines below would otherwise index past the end of
        // the listing.
        ASSERT_LT(index, listed.Games().size());
        EXPECT_EQ(game.number, static_cast<int>(index) + 1);
        EXPECT_EQ(game.line, listed.Games()[index].line);
        EXPECT_EQ(game.text, listed.GameText(index));
        EXPECT_EQ(game.folded, listed.FoldedIn(index));
        ++index;
    }
    // The loop alone would accept a stream that ends early; this catches the games missing at the
    // end.
    EXPECT_EQ(index, listed.Games().size());
}

TEST_F(PgnStreamTest, TellsTheGamesTheListingTells) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The encoding belongs to the whole file. In the second of the two quote cases a single \xe9
    // in the last game makes the file Windows-1252 and so changes how the very first line is read.
    // The stream therefore cannot settle the first game before it has seen all the bytes.
    const std::vector<Case> cases = {
        {"Utf8WithMarkAndFoldedNames",
         "\xef\xbb\xbf[Event \"Caf\xc3\xa9\"]\n[White \"\xc4\x90or\xc4\x91"
         "evi\xc4\x87\"]\n\n1. e4 *\n\n[Event \"b\"]\n[Black \"Benk\xc5\x91\"]\n1. d4 *\n"},
        {"CrLfWindows1252", "[Event \"K\xf6ln\"]\r\n\r\n1. e4 e5 1-0\r\n[Event \"x\"]\r\n*\r\n"},
        {"TextBeforeTheFirstGameAndNoLastLineEnd",
         "Exported by a database\n{ notes }\n[Event \"a\"]\n1. e4 *\n[Event \"b\"]\n1. c4"},
        // Quotes that only UTF-8 folding makes plain: a tag line in one reading, not in the
        // other.
        {"QuotesMadeByFoldingInUtf8",
         "[Event \xe2\x80\x9f"
         "a\xe2\x80\x9f]\n1. e4 *\n"
         "[Event \"b\"]\n1. d4 *\n"},
        {"TheSameQuotesInAFileThatIsNoUtf8",
         "[Event \xe2\x80\x9f"
         "a\xe2\x80\x9f]\n1. e4 *\n[Event \"b\xe9\"]\n1. d4 *\n"},
        // A second mark, a character with no Windows-1252 form, is dropped before the tag.
        {"TagAfterADroppedCharacter",
         "\xef\xbb\xbf\xef\xbb\xbf[Event \"Caf\xc3\xa9\"]\n1. e4 *\n\xef\xbb\xbf[Event "
         "\"b\"]\n*\n"},
        {"DroppedCharacterAtTheEnd", "[Event \"A\"]\n[B \"\"]\n\xef\xbb\xbf"},
        {"NoGames", "1. e4 e5 *\n"},
        {"Empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameGames(Write(std::string(c.name) + ".pgn", c.bytes), c.bytes);
    }
}

TEST_F(PgnStreamTest, AFileLongerThanItsPiecesIsReadWhole) {
    const std::optional<std::string> sample = ReadWholeFile(QOR_SAMPLE_GAMES);
    ASSERT_TRUE(sample.has_value());
    // A long comment that spans a piece's end, after enough games to fill more than one.
    std::string bytes = *sample + "[Event \"long\"]\n{" + std::string(3 << 20, 'x') + "}\n*\n";
    // Games after the comment of 3 << 20 = 3145728 characters show that numbers, lines and texts
    // carry on correctly behind it.
    bytes += *sample;
    ExpectSameGames(Write("long.pgn", bytes), bytes);
}

TEST_F(PgnStreamTest, AFileThatCannotBeReadSaysWhy) {
    std::error_code reason;
    EXPECT_FALSE(PgnGameStream::Open(base / "missing.pgn", reason).has_value());
    EXPECT_EQ(reason, std::errc::no_such_file_or_directory);
    // On POSIX systems a folder can be opened for reading and only the read fails. It has to be
    // reported as an error and not taken for an empty file.
    EXPECT_FALSE(PgnGameStream::Open(base, reason).has_value());
    EXPECT_EQ(reason, std::errc::is_a_directory);
}

// Every file of a folder with its bytes, by name.
std::vector<std::pair<std::string, std::string>> Contents(const fs::path& folder) {
    // What cannot be read as a file, such as a subfolder, is listed with "?" for its bytes, so it
    // still counts as an entry.
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.emplace_back(entry.path().filename().string(),
                           ReadWholeFile(entry.path()).value_or("?"));
    // A directory iterator promises no order, so the entries are sorted before they are compared
    // or indexed.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(PgnStreamTest, ImportsAsTheFileListedInMemory) {
    // The last game lies beyond the range asked for and has no line end; it must not appear in
    // either folder.
    const std::string bytes =
        "[Event \"Good\"]\r\n[White \"M\xc3\xbcller\"]\r\n\r\n1. e4 e5 2. Nf3 1-0\r\n\r\n"
        "[Event \"Bad\"]\r\n\r\n1. d4 d5 2. Ke3 Nf6 0-1\r\n\r\n"
        "[Event \"Notice\"]\r\n[Result \"won\"]\r\n\r\n1. c4 *\r\n"
        "[Event \"Last\"]\r\n1. g3 *";
    const fs::path file = Write("games.pgn", bytes);
    const PgnFile listed(bytes);
    for (const unsigned threads : {1u, 3u}) {
        for (const int from : {1, 2}) {
            SCOPED_TRACE(testing::Message() << threads << " threads from " << from);
            RangeImportRequest request;
            request.source = file;
            request.from = from;
            request.to = 3;
            request.threads = threads;
            request.folder = base / ("listed" + std::to_string(threads) + std::to_string(from));
            const RangeImportOutcome fromMemory = ImportRange(listed, request);
            // The request is used again with only the folder changed, because the first import has
            // already made its own.
            request.folder = base / ("streamed" + std::to_string(threads) + std::to_string(from));
            std::error_code reason;
            // Next only moves forward through the games, so every round opens a fresh stream.
            std::optional<PgnGameStream> stream = PgnGameStream::Open(file, reason);
            ASSERT_TRUE(stream.has_value());
            const RangeImportOutcome streamed = ImportRange(*stream, request);
            EXPECT_EQ(streamed.games, fromMemory.games);
            EXPECT_EQ(streamed.whole, fromMemory.whole);
            EXPECT_EQ(streamed.plies, fromMemory.plies);
            ASSERT_EQ(streamed.reports.size(), fromMemory.reports.size());
            for (std::size_t i = 0; i < streamed.reports.size(); ++i) {
                EXPECT_EQ(streamed.reports[i].number, fromMemory.reports[i].number);
                EXPECT_EQ(streamed.reports[i].line, fromMemory.reports[i].line);
                EXPECT_EQ(streamed.reports[i].messages, fromMemory.reports[i].messages);
            }
            EXPECT_EQ(Contents(request.folder),
                      Contents(base / ("listed" + std::to_string(threads) + std::to_string(from))));
            // From game 1 there are three game files and from game 2 there are two, each time with
            // not-imported.pgn for the game that stops at Ke3. The count also shows that a
            // finished import leaves no marker behind.
            EXPECT_EQ(Contents(request.folder).size(), from == 1 ? 4u : 3u);
        }
    }
}

// A file cut short after it was surveyed (another program rewriting it): the import says so
// and keeps its marker, instead of reporting the games it never read as done.
TEST_F(PgnStreamTest, AFileCutShortWhileReadIsNoImportDone) {
    const std::string bytes =
        "[Event \"a\"]\n1. e4 *\n[Event \"b\"]\n1. d4 *\n[Event \"c\"]\n1. c4 *\n";
    const fs::path file = Write("games.pgn", bytes);
    std::error_code reason;
    std::optional<PgnGameStream> stream = PgnGameStream::Open(file, reason);
    ASSERT_TRUE(stream.has_value());
    ASSERT_EQ(stream->Games(), 3u);
    // The cut falls exactly at the third Event tag. The first two games stay complete, and only
    // the count of 3 taken at opening tells that one is gone.
    fs::resize_file(file, bytes.find("[Event \"c\"]"));
    RangeImportRequest request;
    request.folder = base / "games";
    request.source = file;
    request.to = 3;
    const RangeImportOutcome outcome = ImportRange(*stream, request);
    EXPECT_EQ(outcome.games, 2);
    EXPECT_TRUE(outcome.unread);
    EXPECT_TRUE(fs::exists(request.folder / kImportMarkerName));
}

TEST_F(PgnStreamTest, TheWriterCreatesFilesWholeAndNeverThroughWhatStandsThere) {
    const fs::path outside = base / "outside.txt";
    ASSERT_FALSE(WriteFileAtomically(outside, "keep"));
    // The results must not depend on the number of threads, and with 0 the files must be written
    // as well.
    for (const unsigned threads : {0u, 1u, 3u}) {
        SCOPED_TRACE(threads);
        const fs::path folder = base / ("threads" + std::to_string(threads));
        // A folder and a symbolic link occupy the names of the second and third jobs, so these two
        // writes have to fail while the others succeed.
        fs::create_directories(folder / "dir.qor");
        fs::create_symlink(outside, folder / "link.qor");
        // The writer keeps a pointer to this counter, so it is declared outside the block and
        // outlives the writer.
        std::atomic<int> done{0};
        GameFileTotals totals;
        {
            GameFileWriter writer(folder, threads, &done);
            writer.Write({1, "0001.qor", "first\r\n", 3, true, "pgn 1"});
            writer.Write({2, "dir.qor", "second\r\n", 4, true, "pgn 2"});
            writer.Write({3, "link.qor", "third\r\n", 5, false, "pgn 3"});
            writer.Write({4, "0004.qor", std::string(100'000, 'g'), 6, false, "pgn 4"});
            totals = writer.Finish();
        }
        // Failed jobs count as done too; otherwise progress would stay at 2 of 4.
        EXPECT_EQ(done, 4);
        EXPECT_EQ(totals.written, 2);
        // The totals cover only files that were written. The second game was marked whole and had
        // 4 plies, but its write failed, so 1 whole game and 3 + 6 = 9 plies remain.
        EXPECT_EQ(totals.whole, 1);
        EXPECT_EQ(totals.plies, 3 + 6);
        ASSERT_EQ(totals.failures.size(), 2u);
        // Several threads may finish in any order, so the failures are sorted by name before they
        // are checked by index.
        std::sort(totals.failures.begin(), totals.failures.end(),
                  [](const GameFileResult& a, const GameFileResult& b) { return a.name < b.name; });
        EXPECT_EQ(totals.failures[0].name, "dir.qor");
        EXPECT_EQ(totals.failures[0].error, std::errc::is_a_directory);
        // A failure carries the PGN text of its game, so the caller can still keep a game whose
        // file could not be written.
        EXPECT_EQ(totals.failures[0].pgn, "pgn 2");
        EXPECT_EQ(totals.failures[1].name, "link.qor");
        EXPECT_EQ(totals.failures[1].error, std::errc::too_many_symbolic_link_levels);
        // The link was refused and not followed, so the file it points to keeps its bytes.
        EXPECT_EQ(ReadWholeFile(outside), "keep");
        const auto files = Contents(folder);
        ASSERT_EQ(files.size(), 4u);  // nothing temporary left beside them
        EXPECT_EQ(files[0], (std::pair<std::string, std::string>{"0001.qor", "first\r\n"}));
        EXPECT_EQ(files[1].second, std::string(100'000, 'g'));
    }
}

}  // namespace
}  // namespace qor
