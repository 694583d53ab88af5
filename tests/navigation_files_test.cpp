// Merge and the two quick-open commands of the F2 key, on game files in a scratch folder.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "core/position_codes.h"
#include "storage/file_commands.h"
#include "storage/merge.h"
#include "storage/open_numbered.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using storage_test::PlayLine;
using storage_test::RecordingView;
using storage_test::ScratchFolder;
using storage_test::Snapshot;

// 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 ... 11. Nbd2 Bb7: the common part of A and B.
const std::vector<std::string> kRuyLopez = {"e4",  "e5",  "Nf3", "Nc6",  "Bb5",  "a6", "Ba4", "Nf6",
                                            "O-O", "Be7", "Re1", "b5",   "Bb3",  "d6", "c3",  "O-O",
                                            "h3",  "Nb8", "d4",  "Nbd7", "Nbd2", "Bb7"};

// Both vectors are taken by value, so the shared kRuyLopez stays as it is and each test gets its
// own longer line.
std::vector<std::string> With(std::vector<std::string> line, std::vector<std::string> more) {
    line.insert(line.end(), more.begin(), more.end());
    return line;
}

// The long forms from the root to the node.
std::vector<std::string> PathOf(const MoveNode* node) {
    // The walk climbs by Parent and puts each move in front of those found so far. The root has no
    // parent and adds nothing, so its own path is empty.
    std::vector<std::string> path;
    for (; node != nullptr && node->Parent != nullptr; node = node->Parent)
        path.insert(path.begin(), node->LongMove.Str());
    return path;
}

// Every line of the tree, as root-to-node paths of long forms.
std::set<std::vector<std::string>> Lines(const Session& session) {
    // Each node adds the path that ends at it, the root adding the empty one. The set is therefore
    // as large as the node count as long as no two siblings hold the same move; a duplicated move
    // would make it smaller.
    std::set<std::vector<std::string>> lines;
    WalkPostOrder(session.app.rootNode, [&lines](MoveNode& node) { lines.insert(PathOf(&node)); });
    return lines;
}

class FilesTest : public ::testing::Test {
  protected:
    FilesTest() : session(platform, view) { InstallSaveCommand(session); }

    // Writes a game (game line given in short forms; a FEN for a set-up start) to the folder.
    std::string WriteFile(std::string_view name, const std::vector<std::string>& moves,
                          std::optional<std::string> fen = std::nullopt,
                          std::string_view white = "") {
        // The file is made in a session and on a platform of its own, so the game open in the
        // fixture, its queued answers and its recorded messages are not touched.
        HeadlessPlatform otherPlatform;
        Session other(otherPlatform);
        // Without a FEN the game starts from the normal position. EXPECT is used here because the
        // ASSERT macros return without a value, which a function returning a string cannot do.
        EXPECT_TRUE(cli::SetUpGame(other, {std::move(fen), moves}));
        other.header.White = white;
        const std::filesystem::path file = folder / name;
        // The name may hold a folder, as "games/b.qor" does, and that folder has to exist before
        // the game is written.
        std::filesystem::create_directories(file.parent_path());
        const std::string path = file.string();
        EXPECT_TRUE(WriteGame(other, path));
        return path;
    }

    // A failed ASSERT leaves just this helper, not the test that called it.
    void Open(const std::string& path) { ASSERT_TRUE(OpenGameFile(session, path)); }

    std::string FenNow() { return MakeFen(session); }
    // Goes to the node that is already current, so the board comes from navigating the tree and
    // not from what the last command left there. The FEN is that of the position the current node
    // stands for.
    std::string FenAfterReplay() {
        MoveNode* here = session.app.currentNode;
        GoToNode(session, *here, false);
        return MakeFen(session);
    }

    // The session is built on the platform and the view, so it is declared after them: members are
    // made in this order and destroyed in the reverse one.
    ScratchFolder folder;
    HeadlessPlatform platform;
    RecordingView view;
    Session session;
};

// ---- Merge ---------------------------------------------------------------------------------

TEST_F(FilesTest, MergingACopyAddsNothing) {
    const std::string a = WriteFile("a.qor", With(kRuyLopez, {"Bc2", "Re8"}));
    // The moves are those of A, but White is named here alone, so the header check below can tell
    // which file the header came from.
    const std::string b = WriteFile("b.qor", With(kRuyLopez, {"Bc2", "Re8"}), {}, "Bea");
    Open(a);
    const auto before = Snapshot(session);
    const int nodes = session.tree.NodeCount;
    const int highest = session.tree.HighestId;
    const int end = session.app.currentNode->Id;
    // Dialogs are answered from a queue, so the file has to be queued before the command runs.
    platform.QueueOpenFile(b);

    ASSERT_TRUE(MergeCommand(session));
    EXPECT_EQ(Snapshot(session), before);
    // NodeCount is the tree's own counter while CountNodes counts the nodes themselves. Checking
    // both catches a node added without being counted, or counted without being added.
    EXPECT_EQ(session.tree.NodeCount, nodes);
    EXPECT_EQ(CountNodes(session), nodes);
    EXPECT_EQ(session.tree.HighestId, highest);
    EXPECT_EQ(platform.dialogsShown.back().title, "Source of new variations");
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{b + " has been merged into " + a + " to give \"Merged\""});
    EXPECT_EQ(session.app.gameFileName.Str(), (folder / "Merged.qor").string());
    EXPECT_EQ(view.caption, "QOR Chess : " + (folder / "Merged.qor").string());
    // No move was added, yet the game counts as changed: it now has B's header and the name
    // Merged.qor, under which nothing was saved.
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(session.header.White.Str(), "Bea");  // the header is B's
    // The board stays on B's last game position, A's last game move here.
    EXPECT_EQ(session.app.currentNode->Id, end);
    EXPECT_EQ(FenNow(), FenAfterReplay());
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
}

TEST_F(FilesTest, MergingAShorterGameLineAddsNothingAndShowsItsEnd) {
    const std::string a = WriteFile("a.qor", With(kRuyLopez, {"Bc2", "Re8"}));
    // These four plies are the start of A's game line, so the merge finds each of them already
    // there.
    const std::string b = WriteFile("b.qor", {"e4", "e5", "Nf3", "Nc6"});
    Open(a);
    const auto before = Snapshot(session);
    platform.QueueOpenFile(b);
    ASSERT_TRUE(MergeCommand(session));
    EXPECT_EQ(Snapshot(session), before);
    // Long forms keep a column for the piece letter, which is a space for a pawn: " e2-e4" but
    // "Ng1-f3".
    EXPECT_EQ(PathOf(session.app.currentNode),
              (std::vector<std::string>{" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6"}));
    EXPECT_EQ(session.position.PlyCount, 4);
    EXPECT_EQ(FenNow(), FenAfterReplay());
}

TEST_F(FilesTest, AGameDifferingFromMoveTwelveBecomesAVariationOfMoveTwelve) {
    const std::string a = WriteFile("a.qor", With(kRuyLopez, {"Bc2", "Re8", "Nf1", "Bf8"}));
    const std::string b = WriteFile("games/b.qor", With(kRuyLopez, {"a4", "c5", "d5", "c4"}));
    Open(a);
    const int nodes = session.tree.NodeCount;
    const int highest = session.tree.HighestId;
    // Follows the game moves through the 22 plies of the common part, to the position after
    // Black's eleventh move, where the two games part.
    MoveNode* afterEleven = session.app.rootNode;
    for (std::size_t i = 0; i < kRuyLopez.size(); ++i)
        afterEleven = NextGameChild(*afterEleven);
    platform.QueueOpenFile(b);

    ASSERT_TRUE(MergeCommand(session));
    // The four new nodes are B's a4, c5, d5 and c4; the 22 plies before them are shared.
    EXPECT_EQ(session.tree.NodeCount, nodes + 4);
    EXPECT_EQ(CountNodes(session), nodes + 4);
    // A's move 12 stays first and the game move; B's 12. a4 follows it as a variation.
    MoveNode* bc2 = afterEleven->FirstChild;
    EXPECT_EQ(bc2->LongMove.Str(), "Bb3-c2");
    EXPECT_EQ(bc2->IsGameMove, 1);
    // Siblings form a ring: with two of them, the next of Bc2 is a4 and the next of a4 is Bc2
    // again. A loop over siblings must stop at the first one, not at null.
    MoveNode* a4 = bc2->NextSibling;
    EXPECT_EQ(a4->LongMove.Str(), " a2-a4");
    EXPECT_EQ(a4->NextSibling, bc2);
    // New Ids above A's, in post-order: c4 first, a4 last.
    std::vector<int> ids;
    // Goes down the new variation from a4 to c4. With a highest Id of 27 before the merge, a4
    // would have 31, c5 30, d5 29 and c4 28.
    for (MoveNode* n = a4; n != nullptr; n = n->FirstChild) {
        ids.push_back(n->Id);
        EXPECT_EQ(n->IsGameMove, 0);
    }
    EXPECT_EQ(ids, (std::vector<int>{highest + 4, highest + 3, highest + 2, highest + 1}));
    EXPECT_EQ(session.tree.HighestId, highest + 4);
    // A lies in the scratch folder and B in "games" below it, so this shows that the merged game
    // is named in B's folder.
    EXPECT_EQ(session.app.gameFileName.Str(), (folder / "games" / "Merged.qor").string());
    // The board shows B's last position, at the end of the new variation.
    EXPECT_EQ(PathOf(session.app.currentNode), PathOf(a4->FirstChild->FirstChild->FirstChild));
    EXPECT_EQ(FenNow(), FenAfterReplay());
}

TEST_F(FilesTest, ALongerGameMovesOnPastTheEndOfA) {
    const std::string a = WriteFile("a.qor", {"e4", "e5"});
    const std::string b = WriteFile("b.qor", {"e4", "e5", "Nf3", "Nc6", "Bb5"});
    Open(a);
    platform.QueueOpenFile(b);
    ASSERT_TRUE(MergeCommand(session));
    // The root counts as a node: it and five moves make 6, of which A had 3.
    EXPECT_EQ(session.tree.NodeCount, 6);
    EXPECT_EQ(session.tree.HighestId, 6);
    MoveNode* e5 = session.app.rootNode->FirstChild->FirstChild;
    ASSERT_NE(e5->FirstChild, nullptr);
    EXPECT_EQ(e5->FirstChild->LongMove.Str(), "Ng1-f3");
    // Even where A's game simply stops, B's further moves come in as a variation. A's game line
    // still ends at 1...e5, although the board shows B's end at ply 5.
    EXPECT_EQ(e5->FirstChild->IsGameMove, 0);
    EXPECT_EQ(e5->FirstChild->Parent, e5);
    EXPECT_EQ(session.position.PlyCount, 5);
    EXPECT_EQ(FenNow(), FenAfterReplay());
}

struct KeptCase {
    const char* name;
    // When false, the open dialog is answered with no file, as if the user had cancelled it.
    bool chooseFile;
    std::string_view content;  // of the chosen file; empty: a proper game from a set-up
};

class MergeKeepsA : public FilesTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(MergeKeepsA, WhenNothingCanBeMerged) {
    const KeptCase& c = GetParam();
    const std::string a = WriteFile("a.qor", {"d4", "d5", "c4"});
    std::string b = (folder / "b.qor").string();
    // Empty content stands for a file that can be read but starts from another position: kings and
    // e-pawns, Black to move. It cannot be joined to a game from the normal start.
    if (c.content.empty()) {
        b = WriteFile("b.qor", {"e5"}, "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1");
    } else {
        storage_test::WriteBytes(b, c.content);
    }
    Open(a);
    // The current node, view side, header and changed mark are all set after A was opened and
    // differ from what its file would give. Reading A again from disk would therefore not pass for
    // keeping it.
    GoToNode(session, *session.app.rootNode->FirstChild, true);
    session.app.viewSide = ViewOrientation::SideToMove;
    session.header.Black = "Ann";
    session.app.modified = true;
    const auto before = Snapshot(session);
    const std::string fen = FenNow();
    // The game is marked as changed, so the question about saving comes before the file dialog,
    // and both need an answer waiting.
    platform.QueueAnswer(Answer::No);  // do not save A first
    platform.QueueOpenFile(c.chooseFile ? std::optional<std::filesystem::path>(b) : std::nullopt);

    EXPECT_FALSE(MergeCommand(session));
    EXPECT_EQ(Snapshot(session), before);
    // The root and A's three moves. A load of B that had been begun and dropped must leave neither
    // nodes nor a raised highest Id behind.
    EXPECT_EQ(session.tree.NodeCount, 4);
    EXPECT_EQ(session.tree.HighestId, 4);
    EXPECT_EQ(session.app.gameFileName.Str(), a);
    EXPECT_EQ(session.header.Black.Str(), "Ann");
    EXPECT_EQ(session.app.viewSide, ViewOrientation::SideToMove);
    // The OtherStart case reads a game with a set-up start, and that mark must not stay on A.
    EXPECT_FALSE(session.tree.SetUpStart);
    EXPECT_EQ(PathOf(session.app.currentNode), std::vector<std::string>{" d2-d4"});
    EXPECT_EQ(FenNow(), fen);
    // The changes of A are still unsaved.
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(view.caption, "QOR Chess : " + a);
}

// The first case has content "x" just to keep out of the branch for empty content, as no file is
// chosen there. In the header text the literal is split after \x1c because a hex escape takes in
// all hex digits that follow, and the B would become part of it. The case names become test names,
// so they are letters without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, MergeKeepsA,
                         ::testing::Values(KeptCase{"NoFileChosen", false, "x"},
                                           KeptCase{"CorruptHeader", true,
                                                    "A\x1c"
                                                    "B\x1c\r\n3 LEW*\r\nnonsense\r\n"},
                                           KeptCase{"CorruptNodes", true,
                                                    "\x1c\x1c\x1c\x1c\x1c\x1c\x1cUn\r\n2 LEW*\r\n"
                                                    "bad\r\nbad\r\n"},
                                           KeptCase{"OtherStart", true, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FilesTest, MergeDoesNothingWhenASaveOfAFails) {
    const std::string b = WriteFile("b.qor", {"e4"});
    // This game was never given a file, so saving it has to ask for a name, and cancelling that
    // dialog makes the save fail.
    cli::SetUpGame(session, {std::nullopt, {"d4"}});
    session.app.modified = true;
    platform.QueueAnswer(Answer::Yes);     // save A first
    platform.QueueSaveFile(std::nullopt);  // but the Save As dialog is cancelled
    // A file is on offer all the same, so a merge that went on after the failed save would be seen
    // in the checks below.
    platform.QueueOpenFile(b);
    EXPECT_FALSE(MergeCommand(session));
    // The dialog for choosing the file to merge must not have come up at all.
    for (const FileDialogOptions& dialog : platform.dialogsShown)
        EXPECT_NE(dialog.title, kMergeOpenTitle);
    EXPECT_EQ(session.tree.NodeCount, 2);
    EXPECT_TRUE(session.app.modified);
}

TEST_F(FilesTest, MergedTreesHoldEveryLineOfBothOnce) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // A and B grow from the same start the same way, then each on its own.
        HeadlessPlatform otherPlatform;
        Session other(otherPlatform);
        cli::SetUpGame(other, {});
        // A generator with the same seed gives the same numbers, so the first stage grows the same
        // tree in both sessions. The second stage uses seeds apart from each other, 1001 and 2001
        // in the first round, so that the trees then differ.
        std::mt19937 shared(seed);
        storage_test::GrowRandomTree(other, shared, 30);
        std::mt19937 own(seed + 1000);
        storage_test::GrowRandomTree(other, own, 30);
        const std::string b = (folder / "b.qor").string();
        ASSERT_TRUE(WriteGame(other, b));

        // The merge of the round before left the game marked as changed. The mark is cleared here
        // and again before the merge, since no answer to a question about saving is queued.
        session.app.modified = false;
        cli::SetUpGame(session, {});
        std::mt19937 sharedAgain(seed);
        storage_test::GrowRandomTree(session, sharedAgain, 30);
        std::mt19937 ownA(seed + 2000);
        storage_test::GrowRandomTree(session, ownA, 30);
        session.app.modified = false;
        std::set<std::vector<std::string>> expected = Lines(session);
        const std::set<std::vector<std::string>> bLines = Lines(other);
        const std::size_t aCount = expected.size();
        // The expected result is the union of the two sets of lines, in which a line found in both
        // counts once.
        expected.insert(bLines.begin(), bLines.end());
        // The trees share lines and differ in others.
        EXPECT_LT(expected.size(), aCount + bLines.size()) << seed;
        // B must bring at least one line that A lacks, or the round would test nothing but merging
        // a copy.
        EXPECT_GT(expected.size(), aCount) << seed;
        // Ids are kept by path, so that after the merge each node of A can be found by its moves
        // and its Id compared.
        std::map<std::vector<std::string>, int> aIds;
        WalkPostOrder(session.app.rootNode, [&aIds](MoveNode& n) { aIds[PathOf(&n)] = n.Id; });
        const int highest = session.tree.HighestId;
        const std::vector<int> gameLine = storage_test::GameLineIds(session);
        const MoveNode* bEnd = other.app.rootNode;
        while (NextGameChild(*bEnd) != nullptr)
            bEnd = NextGameChild(*bEnd);
        // The end of B's game is kept as a path because its nodes belong to the other session; the
        // merged tree has nodes of its own for the same moves.
        const std::vector<std::string> bEndPath = PathOf(bEnd);

        platform.QueueOpenFile(b);
        ASSERT_TRUE(MergeCommand(session)) << seed;
        EXPECT_EQ(Lines(session), expected) << seed;
        // The set alone would hide a move added twice under one parent, since both nodes have the
        // same path. The node count shows it.
        EXPECT_EQ(session.tree.NodeCount, static_cast<int>(expected.size())) << seed;
        EXPECT_EQ(CountNodes(session), session.tree.NodeCount) << seed;
        std::set<int> ids;
        // A node whose path was in A must keep its Id. Any other came from B, so its Id must lie
        // above A's highest and it must not be a game move.
        WalkPostOrder(session.app.rootNode, [&](MoveNode& n) {
            ids.insert(n.Id);
            const auto kept = aIds.find(PathOf(&n));
            if (kept != aIds.end()) {
                EXPECT_EQ(n.Id, kept->second);
            } else {
                EXPECT_GT(n.Id, highest);
                EXPECT_EQ(n.IsGameMove, 0);
            }
        });
        // Ids go into a set, so two nodes sharing one would make it smaller than the number of
        // lines.
        EXPECT_EQ(ids.size(), expected.size()) << seed;
        EXPECT_EQ(storage_test::GameLineIds(session), gameLine) << seed;
        EXPECT_EQ(FenNow(), FenAfterReplay()) << seed;
        EXPECT_EQ(PathOf(session.app.currentNode), bEndPath) << seed;
    }
}

// ---- Next numbered file and the most recent file reversed -----------------------------------

struct NumberCase {
    const char* label;
    std::string name;
    // Without a value when the name has no digits to count up.
    std::optional<std::string> next;
};

class NextNumberedName : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NextNumberedName, CountsUpTheFirstDigitsAfterTheLastSeparator) {
    EXPECT_EQ(NextNumberedFileName(GetParam().name), GetParam().next);
}

// Digits are changed in place: "game09" keeps its width as "game10", while "game999" grows to
// "game1000". In "round2game5" the first run counts, giving "round3game5". The long number has 20
// digits, more than a signed 64-bit integer holds. Both kinds of slash end the folder part, so the
// 2 in "corr2" or "games2" is not taken.
INSTANTIATE_TEST_SUITE_P(
    Names, NextNumberedName,
    ::testing::Values(
        NumberCase{"OneDigit", "C:\\corr\\g7.qor", "C:\\corr\\g8.qor"},
        NumberCase{"LeadingZeroKept", "C:\\corr\\game09.qor", "C:\\corr\\game10.qor"},
        NumberCase{"CarryIntoTheZero", "C:\\corr\\game099.qor", "C:\\corr\\game100.qor"},
        NumberCase{"CarryAddsADigit", "C:\\corr\\game999.qor", "C:\\corr\\game1000.qor"},
        NumberCase{"FirstDigitsOnly", "/home/me/corr/round2game5.qor",
                   "/home/me/corr/round3game5.qor"},
        NumberCase{"BeyondSixtyFourBits", "game12345678901234567899.qor",
                   "game12345678901234567900.qor"},
        NumberCase{"DigitsAlone", "7", "8"},
        NumberCase{"DigitsOnlyInTheFolder", "C:\\corr2\\game.qor", std::nullopt},
        NumberCase{"DigitsOnlyInTheUnixFolder", "/games2/game.qor", std::nullopt},
        NumberCase{"EmptyName", "", std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& param) {
        // GoogleTest accepts letters and digits in test names, so the label is used and not the
        // file name with its slashes and dots.
        return std::string(param.param.label);
    });

TEST_F(FilesTest, NextNumberedFileOpensTheFollowingGame) {
    const std::string g7 = WriteFile("g7.qor", {"e4"});
    const std::string g8 = WriteFile("g8.qor", {"d4", "d5"});
    Open(g7);
    ASSERT_TRUE(OpenNextNumberedFile(session));
    EXPECT_EQ(session.app.gameFileName.Str(), g8);
    // The root and two moves: the content is that of g8, not just its name.
    EXPECT_EQ(session.tree.NodeCount, 3);

    // The first call made g8 the open file, so this one looks for g9 and reports that it cannot be
    // read.
    EXPECT_FALSE(OpenNextNumberedFile(session));  // there is no g9.qor
    EXPECT_EQ(platform.MessageTexts().back(),
              std::string(kRestoreFailed) + "\nthe file cannot be read");
}

TEST_F(FilesTest, ANameWithoutDigitsChangesNothingAndAsksNothing) {
    const std::string plain = WriteFile("game.qor", {"e4"});
    Open(plain);
    // With unsaved changes, opening another file would raise the question about saving. None is
    // asked here, so the name is checked for digits before that.
    session.app.modified = true;
    EXPECT_FALSE(OpenNextNumberedFile(session));
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{std::string(kNoDigitsInFileName)});
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(session.app.gameFileName.Str(), plain);
    EXPECT_EQ(session.tree.NodeCount, 2);
}

TEST_F(FilesTest, OpenLatestReversedShowsTheOtherSide) {
    // Beeps from setting up the fixture are dropped, so that the one compared below comes from the
    // call.
    platform.beeps.clear();
    EXPECT_FALSE(OpenLatestReversed(session));  // no recent file yet
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});

    const std::string first = WriteFile("first.qor", {"e4"});
    const std::string latest = WriteFile("latest.qor", {"c4", "e5"});
    // Two files are opened so that the command has a choice; the one opened last is the most
    // recent.
    Open(first);
    Open(latest);
    session.app.viewSide = ViewOrientation::White;
    // Starts a new game, so the moves and file name checked below must come from opening the file
    // again.
    NewGame(session, false);
    const int redraws = view.redraws;
    ASSERT_TRUE(OpenLatestReversed(session));
    EXPECT_EQ(session.app.gameFileName.Str(), latest);
    EXPECT_EQ(session.tree.NodeCount, 3);
    // The side is turned from the one the file gives, not from whatever was shown before. Turning
    // the view does not count as a change to the game, so it is not marked as modified.
    EXPECT_EQ(session.app.viewSide, ViewOrientation::Black);  // the file has White
    EXPECT_GT(view.redraws, redraws);
    EXPECT_FALSE(session.app.modified);
}

}  // namespace
}  // namespace qor
