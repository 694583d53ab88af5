// Any bytes as a game file; a game that loads is rendered in every text the Copy to
// Clipboard dialog makes, with every switch.
//
// No renderer may fail on a game the reader accepts: no FatalError, no sanitizer report.
// The PGN must stay PGN whatever the texts hold: every tag line has its two quotes (a quote
// inside a value is replaced, a backslash escaped), comments are not nested, and the game
// ends with its termination marker; with the variations, every one is closed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace {

using namespace qor;
using fuzz::Finding;

// Reads tag lines up to the first empty line and takes the rest as move text. Text without that
// empty line leaves `last` empty and fails the marker check.
void CheckPgn(const std::string& pgn) {
    bool inTags = true;
    int depth = 0;
    int variations = 0;
    std::string last;
    for (std::string_view line : SplitLines(pgn)) {
        if (inTags && line.empty()) {
            inTags = false;
            continue;
        }
        if (inTags) {
            int quotes = 0;
            for (std::size_t i = 0; i < line.size(); ++i) {
                // Skips the escaped character, so [White "a\"b"] counts two quotes, not three.
                if (line[i] == '\\') {
                    ++i;
                } else if (line[i] == '"') {
                    ++quotes;
                }
            }
            if (!line.starts_with('[') || !line.ends_with("\"]") || quotes != 2)
                Finding("a broken tag line: " + std::string(line));
            continue;
        }
        // Both counters carry over from line to line, so a comment or variation may span several.
        // Parentheses inside a comment are plain text: "(e4 {a ( b})" ends with both at zero.
        for (char c : line) {
            if (c == '{' && ++depth > 1) Finding("a comment inside a comment");
            if (c == '}' && --depth < 0) Finding("a comment closed twice");
            if (depth == 0 && c == '(') ++variations;
            if (depth == 0 && c == ')' && --variations < 0) Finding("a variation closed twice");
        }
        // Blank lines at the end must not hide the termination marker.
        if (!line.empty()) last = line;
    }
    if (depth != 0) Finding("a comment left open");
    if (variations != 0) Finding("a variation left open");
    const bool ended = last.ends_with("*") || last.ends_with("1-0") || last.ends_with("0-1") ||
                       last.ends_with("1/2-1/2");
    if (!ended) Finding("no termination marker: " + last);
}

void Run(std::string_view bytes) {
    fuzz::WriteInput("game.qor", bytes);

    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    session.app.gameFileName = (fuzz::ScratchFolder() / "game.qor").string();
    if (!LoadGame(session, false)) return;

    for (int switches = 0; switches < 8; ++switches) {
        TextOptions options = NotationOf(session);
        options.comments = (switches & 1) != 0;
        options.shortAlgebraic = (switches & 2) == 0;
        options.internationalAsWell = (switches & 4) != 0;
        for (int pairs = 0; pairs <= 5; pairs += 5) {
            options.correspondenceMoves = pairs;
            for (TextStyle style : {TextStyle::Newlines, TextStyle::Semicolons,
                                    TextStyle::Correspondence, TextStyle::GameDetails})
                RenderGameText(GameTextOf(session), style, options);
        }
        TextOptions pgn = options;
        pgn.pgn = true;
        pgn.variations = (switches & 2) != 0;
        pgn.ccsnt = (switches & 4) != 0;
        CheckPgn(RenderGameText(GameTextOf(session), TextStyle::Newlines, pgn));
        VariationOptions variations;
        variations.gameComments = options.comments;
        variations.variationNumbers = (switches & 2) != 0;
        variations.variationComments = (switches & 4) != 0;
        variations.appletCalls = (switches & 1) != 0;
        GameText game = GameTextOf(session);
        RenderMovesWithVariations(game, options, variations, false);
        RenderMovesWithVariations(game, options, variations, true);
        RenderInternationalNotation(game, options);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([&] { Run(bytes); });
}
