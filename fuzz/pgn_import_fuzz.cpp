// Outside text through the move-text import: as clipboard text (one game) and as the bytes of
// a whole PGN file, listed and each game imported as the range import does.
//
// Input: one selector byte (bits 0-1 the move language, bit 2 the Yahoo option, bit 3 a whole
// file rather than clipboard text, bit 4 variations as variations), then the text.
//
// No FatalError and no sanitizer report may come from any text; every game that stops says
// why; the game built holds exactly the moves counted, and its file text can be made. With
// variations the tree keeps its rules (one game line, no move twice among a node's
// children) and its PGN with the variations reads back to the same tree: the comment before
// the first move, the long comments, glyphs, arrows and coloured squares included.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal_error.h"
#include "fuzz/fuzz_harness.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "storage/game_file.h"

namespace {

using namespace qor;
using fuzz::Finding;

// A file of many games is fuzzed through its first games; the rest add nothing new.
constexpr std::size_t kGamesPerFile = 64;

int GameLinePlies(const Session& session) {
    int plies = 0;
    for (const MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        ++plies;
    return plies;
}

// The tree below the node in ring order with the moves, comments and game marks; checks the
// rules of the tree on the way.
void Picture(const MoveNode& node, std::string& out, int& nodes) {
    ++nodes;
    // The writer turns braces inside a comment into parentheses: so does the picture.
    std::string comment = node.Comment.Str();
    for (char& c : comment) {
        if (c == '{') c = '(';
        if (c == '}') c = ')';
    }
    out += node.LongMove.Str() + (node.IsGameMove ? "*" : "") + "{" + comment + "}<" +
           MarkCommands(node.Marks) + ">(";
    int gameChildren = 0;
    std::vector<std::string> moves;
    const MoveNode* const first = node.FirstChild;
    for (const MoveNode* child = first; child != nullptr;) {
        if (child->Parent != &node) Finding("a child with another parent");
        if (child->IsGameMove) {
            if (!node.IsGameMove) Finding("a game move below a variation");
            if (child != first) Finding("a game move not first in its ring");
            ++gameChildren;
        }
        for (const std::string& move : moves) {
            if (move == child->LongMove.Str()) Finding("a move twice among the children");
        }
        moves.push_back(child->LongMove.Str());
        Picture(*child, out, nodes);
        child = child->NextSibling;
        if (child == first) break;
    }
    if (gameChildren > 1) Finding("two game moves from one node");
    out += ")";
}

// Moves after the last game move have no place in PGN.
bool AnyMoveAfterTheGame(const Session& session) {
    const MoveNode* node = session.app.rootNode;
    while (NextGameChild(*node) != nullptr)
        node = NextGameChild(*node);
    return node->FirstChild != nullptr;
}

void CheckVariations(Session& session, const ImportOptions& options) {
    std::string picture;
    int nodes = 0;
    Picture(*session.app.rootNode, picture, nodes);
    if (nodes != session.tree.NodeCount) Finding("the node count is off");
    if (AnyMoveAfterTheGame(session) || session.tree.SetUpStart) return;
    TextOptions text;
    text.pgn = true;
    text.variations = true;
    text.comments = true;
    const std::string pgn = RenderGameText(GameTextOf(session), TextStyle::Newlines, text);
    ImportOptions english = options;
    english.language = MoveLanguage::English;
    english.yahoo = false;
    const ImportOutcome back = ImportMoveText(pgn, english);
    Session& again = back.game->session;
    // The start position's arrows and glyphs are no part of the PGN.
    again.app.rootNode->Marks = session.app.rootNode->Marks;
    std::string pictureAgain;
    int nodesAgain = 0;
    Picture(*again.app.rootNode, pictureAgain, nodesAgain);
    if (pictureAgain != picture) {
        // The two trees and the PGN between them, to see where they part.
        std::fprintf(stderr, "%s\n---\n%s\n---\n%s\n", picture.c_str(), pictureAgain.c_str(),
                     pgn.c_str());
        Finding("the PGN with variations reads back otherwise");
    }
}

void Check(std::string_view text, const ImportOptions& options,
           const std::vector<std::size_t>& folded = {}) {
    const ImportOutcome outcome = ImportMoveText(text, options, folded);
    if (!outcome.game) Finding("no game came back");
    Session& session = outcome.game->session;
    if (outcome.stopped && outcome.messages.empty()) Finding("a game stopped without a message");
    if (GameLinePlies(session) != outcome.plies) Finding("the game line is not the moves read");
    if (options.variations) {
        CheckVariations(session, options);
    } else if (session.tree.NodeCount != outcome.plies + 1) {
        Finding("the node count is off");
    }
    const std::string saved = FormatGame(session);
    if (saved.empty()) Finding("no file text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    ImportOptions options;
    options.language = static_cast<MoveLanguage>(selector & 3);
    options.yahoo = (selector & 4) != 0;
    options.variations = (selector & 16) != 0;
    return fuzz::Guarded([&] {
        if ((selector & 8) == 0) {
            Check(text, options);
            return;
        }
        const PgnFile file(text);
        for (std::size_t i = 0; i < file.Games().size() && i < kGamesPerFile; ++i)
            Check(file.GameText(i), options, file.FoldedIn(i));
    });
}
