// The life of an index beside its PGN: built, found up to date, extended when the PGN grew at
// its end, rebuilt when it changed otherwise, refused and rebuilt when damaged or foreign,
// never served stale; unreadable games named; a cancelled build keeps the old index.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>

#include "reference/collection.h"
#include "reference/index_files.h"
#include "reference/reference_index.h"
#include "reference_test_support.h"

namespace qor {
namespace {

using namespace reference;
using namespace reference_test;

// Takes an index through the states that CheckIndex reports, from Missing and UpToDate to Grown,
// Stale, Damaged and Foreign. The tests write a PGN, build its index, disturb the PGN or the index
// files, and then look at what CheckIndex, ReferenceIndex::Open and the next BuildIndex make of
// it. Games supplies the text: its random moves come from the seed, so the same arguments can be
// used to write the same games again, and another prefix marks games added later. Its players go
// round in sevens and its results in threes, which gives filters and totals something to tell
// apart.
std::string Games(int count, int seed, const std::string& prefix = "Player") {
    std::mt19937 random(static_cast<unsigned>(seed));
    std::string pgn;
    for (int i = 0; i < count; ++i) {
        TestGame g;
        g.white = prefix + std::to_string(i % 7) + ", John";
        g.black = prefix + std::to_string((i + 3) % 7) + ", Anna";
        g.result = i % 3 == 0 ? "1-0" : i % 3 == 1 ? "1/2-1/2" : "0-1";
        g.date = std::to_string(2000 + i % 20) + ".05.06";
        g.moves = RandomMoves(InitialPosition(), 20 + i % 30, random);
        pgn += PgnOf(g);
    }
    return pgn;
}

// The members are public because the damage functions below reach them through an IndexLife
// reference, which protected members would not allow from inside a derived test.
class IndexLife : public ::testing::Test {
  public:
    // Without force BuildIndex itself decides between leaving the index alone, extending it and
    // building it anew. With force it builds anew even when the index is up to date.
    BuildOutcome Build(bool force = false) {
        BuildRequest request;
        request.pgn = pgn;
        request.indexFolder = index;
        request.threads = 2;
        request.force = force;
        return BuildIndex(request);
    }
    // Every file of the index folder with its bytes, the lock left out.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(index)) {
            const auto name = entry.path().filename().string();
            if (name == "build.lock") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // The empty braces make the iterator that stands for the end of the stream, so the
            // whole file is read, bytes of any value included.
            all[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
    // Data files are named by their kind, a hyphen and a part the tests do not rely on, hence the
    // search by prefix. The path is empty when there is none, and with two of a kind the order of
    // the directory would decide.
    std::filesystem::path DataFile(const char* kind) const {
        for (const auto& entry : std::filesystem::directory_iterator(index))
            if (entry.path().filename().string().starts_with(std::string(kind) + "-"))
                return entry.path();
        return {};
    }
    // Moves the PGN's time on, as an editor saving it would.
    void Touch() const {
        struct stat st {};
        ::stat(pgn.c_str(), &st);
        // The access time comes first, then the time of change. Both lose their fraction of a
        // second, but five seconds more still make the second one differ: 10.9 becomes 15.0.
        const struct timespec times[2] = {{st.st_atim.tv_sec, 0}, {st.st_mtim.tv_sec + 5, 0}};
        ::utimensat(AT_FDCWD, pgn.c_str(), times, 0);
    }

    // Declared first because the two paths below are made from it.
    Scratch scratch;
    std::filesystem::path pgn = scratch / "collection.pgn";
    std::filesystem::path index = scratch / "References" / "collection";
};

TEST_F(IndexLife, AFreshIndexIsUpToDateAndASecondBuildLeavesItAlone) {
    WriteFile(pgn, Games(30, 1));
    EXPECT_EQ(CheckIndex(pgn, index).state, IndexState::Missing);
    const BuildOutcome first = Build();
    ASSERT_EQ(first.kind, BuildOutcome::Kind::Built)
        << ::testing::PrintToString(first.outcome.reasons);
    EXPECT_EQ(first.games, 30);
    EXPECT_EQ(CheckIndex(pgn, index).state, IndexState::UpToDate);
    const auto files = Files();
    const BuildOutcome second = Build();
    EXPECT_EQ(second.kind, BuildOutcome::Kind::UpToDate);
    EXPECT_EQ(second.games, 30);
    // Names and bytes are compared, so a build that wrote the same content under new file names
    // would be noticed too.
    EXPECT_EQ(Files(), files);
}

TEST_F(IndexLife, AGrownPgnIsExtendedToTheIndexAFullBuildMakes) {
    WriteFile(pgn, Games(40, 2));
    ASSERT_TRUE(Build().outcome.ok);
    // The new prefix gives these games players that the first forty do not have, so a filter by
    // name can single them out.
    AppendFile(pgn, Games(25, 3, "Newcomer"));
    EXPECT_EQ(CheckIndex(pgn, index).state, IndexState::Grown);
    {
        // Open does not hand out an index that lags behind its PGN: the pointer is empty and the
        // check tells why.
        auto opened = ReferenceIndex::Open(index);
        EXPECT_FALSE(opened.index);
        EXPECT_EQ(opened.check.state, IndexState::Grown);
    }
    const BuildOutcome extended = Build();
    ASSERT_EQ(extended.kind, BuildOutcome::Kind::Extended)
        << ::testing::PrintToString(extended.outcome.reasons);
    EXPECT_EQ(extended.gamesAdded, 25);
    EXPECT_EQ(extended.games, 65);

    auto opened = ReferenceIndex::Open(index);
    ASSERT_TRUE(opened.index);
    // These answers are taken while the extended index is in place, since the forced build further
    // down replaces it.
    const auto grownTree = opened.index->Tree(InitialPosition());
    const auto grownGames = opened.index->Games(InitialPosition(), {}, 100);
    GameFilter newcomers;
    // Counted from 0, this surname has White in the added games 2, 9, 16 and 23 and Black in 6, 13
    // and 20. The filter must therefore find games that came in through the extension.
    newcomers.player = "Newcomer2";
    const auto grownNewcomers = opened.index->Tree(InitialPosition(), newcomers);

    // The index is up to date by now, so without force this would change nothing and the
    // comparison would be of the index with itself.
    const BuildOutcome full = Build(true);
    ASSERT_EQ(full.kind, BuildOutcome::Kind::Built);
    EXPECT_EQ(full.positions, extended.positions);
    auto rebuilt = ReferenceIndex::Open(index);
    ASSERT_TRUE(rebuilt.index);
    const auto tree = rebuilt.index->Tree(InitialPosition());
    ASSERT_EQ(tree.rows.size(), grownTree.rows.size());
    for (std::size_t i = 0; i < tree.rows.size(); ++i) {
        EXPECT_EQ(tree.rows[i].san, grownTree.rows[i].san);
        EXPECT_EQ(tree.rows[i].games, grownTree.rows[i].games);
        EXPECT_EQ(tree.rows[i].player, grownTree.rows[i].player);
    }
    EXPECT_EQ(rebuilt.index->Tree(InitialPosition(), newcomers).total.games,
              grownNewcomers.total.games);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GT(grownNewcomers.total.games, 0);
    const auto games = rebuilt.index->Games(InitialPosition(), {}, 100);
    ASSERT_EQ(games.rows.size(), grownGames.rows.size());
    for (std::size_t i = 0; i < games.rows.size(); ++i) {
        EXPECT_EQ(games.rows[i].offset, grownGames.rows[i].offset);
        EXPECT_EQ(games.rows[i].line, grownGames.rows[i].line);
        EXPECT_EQ(games.rows[i].white, grownGames.rows[i].white);
    }
    // The last game added reads back whole from its offset.
    const auto last = rebuilt.index->ReadGame(65);
    ASSERT_TRUE(last.outcome.ok);
    EXPECT_TRUE(last.text.starts_with("[Event \"Test\"]")) << last.text;
    EXPECT_NE(last.text.find("Newcomer"), std::string::npos);
}

TEST_F(IndexLife, AChangedPgnIsNeverServedAndIsBuiltAnew) {
    WriteFile(pgn, Games(20, 4));
    ASSERT_TRUE(Build().outcome.ok);
    // This index stays open while its PGN is replaced, to show that an open one notices the change
    // as well.
    auto before = ReferenceIndex::Open(index);
    ASSERT_TRUE(before.index);

    // Same size, other moves: only the time tells.
    std::string changed = Games(20, 4);
    const auto at = changed.find("1. ");
    // The letter three places after the start of "1. " is the first of White's opening move. An e
    // becomes a d, so e4 turns into d4 at the same length; with any other letter the text stays as
    // it was and just the time differs.
    changed[at + 3] = changed[at + 3] == 'e' ? 'd' : changed[at + 3];
    WriteFile(pgn, changed);
    Touch();
    EXPECT_EQ(CheckIndex(pgn, index).state, IndexState::Stale);
    EXPECT_FALSE(before.index->IsCurrent());
    // The answer carries both a failed outcome and no rows, so a caller that looks at the rows
    // alone shows nothing out of date.
    const auto stale = before.index->Tree(InitialPosition());
    EXPECT_FALSE(stale.outcome.ok);
    EXPECT_TRUE(stale.rows.empty());
    EXPECT_FALSE(before.index->ReadGame(1).outcome.ok);
    EXPECT_FALSE(ReferenceIndex::Open(index).index);
    EXPECT_EQ(Build().kind, BuildOutcome::Kind::Built);

    // Longer, but its start changed too: not extended, built anew.
    std::string longer = Games(20, 5) + Games(3, 6);
    WriteFile(pgn, longer);
    // From outside, a longer file looks like one that has grown. The build finds that the part
    // already indexed is different and starts over, which gives 20 + 3 = 23 games.
    ASSERT_EQ(CheckIndex(pgn, index).state, IndexState::Grown);
    const BuildOutcome rebuilt = Build();
    EXPECT_EQ(rebuilt.kind, BuildOutcome::Kind::Built);
    EXPECT_EQ(rebuilt.games, 23);
    ASSERT_FALSE(rebuilt.outcome.reasons.empty());
    EXPECT_NE(rebuilt.outcome.reasons[0].find("has changed"), std::string::npos);
}

TEST_F(IndexLife, DamagedOrForeignFilesAreRefusedWithAReasonAndRebuilt) {
    WriteFile(pgn, Games(15, 7));
    ASSERT_TRUE(Build().outcome.ok);
    struct Damage {
        const char* what;
        std::function<void(IndexLife&)> apply;
        IndexState state;
    };
    // Each damage is done to a sound index, because the loop builds it anew after every case. The
    // order of the cases therefore does not matter.
    const std::vector<Damage> damages = {
        {"a data file cut short",
         [](IndexLife& t) { std::filesystem::resize_file(t.DataFile("positions"), 100); },
         IndexState::Damaged},
        {"a data file missing", [](IndexLife& t) { std::filesystem::remove(t.DataFile("games")); },
         IndexState::Damaged},
        {"a byte of the manifest changed",
         [](IndexLife& t) {
             // Opened for reading and writing, so the rest of the file stays in place. Opening for
             // writing alone would empty it.
             std::fstream f(t.index / files::kManifestName,
                            std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(40);
             f.put('\x7f');
         },
         IndexState::Damaged},
        {"the manifest cut short",
         [](IndexLife& t) { std::filesystem::resize_file(t.index / files::kManifestName, 20); },
         IndexState::Damaged},
        {"a foreign manifest",
         [](IndexLife& t) { WriteFile(t.index / files::kManifestName, "SQLite format 3\0"); },
         IndexState::Foreign},
        {"a bucket table out of order",
         [](IndexLife& t) {
             std::fstream f(t.DataFile("buckets"), std::ios::in | std::ios::out | std::ios::binary);
             // Skips the header and five entries of eight bytes, and so overwrites the sixth. Read
             // as a little-endian signed number the new bytes are the largest there is, so the
             // entries after it cannot be in rising order. The size of the file does not change.
             f.seekp(files::kHeaderSize + 8 * 5);
             f.write("\xff\xff\xff\xff\xff\xff\xff\x7f", 8);
         },
         IndexState::Damaged},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        damage.apply(*this);
        auto opened = ReferenceIndex::Open(index);
        EXPECT_FALSE(opened.index);
        EXPECT_EQ(opened.check.state, damage.state);
        ASSERT_FALSE(opened.outcome.reasons.empty());
        // The reason must name the index folder, so that a user with several collections can tell
        // which one is meant.
        EXPECT_NE(opened.outcome.reasons[0].find(index.string()), std::string::npos)
            << opened.outcome.reasons[0];
        const BuildOutcome rebuilt = Build();
        EXPECT_EQ(rebuilt.kind, BuildOutcome::Kind::Built);
        // The build succeeds, yet it still passes on why the old index could not be kept.
        EXPECT_FALSE(rebuilt.outcome.reasons.empty());
        EXPECT_TRUE(ReferenceIndex::Open(index).index);
    }
}

TEST_F(IndexLife, SummaryFiguresThatDoNotFitTheRecordsAreNotShown) {
    // Sixty games of one opening: its first moves get their figures in the summary.
    std::string text;
    for (int i = 0; i < 60; ++i) {
        TestGame g;
        g.moves = {"e4", "e5", "Nf3"};
        // The results alternate, so each side wins 30 of the 60 games.
        g.result = i % 2 == 0 ? "1-0" : "0-1";
        text += PgnOf(g);
    }
    WriteFile(pgn, text);
    ASSERT_TRUE(Build().outcome.ok);
    const auto summary = DataFile("summary");
    // Makes sure that there is a record after the header for the write below to spoil.
    ASSERT_GT(std::filesystem::file_size(summary), files::kHeaderSize);
    {
        std::fstream f(summary, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(files::kHeaderSize + 12);  // White's wins of the first record
        // Little-endian 65535, far more wins than the 60 games that were played.
        f.write("\xff\xff\x00\x00", 4);
    }
    auto opened = ReferenceIndex::Open(index);
    // Opening still succeeds here, so the false figure has to be caught when the tree is asked
    // for.
    ASSERT_TRUE(opened.index);
    // The test does not assume which position the first record belongs to, so it asks for each of
    // the three that have a next move. All three must give the true 60, 30 and 30.
    for (const auto& moves : {"", "e4", "e4 e5"}) {
        const TreeAnswer tree = opened.index->Tree(PositionFromText(moves).position);
        ASSERT_EQ(tree.rows.size(), 1u) << moves;
        EXPECT_EQ(tree.rows[0].games, 60) << moves;
        EXPECT_EQ(tree.rows[0].whiteWins, 30) << moves;
        EXPECT_EQ(tree.rows[0].blackWins, 30) << moves;
    }
}

TEST_F(IndexLife, TheIndexOfAnotherPgnIsRefused) {
    WriteFile(pgn, Games(5, 8));
    ASSERT_TRUE(Build().outcome.ok);
    const auto other = scratch / "other.pgn";
    WriteFile(other, Games(5, 9));
    // The index is sound and fits its own PGN, but it is asked about another one. The reason names
    // the PGN it was built from.
    const IndexCheck check = CheckIndex(other, index);
    EXPECT_EQ(check.state, IndexState::Foreign);
    EXPECT_NE(check.reason.find(pgn.string()), std::string::npos) << check.reason;
}

TEST_F(IndexLife, UnreadableGamesAreNamedByNumberAndLineAndTheRestIndexed) {
    TestGame good;
    good.moves = {"e4", "e5", "Nf3"};
    TestGame illegal = good;
    illegal.moves = {"e4", "e5", "Ke3"};
    TestGame badFen = good;
    badFen.fen = "this is no position";
    TestGame variant = good;
    std::string variantText = PgnOf(variant);
    // Puts the tag among the other tags, before Result. The moves of this game are legal, so the
    // variant alone is why it is refused.
    variantText.insert(variantText.find("[Result"), "[Variant \"Chess960\"]\n");
    const std::string text =
        PgnOf(good) + PgnOf(illegal) + PgnOf(good) + PgnOf(badFen) + variantText + PgnOf(good);
    WriteFile(pgn, text);
    const BuildOutcome built = Build();
    ASSERT_TRUE(built.outcome.ok);
    // The number of games includes the three that cannot be read, so that game numbers still match
    // their places in the file.
    EXPECT_EQ(built.games, 6);
    ASSERT_EQ(built.unreadable.size(), 3u);
    // Steps from one Event tag to the next and counts the line breaks before it. For game 2 that
    // is one step, and the line is one more than the number of breaks in the first game. Starting
    // at at + 1 keeps the search from finding the same tag again.
    const auto lineOf = [&text](int game) {
        std::size_t at = 0;
        for (int i = 1; i < game; ++i)
            at = text.find("[Event", at + 1);
        return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    };
    EXPECT_EQ(UnreadableText(built.unreadable[0]),
              "Game 2 (line " + std::to_string(lineOf(2)) + "): the move 2. Ke3 cannot be played");
    EXPECT_EQ(built.unreadable[1].number, 4);
    EXPECT_EQ(built.unreadable[1].line, lineOf(4));
    EXPECT_EQ(built.unreadable[1].reason, "its FEN tag cannot be read");
    EXPECT_EQ(built.unreadable[2].number, 5);
    EXPECT_NE(built.unreadable[2].reason.find("Chess960"), std::string::npos);
    auto opened = ReferenceIndex::Open(index);
    ASSERT_TRUE(opened.index);
    // Games 1, 3 and 6 remain. Game 2 counts nowhere in the tree, not even with the legal e4 and
    // e5 before its bad move.
    EXPECT_EQ(opened.index->Tree(InitialPosition()).total.games, 3);
    EXPECT_EQ(opened.index->Info().unreadable, 3);
}

TEST_F(IndexLife, ACancelledBuildKeepsThePreviousIndex) {
    WriteFile(pgn, Games(10, 10));
    ASSERT_TRUE(Build().outcome.ok);
    const auto files = Files();
    AppendFile(pgn, Games(10, 11));
    // Set before the build starts, so the outcome does not depend on how fast the build runs.
    std::atomic<bool> cancel{true};
    BuildRequest request;
    request.pgn = pgn;
    request.indexFolder = index;
    request.cancel = &cancel;
    // The PGN has grown and force is set, so there is real work to cancel and the build cannot end
    // as up to date.
    request.force = true;
    const BuildOutcome cancelled = BuildIndex(request);
    EXPECT_EQ(cancelled.kind, BuildOutcome::Kind::Cancelled);
    EXPECT_FALSE(cancelled.outcome.ok);
    // Neither changed files nor half-written new ones may be left behind, as either would make the
    // two maps differ.
    EXPECT_EQ(Files(), files);
}

TEST_F(IndexLife, ProgressComesWhileBuildingAndOnceAtTheEnd) {
    WriteFile(pgn, Games(50, 12));
    BuildRequest request;
    request.pgn = pgn;
    request.indexFolder = index;
    std::vector<BuildProgress> seen;
    request.progress = [&seen](const BuildProgress& p) { seen.push_back(p); };
    ASSERT_TRUE(BuildIndex(request).outcome.ok);
    // Asserted first because back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().games, 50);
    // The last report must stand for the finished work: all 50 games, and as many bytes read as
    // the PGN has.
    EXPECT_EQ(seen.back().bytesRead, seen.back().bytesTotal);
    EXPECT_EQ(static_cast<std::uintmax_t>(seen.back().bytesTotal), std::filesystem::file_size(pgn));
}

}  // namespace
}  // namespace qor
