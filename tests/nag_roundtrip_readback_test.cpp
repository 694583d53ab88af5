// Every annotation glyph of a collection through the program and back: PGN in the styles of
// online servers, study collections and desktop databases, holding each NAG from $1 to $255
// (as "$n" and as the suffix glyphs, several on one move, after a variation's first move,
// before a comment) with arrows and coloured squares, imported with its variations into game
// files and exported again. pgn-extract reads both files; the moves, variations and glyphs it
// sees must be the same, token for token. Skipped when pgn-extract is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using namespace storage_test;
using test_support::Qor;

std::filesystem::path PgnExtract() {
    for (const char* candidate : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

const char* const kShuffle[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};

// A desktop database's style: the knights going out and back, each move with up to three
// NAGs, the glyphs from `first` on, with a variation now and then.
std::string DatabaseGame(int round, int first, int last) {
    std::string text =
        "[Event \"NAG collection\"]\n[Site \"?\"]\n[Date \"2026.12.01\"]\n"
        "[Round \"" +
        std::to_string(round) + "\"]\n[White \"White\"]\n[Black \"Black\"]\n[Result \"*\"]\n\n";
    int nag = first;
    for (int ply = 0; nag <= last; ++ply) {
        if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ".";
        text += kShuffle[ply % 4];
        for (int k = 0; k < 1 + ply % 3 && nag <= last; ++k)
            text += " $" + std::to_string(nag++);
        if (ply % 7 == 3) text += " {a comment}";
        if (ply % 2 == 0 && ply % 5 == 0) {
            // A variation whose first move carries a glyph: the other knight.
            text += " (" + std::to_string(ply / 2 + 1) + (ply % 4 == 0 ? ".Nc3 $146" : ".Nc3 $13");
            text += ")";
        }
        text += ply % 2 == 0 ? " " : "\n";
    }
    return text + " *\n\n";
}

const char* const kServerGame =
    "[Event \"Rated blitz game\"]\n[Site \"https://example.org/abcd1234\"]\n"
    "[Date \"2026.11.30\"]\n[Round \"-\"]\n[White \"alpha\"]\n[Black \"beta\"]\n"
    "[Result \"1-0\"]\n[TimeControl \"180+2\"]\n\n"
    "1. e4 { [%clk 0:03:00] } 1... e5 { [%clk 0:03:00] } 2. Bc4 { [%clk 0:02:58] } 2... Nc6 "
    "{ [%clk 0:02:57] } 3. Qh5 { [%clk 0:02:55] [%cal Gh5f7,Gc4f7] } 3... Nf6?? "
    "{ [%clk 0:02:50] [%csl Rf7] } 4. Qxf7# { [%clk 0:02:49] } 1-0\n\n";

const char* const kStudyGame =
    "[Event \"Study: the Italian\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
    "[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n\n"
    "1. e4! e5 2. Nf3!? Nc6 3. Bc4 Bc5 (3... Nf6!? 4. Ng5 d5! (4... Bc5?! 5. Bxf7+ $18) "
    "5. exd5 Na5 $44) 4. c3 $1 $14 {The quiet line.} Nf6 5. d4?! exd4 6. cxd4 Bb4+ "
    "7. Bd2 Bxd2+ 8. Nbxd2 d5 $10 {[%csl Gd5][%cal Re4d5]} *\n\n";

// The movetext tokens of each game of pgn-extract's output: moves, "$n" and brackets; move
// numbers, comments and the result left out.
std::vector<std::vector<std::string>> Tokens(const std::string& text) {
    std::vector<std::vector<std::string>> games;
    std::istringstream lines(text);
    bool inComment = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            if (line.starts_with("[Event ")) games.emplace_back();
            continue;
        }
        std::string spaced;
        for (char c : line) {
            if (c == '(' || c == ')' || c == '{' || c == '}') {
                spaced += ' ';
                spaced += c;
                spaced += ' ';
            } else {
                spaced += c;
            }
        }
        std::istringstream words(spaced);
        for (std::string word; words >> word;) {
            if (word == "{") inComment = true;
            if (inComment) {
                if (word == "}") inComment = false;
                continue;
            }
            if (word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*") continue;
            const std::size_t dot = word.find_last_of('.');
            if (dot != std::string::npos) word.erase(0, dot + 1);
            if (!word.empty() && !games.empty()) games.back().push_back(word);
        }
    }
    return games;
}

// The arrow and square commands of a text, sorted: one comment may give them in either
// order.
std::vector<std::string> Commands(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("[%c"); at != std::string::npos;
         at = text.find("[%c", at + 1)) {
        const std::string command = text.substr(at, text.find(']', at) - at + 1);
        if (command.starts_with("[%cal") || command.starts_with("[%csl")) found.push_back(command);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(NagRoundTrip, EveryGlyphOfACollectionComesBackInPlace) {
    const std::filesystem::path pgnExtract = PgnExtract();
    if (pgnExtract.empty()) GTEST_SKIP() << "pgn-extract is not installed";
    ScratchFolder folder;
    std::string collection = kServerGame;
    collection += kStudyGame;
    collection += DatabaseGame(1, 1, 90);
    collection += DatabaseGame(2, 91, 180);
    collection += DatabaseGame(3, 181, 255);
    WriteBytes(folder / "collection.pgn", collection);

    const auto imported = Qor({"import", (folder / "collection.pgn").string(),
                               (folder / "games").string(), "--variations"});
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    const auto exported = Qor(
        {"export", (folder / "games").string(), (folder / "export.pgn").string(), "--variations"});
    ASSERT_EQ(exported.status, 0) << exported.err;

    auto read = [&](const std::string& name) {
        const std::string out = (folder / (name + ".out")).string();
        const std::string err = (folder / (name + ".err")).string();
        const std::string command = pgnExtract.string() + " -s -w 100000 " +
                                    (folder / name).string() + " > " + out + " 2> " + err;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(ReadBytes(err).find("rror"), std::string::npos) << ReadBytes(err);
        return ReadBytes(out);
    };
    const std::string original = read("collection.pgn");
    const std::string ours = read("export.pgn");
    const auto before = Tokens(original);
    const auto after = Tokens(ours);
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(after.size(), before.size());
    int nags = 0;
    for (std::size_t g = 0; g < before.size(); ++g) {
        SCOPED_TRACE("game " + std::to_string(g + 1));
        EXPECT_EQ(after[g], before[g]);
        for (const std::string& token : before[g])
            nags += token.starts_with('$');
    }
    // Each of the 255 once in the database games, and those of the server and study games.
    EXPECT_GE(nags, 255 + 15);
    for (int nag = 1; nag <= 255; ++nag)
        EXPECT_NE(ours.find("$" + std::to_string(nag) + " "), std::string::npos) << nag;
    EXPECT_EQ(Commands(ours), Commands(original));
    EXPECT_EQ(Commands(ours).size(), 4u);
}

}  // namespace
}  // namespace qor
