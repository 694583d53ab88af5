// Reading game files: round trips of random trees, every layout, the bulk-work differences,
// the progress steps and every way a file can be damaged.
#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "core/game.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "storage/file_commands.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;

// Checks the loader by composing game files as text, writing them to a scratch folder, loading
// them into a session and comparing the tree, header, board, messages and progress steps with what
// is expected. Small helpers build a file from the top down: a header line, a line with the node
// count and flags, any set-up or dictionary lines, then the node lines with the root last. The
// fixture's Load puts the bytes on disk and names the file in the session, which is where LoadGame
// finds it. Table-driven cases cover damaged files, and the last tests read into a game that has
// no session.
constexpr char FS = kFieldSeparator;
const std::string kFailed(kRestoreFailed);

std::string Fields(std::initializer_list<std::string_view> fields) {
    std::string line;
    for (std::string_view field : fields) {
        // Once the line has text, a further field gets its separator even when it is empty, so
        // {"3", "", "x"} keeps two separators in a row and the later fields stay in their places.
        if (!line.empty() || field.data() != fields.begin()->data()) line += FS;
        line += field;
    }
    return line;
}

// A header line of seven empty fields and the given marks.
std::string Header(std::string_view marks = "U-") {
    // Each of the seven empty fields is closed by its own separator, the comment included, so the
    // marks begin right after the seventh.
    return std::string(7, FS) + std::string(marks) + "\r\n";
}

// Links are given as Ids, with 0 for none. The next link runs round the ring of children of one
// parent: with children 2 and 3, node 2 names 3 and node 3 names 2, and an only child names
// itself. The flag T marks a move of the game line and F a variation move.
std::string Node(std::string_view id, std::string_view parent, std::string_view first,
                 std::string_view next, std::string_view game, std::string_view longMove,
                 std::string_view shortMove, std::string_view days = "-1") {
    // Eleven fields in all: five for links and flag, three texts left empty here, the long form,
    // the short form and the days taken.
    return Fields({id, parent, first, next, game, "", "", "", longMove, shortMove, days}) + "\r\n";
}

std::string Root(std::string_view first = "2", std::string_view id = "1") {
    // The root has no parent and stands in no ring, so both of those links are 0. Pass "0" as
    // first child for a game without moves.
    return Node(id, "0", first, "0", "T", "Start node", "Start");
}

// 1. e4 e5 as the program writes it, node lines in post-order.
std::string E4E5() {
    // The count of 3 includes the start node. Node 3 comes first because a child is written before
    // its parent, which puts the root on the last line.
    return Header() + "3 LEW*\r\n" + Node("3", "2", "0", "3", "T", " e7-e5", " e5") +
           Node("2", "1", "3", "2", "T", " e2-e4", " e4") + Root();
}

class ReaderTest : public ::testing::Test {
  protected:
    ReaderTest() : session(platform, view) {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }

    bool Load(std::string_view bytes, bool showProgress = false) {
        WriteBytes(File(), bytes);
        return LoadFile(File(), showProgress);
    }
    bool LoadFile(const std::filesystem::path& file, bool showProgress = false) {
        // LoadGame takes its path from the session, and a failed load clears it, so the name is
        // set anew for every load.
        session.app.gameFileName = file.string();
        return LoadGame(session, showProgress);
    }
    std::filesystem::path File() const { return folder / "game.qor"; }

    // The empty game NewGame leaves after a failed load.
    void ExpectEmptyGame() {
        // The start node is always part of the tree, so an empty game counts one node and not
        // zero.
        EXPECT_EQ(session.tree.NodeCount, 1);
        ASSERT_NE(session.app.rootNode, nullptr);
        EXPECT_EQ(session.app.rootNode->FirstChild, nullptr);
        EXPECT_EQ(session.app.rootNode->LongMove.View(), "Start node");
        EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    }

    HeadlessPlatform platform;
    RecordingView view;
    Session session;
    ScratchFolder folder;
};

// ---- Round trips ------------------------------------------------------------------------

struct HeaderValues {
    // Texts are kept as AsWritten gives them, so that a value set in memory and the same value
    // read back from a file can be compared directly.
    std::string white, black, tournament, startDate, adjDate, myRef, comment;
    GameResult result;
    PlayedAs played;
    int excluded;
    // The defaulted comparison takes in every member, so a header field added here is compared
    // without further work, provided Values fills it in the same order.
    bool operator==(const HeaderValues&) const = default;
};

HeaderValues Values(const GameHeader& h) {
    return {AsWritten(h.White),
            AsWritten(h.Black),
            AsWritten(h.Tournament),
            AsWritten(h.StartDate),
            AsWritten(h.AdjDate),
            AsWritten(h.MyRef),
            AsWritten(h.Comment),
            h.Result,
            h.IPlayed,
            h.ExcludedFromLibrary};
}

TEST_F(ReaderTest, RandomTreesSurviveWriteAndLoad) {
    // The seed picks the start by its remainder: seeds 4, 8, 12 and so on take the empty text, the
    // others one of the three set-up boards, chosen to leave room for castling, queen moves and
    // promotion.
    const std::vector<std::string> setUps = {"", "r3k2r/8/8/8/8/8/8/R3K2R", "8/5k2/8/8/3Q4/8/1K6/8",
                                             "4k3/P7/8/8/8/8/7p/4K3"};
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HeadlessPlatform writerPlatform;
        Session writer(writerPlatform);
        // A generator seeded with the loop counter repeats the same numbers on each run, so the
        // seed named in a failure is enough to grow that tree again.
        std::mt19937 random(seed);
        const std::string& setUp = setUps[seed % setUps.size()];
        StartGame(writer, setUp, seed % 2 == 0);
        GrowRandomTree(writer, random, 150);
        GameHeader& h = writer.header;
        // The header texts are awkward on purpose: trailing blanks, a single blank, a byte above
        // 127, a separator inside a field, a date of 30 digits and a comment of more than 300
        // characters.
        h.White = "Smith, J.  ";
        h.Black = seed % 3 == 0 ? " " : "M\xfcller";
        h.Tournament = std::string("Cup") + FS + "99";
        h.StartDate = std::string(30, '1');
        h.Comment = seed % 2 ? "" : "Long comment " + std::string(300, 'x');
        // The remainders run through different cycles, so results, sides, languages and views meet
        // in many combinations over the 24 seeds.
        h.Result = static_cast<GameResult>(seed % 4);
        h.IPlayed = static_cast<PlayedAs>(seed % 3);
        h.ExcludedFromLibrary = seed % 2;
        writer.app.moveLanguage = static_cast<MoveLanguage>(seed % 4);
        writer.app.internationalAsWell = seed % 5 == 0;
        writer.app.viewSide = static_cast<ViewOrientation>(seed % 4);
        // Taken before writing, so it would also show if writing the file changed the tree it came
        // from.
        const std::vector<NodeRecord> before = Snapshot(writer);
        // The highest Id is sought among the nodes because Ids can have gaps; it need not equal
        // the number of nodes.
        int highest = 0;
        for (const NodeRecord& n : before)
            highest = std::max(highest, n.id);
        ASSERT_TRUE(WriteGame(writer, File().string()));

        ASSERT_TRUE(LoadFile(File())) << platform.MessageTexts().front();
        EXPECT_EQ(Snapshot(session), before);
        EXPECT_EQ(GameLineIds(session), GameLineIds(writer));
        EXPECT_EQ(Values(session.header), Values(writer.header));
        EXPECT_EQ(session.tree.HighestId, highest);
        EXPECT_EQ(session.tree.NodeCount, static_cast<int>(before.size()));
        EXPECT_EQ(session.tree.SetUpStart, writer.tree.SetUpStart);
        // Board, side to move and castling rights are compared just for a set-up start; a normal
        // game is expected to begin from the usual position.
        if (writer.tree.SetUpStart) {
            EXPECT_EQ(session.setUp.board.Board, writer.setUp.board.Board);
            EXPECT_EQ(session.setUp.whiteMove, writer.setUp.whiteMove);
            EXPECT_EQ(session.app.rootNode->CastlingState, writer.app.rootNode->CastlingState);
        }
        EXPECT_EQ(session.app.moveLanguage, writer.app.moveLanguage);
        EXPECT_EQ(session.app.internationalAsWell, writer.app.internationalAsWell);
        EXPECT_EQ(session.app.viewSide, writer.app.viewSide);
        // The board stands at the last game move.
        const MoveNode* last = session.app.rootNode;
        // Follows the game line down from the root. Variations are passed over, so the walk ends
        // where the loaded game should stand.
        while (NextGameChild(*last) != nullptr)
            last = NextGameChild(*last);
        EXPECT_EQ(session.app.currentNode, last);
        // Writing the loaded game again gives the same bytes.
        EXPECT_EQ(FormatGame(session), ReadBytes(File()));
    }
}

TEST_F(ReaderTest, ASeparatorInATextFieldReadsBackAsABlank) {
    Play(session, "e4");
    // Written as they are, the separator would shift the fields after it and the line break would
    // split the node line in two.
    session.app.currentNode->Comment = std::string("threat") + FS + "mate";
    session.app.currentNode->Sent = "1\r\n2";
    ASSERT_TRUE(WriteGame(session, File().string()));
    ASSERT_TRUE(LoadFile(File()));
    EXPECT_EQ(session.app.currentNode->Comment.View(), "threat mate");
    // Carriage return and line feed each turn into one blank, hence the two blanks between 1 and
    // 2.
    EXPECT_EQ(session.app.currentNode->Sent.View(), "1  2");
    // The long move comes after the comment and the sent time in the line, so reading it intact
    // shows that no field was shifted.
    EXPECT_EQ(session.app.currentNode->LongMove.View(), " e2-e4");
}

TEST_F(ReaderTest, LineFeedsAloneReadLikeCarriageReturnLineFeeds) {
    std::string text = ReadBytes(Fixture("plain.qor"));
    ASSERT_TRUE(LoadFile(Fixture("plain.qor")));
    const std::vector<NodeRecord> expected = Snapshot(session);
    const HeaderValues header = Values(session.header);
    std::string lf;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return just where a line feed follows it, so one standing alone in the
        // text would stay.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
    }
    ASSERT_TRUE(Load(lf));
    EXPECT_EQ(Snapshot(session), expected);
    EXPECT_EQ(Values(session.header), header);
}

TEST_F(ReaderTest, CompressedFilesLoadToTheSameGameAsTheirPlainTwins) {
    for (auto [plain, compressed] : {std::pair{"plain.qor", "compressed.qor"},
                                     std::pair{"setup-plain.qor", "setup-compressed.qor"}}) {
        SCOPED_TRACE(compressed);
        ASSERT_TRUE(LoadFile(Fixture(plain)));
        const std::vector<NodeRecord> expected = Snapshot(session);
        const HeaderValues header = Values(session.header);
        // A copy and not a reference, because the next load fills the same set-up board again.
        const Position board = session.setUp.board;
        const bool setUp = session.tree.SetUpStart;
        ASSERT_TRUE(LoadFile(Fixture(compressed))) << platform.MessageTexts().front();
        EXPECT_EQ(Snapshot(session), expected);
        EXPECT_EQ(Values(session.header), header);
        EXPECT_EQ(session.tree.SetUpStart, setUp);
        EXPECT_EQ(session.setUp.board.Board, board.Board);
        // Saving writes the plain layout.
        EXPECT_EQ(FormatGame(session), ReadBytes(Fixture(plain)));
    }
}

// ---- Header and flag line ---------------------------------------------------------------

TEST_F(ReaderTest, HeaderFieldsAreCutToTheirWidthsAndTheMarksRead) {
    // Two fields are longer than their limits: 5000 characters are cut to 4096 and 70 to 64. A cut
    // field must not disturb the ones behind it, which the later expectations check.
    const std::string header = Fields({std::string(5000, 'w'), "Black", " ", "1 Mar 1999",
                                       "2 Apr 1999", std::string(70, 'r'), "comment"}) +
                               FS + "Bb\r\n";
    ASSERT_TRUE(Load(header + "1 LEW*\r\n" + Root("0")));
    EXPECT_EQ(session.header.White.View(), std::string(4096, 'w'));
    EXPECT_EQ(session.header.MyRef.View(), std::string(64, 'r'));
    EXPECT_EQ(session.header.Tournament.View(), " ");
    EXPECT_EQ(session.header.AdjDate.View(), "2 Apr 1999");
    EXPECT_EQ(session.header.Comment.View(), "comment");
    EXPECT_EQ(session.header.Result, GameResult::BlackWin);
    EXPECT_EQ(session.header.IPlayed, PlayedAs::Black);
}

TEST_F(ReaderTest, ACommentWithoutSeparatorIsTheRestOfTheLine) {
    // Six separators and not seven: the comment then has no end mark of its own, so the final Ww
    // belongs to it instead of being read as marks, and result and side take their defaults.
    const std::string header = Fields({"W", "B", "T", "S", "A", "ref", "the comment Ww"}) + "\r\n";
    ASSERT_TRUE(Load(header + "1 LEW*\r\n" + Root("0")));
    EXPECT_EQ(session.header.Comment.View(), "the comment Ww");
    EXPECT_EQ(session.header.Result, GameResult::Unknown);
    EXPECT_EQ(session.header.IPlayed, PlayedAs::Neither);
}

TEST_F(ReaderTest, FlagsCountWhereverTheyStand) {
    // The language is set beforehand because a file without a language letter leaves it alone, so
    // French has to survive the load.
    session.app.moveLanguage = MoveLanguage::Francais;
    // The flags are scattered among blanks and after the star to show that their position does not
    // matter: I, X and N must each be found.
    ASSERT_TRUE(Load(Header() + "1 *  IXL N\r\n" + Root("0")));
    EXPECT_EQ(session.app.moveLanguage, MoveLanguage::Francais);  // no language letter
    EXPECT_TRUE(session.app.internationalAsWell);
    EXPECT_EQ(session.header.ExcludedFromLibrary, 1);
    EXPECT_EQ(session.app.viewSide, ViewOrientation::SideNotToMove);
    // Now G names the language, and I, X and N are missing. Unlike the language, these three do
    // not carry over from the previous load: each falls back to its default.
    ASSERT_TRUE(Load(Header() + "1 L*G\r\n" + Root("0")));
    EXPECT_EQ(session.app.moveLanguage, MoveLanguage::Deutsch);
    EXPECT_FALSE(session.app.internationalAsWell);
    EXPECT_EQ(session.header.ExcludedFromLibrary, 0);
    EXPECT_EQ(session.app.viewSide, ViewOrientation::White);
}

TEST_F(ReaderTest, ACountOfNoNodesGivesTheEmptyGame) {
    // With a count of 0 no node line is looked for, not even the root's. The load still succeeds,
    // and the start node that is made for it gets Id 1.
    ASSERT_TRUE(Load(Header() + "0 LEW*\r\n"));
    ExpectEmptyGame();
    EXPECT_EQ(session.tree.HighestId, 1);
    EXPECT_TRUE(session.app.gameActive);
}

TEST_F(ReaderTest, AStarInTheFourthCharacterOfALongMoveIsACapture) {
    // The capture sits in " e4*d5", whose first character is the blank of a pawn move, so the star
    // is the fourth. It has to be read as x before the move is matched against the legal ones,
    // after 1. e4 d5 in this file.
    const std::string text = Header() + "4 LEW*\r\n" +
                             Node("4", "3", "0", "4", "T", " e4*d5", " exd5") +
                             Node("3", "2", "4", "3", "T", " d7-d5", " d5") +
                             Node("2", "1", "3", "2", "T", " e2-e4", " e4") + Root();
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(session.app.currentNode->LongMove.View(), " e4xd5");
}

// ---- Interactive loads and bulk work ----------------------------------------------------

TEST_F(ReaderTest, AnInteractiveLoadShowsItsStepsAndEndsAtTheLastGameMove) {
    // Marks the game as modified so that two things show at once: the load clears the mark, and it
    // does so without asking a question.
    session.app.modified = true;
    ASSERT_TRUE(Load(E4E5(), true));
    EXPECT_EQ(session.app.currentNode->Id, 3);
    EXPECT_EQ(session.position.PlyCount, 2);
    // At least four steps, so the three read by index below exist; the last one is then taken from
    // the back.
    ASSERT_GE(view.progress.size(), 4u);
    EXPECT_EQ(view.progress.front(), "Restoring the game 0/100");
    EXPECT_EQ(view.progress[1], "Restoring the game 3/100");
    EXPECT_EQ(view.progress[2], "Restoring the game 5/100");
    EXPECT_EQ(view.progress.back(), "Restoring the game 100/100");
    EXPECT_EQ(view.progressHidden, 1);
    EXPECT_EQ(view.caption, "QOR Chess : " + File().string());
    EXPECT_FALSE(view.deleteLastMoveEnabled);
    EXPECT_FALSE(session.app.modified);
    EXPECT_TRUE(session.app.gameActive);
    EXPECT_TRUE(platform.questions.empty());  // the loader itself never asks about saving
    EXPECT_EQ(session.settings.recentFiles[0].caption, "&1 " + File().string());
}

TEST_F(ReaderTest, GaugeStepsFollowTheLinkPass) {
    // 25 nodes: steps after node lines 5, 15 and 25.
    std::string text = Header() + "25 LEW*\r\n";
    static const char* shuffle[] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    // Links for one long line: each node names the node before it as parent and the one after it
    // as first child, and only node 25 has no child. Node 2 takes Ng1-f3, node 3 Ng8-f6, and after
    // four moves both knights are home again, so every move is legal.
    for (int id = 25; id >= 2; --id) {
        text += Node(std::to_string(id), std::to_string(id - 1),
                     id == 25 ? "0" : std::to_string(id + 1), std::to_string(id), "T",
                     shuffle[(id - 2) % 4], "N");
    }
    text += Root();
    ASSERT_TRUE(Load(text, true));
    // The steps after the node lines fit 5 + 95 * lines / 25, rounded down: 5 lines give 24, 15
    // give 62 and 25 give 100. The second 100 is the closing step of the load.
    const std::vector<std::string> expected = {
        "Restoring the game 0/100",  "Restoring the game 3/100",  "Restoring the game 5/100",
        "Restoring the game 24/100", "Restoring the game 62/100", "Restoring the game 100/100",
        "Restoring the game 100/100"};
    EXPECT_EQ(view.progress, expected);
}

TEST_F(ReaderTest, BulkWorkLeavesTheBoardAtTheRootAndTheRecentFilesAlone) {
    // This flag is what marks bulk work. With it set, the load reads the same three nodes but
    // plays nothing to the end of the game, leaves the first recent entry hidden and gives the
    // caption another beginning.
    session.app.refreshSuspended = true;
    ASSERT_TRUE(Load(E4E5()));
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    EXPECT_EQ(session.tree.NodeCount, 3);
    EXPECT_FALSE(session.settings.recentFiles[0].visible);
    EXPECT_EQ(view.caption, "Analysing : " + File().string());
}

TEST_F(ReaderTest, BulkWorkReadsAnExcludedGameNoFurtherThanItsFlags) {
    session.app.refreshSuspended = true;
    // Without a move in the old tree, the check for an empty game would pass even if the loader
    // had not touched it.
    Play(session, "e4");  // replay works while suspended too; the tree must be emptied
    // The third line would fail as a node line, so a load that succeeds without a message proves
    // that reading stopped at the X flag.
    ASSERT_TRUE(Load(Header() + "3 LEXW*\r\nnot a node line\r\n"));
    EXPECT_EQ(session.header.ExcludedFromLibrary, 1);
    ExpectEmptyGame();
    EXPECT_TRUE(platform.MessageTexts().empty());
}

// Reading whole games for a rendering: the moves of an excluded game too, the board at the
// root, and a game line that does not fit still fails.
TEST_F(ReaderTest, AWholeGameReadDuringBulkWorkTakesEveryMoveAndPlaysNone) {
    session.app.refreshSuspended = true;
    // The same X flag as in the test before, but LoadWholeGame reads on past it and keeps all
    // three nodes.
    WriteBytes(File(), Header() + "3 LEXW*\r\n" + Node("3", "2", "0", "3", "T", " e7-e5", " e5") +
                           Node("2", "1", "3", "2", "T", " e2-e4", " e4") + Root());
    session.app.gameFileName = File().string();
    ASSERT_TRUE(LoadWholeGame(session));
    EXPECT_EQ(session.header.ExcludedFromLibrary, 1);
    EXPECT_EQ(session.tree.NodeCount, 3);
    ASSERT_NE(session.app.rootNode->FirstChild, nullptr);
    EXPECT_EQ(session.app.rootNode->FirstChild->FirstChild->ShortMove.View(), " e5");
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    // No ply was played on the session's board, even though the moves had to be checked against
    // their positions.
    EXPECT_EQ(session.position.PlyCount, 0);

    // The rook cannot pass its own pawn on a2. This is a game move, so the whole load fails
    // instead of dropping one move.
    WriteBytes(File(),
               Header() + "2 LEXW*\r\n" + Node("2", "1", "0", "2", "T", "Ra1-a3", "Ra3") + Root());
    session.app.gameFileName = File().string();
    EXPECT_FALSE(LoadWholeGame(session));
    ExpectEmptyGame();
}

// ---- Older layouts ----------------------------------------------------------------------

TEST_F(ReaderTest, AFileBeforeShortFormsGetsThemAndIsRewrittenAtOnce) {
    // The load rewrites the file, so it works on a copy and the fixture stays in its old layout
    // for the other tests.
    std::filesystem::copy_file(Fixture("pre13.qor"), File());
    // The rewrite goes through the installed save command; without one the file is left alone, as
    // a test further down shows.
    InstallSaveCommand(session);
    ASSERT_TRUE(LoadFile(File())) << platform.MessageTexts().front();
    std::vector<std::string> shortForms;
    WalkPostOrder(session.app.rootNode,
                  [&](MoveNode& n) { shortForms.push_back(n.ShortMove.Str()); });
    // The walk visits children before parents, so the last move comes first and the start node
    // last.
    EXPECT_EQ(shortForms, (std::vector<std::string>{" exd5", " d5", " e5", " e4", "Start"}));
    EXPECT_EQ(session.app.currentNode->LongMove.View(), " e4xd5");
    EXPECT_EQ(session.header.Comment.View(), "A game saved before 1.3");
    const std::string rewritten = ReadBytes(File());
    // The file must equal what the session would write now, which means that it was saved after
    // the short forms had been filled in.
    EXPECT_EQ(rewritten, FormatGame(session));
    EXPECT_NE(rewritten.find("\r\n5 LEW*\r\n"), std::string::npos);
    EXPECT_FALSE(session.app.modified);
    EXPECT_NE(std::find(view.progress.begin(), view.progress.end(), "Pre 1.3 format change 0/100"),
              view.progress.end());
    // The conversion has to leave this flag as it was before the load. Here it was off; the next
    // test checks the case where it was on.
    EXPECT_FALSE(session.app.refreshSuspended);
}

TEST_F(ReaderTest, BulkWorkOnAnOldFileLeavesTheBoardAtTheRoot) {
    std::filesystem::copy_file(Fixture("pre13.qor"), File());
    session.app.refreshSuspended = true;
    ASSERT_TRUE(LoadFile(File()));
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    EXPECT_EQ(session.position.PlyCount, 0);
    EXPECT_TRUE(session.app.refreshSuspended);
}

TEST_F(ReaderTest, WithoutASaveCommandTheOldFileIsLeftAsItIs) {
    std::filesystem::copy_file(Fixture("pre13.qor"), File());
    ASSERT_TRUE(LoadFile(File()));
    // The short forms exist in memory alone: the bytes on disk are unchanged, while the current
    // node already shows its new short move.
    EXPECT_EQ(ReadBytes(File()), ReadBytes(Fixture("pre13.qor")));
    EXPECT_EQ(session.app.currentNode->ShortMove.View(), " exd5");
}

TEST_F(ReaderTest, AFileWithShortFormsButNoDaysField) {
    ASSERT_TRUE(LoadFile(Fixture("star-without-days.qor")));
    EXPECT_EQ(session.app.currentNode->ShortMove.View(), " e5");
    // When the layout has no days field, -1 stands for days not known, the same value that the
    // Node helper writes by default.
    EXPECT_EQ(session.app.currentNode->DaysTaken, -1);
    EXPECT_EQ(session.app.moveLanguage, MoveLanguage::Espanol);
    EXPECT_EQ(session.app.viewSide, ViewOrientation::Black);
    EXPECT_EQ(session.header.Result, GameResult::Draw);
    EXPECT_EQ(session.header.IPlayed, PlayedAs::Black);
}

// ---- Damaged files ----------------------------------------------------------------------

struct DamageCase {
    const char* name;
    std::string text;
    std::vector<std::string> messages;  // before the one failure message
    std::string reason;                 // what the failure message says after its first line
};

class DamagedFile : public ReaderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, FailsWithTheOneMessageAndLeavesTheEmptyGame) {
    const DamageCase& c = GetParam();
    // A failed load must clear this mark too, since the modified game no longer exists.
    session.app.modified = true;
    EXPECT_FALSE(Load(c.text, true));
    // Some damage is reported by a message of its own first. The general failure message then
    // comes once and last, and comparing the whole list also catches an extra one.
    std::vector<std::string> expected = c.messages;
    expected.push_back(kFailed + "\n" + c.reason);
    EXPECT_EQ(platform.MessageTexts(), expected);
    // Clearing the name matters for the next Save: with no name it asks for one, so the empty game
    // is not written over the damaged file.
    EXPECT_TRUE(session.app.gameFileName.empty());
    EXPECT_FALSE(session.app.modified);
    // The progress display was switched on for this load, so a failure halfway has to take it down
    // again.
    EXPECT_GE(view.progressHidden, 1);
    ExpectEmptyGame();
}

std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// The count of 3 fits the two moves below and the root, so a case that swaps one line for a
// damaged one still has the right number of lines.
const std::string kFlags = "3 LEW*\r\n";
const std::string kE5 = Node("3", "2", "0", "3", "T", " e7-e5", " e5");
const std::string kE4 = Node("2", "1", "3", "2", "T", " e2-e4", " e4");
// One line plus eleven from the loop make the twelve dictionary lines that a compressed file
// needs, each with a count of 00 and so without entries.
const std::string kDictionaries = std::string("00\r\n").append(0, ' ') + [] {
    std::string rest;
    for (int k = 1; k < 12; ++k)
        rest += "00\r\n";
    return rest;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFile,
    ::testing::Values(
        DamageCase{
            "NodeIdNotANumber",
            Lines({Header(), kFlags, Node("x3", "2", "0", "3", "T", " e7-e5", " e5"), kE4, Root()}),
            {"Node x3"},
            "line 3: the node Id \"x3\" is not a number"},
        DamageCase{"NodeLineWithoutSeparators",
                   Lines({Header(), kFlags, "junk\r\n", kE4, Root()}),
                   {"Node junk"},
                   "line 3: the node Id \"junk\" is not a number"},
        DamageCase{
            "MissingId",
            Lines({Header(), kFlags, Node("3", "9", "0", "3", "T", " e7-e5", " e5"), kE4, Root()}),
            {"Missing ID : 9"},
            "line 3: the parent Id 9 names no node of the file"},
        DamageCase{"DaysNotANumber",
                   Lines({Header(), kFlags, Node("3", "2", "0", "3", "T", " e7-e5", " e5", "x"),
                          kE4, Root()}),
                   {"Elapsed"},
                   "line 3: the days taken \"x\" are not a number"},
        // The short form runs to the end of the line, leaving an empty days field.
        DamageCase{"DaysFieldMissing",
                   Lines({Header(), kFlags,
                          Fields({"3", "2", "0", "3", "T", "", "", "", " e7-e5", " e5"}) + "\r\n",
                          kE4, Root()}),
                   {"Elapsed"},
                   "line 3: the days taken are missing"},
        DamageCase{
            "IdZero",
            Lines({Header(), kFlags, Node("0", "2", "0", "3", "T", " e7-e5", " e5"), kE4, Root()}),
            {},
            "line 3: the node Id is 0"},
        DamageCase{
            "NeitherGameNorVariation",
            Lines({Header(), kFlags, Node("3", "2", "0", "3", "Y", " e7-e5", " e5"), kE4, Root()}),
            {},
            "line 3: the game-move flag is not T or F"},
        DamageCase{"LinkNotANumber",
                   Lines({Header(), kFlags, Node("3", "two", "0", "3", "T", " e7-e5", " e5"), kE4,
                          Root()}),
                   {},
                   "line 3: the parent Id is not a number"},
        DamageCase{"FieldsMissing",
                   Lines({Header(), kFlags,
                          "3\x1c"
                          "2\x1c"
                          "0\r\n",
                          kE4, Root()}),
                   {},
                   "line 3: no field separator after the first child Id"},
        DamageCase{"PrematureEnd",
                   Lines({Header(), kFlags, kE5, kE4}),
                   {},
                   "line 5: the file ends before this line"},
        DamageCase{"CountFarBeyondTheFile",
                   Lines({Header(), "2000000000 LEW*\r\n", Root()}),
                   {},
                   "line 4: the file ends before this line"},
        DamageCase{"BadDictionaryDigit",
                   Lines({Header(), "3 LEW*C\r\n", "0G\r\n", kE5, kE4, Root()}),
                   {},
                   "line 3: a dictionary line does not begin with two hex digits"},
        DamageCase{"DictionaryTooLong",
                   Lines({Header(), "3 LEW*C\r\n", "5F\r\n", kDictionaries, kE5, kE4, Root()}),
                   {},
                   "line 3: a dictionary has too many entries"},
        DamageCase{"CodeOutsideItsDictionary",
                   Lines({Header(), "3 LEW*C\r\n", kDictionaries, "\x0e!" + kE5, kE4, Root()}),
                   {},
                   "line 15: a compressed line names a dictionary entry that is not there"},
        // Links that do not make one tree.
        DamageCase{"NodeReachedTwice",
                   Lines({Header(), kFlags, Node("3", "1", "0", "2", "T", " e7-e5", " e5"),
                          Node("2", "1", "3", "3", "T", " e2-e4", " e4"), Root()}),
                   {},
                   "the links of the node lines do not form one tree"},
        DamageCase{
            "RingNotClosing",
            Lines({Header(), kFlags, Node("3", "2", "0", "0", "T", " e7-e5", " e5"), kE4, Root()}),
            {},
            "the links of the node lines do not form one tree"},
        DamageCase{
            "RingRunsIntoAnotherRing",
            Lines({Header(), kFlags, Node("3", "2", "0", "2", "T", " e7-e5", " e5"), kE4, Root()}),
            {},
            "the links of the node lines do not form one tree"},
        DamageCase{
            "ParentDisagreesWithRing",
            Lines({Header(), kFlags, Node("3", "1", "0", "3", "T", " e7-e5", " e5"), kE4, Root()}),
            {},
            "the links of the node lines do not form one tree"},
        DamageCase{
            "NodeOwnFirstChild",
            Lines({Header(), kFlags, Node("3", "2", "3", "3", "T", " e7-e5", " e5"), kE4, Root()}),
            {},
            "the links of the node lines do not form one tree"},
        DamageCase{"UnreachableNode",
                   Lines({Header(), "4 LEW*\r\n", Node("4", "3", "0", "4", "T", " d2-d4", " d4"),
                          kE5, kE4, Root()}),
                   {},
                   "the links of the node lines do not form one tree"},
        DamageCase{"RootNotLast",
                   Lines({Header(), kFlags, kE5, Root(), kE4}),
                   {},
                   "the links of the node lines do not form one tree"},
        DamageCase{"DuplicateId",
                   Lines({Header(), "4 LEW*\r\n", kE5, kE5, kE4, Root()}),
                   {},
                   "the links of the node lines do not form one tree"},
        DamageCase{"RootWithSibling",
                   Lines({Header(), kFlags, kE5, kE4,
                          Node("1", "0", "2", "1", "T", "Start node", "Start")}),
                   {},
                   "the links of the node lines do not form one tree"},
        // Set-up positions the set-up panel would never have accepted.
        DamageCase{
            "SetUpWithoutBlackKing",
            Lines({Header(), "1 LEW*#\r\n",
                   std::string(4, '0') + "6" + std::string(59, '0') + "\r\n", "T63\r\n",
                   Root("0")}),
            {},
            "line 3: the set-up position cannot be played (kings, pawns, check or castling)"},
        DamageCase{"SetUpPieceCodeOutOfRange",
                   Lines({Header(), "1 LEW*#\r\n", "6000000<" + std::string(55, '0') + "=\r\n",
                          "T63\r\n", Root("0")}),
                   {},
                   "line 3: square 64 of the set-up board is =, no piece"},
        DamageCase{
            "SetUpCastlingWithoutRook",
            Lines({Header(), "1 LEW*#\r\n",
                   std::string(32, '0') + "6000000<" + std::string(24, '0') + "\r\n", "T0\r\n",
                   Root("0")}),
            {},
            "line 3: the set-up position cannot be played (kings, pawns, check or castling)"},
        DamageCase{
            "SetUpSideNotToMoveInCheck",
            // White king e1, black king e8, white queen e2: White to move, Black in check.
            Lines({Header(), "1 LEW*#\r\n",
                   std::string(32, '0') + "65" + std::string(5, '0') + "<" + std::string(24, '0') +
                       "\r\n",
                   "T63\r\n", Root("0")}),
            {},
            "line 3: the set-up position cannot be played (kings, pawns, check or castling)"},
        DamageCase{
            "SetUpTwoWhiteKings",
            Lines({Header(), "1 LEW*#\r\n",
                   "6" + std::string(31, '0') + "6000000<" + std::string(24, '0') + "\r\n",
                   "T63\r\n", Root("0")}),
            {},
            "line 3: the set-up position cannot be played (kings, pawns, check or castling)"},
        DamageCase{
            "SetUpPawnOnTheLastRank",
            Lines({Header(), "1 LEW*#\r\n",
                   "00000001" + std::string(24, '0') + "6000000<" + std::string(24, '0') + "\r\n",
                   "T63\r\n", Root("0")}),
            {},
            "line 3: the set-up position cannot be played (kings, pawns, check or castling)"},
        DamageCase{"SetUpLineShort",
                   Lines({Header(), "1 LEW*#\r\n", "60<\r\n", "T63\r\n", Root("0")}),
                   {},
                   "line 3: the set-up board has fewer than 64 squares"},
        // Stored moves that do not fit their position.
        DamageCase{
            "GameMoveNotLegal",
            Lines({Header(), kFlags, Node("3", "2", "0", "3", "T", " e7-e4", " e4"), kE4, Root()}),
            {},
            "a move of the game line is not legal in its position"},
        DamageCase{
            "GameMoveNotAMove",
            Lines({Header(), kFlags, Node("3", "2", "0", "3", "T", "Qz9-y0 =X", "?"), kE4, Root()}),
            {},
            "a move of the game line is not legal in its position"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- Variation moves that do not fit (mended: they loaded and ended the program later) ---

struct UnfitCase {
    const char* name;
    std::string text;
    int leftOut;
    // Ids are listed with children before their parents, so the root is last here but first in the
    // game line below.
    std::vector<int> ids;       // the nodes that stay, in post-order
    std::vector<int> gameLine;  // root first
};

// GoogleTest finds this function by the type of its argument. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const UnfitCase& c, std::ostream* out) {
    *out << c.name;
}

class UnfitVariation : public ReaderTest, public ::testing::WithParamInterface<UnfitCase> {};

// The rest of the game loads, the user is told how many moves went, and every node left can
// be visited: it lands on that node, in a position the rules allow.
TEST_P(UnfitVariation, IsLeftOutWithTheMovesBelowIt) {
    const UnfitCase& c = GetParam();
    // Both ways of loading must leave out the same moves, give the same messages and keep the same
    // nodes.
    for (bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "bulk work" : "File > Open");
        // The platform is shared by both rounds, so messages from the first would otherwise count
        // in the second.
        platform.messages.clear();
        session.app.refreshSuspended = bulk;
        ASSERT_TRUE(Load(c.text, !bulk)) << ::testing::PrintToString(platform.MessageTexts());
        std::vector<std::string> expected;
        // One message covers all that was left out, worded for one move or for several. With
        // nothing left out the list stays empty, so a stray message fails the case too.
        if (c.leftOut == 1)
            expected.push_back("1 variation move was left out: it does not fit its position");
        if (c.leftOut > 1)
            expected.push_back(std::to_string(c.leftOut) +
                               " variation moves were left out: a move that does not fit its "
                               "position goes with the moves after it");
        EXPECT_EQ(platform.MessageTexts(), expected);
        std::vector<int> ids;
        for (const NodeRecord& n : Snapshot(session))
            ids.push_back(n.id);
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(session.tree.NodeCount, static_cast<int>(c.ids.size()));
        EXPECT_EQ(GameLineIds(session), c.gameLine);
        // Leaving moves out does not count as a change by the user, so the game is not marked for
        // saving.
        EXPECT_FALSE(session.app.modified);
        // Bulk work ends here, so that the nodes are visited in the same state in both rounds.
        session.app.refreshSuspended = false;
        std::vector<MoveNode*> nodes;
        // The nodes are collected before the first visit, so moving about in the game cannot
        // disturb the walk.
        WalkPostOrder(session.app.rootNode, [&](MoveNode& n) { nodes.push_back(&n); });
        for (MoveNode* node : nodes) {
            // Going to a node replays the moves that lead to it, so a kept move that did not fit
            // its position would show up here. Fatal, as the current node means nothing after a
            // throw.
            ASSERT_NO_THROW(GoToNode(session, *node, false)) << node->Id;
            EXPECT_EQ(session.app.currentNode, node);
        }
    }
}

// A dropped move takes its whole branch along: when Ra1-a3 cannot pass the pawn on a2, the
// legal-looking reply e7-e5 below it goes as well, two moves out of four nodes. A wrong check sign
// is enough to drop a move. In VariationRepeatsTheGameMove the variation comes first in the ring
// and still loses to the game move. In TwoVariationsWithOneMove the ring runs 2, 3, 4, so node 3
// stays with its child 5 and node 4 goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnfitVariation,
    ::testing::Values(
        UnfitCase{"Garbled",
                  Lines({Header(), kFlags, Node("3", "1", "0", "2", "F", "Qz9-y0 =X", "?"),
                         Node("2", "1", "0", "3", "T", " e2-e4", " e4"), Root()}),
                  1,
                  {2, 1},
                  {1, 2}},
        UnfitCase{"RookJumpsAPawnWithAMoveBelow",
                  Lines({Header(), "4 LEW*\r\n", Node("4", "3", "0", "4", "F", " e7-e5", " e5"),
                         Node("3", "1", "4", "2", "F", "Ra1-a3", "Ra3"),
                         Node("2", "1", "0", "3", "T", " e2-e4", " e4"), Root()}),
                  2,
                  {2, 1},
                  {1, 2}},
        UnfitCase{"DeepInAVariation",
                  Lines({Header(), "5 LEW*\r\n", Node("5", "4", "0", "5", "F", "Ke8-e6", "Ke6"),
                         Node("4", "3", "5", "4", "F", "Ng1-f3", "Nf3"),
                         Node("3", "2", "4", "3", "T", " e7-e5", " e5"),
                         Node("2", "1", "3", "2", "T", " e2-e4", " e4"), Root()}),
                  1,
                  {4, 3, 2, 1},
                  {1, 2, 3}},
        UnfitCase{"CheckSignThatIsNotThere",
                  Lines({Header(), kFlags, Node("3", "1", "0", "2", "F", " d2-d4 +", " d4+"),
                         Node("2", "1", "0", "3", "T", " e2-e4", " e4"), Root()}),
                  1,
                  {2, 1},
                  {1, 2}},
        // Moves are followed by their text, so a second child with the same move could never
        // be reached; the one the game line or the ring order reaches first stays.
        UnfitCase{"VariationRepeatsTheGameMove",
                  Lines({Header(), kFlags, Node("3", "1", "0", "2", "T", " e2-e4", " e4"),
                         Node("2", "1", "0", "3", "F", " e2-e4", " e4"),
                         Node("1", "0", "2", "0", "T", "Start node", "Start")}),
                  1,
                  {3, 1},
                  {1, 3}},
        UnfitCase{"TwoVariationsWithOneMove",
                  Lines({Header(), "5 LEW*\r\n", Node("2", "1", "0", "3", "T", " e2-e4", " e4"),
                         Node("5", "3", "0", "5", "F", " d7-d5", " d5"),
                         Node("3", "1", "5", "4", "F", " d2-d4", " d4"),
                         Node("4", "1", "0", "2", "F", " d2-d4", " d4"), Root()}),
                  1,
                  {2, 5, 3, 1},
                  {1, 2}},
        // A mate shown as "#" is the check the move list spells "+": it fits.
        UnfitCase{"MateSignFits",
                  Lines({Header(), "5 LEW*\r\n", Node("5", "4", "0", "5", "F", "Qd8-h4 #", "Qh4#"),
                         Node("4", "3", "5", "4", "T", " g2-g4", " g4"),
                         Node("3", "2", "4", "3", "T", " e7-e5", " e5"),
                         Node("2", "1", "3", "2", "T", " f2-f3", " f3"), Root()}),
                  0,
                  {5, 4, 3, 2, 1},
                  {1, 2, 3, 4}}),
    [](const auto& p) { return std::string(p.param.name); });

// Bulk work stays at the root, but it still has to check the game line: a move that does not fit
// is fatal there just as in an interactive load.
TEST_F(ReaderTest, BulkWorkFailsOnAGameMoveThatDoesNotFit) {
    session.app.refreshSuspended = true;
    EXPECT_FALSE(Load(
        Lines({Header(), "2 LEW*\r\n", Node("2", "1", "0", "2", "T", "Ra1-a3", "Ra3"), Root()})));
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{kFailed +
                                       "\na move of the game line is not legal in its position"});
    ExpectEmptyGame();
}

// An old file is rewritten at once only when nothing was left out of it.
TEST_F(ReaderTest, AnOldFileThatLostAVariationMoveIsNotRewritten) {
    // No star among the flags means the old layout: node lines end with the long move and have no
    // short form or days. The variation e2-e5 is no pawn move, while the game move e2-e4 is fine.
    const std::string text = Lines(
        {Header(), "3 EW\r\n", Fields({"3", "1", "0", "2", "F", "", "", "", " e2-e5"}) + "\r\n",
         Fields({"2", "1", "0", "3", "T", "", "", "", " e2-e4"}) + "\r\n",
         Fields({"1", "0", "2", "0", "T", "", "", "", "Start node"}) + "\r\n"});
    // With the command installed a rewrite would be possible, so the unchanged bytes below come
    // from the move that was left out.
    InstallSaveCommand(session);
    ASSERT_TRUE(Load(text));
    EXPECT_EQ(
        platform.MessageTexts(),
        std::vector<std::string>{"1 variation move was left out: it does not fit its position"});
    EXPECT_EQ(GameLineIds(session), (std::vector<int>{1, 2}));
    EXPECT_EQ(session.app.currentNode->ShortMove.View(), " e4");
    // The file still holds the dropped move. Rewriting it now would lose that move for good,
    // without the user having asked for a save.
    EXPECT_EQ(ReadBytes(File()), text);
}

struct EarlyFailureCase {
    const char* name;
    std::string text;
    std::string reason;
};

class EarlyFailure : public ReaderTest, public ::testing::WithParamInterface<EarlyFailureCase> {};

// Failures before the nodes are reached leave the open game alone, its set-up start included.
TEST_P(EarlyFailure, KeepsTheOpenGame) {
    // A set-up start makes the check stricter: the open game replays from this board, so a failed
    // load that had already overwritten it would break the game.
    session.setUp.board = testing::BoardFromFen("4k3/8/8/8/8/8/4P3/4K3");
    session.tree.SetUpStart = true;
    session.position.CastlingState = 63;
    // NewGame comes after the board, the set-up mark and the castling state, because it starts the
    // tree from them.
    NewGame(session, false);
    RebuildLegalMoves(session);
    Play(session, "e4");
    EXPECT_FALSE(Load(GetParam().text));
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{kFailed + "\n" + GetParam().reason});
    EXPECT_EQ(session.tree.NodeCount, 2);
    EXPECT_TRUE(session.tree.SetUpStart);
    // Although the game itself is kept, its file name is cleared, as after any other failed load
    // in these tests.
    EXPECT_TRUE(session.app.gameFileName.empty());
    // Replays e2-e4 from the set-up board, which works only if the board and its castling state
    // are still the old ones.
    GoToNode(session, *session.app.rootNode->FirstChild, false);  // still replays
}

// These files break off in the header, at the count or at the set-up lines. Five separators close
// the fields up to the second date, so the missing one is the sixth, after the reference. A
// missing seventh would be no error, since the comment may run to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyFailure,
    ::testing::Values(
        EarlyFailureCase{"OnlyFiveSeparators", std::string(5, FS) + "\r\n1 LEW*\r\n" + Root("0"),
                         "line 1: the header has no field separator after my reference"},
        EarlyFailureCase{"CountNotANumber", Header() + "LEW*\r\n" + Root("0"),
                         "line 2: the second line does not begin with the number of nodes"},
        EarlyFailureCase{"EmptyFile", "", "line 1: the file is empty"},
        EarlyFailureCase{"SetUpLinesMissing", Header() + "1 LEW*#\r\n",
                         "line 3: the file ends before this line"}),
    [](const auto& p) { return std::string(p.param.name); });

// A set-up start from a FEN that allows an en-passant capture keeps it through the file:
// the capture is listed at the start again and a stored capture still replays.
TEST_F(ReaderTest, SetUpStartKeepsItsEnPassantCapture) {
    HeadlessPlatform writerPlatform;
    Session writer(writerPlatform);
    PrepareSetUpState(writer);
    ASSERT_EQ(ReadFenLine(writer, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"), FenOutcome::Read);
    // The FEN reader just fills the set-up state. The check decides whether it can be played and
    // supplies the castling state that is handed to the position below.
    const SetUpCheck check = CheckSetUp(writer);
    ASSERT_EQ(check.verdict, SetUpVerdict::Accepted);
    writer.app.setUpMode = false;
    writer.tree.SetUpStart = true;
    writer.position.CastlingState = check.castlingState;
    // The game can start only now: NewGame builds it from the accepted set-up, so the mode, the
    // mark and the castling state have to be settled first.
    NewGame(writer, false);
    RebuildLegalMoves(writer);
    Play(writer, "exd6 e.p.");
    ASSERT_TRUE(WriteGame(writer, File().string()));
    const std::string bytes = ReadBytes(File());
    // The line after the board begins with the side to move, T for White, and ends with the
    // en-passant target square. Losing d6 here would make the stored capture illegal on reading.
    EXPECT_NE(bytes.find("\r\nT54 d6\r\n"), std::string::npos) << bytes;

    ASSERT_TRUE(LoadFile(File())) << platform.MessageTexts().front();
    // Files count from 1, so d is 4, and 0 means that no en-passant capture is possible.
    EXPECT_EQ(session.setUp.enPassantFile, 4);
    EXPECT_EQ(session.app.currentNode->LongMove.View(), " e5xd6 e.p.");
    // The load ended after the capture, so the game goes back to the start, where the capture has
    // to be on offer once more.
    GoToStart(session);
    RebuildLegalMoves(session);
    const std::vector<std::string>& list = session.app.legalMoves.longList;
    EXPECT_NE(std::find(list.begin(), list.end(), "*  e5xd6 e.p."), list.end());
}

// The target on line 4 counts only where the capture is possible, as in a FEN.
TEST_F(ReaderTest, SetUpEnPassantTargetThatCannotBeTakenIsIgnored) {
    // White king e1, pawn e5; black king e8, no black pawn on d5.
    const std::string squares = std::string(32, '0') + "6000100<" + std::string(24, '0') + "\r\n";
    // The first 32 characters are the empty files a to d, and the next eight run from e1 to e8.
    // With nothing on d5 to capture, the d6 in the state line must be dropped quietly and not fail
    // the load.
    ASSERT_TRUE(Load(Header() + "1 LEW*#\r\n" + squares + "T63 d6\r\n" + Root("0")))
        << platform.MessageTexts().front();
    EXPECT_EQ(session.setUp.enPassantFile, 0);
    EXPECT_EQ(session.position.EnPassantFile, 0);
}

TEST_F(ReaderTest, AMissingFileFailsWithTheOneMessage) {
    session.app.gameFileName = (folder / "absent.qor").string();
    EXPECT_FALSE(LoadGame(session, false));
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{kFailed + "\nthe file cannot be read"});
    EXPECT_TRUE(session.app.gameFileName.empty());
}

// ---- Long lines -------------------------------------------------------------------------

// Knights going out and back: a legal line of any length.
std::string KnightShuffle(int nodes, bool gameMoves) {
    static const char* moves[] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    std::string text = Header() + std::to_string(nodes) + " LEW*\r\n";
    // Reserves about 40 bytes a line up front, so a text of 100000 nodes is not copied again and
    // again while it grows.
    text.reserve(static_cast<std::size_t>(nodes) * 40);
    for (int id = nodes; id >= 2; --id) {
        // The same links as in the gauge test: parent one lower, first child one higher, each node
        // alone in its ring. Only the game flag varies, which turns the same moves into a game
        // line or a variation.
        text += Node(std::to_string(id), std::to_string(id - 1),
                     id == nodes ? "0" : std::to_string(id + 1), std::to_string(id),
                     gameMoves ? "T" : "F", moves[(id - 2) % 4], "N");
    }
    return text + Root();
}

TEST_F(ReaderTest, AHundredThousandMoveGameLineLoads) {
    ASSERT_TRUE(Load(KnightShuffle(100000, true)));
    EXPECT_EQ(session.tree.NodeCount, 100000);
    EXPECT_EQ(session.app.currentNode->Id, 100000);
    // One ply fewer than nodes, as the start node is no move.
    EXPECT_EQ(session.position.PlyCount, 99999);
}

TEST_F(ReaderTest, AHundredThousandMoveVariationLoads) {
    // With every move flagged F the root has no game move to follow, so the board stays at the
    // start however deep the variation goes.
    ASSERT_TRUE(Load(KnightShuffle(100000, false)));
    EXPECT_EQ(session.tree.NodeCount, 100000);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    // A line that long whose last node names its own ancestor as child still fails cleanly.
    std::string looped = KnightShuffle(100000, false);
    // Has to match the line from KnightShuffle character for character, or it is not found. For
    // node 100000 the move index is 99998 % 4 = 2, which is Nf3-g1.
    const std::string last = Node("100000", "99999", "0", "100000", "F", "Nf3-g1", "N");
    ASSERT_NE(looped.find(last), std::string::npos);
    // Naming node 5 as first child closes a loop back to an ancestor. The link check has to notice
    // that node 5 is reached a second time instead of going round for ever.
    looped.replace(looped.find(last), last.size(),
                   Node("100000", "99999", "5", "100000", "F", "Nf3-g1", "N"));
    EXPECT_FALSE(Load(looped));
    ExpectEmptyGame();
}

// ---- A game of its own read from a file's bytes, without a window ----

TEST_F(ReaderTest, AGameOfItsOwnReadsAsTheWindowReadsAndTellsNothing) {
    // An excluded game in German, Black at the bottom, with a variation move that does not fit.
    const std::string text =
        Lines({Header(), "4 LGXB*\r\n", Node("4", "1", "0", "2", "F", "Ra1-a3", "Ra3"),
               Node("3", "2", "0", "3", "T", " e7-e5", " e5"),
               Node("2", "1", "3", "4", "T", " e2-e4", " e4"), Root()});
    Game game;
    // No session and no platform take part, so whatever the user would be told comes back in the
    // result, as a warning after success or a reason after failure.
    const GameLoadResult result = ReadGame(text, game);
    ASSERT_TRUE(result.loaded) << result.ReasonText();
    EXPECT_EQ(result.warning, "1 variation move was left out: it does not fit its position");
    // Four node lines less the rook move. The X flag does not shorten this reading: both game
    // moves are there.
    EXPECT_EQ(game.tree.NodeCount, 3);
    EXPECT_EQ(game.moveLanguage, MoveLanguage::Deutsch);
    EXPECT_EQ(game.viewSide, ViewOrientation::Black);
    EXPECT_EQ(game.header.ExcludedFromLibrary, 1);
    // Unlike a load in the window, which goes to the last game move, this reading leaves the game
    // at its start.
    EXPECT_EQ(game.currentNode, game.rootNode);
    EXPECT_EQ(game.position, StartPosition(game));
    EXPECT_EQ(PositionAt(game, *game.rootNode->FirstChild->FirstChild).PlyCount, 2);
    EXPECT_TRUE(platform.messages.empty());

    // The window's reading of the same file comes to the same game, byte for byte.
    ASSERT_TRUE(Load(text));
    // The two games stand at different moves, so equal bytes also show that the place on the board
    // is not part of the file.
    EXPECT_EQ(FormatGame(game), FormatGame(session));
}

TEST_F(ReaderTest, AGameOfItsOwnThatDoesNotReadIsTheEmptyGameWithTheReason) {
    // Starting from a tree that exists shows that a failed reading replaces it with a fresh empty
    // one, and that the game can be used for the next attempt right away.
    Game game = [] {
        Game played;
        StartNewTree(played);
        return played;
    }();
    const GameLoadResult damaged = ReadGame(Lines({Header(), "3 LEW*\r\n", kE4, Root()}), game);
    EXPECT_FALSE(damaged.loaded);
    EXPECT_EQ(damaged.ReasonText(), "line 5: the file ends before this line");
    EXPECT_EQ(game.tree.NodeCount, 1);
    ASSERT_NE(game.rootNode, nullptr);
    EXPECT_EQ(game.rootNode->FirstChild, nullptr);

    // A failure before the moves, at the first line.
    const GameLoadResult empty = ReadGame(std::string(), game);
    EXPECT_FALSE(empty.loaded);
    EXPECT_EQ(empty.ReasonText(), "line 1: the file is empty");
    ASSERT_NE(game.rootNode, nullptr);
    EXPECT_EQ(game.tree.NodeCount, 1);

    // A path is read from disk, while the calls above passed the bytes themselves.
    const GameLoadResult missing = ReadGame(folder / "no-such-game.qor", game);
    EXPECT_FALSE(missing.loaded);
    // Message puts the general failure line in front of the reason; ReasonText gives the reason
    // alone.
    EXPECT_EQ(missing.Message(), kFailed + "\nthe file cannot be read");
    EXPECT_EQ(game.tree.NodeCount, 1);
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace qor
