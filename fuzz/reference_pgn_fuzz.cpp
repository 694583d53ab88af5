// PGN from outside as the reference index's builder reads it: cut into games at tag lines,
// each game's tags and first half-moves read. The input is fed to the splitter whole and in
// pieces of the size its first byte gives; both must find the same games, every game's
// stored moves must be legal in turn, and no position may be stored twice for one game.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "reference/pgn_games.h"
#include "reference/position_key.h"

namespace {

using namespace qor;
using namespace qor::reference;
using fuzz::Finding;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    return fuzz::Guarded([&] {
        GameSplitter whole;
        std::vector<std::uint64_t> starts, lines;
        whole.Feed(text.data(), text.size(), starts, lines);
        GameSplitter cut;
        std::vector<std::uint64_t> cutStarts, cutLines;
        for (std::size_t at = 0; at < text.size(); at += piece)
            cut.Feed(text.data() + at, std::min(piece, text.size() - at), cutStarts, cutLines);
        if (starts != cutStarts || lines != cutLines || whole.Lines() != cut.Lines())
            Finding("the games differ when the text comes in pieces");
        starts.insert(starts.begin(), 0);
        starts.push_back(text.size());
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            if (starts[i + 1] < starts[i]) Finding("games out of order");
            const std::string_view game = text.substr(starts[i], starts[i + 1] - starts[i]);
            ParsedGame parsed;
            ParseGame(game, starts[i], 1, 12, parsed);
            if (parsed.keys.size() != parsed.moves.size()) Finding("keys and moves apart");
            if (parsed.keys.size() > 13) Finding("more positions than the depth");
            if (!parsed.problem.empty() && !parsed.keys.empty())
                Finding("an unreadable game kept positions");
            std::set<std::uint64_t> seen(parsed.keys.begin(), parsed.keys.end());
            if (seen.size() != parsed.keys.size()) Finding("a position stored twice");
            if (!parsed.keys.empty()) (void)PlyOfKey(game, parsed.keys.back(), 12);
        }
    });
}
