// The analysis document: the order it gives the tree, its rows, paths, colours and day
// columns, the current row, the jump to a row's move and the copy of cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/analysis_document.h"
#include "storage/game_file.h"
#include "storage_test_support.h"
#include "support/played_moves.h"

namespace qor {
namespace {

using test_support::AlongFirstChildren;
using test_support::PlayMoves;

// Columns 2 to 6 of a row, which hold the days, the number, the move or path, the numeric
// code and the comment.
struct Cells {
    // On a game row the move column holds the move itself. On a variation row it holds a path such
    // as "?11 ", and the variation's move stands at the front of the text column.
    std::string days, number, move, code, text;
    bool operator==(const Cells&) const = default;
};
// Lets a failed comparison print the cells readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Cells& c) {
    return out << "{" << c.days << "|" << c.number << "|" << c.move << "|" << c.code << "|"
               << c.text << "}";
}

class AnalysisDocumentTest : public ::testing::Test {
  protected:
    // The assertion sits in Start because ASSERT macros return from the function without a value,
    // which a constructor does not allow.
    AnalysisDocumentTest() : session(platform) { Start({}); }
    void Start(std::vector<std::string> moves) {
        // No position is given, so the game begins from the usual one; the set-up test below
        // passes a FEN here instead.
        ASSERT_TRUE(cli::SetUpGame(session, {std::nullopt, std::move(moves)}));
    }
    // Returns the node of the last move played, so that a test can comment on it or demote it.
    MoveNode* Play(std::initializer_list<std::string_view> moves) {
        return PlayMoves(session, moves);
    }
    void GoTo(MoveNode* node) { GoToNode(session, *node, false); }
    // Plies are counted from 1: Game(1) is the node after White's first move, Game(2) the one
    // after Black's reply.
    MoveNode* Game(int plies) { return AlongFirstChildren(session, plies); }

    // The options are passed on as a member because opening can change them: the international
    // option is taken from the menu item.
    AnalysisDocument Open() { return OpenAnalysisDocument(session, options); }
    // Leaves out columns 0 and 1, the received and sent dates, which have a test of their own.
    static std::vector<Cells> Rows(const AnalysisDocument& document) {
        std::vector<Cells> rows;
        for (const DocumentRow& r : document.rows)
            rows.push_back({r[2], r[3], r[4], r[5], r[6]});
        return rows;
    }
    // The moves of a node's children ring, from FirstChild.
    static std::vector<std::string> Ring(const MoveNode& parent) {
        std::vector<std::string> moves;
        const MoveNode* child = parent.FirstChild;
        // Siblings form a closed ring with no null at its end, so the walk stops on coming back to
        // FirstChild. The parent must have at least one child.
        do {
            const std::string_view move = child->ShortMove;
            // Pawn moves are stored with a blank where the piece letter would be, so " e4" becomes
            // "e4".
            moves.emplace_back(move.substr(move.find_first_not_of(' ')));
            child = child->NextSibling;
        } while (child != parent.FirstChild);
        return moves;
    }

    // Declared before the session, which is constructed with it and must be destroyed first.
    HeadlessPlatform platform;
    Session session;
    DocumentOptions options;
};

TEST_F(AnalysisDocumentTest, AGameWithoutVariationsHasOneRowPerMove) {
    Start({"e4", "e5", "Nf3"});
    Game(1)->Comment = "best by test";
    const AnalysisDocument document = Open();
    // Only White's rows carry a number. Black's moves are pushed four blanks to the right, so "
    // e5" with its own blank for the pawn shows five.
    EXPECT_EQ(Rows(document), (std::vector<Cells>{{"", "1.", " e4", "", "best by test"},
                                                  {"", "", "     e5", "", ""},
                                                  {"", "2.", "Nf3", "", ""}}));
    EXPECT_EQ(document.firstRowBeyondGame, kNoRowBeyondGame);
    // Rows count from 0, and the session stands on the third move after Start.
    EXPECT_EQ(document.currentRow, 2);
    // Columns whose option is off stay in the table with width 0, so the column numbers never
    // shift.
    EXPECT_EQ(document.columnWidths, (std::array<int, 7>{0, 0, 0, 36, 192, 0, 800}));
    EXPECT_FALSE(RowIsBeyondGame(document, 2));
}

TEST_F(AnalysisDocumentTest, AVariationReplacingBlacksFirstMoveShowsItsPathAndDepth) {
    Start({"e4", "e5", "Nf3"});
    GoTo(Game(1));
    // Both moves are played from the position after 1. e4, so c5 becomes an alternative to e5 and
    // Nf3 follows below c5.
    MoveNode* nf3 = Play({"c5", "Nf3"});
    nf3->Comment = "Sicilian";
    GoTo(Game(3));
    // A variation is listed after the game move it replaces and before the next game move. Each
    // further move adds a digit to the path and an underscore to the text: c5 is ?1 with one
    // underscore, Nf3 is ?11 with two. The number column gives side and move, b1 then w2.
    EXPECT_EQ(Rows(Open()), (std::vector<Cells>{{"", "1.", " e4", "", ""},
                                                {"", "", "     e5", "", ""},
                                                {"", "b1", "?1 ", "", "_ c5     "},
                                                {"", "w2", "?11 ", "", "__Nf3     Sicilian"},
                                                {"", "2.", "Nf3", "", ""}}));
}

TEST_F(AnalysisDocumentTest, MovesBeyondTheGameLineStartTheRedPart) {
    Start({"e4", "e5", "Nf3"});
    GoTo(Game(1));
    Play({"c5"});
    GoTo(Game(3));
    MoveNode* nc6 = Play({"Nc6"});
    DemoteSubtree(*nc6);  // the game line ends with 2. Nf3
    // The session still stands on Nc6, so Bb5 goes below it and gets the path ?11.
    Play({"Bb5"});
    const AnalysisDocument document = Open();
    EXPECT_EQ(Rows(document), (std::vector<Cells>{{"", "1.", " e4", "", ""},
                                                  {"", "", "     e5", "", ""},
                                                  {"", "b1", "?1 ", "", "_ c5     "},
                                                  {"", "2.", "Nf3", "", ""},
                                                  {"", "b2", "?1 ", "", "_Nc6     "},
                                                  {"", "w3", "?11 ", "", "__Bb5     "}}));
    // Row 4 is the first one after the last game move, which is 2. Nf3 in row 3. The c5 variation
    // in row 2 comes earlier and is not counted.
    EXPECT_EQ(document.firstRowBeyondGame, 4);
    EXPECT_FALSE(RowIsBeyondGame(document, 3));  // the side line before it stays black
    EXPECT_TRUE(RowIsBeyondGame(document, 4));
    EXPECT_TRUE(RowIsBeyondGame(document, 5));
}

TEST_F(AnalysisDocumentTest, WithoutVariationsTheCurrentRowIsTheGameMoveTheyHangFrom) {
    Start({"e4", "e5", "Nf3"});
    GoTo(Game(1));
    // Leaves the session on d6, three moves deep in the variation, which has no row of its own
    // once variations are hidden.
    Play({"c5", "Nf3", "d6"});
    options.variations = false;
    const AnalysisDocument document = Open();
    EXPECT_EQ(document.rows.size(), 3u);
    // The search climbs from d6 to the game move the variation starts from, 1. e4 in row 0.
    EXPECT_EQ(document.currentRow, 0);
    EXPECT_EQ(document.firstRowBeyondGame, kNoRowBeyondGame);
    // The comment column stays while Comments is set; with neither it goes.
    EXPECT_EQ(document.columnWidths[6], 800);
    options.comments = false;
    // Variation moves are written in the comment column, so it can be hidden only when both
    // options are off.
    EXPECT_EQ(RebuildAnalysisDocument(session, options).columnWidths[6], 0);
    // With variations the current row is the variation move's own.
    options.variations = true;
    // The rows are now e4, e5, c5, Nf3 and d6, which puts d6 in row 4.
    EXPECT_EQ(RebuildAnalysisDocument(session, options).currentRow, 4);
}

TEST_F(AnalysisDocumentTest, ShorterVariationsComeFirstAndStaySoInTheGame) {
    storage_test::ScratchFolder folder;
    Start({"e4", "e5", "Nf3"});
    // From the position after 1. e4: a 2-move variation, then a 5-move one entered after it,
    // so the ring reads e5, the 5-move one, the 2-move one; and two 1-move ones after those.
    GoTo(Game(1));
    Play({"c5", "Nf3"});
    GoTo(Game(1));
    Play({"d5", "exd5", "Qxd5", "Nc3", "Qa5"});
    GoTo(Game(1));
    Play({"e6"});
    GoTo(Game(1));
    Play({"c6"});
    // Each new reply is put in directly behind the game move, so before sorting the variations run
    // from newest to oldest.
    EXPECT_EQ(Ring(*Game(1)), (std::vector<std::string>{"e5", "c6", "e6", "d5", "c5"}));
    // Playing the moves may have set the flag; clearing it lets the later check see only what
    // opening the document does.
    session.app.modified = false;

    // Opening sorts the nodes of the tree itself, not just the rows, which is why the ring is read
    // again below.
    const AnalysisDocument document = Open();
    // The game move first, then by the number of moves below: the 1-move ones in their old
    // order, the 2-move one, the 5-move one.
    EXPECT_EQ(Ring(*Game(1)), (std::vector<std::string>{"e5", "c6", "e6", "c5", "d5"}));
    std::vector<std::string> paths;
    for (const DocumentRow& row : document.rows)
        paths.push_back(row[4]);
    // ?3 and ?31 are the two moves of the c5 variation, ?4 to ?41111 the five of d5. The game move
    // Nf3 comes after all of them.
    EXPECT_EQ(paths, (std::vector<std::string>{" e4", "     e5", "?1 ", "?2 ", "?3 ", "?31 ", "?4 ",
                                               "?41 ", "?411 ", "?4111 ", "?41111 ", "Nf3"}));
    // The new order is not counted as a change of the game, although it is saved with it.
    EXPECT_FALSE(session.app.modified);

    // Saved and read back, the game keeps the order, and the document is the same.
    ASSERT_TRUE(WriteGame(session, (folder / "ordered.qor").string()));
    // The tree is emptied before loading, so the order found afterwards can come only from the
    // file.
    NewGame(session, false);
    session.app.gameFileName = (folder / "ordered.qor").string();
    ASSERT_TRUE(LoadGame(session, false));
    EXPECT_EQ(Ring(*Game(1)), (std::vector<std::string>{"e5", "c6", "e6", "c5", "d5"}));
    EXPECT_EQ(Rows(Open()), Rows(document));
}

TEST_F(AnalysisDocumentTest, VariationIndexesBeyondNineAreLetters) {
    Start({"e4", "e5"});
    const char* replies[] = {"a6", "a5", "b6", "b5", "c6", "c5", "d6", "d5", "f6", "f5", "g6"};
    for (const char* reply : replies) {
        // Going back to 1. e4 each time makes the replies siblings; without it each would be
        // played after the one before.
        GoTo(Game(1));
        Play({reply});
    }
    std::vector<std::string> paths;
    for (const DocumentRow& row : Open().rows)
        paths.push_back(row[4]);
    // Two game rows and eleven variations. The variations start at row 2, so the tenth is in row
    // 11 and the eleventh in row 12.
    ASSERT_EQ(paths.size(), 13u);
    EXPECT_EQ(paths[2], "?1 ");
    EXPECT_EQ(paths[11], "?a ");  // the tenth
    EXPECT_EQ(paths[12], "?b ");
}

TEST_F(AnalysisDocumentTest, ElapsedDaysShowDashForNotRecordedAndRunPerSide) {
    Start({"e4", "e5", "Nf3", "Nc6"});
    // -1 stands for not recorded. It shows as a dash and adds nothing to the total.
    const int days[] = {-1, 3, 2, -1};
    for (int i = 0; i < 4; ++i)
        Game(i + 1)->DaysTaken = std::int16_t(days[i]);
    Game(1)->Received = "1 Mar";
    Game(1)->Sent = "2 Mar";
    options.elapsedDays = true;
    options.dates = true;
    const AnalysisDocument document = Open();
    std::vector<std::string> column2;
    for (const DocumentRow& row : document.rows)
        column2.push_back(row[2]);
    // Days for the move, then the running total of that side. White has none and 2, giving "- / 0"
    // and "2 / 2"; Black has 3 and none, giving "3 / 3" and "- / 3".
    EXPECT_EQ(column2, (std::vector<std::string>{"- / 0", "3 / 3", "2 / 2", "- / 3"}));
    EXPECT_EQ(document.rows[0][0], "1 Mar");
    EXPECT_EQ(document.rows[0][1], "2 Mar");
    EXPECT_EQ(document.columnWidths, (std::array<int, 7>{100, 100, 60, 36, 192, 0, 800}));
}

TEST_F(AnalysisDocumentTest, TheInternationalColumnFollowsTheMenuItem) {
    Start({"e4", "e5"});
    session.app.internationalAsWell = true;
    AnalysisDocument document = Open();
    // Opening copied the menu item into the options, which the test never set itself.
    EXPECT_TRUE(options.international);
    // File and rank of both squares as digits: e2 to e4 is 52 and 54.
    EXPECT_EQ(document.rows[0][5], "(5254)");
    EXPECT_EQ(document.rows[1][5], "(5755)");
    EXPECT_EQ(document.columnWidths[5], 48);
    // Clearing the box clears the menu item too, and that is a change of the game.
    session.app.modified = false;
    InternationalOptionChanged(session, options, false);
    EXPECT_FALSE(session.app.internationalAsWell);
    EXPECT_TRUE(session.app.modified);
    // The column's text is blank after the rebuild, not merely hidden by its width.
    EXPECT_EQ(RebuildAnalysisDocument(session, options).rows[0][5], "");
}

TEST_F(AnalysisDocumentTest, ASetUpGameWithBlackToMoveStartsWithBlacksFirstMove) {
    ASSERT_TRUE(cli::SetUpGame(session, {"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", {"Kd7", "e4"}}));
    // A first move by Black gets no number of its own, just like Black's other game rows, and
    // White's answer is already move 2.
    EXPECT_EQ(Rows(Open()),
              (std::vector<Cells>{{"", "", "    Kd7", "", ""}, {"", "2.", " e4", "", ""}}));
}

TEST_F(AnalysisDocumentTest, ADoubleClickJumpsToTheRowsMove) {
    Start({"e4", "e5", "Nf3"});
    GoTo(Game(1));
    MoveNode* c5 = Play({"c5"});
    GoTo(Game(3));
    const AnalysisDocument document = Open();
    // The rows are e4, e5, c5 and Nf3, so row 2 is the variation move.
    JumpToRow(session, document, 2);
    EXPECT_EQ(session.app.currentNode, c5);
    // The position is brought along with the node: two plies, 1. e4 c5.
    EXPECT_EQ(session.position.PlyCount, 2);
    EXPECT_TRUE(platform.messages.empty());

    // There are only four rows. A row without a move gives a message with its number and leaves
    // the game at its start.
    JumpToRow(session, document, 7);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"7 lost row move?"});
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

TEST_F(AnalysisDocumentTest, CopiedCellsAreTabSeparatedLinesOnTheClipboardAndInTheEmail) {
    Start({"e4", "e5", "Nf3"});
    options.elapsedDays = true;
    const AnalysisDocument document = Open();
    // All seven columns are copied, hidden and empty ones too, so each line has six tabs. No days
    // are recorded, so both totals stay at 0.
    const std::string expected = "\t\t- / 0\t\t     e5\t\t\r\n\t\t- / 0\t2.\tNf3\t\t\r\n";
    // Both the first and the last row are included.
    EXPECT_EQ(SelectedCellsText(document, 1, 2), expected);
    CopyCells(session, document, 1, 2);
    EXPECT_EQ(platform.clipboard, expected);
    EXPECT_EQ(platform.emailPastes, std::vector<std::string>{expected});
    // Select all covers every row.
    EXPECT_EQ(SelectedCellsText(document, 0, int(document.rows.size()) - 1).size(),
              std::string("\t\t- / 0\t1.\t e4\t\t\r\n").size() + expected.size());
}

TEST_F(AnalysisDocumentTest, AnEmptyGameHasNoRows) {
    const AnalysisDocument document = Open();
    EXPECT_TRUE(document.rows.empty());
    // No current row at all, rather than row 0, which does not exist.
    EXPECT_EQ(document.currentRow, std::nullopt);
}

}  // namespace
}  // namespace qor
