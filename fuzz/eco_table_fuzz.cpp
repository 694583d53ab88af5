// The ECO table from outside bytes: ECO.dat and ECO.lib as the program reads them, then the
// classification of a few fixed games against the table.
//
// Input: four bytes (little-endian) give the length of the ECO.dat part, which follows;
// the rest is ECO.lib. Whatever the bytes, reading either fails cleanly or gives a table,
// and classifying never throws, never hangs and always agrees with the plain scan.
//
// The same bytes are read again with side tables made for them: the hash of each record's
// position and its material. A record whose key is that of a position of the fixed games gets
// that position's true hash and material; any other record a hash no position has and
// material from its unread bytes 0 to 7, which may say anything. Classifying with the
// material, where the replay stops early, must give what it gives without it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cli/game_arguments.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "library/position_hash.h"

namespace {

using namespace qor;
using fuzz::Finding;

struct FixedGame {
    cli::ToolSession tool;
    Position start;
    explicit FixedGame(std::ostream& err) : tool(err) {}
};

// No position of the fixed games has this hash (KnownPositions makes sure).
constexpr std::uint64_t kNoSuchHash = 0x5EED0F0E5EED0F0Eull;

// What the side tables hold for a position of the fixed games.
struct Known {
    std::uint64_t hash;
    std::uint64_t material;
};

// The keys of every position of the fixed games' lines.
std::unordered_map<std::uint64_t, Known> KnownPositions(
    const std::vector<std::unique_ptr<FixedGame>>& games) {
    std::unordered_map<std::uint64_t, Known> known;
    for (const auto& game : games) {
        Position position = game->start;
        for (const MoveNode* node = NextGameChild(*game->tool.session.app.rootNode);
             node != nullptr; node = NextGameChild(*node)) {
            ApplyMove(position, DecodeLongMoveIn(position, "  " + node->LongMove.Str()), node->Id);
            if (PositionHash(position) == kNoSuchHash) Finding("a fixed position has the odd hash");
            known.try_emplace(ComputeLibraryKey(position).Packed(),
                              Known{PositionHash(position), EcoMaterialOf(position)});
        }
    }
    return known;
}

void CheckTheMaterialBound(std::string_view dat, std::string_view lib,
                           const std::vector<std::unique_ptr<FixedGame>>& games) {
    static const std::unordered_map<std::uint64_t, Known> known = KnownPositions(games);
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint64_t> materials;
    for (std::size_t at = 0; at + kEcoRecordSize <= lib.size(); at += kEcoRecordSize) {
        std::uint64_t key = 0;
        std::uint64_t unread = 0;
        for (std::size_t b = 0; b < 8; ++b) {
            unread |= std::uint64_t{static_cast<unsigned char>(lib[at + b])} << (8 * b);
            key |= std::uint64_t{static_cast<unsigned char>(lib[at + 8 + b])} << (8 * b);
        }
        const auto found = known.find(key);
        hashes.push_back(found != known.end() ? found->second.hash : kNoSuchHash);
        materials.push_back(found != known.end() ? found->second.material : unread);
    }
    const std::string hashBytes = EcoHashTableBytes(lib, hashes);
    const std::string materialBytes = EcoHashTableBytes(lib, materials);
    const auto plain = ParseEcoTable(dat, lib, hashBytes);
    const auto bounded = ParseEcoTable(dat, lib, hashBytes, materialBytes);
    if (!plain || !bounded) Finding("the side tables changed whether the table reads");
    for (const auto& game : games) {
        const MoveNode& root = *game->tool.session.app.rootNode;
        const EcoClassification full = ClassifyOpening(*plain, root, game->start);
        const EcoClassification cut = ClassifyOpening(*bounded, root, game->start);
        if (full.code != cut.code || full.names != cut.names || full.caption != cut.caption ||
            full.matched != cut.matched)
            Finding("the material bound changed a classification: " + full.caption + " / " +
                    cut.caption);
    }
}

std::vector<std::unique_ptr<FixedGame>> MakeGames() {
    static std::ostringstream quiet;
    const std::vector<cli::PositionArguments> games = {
        {std::nullopt, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7"}},
        {std::nullopt, {"d4", "Nf6", "c4", "e6", "Nc3", "Bb4", "e3", "O-O"}},
        {std::nullopt, {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6"}},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", {"Nf3", "Nc6"}},
    };
    std::vector<std::unique_ptr<FixedGame>> made;
    for (const auto& arguments : games) {
        auto game = std::make_unique<FixedGame>(quiet);
        if (!cli::SetUpGame(game->tool.session, arguments)) Finding("a fixed game was refused");
        game->start = StartPosition(game->tool.session);
        made.push_back(std::move(game));
    }
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::unique_ptr<FixedGame>> games = MakeGames();
    if (size < 4) return 0;
    const std::size_t datSize = std::size_t{data[0]} | std::size_t{data[1]} << 8 |
                                std::size_t{data[2]} << 16 | std::size_t{data[3]} << 24;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::string_view dat = rest.substr(0, datSize);
    const std::string_view lib = rest.substr(dat.size());

    const auto table = ParseEcoTable(dat, lib);
    if (!table) return 0;
    // The scan is slow on a whole table; a sample of the keys is enough.
    const auto& entries = table->Entries();
    for (std::size_t i = 0; i < entries.size(); i += i < 64 ? 1 : 97) {
        const auto& key = entries[i].key;
        const std::uint64_t hash = entries[i].hash.value_or(i);
        if (key && table->Match(*key, hash) != table->MatchByScan(*key, hash))
            Finding("the look-up and the scan disagree");
    }
    for (const auto& game : games) {
        const EcoClassification result =
            ClassifyOpening(*table, *game->tool.session.app.rootNode, game->start);
        if (!result.message.empty()) Finding("a fixed game did not replay: " + result.message);
        for (const std::string& name : result.names) {
            if (name.size() > kEcoNameWidth) Finding("a name wider than a line: " + name);
        }
        if (result.code.size() > 3) Finding("a code longer than three characters: " + result.code);
    }
    CheckTheMaterialBound(dat, lib, games);
    return 0;
}
