// Annotated PGN as people have it: a desktop database's export (Windows-1252, CR LF, wrapped
// lines, nested variations, long comments), study chapters and games from online servers
// (UTF-8, clock and evaluation commands, arrows, set-up chapters), hand-written files (set-up
// games numbered from their own move, names outside Windows-1252). Every game is imported
// with its variations and compared with what pgn-extract reads: the same tree of moves, every
// comment word for word, the pre-game comment, the tags. Then each game goes out as PGN and
// into a game file and comes back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/pgn_encoding.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "storage/game_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;
namespace fs = std::filesystem;

const fs::path kCollection = fs::path(QOR_TEST_DATA) / "pgn" / "annotated";

fs::path PgnExtract() {
    for (const char* candidate : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"}) {
        if (fs::exists(candidate)) return candidate;
    }
    return {};
}

std::string Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string result;
    for (std::string word; in >> word;)
        result += (result.empty() ? "" : " ") + word;
    return result;
}

// The commands that the import takes out of a comment into the move's data.
std::string WithoutTimeCommands(std::string text) {
    for (const char* command : {"[%clk ", "[%ccsnt "}) {
        for (std::size_t at = text.find(command); at != std::string::npos;
             at = text.find(command, at)) {
            const std::size_t end = text.find(']', at);
            text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
        }
    }
    return text;
}

// Arrows and coloured squares leave the comment for the move's marks: one sorted list of
// "cal:Ga2a8" and "csl:Ga8" items, in which both readers' marks are compared.
std::string TakeBoardMarks(std::string& text, std::vector<std::string>& marks) {
    for (const char* command : {"[%cal ", "[%csl "}) {
        for (std::size_t at = text.find(command); at != std::string::npos;
             at = text.find(command, at)) {
            const std::size_t end = text.find(']', at);
            if (end == std::string::npos) break;
            std::string operands = text.substr(at + 6, end - at - 6);
            for (std::size_t from = 0; from <= operands.size();) {
                std::size_t comma = operands.find(',', from);
                if (comma == std::string::npos) comma = operands.size();
                const std::string item = Words(operands.substr(from, comma - from));
                if (!item.empty()) marks.push_back(std::string(command + 2, 3) + ":" + item);
                from = comma + 1;
            }
            text.erase(at, end - at + 1);
        }
    }
    return text;
}

std::string MarksText(std::vector<std::string> marks) {
    std::sort(marks.begin(), marks.end());
    std::string text;
    for (const std::string& mark : marks)
        text += (text.empty() ? "" : ",") + mark;
    return text;
}

// A tree of moves in one form for both readers: children[0] continues the line, the others
// are its alternatives.
struct Line {
    std::string move;  // from- and to-square, promotion piece: "e2e4", "a2a1N"
    std::string comment;
    std::vector<std::string> marks;  // arrows and coloured squares, as TakeBoardMarks makes them
    std::deque<Line> children;       // a deque: adding a child moves none of the others
};

void AddComment(std::string& to, std::string_view text) {
    const std::string words = Words(text);
    if (words.empty()) return;
    to += (to.empty() ? "" : " ") + words;
}

// One text for a tree, alternatives in a fixed order so that two readers that keep them
// in different orders still agree.
std::string Canonical(const Line& line) {
    std::string text = line.move;
    if (!line.comment.empty()) text += " {" + line.comment + "}";
    if (!line.marks.empty()) text += " <" + MarksText(line.marks) + ">";
    if (line.children.empty()) return text;
    std::vector<std::string> alternatives;
    for (std::size_t i = 1; i < line.children.size(); ++i)
        alternatives.push_back(Canonical(line.children[i]));
    std::sort(alternatives.begin(), alternatives.end());
    for (const std::string& alternative : alternatives)
        text += " (" + alternative + ")";
    return text + " " + Canonical(line.children[0]);
}

// ---- pgn-extract's reading --------------------------------------------------------------

struct OracleGame {
    std::vector<std::pair<std::string, std::string>> tags;
    Line root;
    std::string Tag(std::string_view name) const {
        for (const auto& [tag, value] : tags)
            if (tag == name) return value;
        return {};
    }
};

// The movetext that pgn-extract writes with -Wlalg: moves "e2e4" with "+" or "#", numbers
// "12." and "12...", NAGs "$1", comments in braces, variations in parentheses.
class MovetextParser {
  public:
    explicit MovetextParser(const std::string& text) : text_(text) {}
    void Parse(Line& root) { Sequence(root); }

  private:
    void Sequence(Line& start) {
        Line* from = &start;  // the node the next move is played from
        Line* last = nullptr;
        Line* lastFrom = nullptr;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\n' || c == '\r') {
                ++at_;
            } else if (c == '{') {
                const std::size_t end = text_.find('}', at_);
                Line& owner = last != nullptr ? *last : start;
                std::string comment = WithoutTimeCommands(text_.substr(at_ + 1, end - at_ - 1));
                AddComment(owner.comment, TakeBoardMarks(comment, owner.marks));
                at_ = end + 1;
            } else if (c == '(') {
                ++at_;
                Sequence(*lastFrom);
            } else if (c == ')') {
                ++at_;
                return;
            } else {
                const std::size_t end = text_.find_first_of(" \r\n(){", at_);
                std::string token = text_.substr(at_, end - at_);
                at_ = end == std::string::npos ? text_.size() : end;
                if (token.empty() || token[0] == '$' || (token[0] >= '0' && token[0] <= '9') ||
                    token == "*")
                    continue;
                while (!token.empty() && (token.back() == '+' || token.back() == '#'))
                    token.pop_back();
                from->children.push_back({token, "", {}});
                lastFrom = from;
                last = &from->children.back();
                from = last;
            }
        }
    }

    const std::string& text_;
    std::size_t at_ = 0;
};

std::vector<OracleGame> ReadOracle(const std::string& output) {
    std::vector<OracleGame> games;
    std::istringstream in(output);
    std::string movetext;
    bool inTags = false;
    auto finish = [&] {
        if (!games.empty()) MovetextParser(movetext).Parse(games.back().root);
        movetext.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) {
            if (!inTags) {
                finish();
                games.emplace_back();
                inTags = true;
            }
            const std::size_t quote = line.find('"');
            games.back().tags.emplace_back(line.substr(1, quote - 2),
                                           line.substr(quote + 1, line.rfind('"') - quote - 1));
            continue;
        }
        inTags = false;
        movetext += line + " ";
    }
    finish();
    return games;
}

// ---- Our reading ------------------------------------------------------------------------

std::string SquaresOf(const MoveNode& node, bool byBlack) {
    const std::string_view move = node.LongMove.View();
    const char rank = byBlack ? '8' : '1';
    if (move.starts_with(" O-O-O")) return std::string("e") + rank + "c" + rank;
    if (move.starts_with(" O-O")) return std::string("e") + rank + "g" + rank;
    std::string squares{move[1], move[2], move[4], move[5]};
    if (const auto at = move.find('='); at != std::string_view::npos) squares += move[at + 1];
    return squares;
}

Line LineOf(const MoveNode& node, bool byBlack) {
    Line line{node.Parent == nullptr ? "" : SquaresOf(node, byBlack), "", {}, {}};
    AddComment(line.comment, node.Comment.View());
    std::string marks = MarkCommands(node.Marks);
    TakeBoardMarks(marks, line.marks);
    // The game child (or, in a variation, the first child) continues the line.
    const MoveNode* main = node.IsGameMove ? NextGameChild(node) : nullptr;
    if (main == nullptr) main = node.FirstChild;
    if (main == nullptr) return line;
    const bool next = node.Parent == nullptr ? byBlack : !byBlack;
    line.children.push_back(LineOf(*main, next));
    const MoveNode* child = node.FirstChild;
    do {
        if (child != main) line.children.push_back(LineOf(*child, next));
        child = child->NextSibling;
    } while (child != node.FirstChild);
    return line;
}

Line TreeOf(const Session& session) {
    const bool blackStarts = session.tree.SetUpStart && !session.setUp.whiteMove;
    return LineOf(*session.app.rootNode, blackStarts);
}

ImportOptions WithVariations() {
    ImportOptions options;
    options.variations = true;
    return options;
}

// The game as PGN with everything the tree holds.
std::string ExportedPgn(const Session& session) {
    TextOptions options = NotationOf(session);
    options.pgn = true;
    options.comments = true;
    options.variations = true;
    return RenderGameText(GameTextOf(session), TextStyle::Newlines, options);
}

struct CollectionFile {
    const char* name;
    std::size_t games;
};
const CollectionFile kFiles[] = {
    {"desktop-database.pgn", 5},
    {"lichess-study.pgn", 3},
    {"chesscom-export.pgn", 2},
    {"quirks.pgn", 3},
};

TEST(PgnCollection, EveryGameReadsAsPgnExtractReadsIt) {
    const fs::path pgnExtract = PgnExtract();
    if (pgnExtract.empty()) GTEST_SKIP() << "pgn-extract is not installed";
    ScratchFolder folder;
    std::size_t whole = 0;
    std::size_t comments = 0;
    std::size_t longComments = 0;
    for (const CollectionFile& file : kFiles) {
        SCOPED_TRACE(file.name);
        const fs::path source = kCollection / file.name;
        const fs::path output = folder / (std::string(file.name) + ".lalg");
        const std::string command = pgnExtract.string() + " -Wlalg -w 100000 " + source.string() +
                                    " > " + output.string() + " 2> " + output.string() + ".err";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string errors = ReadBytes(output.string() + ".err");
        ASSERT_NE(errors.find(std::to_string(file.games) + " games matched out of " +
                              std::to_string(file.games)),
                  std::string::npos)
            << errors;
        const std::vector<OracleGame> oracle =
            ReadOracle(Windows1252FromFileBytes(ReadBytes(output)));
        const std::optional<PgnFile> pgn = PgnFile::Read(source);
        ASSERT_TRUE(pgn);
        ASSERT_EQ(pgn->Games().size(), file.games);
        ASSERT_EQ(oracle.size(), file.games);

        for (std::size_t i = 0; i < file.games; ++i) {
            SCOPED_TRACE("game " + std::to_string(i + 1));
            const ImportOutcome imported =
                ImportMoveText(pgn->GameText(i), WithVariations(), pgn->FoldedIn(i));
            const Session& game = imported.game->session;
            // Nothing stopped, cut or kept as comment: only the notice of folded names.
            EXPECT_FALSE(imported.stopped);
            for (const std::string& message : imported.messages)
                EXPECT_NE(message.find("folded to their closest"), std::string::npos) << message;
            if (!imported.stopped) ++whole;

            EXPECT_EQ(Canonical(TreeOf(game)), Canonical(oracle[i].root));

            const OracleGame& tags = oracle[i];
            EXPECT_EQ(game.header.White.Str(), tags.Tag("White") == "?" ? "" : tags.Tag("White"));
            EXPECT_EQ(game.header.Black.Str(), tags.Tag("Black") == "?" ? "" : tags.Tag("Black"));
            EXPECT_EQ(ResultToken(game.header.Result), tags.Tag("Result"));
            std::string event;
            for (const char* name : {"Event", "Site", "Round"}) {
                const std::string value = tags.Tag(name);
                if (value.empty() || value == "?") continue;
                event += (event.empty() ? "" : "  ") + value;
            }
            EXPECT_EQ(game.header.Tournament.Str(), event);
            // Every other tag is kept in the game comment, whole.
            for (const auto& [name, value] : tags.tags) {
                static const std::vector<std::string> own = {
                    "Event", "Site",   "Round", "Date",  "White",
                    "Black", "Result", "FEN",   "SetUp", "TimeControl"};
                if (value == "?" || std::find(own.begin(), own.end(), name) != own.end()) continue;
                EXPECT_NE(game.header.Comment.Str().find(name + " : " + value), std::string::npos)
                    << name;
            }
            if (!tags.Tag("FEN").empty()) {
                EXPECT_TRUE(game.tree.SetUpStart);
            }

            WalkPostOrder(game.app.rootNode, [&](MoveNode& node) {
                if (node.Comment.empty()) return;
                ++comments;
                if (node.Comment.size() > 128) ++longComments;
            });
        }
    }
    // The figures of the collection, for the record.
    std::cout << "[ collection ] " << whole << " games imported whole, " << comments
              << " comments (" << longComments << " longer than 128 characters), 0 cut\n";
}

// Out as PGN and in again, and into a game file and out again: the same tree, comments and
// details. The writer puts the game comment (the tags it has no place for) into Site, which
// a reader adds to the event.
TEST(PgnCollection, EveryGameComesBackFromItsPgnAndItsGameFile) {
    ScratchFolder folder;
    for (const CollectionFile& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::optional<PgnFile> pgn = PgnFile::Read(kCollection / file.name);
        ASSERT_TRUE(pgn);
        for (std::size_t i = 0; i < pgn->Games().size(); ++i) {
            SCOPED_TRACE("game " + std::to_string(i + 1));
            ImportOutcome first = ImportMoveText(pgn->GameText(i), WithVariations());
            Session& game = first.game->session;
            const std::string tree = Canonical(TreeOf(game));

            const std::string exported = ExportedPgn(game);
            const ImportOutcome again = ImportMoveText(
                Windows1252FromFileBytes(Utf8FromWindows1252Text(exported)), WithVariations());
            const Session& back = again.game->session;
            EXPECT_FALSE(again.stopped) << exported;
            EXPECT_TRUE(again.messages.empty()) << again.messages.front();
            EXPECT_EQ(Canonical(TreeOf(back)), tree) << exported;
            EXPECT_EQ(back.header.White, game.header.White);
            EXPECT_EQ(back.header.Black, game.header.Black);
            EXPECT_EQ(back.header.StartDate, game.header.StartDate);
            EXPECT_EQ(back.header.AdjDate, game.header.AdjDate);
            EXPECT_EQ(back.header.Result, game.header.Result);
            EXPECT_EQ(back.tree.SetUpStart, game.tree.SetUpStart);
            const std::string site = game.header.Comment.Str();
            EXPECT_EQ(back.header.Tournament.Str(),
                      game.header.Tournament.Str() +
                          (site.empty() || game.header.Tournament.empty() ? "" : "  ") + site);
            // Written again, the PGN is the same text: nothing drifts from one trip to the next.
            ImportOutcome third =
                ImportMoveText(Windows1252FromFileBytes(Utf8FromWindows1252Text(ExportedPgn(back))),
                               WithVariations());
            EXPECT_EQ(Canonical(TreeOf(third.game->session)), tree);

            const fs::path saved = folder / (std::to_string(i) + file.name + ".qor");
            ASSERT_TRUE(WriteGame(game, saved.string()));
            HeadlessPlatform platform;
            Session loaded(platform);
            loaded.app.gameFileName = saved.string();
            // Read as bulk work reads: opened in the window, a mate shown gets its " # ".
            loaded.app.refreshSuspended = true;
            ASSERT_TRUE(LoadGame(loaded, false));
            EXPECT_EQ(Canonical(TreeOf(loaded)), tree);
            EXPECT_EQ(loaded.header.White, game.header.White);
            EXPECT_EQ(loaded.header.Black, game.header.Black);
            EXPECT_EQ(loaded.header.Tournament, game.header.Tournament);
            EXPECT_EQ(loaded.header.Comment, game.header.Comment);
        }
    }
}

}  // namespace
}  // namespace qor
