// Our PGN read back by other programs: a few hundred generated games (variations, comments
// with braces, set-up starts, long names with quotes and backslashes, every result, days
// taken) written one after another as the folder export writes them, then read by
// pgn-extract and by Scid, which must find every game with the same tags, moves and
// comments. Each test is skipped when its reader is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/position_codes.h"
#include "interchange/game_text.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;

// Checks that generated games survive a trip through other chess programs. Generated builds one
// long PGN text and, beside it, the tags, moves and comments each game must show; both tests share
// that one result. Each test writes the text to a scratch folder, runs the outside program through
// the shell and has ReadOutput turn what comes back into the same ExpectedGame records, compared
// game by game in file order. Uci, Words and TagValue put the expected side into the form the
// readers write. An empty path from PgnExtract means neither candidate exists, so callers test for
// it before building a command.
std::filesystem::path PgnExtract() {
    for (const char* candidate : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// One game in comparable form, filled by Generated on the expected side and by ReadOutput on the
// read side. The vectors are compared whole, so order counts as much as content.
struct ExpectedGame {
    // ReadOutput adds values in the order the tag lines stand in the file, so Generated has to add
    // FEN after Result.
    std::vector<std::string> tags;  // White, Black, Result and, for a set-up game, FEN
    std::vector<std::string> moves;
    std::vector<std::string> comments;
};

// The move in the notation pgn-extract writes with -Wuci: from- and to-square, promotion
// piece in lower case, castling as the king's move.
std::string Uci(const MoveNode& node, bool byBlack) {
    // The squares are read by position: characters 1 and 2 are the from-square, 4 and 5 the
    // to-square, while 0 and 3 are skipped. " e7-e8=Q" thus gives "e7e8" and then "q".
    const std::string_view move = node.LongMove.View();
    // Castling text names no squares, so the rank has to come from the side that moves.
    const char rank = byBlack ? '8' : '1';
    // The long form is tested first because " O-O" is also the start of " O-O-O"; in the other
    // order queen-side castling would come out as e1g1.
    if (move.starts_with(" O-O-O")) return std::string("e") + rank + "c" + rank;
    if (move.starts_with(" O-O")) return std::string("e") + rank + "g" + rank;
    std::string uci{move[1], move[2], move[4], move[5]};
    if (const auto at = move.find('='); at != std::string_view::npos)
        uci += static_cast<char>(move[at + 1] - 'A' + 'a');
    return uci;
}

// Reduces each run of white space to one blank and drops it at both ends, so a reader may break or
// pad a comment differently without a mismatch. "  a   b " becomes "a b", and blanks alone become
// an empty string.
std::string Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string result;
    for (std::string word; in >> word;)
        result += (result.empty() ? "" : " ") + word;
    return result;
}

std::string TagValue(std::string_view value) {
    if (value.empty()) return "?";
    std::string written;
    // pgn-extract writes a value back with its escapes.
    for (char c : value) {
        if (c == '"')
            written += '\'';
        else if (c == '\\')
            written += "\\\\";
        else
            written += c;
    }
    return written;
}

// The games of pgn-extract's output: tag lines, then the movetext up to the next tags.
std::vector<ExpectedGame> ReadOutput(const std::string& text, bool moves) {
    std::vector<ExpectedGame> games;
    std::istringstream in(text);
    bool inTags = false;
    std::string movetext;
    // Splits the gathered movetext into the last game's comments and moves. It runs when a new tag
    // block opens and once more after the last line; at the first block there is no game yet, so
    // it returns at once.
    auto finish = [&] {
        if (games.empty()) return;
        ExpectedGame& game = games.back();
        for (std::size_t at = 0; at < movetext.size();) {
            // A comment is taken whole up to its closing brace, so blanks, brackets or a result
            // inside it never reach the move list. This relies on comments holding no inner
            // braces, which is why Generated expects them as parentheses.
            if (movetext[at] == '{') {
                const std::size_t end = movetext.find('}', at);
                game.comments.push_back(Words(movetext.substr(at + 1, end - at - 1)));
                at = end + 1;
                continue;
            }
            const std::size_t end = movetext.find_first_of(" {", at);
            const std::string token = movetext.substr(at, end - at);
            if (moves && !token.empty()) game.moves.push_back(token);
            // A blank is stepped over, but an opening brace is left in place so that the next turn
            // reads it as a comment. "e2e4 {good} e7e5 * " gives the tokens e2e4, e7e5 and *, with
            // an empty one after the closing brace that is not kept.
            at =
                end == std::string::npos ? movetext.size() : (movetext[end] == ' ' ? end + 1 : end);
        }
        // The result is the last token even in a game without moves, so removing one token leaves
        // just the moves.
        if (moves && !game.moves.empty()) game.moves.pop_back();  // the result
        movetext.clear();
    };
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CRLF line ending, which would otherwise stick to
        // the last token.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            // Only the first tag line after other text opens a game; the rest of the block adds to
            // the same one.
            if (!inTags) {
                finish();
                games.emplace_back();
                inTags = true;
            }
            // The blank after each name keeps longer tag names such as WhiteElo from matching. The
            // value runs from the first quote to the last one on the line, so quotes inside it are
            // kept.
            for (const char* name : {"[White ", "[Black ", "[Result ", "[FEN "}) {
                if (line.starts_with(name))
                    games.back().tags.push_back(
                        line.substr(line.find('"') + 1, line.rfind('"') - line.find('"') - 1));
            }
            continue;
        }
        inTags = false;
        // The added blank keeps the last token of one line apart from the first of the next.
        movetext += line + " ";
    }
    // No tag block follows the last game, so its movetext is split here.
    finish();
    return games;
}

struct GeneratedGames {
    std::string pgn;
    std::vector<ExpectedGame> expected;
};

// Three hundred games of every kind, as the folder export writes them one after another.
const GeneratedGames& Generated() {
    // Built on the first call and kept for the whole run, so both tests read identical games.
    static const GeneratedGames games = [] {
        // The fixed seed makes a failing game number reproducible. All choices draw from this one
        // generator, so adding or moving a draw changes the games after it.
        std::mt19937 random(20261222);
        const std::vector<std::string> names = {
            "",
            "Smith, John",
            "M\xfcller, Karl",
            "The \"Quoted\" One",
            "Back\\slash",
            "Ends in\\",
            std::string(24, 'W'),
            "O'Brien {x}",
            "a [b] c",
        };
        // Texts that mean something else to a PGN parser when they stand outside a comment:
        // braces, the ";" and "%" marks, a tag line and two results. The empty one clears a
        // comment the move may already have.
        const std::vector<std::string> comments = {
            "", "best {by far}", "}", "{", "50% ; not a rest", "[Event \"x\"]", "1-0", "*"};
        const std::vector<std::string> setUps = {
            "4k3/8/8/8/8/8/P7/4K2R", "r3k2r/pp6/8/8/8/8/6PP/R3K2R", "8/4k3/8/8/8/8/4K3/7Q"};
        GeneratedGames out;
        std::string& pgn = out.pgn;
        std::vector<ExpectedGame>& expected = out.expected;
        for (int g = 0; g < 300; ++g) {
            HeadlessPlatform platform;
            Session session(platform);
            // Every fifth game, 60 of the 300, starts from a set-up board. The board, the side to
            // move and the flag are in place before NewGame starts the game from them.
            if (g % 5 == 4) {
                session.setUp.board = testing::BoardFromFen(setUps[random() % setUps.size()]);
                session.setUp.whiteMove = random() % 2 == 0;
                session.tree.SetUpStart = true;
                // Both kings are marked as moved, although two of the boards have kings and rooks
                // on their home squares.
                session.position.CastlingState =
                    castling::WhiteKingMoved | castling::BlackKingMoved;
            }
            NewGame(session, false);
            RebuildLegalMoves(session);
            GrowRandomTree(session, random, static_cast<int>(random() % 60));
            session.header.White = names[random() % names.size()];
            session.header.Black = names[random() % names.size()];
            session.header.Tournament = names[random() % names.size()];
            session.header.Result = static_cast<GameResult>(random() % 4);

            ExpectedGame game;
            game.tags = {TagValue(session.header.White), TagValue(session.header.Black),
                         std::string(ResultToken(session.header.Result))};
            // Black moves first only in a set-up game that says so; the loop then flips the side
            // at each move.
            bool byBlack = session.tree.SetUpStart && !session.setUp.whiteMove;
            for (MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
                 node = NextGameChild(*node), byBlack = !byBlack) {
                // About one move in three gets a comment from the list, and the others keep what
                // they have. This must come before the text is rendered below, or the PGN and the
                // expectation would differ.
                if (random() % 3 == 0) node->Comment = comments[random() % comments.size()];
                game.moves.push_back(Uci(*node, byBlack));
                if (!node->Comment.empty()) {
                    std::string text = node->Comment.Str();
                    for (char& c : text) {
                        // Braces are expected back as parentheses: "best {by far}" as "best (by
                        // far)", and a lone "}" as ")".
                        if (c == '{') c = '(';
                        if (c == '}') c = ')';
                    }
                    // A comment of blanks alone says nothing; readers drop it.
                    if (!Words(text).empty()) game.comments.push_back(Words(text));
                }
            }
            // The totals stand in a comment after the last move, so they are added once the moves'
            // own comments are in.
            const DaysTotalsResult days = DaysTotals(*session.app.rootNode);
            if (days.found) {
                game.comments.push_back("Total days : White = " + std::to_string(days.white) +
                                        ", Black = " + std::to_string(days.black));
            }
            TextOptions options = NotationOf(session);
            options.pgn = true;
            options.comments = true;
            GameText text = GameTextOf(session);
            if (text.setUpStart)
                game.tags.push_back(FenOf(text.start, MoveLanguage::English, nullptr));
            pgn += RenderGameText(text, TextStyle::Newlines, options);
            expected.push_back(game);
        }
        return out;
    }();
    return games;
}

// The comments of a game as one text without blanks: Scid joins the comments after one move.
std::string JoinedComments(const ExpectedGame& game) {
    std::string joined;
    for (const std::string& comment : game.comments)
        for (char c : comment)
            if (c != ' ') joined += c;
    return joined;
}

int Shell(const std::string& command) {
    return std::system(command.c_str());
}

TEST(PgnReadBack, PgnExtractReadsEveryGeneratedGameWithNothingLost) {
    const std::filesystem::path pgnExtract = PgnExtract();
    if (pgnExtract.empty())
        GTEST_FAIL() << "pgn-extract is not installed (scripts/setup.sh installs it)";
    const auto& [pgn, expected] = Generated();
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn", pgn);

    // Runs pgn-extract on the shared input, keeps its messages in a separate .err file and returns
    // its output. The very wide line limit keeps a game on one line; a wrapped comment could
    // otherwise put "[Event" at a line start, where ReadOutput would take it for a tag.
    auto run = [&](const std::string& options, const std::string& name) {
        const std::string command =
            pgnExtract.string() + " " + options + " -w 100000 " + (folder / "games.pgn").string() +
            " > " + (folder / name).string() + " 2> " + (folder / (name + ".err")).string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return ReadBytes(folder / name);
    };
    // Two runs are needed: the UCI one gives tags and bare moves, the standard one gives the
    // comments and has move numbers that ReadOutput must not collect.
    const std::vector<ExpectedGame> uci = ReadOutput(run("-Wuci", "uci.txt"), true);
    const std::vector<ExpectedGame> san = ReadOutput(run("", "san.txt"), false);
    // pgn-extract names every fault it finds in the movetext on stderr.
    const std::string errors = ReadBytes(folder / "uci.txt.err");
    // The missing first letter lets the search match both "Error" and "error".
    EXPECT_EQ(errors.find("rror"), std::string::npos) << errors;
    EXPECT_NE(errors.find("300 games matched out of 300"), std::string::npos) << errors;

    // The sizes are asserted, not just expected, because the loop indexes both outputs by the
    // expected count.
    ASSERT_EQ(uci.size(), expected.size());
    ASSERT_EQ(san.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(uci[i].tags, expected[i].tags);
        EXPECT_EQ(uci[i].moves, expected[i].moves);
        EXPECT_EQ(san[i].comments, expected[i].comments);
    }
}

// Scid, a chess database, reads the same games; its own PGN is then turned into moves by
// pgn-extract.
TEST(PgnReadBack, ScidReadsEveryGeneratedGameWithNothingLost) {
    const std::filesystem::path pgnExtract = PgnExtract();
    const std::filesystem::path tkscid = "/usr/games/tkscid";
    if (pgnExtract.empty() || !std::filesystem::exists(tkscid))
        GTEST_FAIL() << "Scid or pgn-extract is not installed (scripts/setup.sh installs them)";
    const auto& [pgn, expected] = Generated();
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn", pgn);
    const std::string script = std::string(QOR_TEST_DATA) + "/interchange/scid_round_trip.tcl";
    // DISPLAY is removed from the environment so that the program runs without a window. The
    // script gets the input PGN, a base name and the path of the PGN to write; its report is read
    // from stderr.
    EXPECT_EQ(Shell("env -u DISPLAY " + tkscid.string() + " " + script + " " +
                    (folder / "games.pgn").string() + " " + (folder / "base").string() + " " +
                    (folder / "scid.pgn").string() + " 2> " + (folder / "scid.err").string()),
              0);
    const std::string report = ReadBytes(folder / "scid.err");
    EXPECT_NE(report.find("imported 300\n"), std::string::npos) << report;
    // The line break right after the blank means that the list of warnings is empty.
    EXPECT_NE(report.find("warnings: \n"), std::string::npos) << report;

    EXPECT_EQ(Shell(pgnExtract.string() + " -Wuci -w 100000 " + (folder / "scid.pgn").string() +
                    " > " + (folder / "uci.txt").string() + " 2> /dev/null"),
              0);
    // Tags and moves come from the pgn-extract pass over Scid's PGN, while comments are read from
    // Scid's own file, so the second program cannot alter them.
    const std::vector<ExpectedGame> uci = ReadOutput(ReadBytes(folder / "uci.txt"), true);
    const std::vector<ExpectedGame> san = ReadOutput(ReadBytes(folder / "scid.pgn"), false);
    ASSERT_EQ(uci.size(), expected.size());
    ASSERT_EQ(san.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i + 1));
        EXPECT_EQ(uci[i].tags, expected[i].tags);
        EXPECT_EQ(uci[i].moves, expected[i].moves);
        EXPECT_EQ(JoinedComments(san[i]), JoinedComments(expected[i]));
    }
}

}  // namespace
}  // namespace qor
