// qor reference build, tree, games and game, run in-process through the tool's dispatcher.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "reference/collection.h"
#include "reference_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using namespace reference_test;
using test_support::Qor;
using test_support::QorRun;

// Runs the reference subcommands of the command-line tool through Qor and compares the exit
// status, standard output and error text each run hands back. SetUp writes a PGN of three games
// into the scratch folder; build makes the index from it, and tree, games and game then answer
// from the index folder, or from the PGN path together with --into. The rows expected in the tests
// follow from those three games, so a change to SetUp changes the figures further down. Game
// gathers a game's tags and moves into the TestGame that PgnOf turns into PGN text.
TestGame Game(std::string white, std::string black, std::string result, std::string date,
              std::vector<std::string> moves) {
    TestGame g;
    g.white = std::move(white);
    g.black = std::move(black);
    g.result = std::move(result);
    g.date = std::move(date);
    g.moves = std::move(moves);
    return g;
}

// The three games put Olsen, Olga on both sides, Black in the first and third and White in the
// second, so that a filter by colour gives another answer than one by name alone.
class ReferenceCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // The \xF8 is the Latin-1 byte for ø, as older PGN files have it. The tree test expects
        // the same name back in UTF-8, as \xC3\xB8.
        WriteFile(
            pgn,
            PgnOf(Game("Smith, John", "Olsen, Olga", "1-0", "2001.01.01", {"e4", "c5", "Nf3"})) +
                PgnOf(Game("Olsen, Olga", "S\xF8rensen, J.", "0-1", "2005.02.02", {"e4", "e5"})) +
                PgnOf(Game("Brown, Bob", "Olsen, Olga", "1/2-1/2", "2010.03.03", {"d4", "d5"})));
    }
    std::string Into() const { return (scratch / "indexes").string(); }
    // Into is the parent folder handed to --into; this is the folder of this one PGN beneath it,
    // which build prints and the queries take.
    std::string Db() const { return reference::IndexFolderFor(pgn, scratch / "indexes").string(); }

    // Must stay declared before pgn, whose initialiser uses it: members are initialised in the
    // order of declaration.
    Scratch scratch;
    std::filesystem::path pgn = scratch / "games.pgn";
};

TEST_F(ReferenceCommand, BuildPrintsTheIndexAndLeavesAnUpToDateOneAlone) {
    const QorRun built = Qor({"reference", "build", pgn.string(), "--into", Into()});
    EXPECT_EQ(built.status, 0) << built.err;
    // Positions are counted game by game, the start position and one more for each ply, with
    // repeats between games counted again: 4 + 3 + 3 = 10. What follows "in " is left unchecked.
    EXPECT_TRUE(built.out.starts_with(Db() + "\tBuilt: 3 games, 10 positions in ")) << built.out;
    EXPECT_EQ(built.err, "");
    const QorRun again = Qor({"reference", "build", pgn.string(), "--into", Into()});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, Db() + "\tUp to date: 3 games, 10 positions.\n");
    // Another depth makes the existing index unfit although the PGN is the same, so it is built
    // again. At depth 2 each game gives two positions, 3 * 2 = 6.
    const QorRun shallow =
        Qor({"reference", "build", pgn.string(), "--into", Into(), "--depth", "2"});
    EXPECT_EQ(shallow.status, 0);
    EXPECT_NE(shallow.out.find("Built: 3 games, 6 positions"), std::string::npos) << shallow.out;
}

TEST_F(ReferenceCommand, BuildNamesWhatFailedAndSaysSoInItsStatus) {
    const auto bad = scratch / "bad.pgn";
    // The second game is written by hand because its king move is illegal: after 1. e4 e5 the king
    // on e1 cannot reach e3 in one step.
    WriteFile(bad, PgnOf(Game("A", "B", "*", "2000.01.01", {"e4"})) +
                       "[Event \"x\"]\n\n1. e4 e5 2. Ke3 *\n\n");
    const QorRun partly = Qor({"reference", "build", bad.string(), "--into", Into()});
    // Status 1 here means that part of the work failed: the index is written all the same, and the
    // game that could not be read still counts among the two.
    EXPECT_EQ(partly.status, 1);
    EXPECT_EQ(partly.err, bad.string() + ": Game 2 (line 11): the move 2. Ke3 cannot be played\n");
    EXPECT_NE(partly.out.find("Built: 2 games"), std::string::npos) << partly.out;
    EXPECT_NE(partly.out.find("1 game could not be read"), std::string::npos) << partly.out;

    const auto missing = scratch / "missing.pgn";
    const QorRun one =
        Qor({"reference", "build", missing.string(), pgn.string(), "--into", Into()});
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.err.find(missing.string()), std::string::npos) << one.err;
    EXPECT_NE(one.out.find(Db()), std::string::npos);
    // With no other PGN to index nothing succeeds, and the status is 2 instead of 1.
    EXPECT_EQ(Qor({"reference", "build", missing.string(), "--into", Into()}).status, 2);
}

TEST_F(ReferenceCommand, TreePrintsTheRowsAsThePaneShowsThem) {
    ASSERT_EQ(Qor({"reference", "build", pgn.string(), "--into", Into()}).status, 0);
    const QorRun start = Qor({"reference", "tree", Db()});
    EXPECT_EQ(start.status, 0) << start.err;
    // After the move come the games, the score, White's wins, draws, Black's wins, the mean year
    // and the last year. For e4 the mean of 2001 and 2005 is 2003; for the total, 6016 / 3 is cut
    // to 2005.
    EXPECT_EQ(start.out,
              "e4\t2\t50.0%\t1\t0\t1\t2003\t2005\tOlsen, Olga\t-\n"
              "d4\t1\t50.0%\t0\t1\t0\t2010\t2010\tBrown, Bob\t-\n"
              "total\t3\t50.0%\t1\t1\t1\t2005\t2010\tBrown, Bob\t-\n");
    const QorRun afterE4 = Qor({"reference", "tree", Db(), "1.", "e4"});
    // The percentage is the score of the side to move, here Black: c5 was played in a game White
    // won, so it shows 0.0% beside one White win, and e5 shows 100.0%.
    EXPECT_EQ(afterE4.out,
              "c5\t1\t0.0%\t1\t0\t0\t2001\t2001\tOlsen, Olga\t-\n"
              "e5\t1\t100.0%\t0\t0\t1\t2005\t2005\tS\xC3\xB8rensen, J.\t-\n"
              "total\t2\t50.0%\t1\t0\t1\t2003\t2005\tS\xC3\xB8rensen, J.\t-\n");
    // The FEN names e3 as en-passant square, but no black pawn can take there, so it must lead to
    // the same rows as the moves.
    const QorRun byFen = Qor(
        {"reference", "tree", Db(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"});
    EXPECT_EQ(byFen.out, afterE4.out);
    // The name is given without comma or capitals, and the index is found from the PGN path. Olga
    // has Black in games 1 and 3, which leaves one e4 and one d4.
    const QorRun olgaAsBlack = Qor({"reference", "tree", pgn.string(), "--into", Into(), "--player",
                                    "olsen olga", "--colour", "black"});
    EXPECT_EQ(olgaAsBlack.status, 0) << olgaAsBlack.err;
    EXPECT_TRUE(olgaAsBlack.out.starts_with("d4\t1\t")) << olgaAsBlack.out;
    EXPECT_NE(olgaAsBlack.out.find("e4\t1\t"), std::string::npos) << olgaAsBlack.out;
    // Of the years 2001, 2005 and 2010 the last two remain.
    const QorRun recent = Qor({"reference", "tree", Db(), "--since", "2004"});
    EXPECT_NE(recent.out.find("total\t2\t"), std::string::npos) << recent.out;
    // The surname is typed here in UTF-8 and must find the name that the PGN holds in Latin-1.
    const QorRun sorensen = Qor({"reference", "tree", Db(), "e4", "--player", "Sørensen"});
    EXPECT_EQ(sorensen.out.substr(0, 5), "e5\t1\t") << sorensen.out;
}

TEST_F(ReferenceCommand, GamesAndGameListAndPrintTheGames) {
    ASSERT_EQ(Qor({"reference", "build", pgn.string(), "--into", Into()}).status, 0);
    const QorRun games = Qor({"reference", "games", Db(), "e4", "--limit", "1"});
    EXPECT_EQ(games.status, 0) << games.err;
    EXPECT_EQ(games.out, "1\tSmith, John\tOlsen, Olga\t2001\t1-0\tTest\t0\n");
    // The count goes to the error stream, so standard output holds nothing but rows. Two games
    // reach the position after e4 and the limit shows one of them.
    EXPECT_EQ(games.err, "1 of 2 games\n");
    const QorRun all = Qor({"reference", "games", Db()});
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 3);
    const QorRun game = Qor({"reference", "game", Db(), "3"});
    EXPECT_EQ(game.status, 0);
    EXPECT_TRUE(game.out.starts_with("[Event \"Test\"]")) << game.out;
    EXPECT_TRUE(game.out.ends_with("1. d4 d5 1/2-1/2\n")) << game.out;
    // Game numbers start at 1 and the PGN has three games, so 4 names none.
    EXPECT_EQ(Qor({"reference", "game", Db(), "4"}).status, 2);
}

TEST_F(ReferenceCommand, AChangedPgnIsIndexedAgainBeforeItAnswers) {
    ASSERT_EQ(Qor({"reference", "build", pgn.string(), "--into", Into()}).status, 0);
    // No build is run after this: the query itself must notice the longer PGN and index it before
    // answering.
    AppendFile(pgn, PgnOf(Game("New, N.", "Comer, C.", "1-0", "2021.01.01", {"c4"})));
    const QorRun grown = Qor({"reference", "tree", Db()});
    EXPECT_EQ(grown.status, 0) << grown.err;
    EXPECT_NE(grown.err.find("has grown"), std::string::npos) << grown.err;
    EXPECT_NE(grown.out.find("c4\t1\t"), std::string::npos) << grown.out;
    // The file is now replaced by a shorter one, so the old index cannot simply be extended.
    WriteFile(pgn, PgnOf(Game("Only, O.", "Game, G.", "0-1", "2022.01.01", {"Nf3"})));
    const QorRun changed = Qor({"reference", "tree", Db()});
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.out.substr(0, 6), "Nf3\t1\t") << changed.out;
    // The index folder is still there, but without its PGN it can no longer be checked, and the
    // query fails instead of answering from it.
    std::filesystem::remove(pgn);
    const QorRun gone = Qor({"reference", "tree", Db()});
    EXPECT_EQ(gone.status, 2);
    EXPECT_NE(gone.err.find(pgn.string()), std::string::npos) << gone.err;
}

TEST_F(ReferenceCommand, AddRemoveAndListKeepTheCollectionsOfTheStartFolder) {
    const auto start = scratch / "start";
    std::filesystem::create_directories(start);
    const auto before = std::filesystem::current_path();
    // Without --into the commands use References under the current folder. That folder belongs to
    // the whole process, in which Qor runs too, so the old one is kept and put back at the end.
    std::filesystem::current_path(start);
    const auto other = scratch / "other.pgn";
    WriteFile(other, PgnOf(Game("A", "B", "*", "2000.01.01", {"e4"})));
    const QorRun added = Qor({"reference", "add", pgn.string(), other.string()});
    EXPECT_EQ(added.status, 0) << added.err;
    const auto pgnIndex = reference::IndexFolderFor(pgn, start / "References");
    const auto otherIndex = reference::IndexFolderFor(other, start / "References");
    EXPECT_EQ(added.out, pgn.string() + "\t" + pgnIndex.string() + "\n" + other.string() + "\t" +
                             otherIndex.string() + "\n");
    // Adding a PGN a second time prints the same line, and the list below still holds it once.
    EXPECT_EQ(Qor({"reference", "add", pgn.string()}).out,
              pgn.string() + "\t" + pgnIndex.string() + "\n");
    ASSERT_EQ(Qor({"reference", "build", pgn.string()}).status, 0);
    EXPECT_EQ(Qor({"reference", "list"}).out, pgn.string() + "\t" + pgnIndex.string() +
                                                  "\tup to date\n" + other.string() + "\t" +
                                                  otherIndex.string() + "\tmissing\n");
    // The index folder's own files go; anything else in it and the PGN stay.
    WriteFile(pgnIndex / "notes.txt", "mine");
    EXPECT_EQ(Qor({"reference", "remove", pgn.string(), "--delete-index"}).status, 0);
    EXPECT_EQ(Qor({"reference", "list"}).out,
              other.string() + "\t" + otherIndex.string() + "\tmissing\n");
    EXPECT_TRUE(std::filesystem::exists(pgn));
    EXPECT_TRUE(std::filesystem::exists(pgnIndex / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(pgnIndex / "index.qref"));
    // The PGN has already left the list, so a second removal has nothing to take out.
    EXPECT_EQ(Qor({"reference", "remove", pgn.string()}).status, 2);
    std::filesystem::current_path(before);
}

TEST_F(ReferenceCommand, WrongArgumentsAreUsageErrorsAndBadPositionsRefused) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 1 is for arguments that make no sense, 2 for a well-formed request that cannot be
    // met, such as an illegal move or a folder that is not there. The value of --colour must be
    // judged before DB is looked for, or that case would end in 2.
    const std::vector<Case> cases = {
        {{"reference"}, 1},
        {{"reference", "index"}, 1},
        {{"reference", "build"}, 1},
        {{"reference", "tree", "DB", "--colour", "green"}, 1},
        {{"reference", "build", "x.pgn", "--depth", "0"}, 1},
        {{"reference", "games", "DB", "--limit"}, 1},
        {{"reference", "tree", pgn.string(), "e4", "e5", "Ke3"}, 2},
        {{"reference", "tree", (scratch / "nothing").string()}, 2},
    };
    for (const auto& c : cases) {
        const QorRun run = Qor(c.args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

}  // namespace
}  // namespace qor
