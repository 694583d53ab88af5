// A folder of our own game files (variations, comments, days taken, set-up starts, names
// with quotes and backslashes, every result) exported into one PGN file with the ECO codes
// of the shipped table, then read by pgn-extract: it must find every game, name no fault,
// and see the game line move for move with the ECO tag we wrote. Skipped when pgn-extract is
// not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "core/refresh.h"
#include "interchange/folder_export.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;

constexpr int kGames = 120;

// Returns the first of the two paths that exists, or an empty path, which the test takes as not
// installed.
std::filesystem::path PgnExtract() {
    for (const char* candidate : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// Holds both what the export should contain and what was read back. The eco starts as "none",
// which is neither "?" nor the shape of an ECO code, so a game that lost its ECO tag fails the
// comparison.
struct ReadGame {
    std::string eco = "none";
    std::size_t moves = 0;
};

// pgn-extract's output: the ECO tag of each game and the moves of its movetext (the result
// and comments left out).
std::vector<ReadGame> ReadOutput(const std::string& text) {
    std::vector<ReadGame> games;
    std::istringstream in(text);
    bool inTags = false;
    bool inComment = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            // Only the first tag line after a line that is no tag opens a game, so a header of
            // many tags adds one entry.
            if (!inTags) games.emplace_back();
            inTags = true;
            // In [ECO "B01"] the value starts at index 6 and the last quote is at 9, so 9 - 6 = 3
            // characters are taken.
            if (line.starts_with("[ECO \"")) games.back().eco = line.substr(6, line.rfind('"') - 6);
            continue;
        }
        inTags = false;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            // The flag is set before the word is counted and cleared after it, so the first and
            // last words of a comment are left out too, as is a comment of a single word.
            if (word.starts_with("{")) inComment = true;
            const bool closes = word.ends_with("}");
            // Each word that is left counts as one ply, so the text must carry no move numbers, as
            // with -Wuci. The check for an empty list keeps words ahead of the first tag from
            // calling back() on an empty vector.
            if (!inComment && !games.empty() && word != "1-0" && word != "0-1" &&
                word != "1/2-1/2" && word != "*")
                ++games.back().moves;
            if (closes) inComment = false;
        }
    }
    return games;
}

int GameLinePlies(const Session& session) {
    int plies = 0;
    // The root is not counted, and variations are passed by because only the game line is
    // followed.
    for (const MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        ++plies;
    return plies;
}

TEST(FolderExportReadBack, PgnExtractReadsEveryExportedGameMoveForMove) {
    const std::filesystem::path pgnExtract = PgnExtract();
    if (pgnExtract.empty())
        GTEST_FAIL() << "pgn-extract is not installed (scripts/setup.sh installs it)";
    const std::optional<EcoTable> table = ReadEcoTable(QOR_SHIPPED_DATA);
    ASSERT_TRUE(table);

    ScratchFolder folder;
    const std::filesystem::path games = folder / "games";
    std::filesystem::create_directories(games);
    // The fixed seed gives the same games on every run. The draws use % and not a standard
    // distribution, whose results may differ between standard libraries.
    std::mt19937 random(20261222);
    const std::vector<std::string> names = {
        "", "Smith, John", "The \"Quoted\" One", "Back\\slash", "M\xfcller", "a [b] {c}"};
    std::vector<ReadGame> expected;
    FolderExportRequest request;
    request.folder = games;
    for (int g = 0; g < kGames; ++g) {
        HeadlessPlatform platform;
        Session session(platform);
        // True for g = 5, 11, 17 and so on, 20 games of the 120. For these g % 4 runs 1, 3, 1, 3,
        // so White and Black have the first move in turn.
        if (g % 6 == 5) {
            session.setUp.board = testing::BoardFromFen("r3k2r/pp6/8/8/8/8/6PP/R3K2R");
            session.setUp.whiteMove = g % 4 == 1;
            session.tree.SetUpStart = true;
            // Kings and rooks stand on their home squares, so without these flags the position
            // alone would not rule out castling.
            session.position.CastlingState = castling::WhiteKingMoved | castling::BlackKingMoved;
        }
        NewGame(session, false);
        RebuildLegalMoves(session);
        GrowRandomTree(session, random, static_cast<int>(random() % 70));
        session.header.White = names[random() % names.size()];
        session.header.Black = names[random() % names.size()];
        session.header.Comment = names[random() % names.size()];
        session.header.Result = static_cast<GameResult>(random() % 4);
        char name[16];
        std::snprintf(name, sizeof name, "%04d.qor", g + 1);
        ASSERT_TRUE(WriteGame(session, (games / name).string()));
        request.names.push_back(name);
        // The expected values come from the session in memory, not from the saved file, and are
        // pushed in the order of request.names, so entry i belongs to game i of the output.
        const std::string code = EcoCodeOfGame(*table, session.game);
        expected.push_back(
            {code.empty() ? "?" : code, static_cast<std::size_t>(GameLinePlies(session))});
    }
    request.output = folder / "export.pgn";
    request.classify = [&table](const Game& game) { return EcoCodeOfGame(*table, game); };
    const FolderExportOutcome outcome = ExportFolderToPgn(request);
    ASSERT_TRUE(outcome.written) << outcome.message;
    EXPECT_EQ(outcome.games, kGames);
    EXPECT_TRUE(outcome.unreadable.empty());

    // The very large line width keeps the moves of a game from being wrapped. The games go to
    // uci.txt and the messages, with the closing count, to err.txt.
    const std::string command = pgnExtract.string() + " -Wuci -w 100000 " +
                                request.output.string() + " > " + (folder / "uci.txt").string() +
                                " 2> " + (folder / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string errors = ReadBytes(folder / "err.txt");
    // Leaving off the first letter finds both "Error" and "error".
    EXPECT_EQ(errors.find("rror"), std::string::npos) << errors;
    EXPECT_NE(
        errors.find(std::to_string(kGames) + " games matched out of " + std::to_string(kGames)),
        std::string::npos)
        << errors;
    const std::vector<ReadGame> read = ReadOutput(ReadBytes(folder / "uci.txt"));
    // This has to stop the test on a mismatch, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(read.size(), expected.size());
    int named = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(read[i].moves, expected[i].moves);
        EXPECT_EQ(read[i].eco, expected[i].eco);
        if (expected[i].eco != "?") ++named;
    }
    // The codes came from the table, not only the "?" of games it does not name.
    EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace qor
