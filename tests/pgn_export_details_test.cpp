// Details of the PGN the program writes that other readers check: a mate is "#", an
// unfinished game ends with "*" after its last move (no move number before it), and the
// folder export writes the move comments unless told otherwise.
#include <gtest/gtest.h>

#include <string>

#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using namespace storage_test;
using test_support::Qor;

std::string Pgn(std::string_view text, bool variations) {
    ImportOptions import;
    import.variations = true;
    const ImportOutcome outcome = ImportMoveText(text, import);
    TextOptions options;
    options.pgn = true;
    options.variations = variations;
    options.comments = true;
    return RenderGameText(GameTextOf(outcome.game->session), TextStyle::Newlines, options);
}

TEST(PgnExportDetails, AMateIsWrittenWithItsSign) {
    const std::string game = "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 (3... g6 4. Qf3 Nf6) 4. Qxf7+ 1-0";
    for (bool variations : {false, true}) {
        const std::string pgn = Pgn(game, variations);
        EXPECT_NE(pgn.find("4.Qxf7#"), std::string::npos) << pgn;
        EXPECT_EQ(pgn.find("Qxf7+"), std::string::npos) << pgn;
    }
    // A check that leaves a move keeps its "+", in the game line and in a variation.
    const std::string checks = Pgn("1. e4 f5 2. Qh5+ (2. d4 g6) g6 *", true);
    EXPECT_NE(checks.find("2.Qh5+ (2.d4 g6) 2...g6 *"), std::string::npos) << checks;
    // A mate inside a variation.
    const std::string inside = Pgn("1. f3 e5 2. Kf2 (2. g4 Qh4+) 2... d5 *", true);
    EXPECT_NE(inside.find("(2.g4 Qh4#)"), std::string::npos) << inside;
}

TEST(PgnExportDetails, AnUnfinishedGameEndsWithoutAMoveNumber) {
    for (bool variations : {false, true}) {
        EXPECT_NE(Pgn("1. f3 e5 2. g4 Qh4 *", variations).find("2.g4 Qh4# *\r\n"),
                  std::string::npos);
        EXPECT_NE(Pgn("1. f3 e5 2. g4 *", variations).find("2.g4 *\r\n"), std::string::npos);
    }
}

// The day totals the writer puts in a comment of their own after the last move are taken
// off again on reading, and so is the blank the reader put between that comment and the
// move's own.
TEST(PgnExportDetails, TheDayTotalsGoAndTheLastCommentStaysAsItWas) {
    for (const std::string comment : {"3. 3", "ends with a blank "}) {
        SCOPED_TRACE(comment);
        ImportOptions import;
        import.variations = true;
        const ImportOutcome outcome = ImportMoveText("1. e4 e5 2. Nf3 *", import);
        Session& s = outcome.game->session;
        MoveNode* last = s.app.rootNode;
        while (last->FirstChild != nullptr)
            last = last->FirstChild;
        last->Comment = comment;
        last->Parent->DaysTaken = 9;
        TextOptions options;
        options.pgn = true;
        options.variations = true;
        options.comments = true;
        const std::string pgn = RenderGameText(GameTextOf(s), TextStyle::Newlines, options);
        ASSERT_NE(pgn.find("{Total days"), std::string::npos) << pgn;
        const ImportOutcome back = ImportMoveText(pgn, import);
        const MoveNode* again = back.game->session.app.rootNode;
        while (again->FirstChild != nullptr)
            again = again->FirstChild;
        EXPECT_EQ(again->Comment.Str(), comment) << pgn;
    }
}

TEST(PgnExportDetails, TheFolderExportWritesMoveCommentsUnlessToldNotTo) {
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn",
               "[Event \"C\"]\n\n1. e4 {the best move [%cal Ge2e4]} e5 $1 2. Nf3 *\n");
    ASSERT_EQ(Qor({"import", (folder / "games.pgn").string(), (folder / "games").string()}).status,
              0);
    const std::string out = (folder / "out.pgn").string();
    ASSERT_EQ(Qor({"export", (folder / "games").string(), out}).status, 0);
    EXPECT_NE(ReadBytes(out).find("1.e4 {the best move [%cal Ge2e4]} e5 $1 2.Nf3 *"),
              std::string::npos)
        << ReadBytes(out);
    ASSERT_EQ(Qor({"export", (folder / "games").string(), out, "--no-comments"}).status, 0);
    EXPECT_NE(ReadBytes(out).find("1.e4 e5 $1 2.Nf3 *"), std::string::npos) << ReadBytes(out);
}

}  // namespace
}  // namespace qor
