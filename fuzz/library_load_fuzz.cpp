// The two library files from outside, read as the library load reads them.
//
// The input's first two bytes give the length of "LibFile1.dat", the third the size of the
// pieces in which "LibFile2.dat" (the rest) is fed. Whatever the bytes, the reading must end,
// every position kept must belong to a game of the list that was not omitted, a look-up must
// give only entries of its key, and reading the positions in pieces or whole must keep the
// same entries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "library/position_library.h"

namespace {

using namespace qor;
using fuzz::Finding;

// Paths of an even length "exist" with the time 0x12345678; others are missing.
std::optional<std::uint32_t> FakeTime(const std::filesystem::path& file) {
    if (file.string().size() % 2 != 0) return std::nullopt;
    return 0x12345678u;
}

struct Reading {
    PositionLibrary library;
    bool gamesOk = false;
    bool positionsOk = false;
};

void Read(Reading& reading, std::string_view games, std::string_view positions, std::size_t piece) {
    LibraryReader reader("/start", FakeTime);
    reading.gamesOk = reader.ReadGames(reading.library, games);
    bool ok = reading.gamesOk;
    if (ok) {
        reader.ExpectPositions(positions.size() / kPositionRecordSize);
        while (!positions.empty()) {
            const std::size_t take = std::min(piece, positions.size());
            if (!reader.ReadPositions(reading.library, positions.substr(0, take))) ok = false;
            positions.remove_prefix(take);
        }
    }
    if (!reader.FinishPositions(reading.library)) ok = false;
    reading.positionsOk = ok;
    if (reader.OmittedPaths().size() != static_cast<std::size_t>(reading.library.OmittedCount()))
        Finding("the omitted list and the count differ");
}

void CheckEntries(const Reading& reading, std::string_view positions) {
    const PositionLibrary& library = reading.library;
    if (library.PositionCount() > static_cast<std::int64_t>(positions.size() / kPositionRecordSize))
        Finding("more positions than records");
    for (std::size_t at = 0; at + kPositionRecordSize <= positions.size();
         at += kPositionRecordSize) {
        const LibraryEntry record = DecodePositionRecord(positions.data() + at);
        const LibraryKey key = LibraryKey::FromPacked(record.key);
        for (const LibraryEntry& entry : library.Matches(key)) {
            if (entry.key != record.key) Finding("a look-up gave another key");
            const LibraryGame* game = library.Game(entry.gameNumber);
            if (game == nullptr || game->omitted) Finding("an entry of no game or an omitted one");
            if (entry.nodeId == 0) Finding("an entry with the Id 0");
        }
        if (at > 64 * kPositionRecordSize) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t gamesLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 3);
    const std::size_t piece = data[2] % 40 + 1;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::string_view games = rest.substr(0, gamesLength);
    const std::string_view positions = rest.substr(gamesLength);

    Reading whole;
    Read(whole, games, positions, positions.size() + 1);
    Reading pieces;
    Read(pieces, games, positions, piece);
    if (whole.gamesOk != pieces.gamesOk || whole.positionsOk != pieces.positionsOk ||
        whole.library.PositionCount() != pieces.library.PositionCount() ||
        whole.library.Games().size() != pieces.library.Games().size())
        Finding("reading in pieces differs from reading whole");
    CheckEntries(whole, positions);

    for (const LibraryGame& game : whole.library.Games()) {
        if (game.path.empty()) Finding("a game without a path");
        whole.library.InvalidateSavedGame(game.path);
    }
    for (const LibraryGame& game : whole.library.Games()) {
        if (!game.saved) Finding("a saved game still gives hits");
    }
    return 0;
}
