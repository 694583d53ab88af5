// The two library files from outside, read as the library load reads them.
//
// The input's first two bytes give the length of "LibFile1.dat", the third the size of the
// pieces in which "LibFile2.dat" (the rest) is fed. Whatever the bytes, the reading must end,
// every position kept must belong to a game of the list that was not omitted, a look-up must
// give only entries of its key, and reading the positions in pieces or whole must keep the
// same entries. A reading for one key, with the file times checked as games are hit, must
// keep the entries of that key the whole reading keeps, and count the same library.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

void Read(Reading& reading, std::string_view games, std::string_view positions, std::size_t piece,
          LibraryLoadScope scope = {}) {
    LibraryReader reader("/start", FakeTime, scope);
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
    if (reader.OmittedPaths() != reading.library.OmittedPaths())
        Finding("the library's omitted paths differ from the reader's");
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

    // The key of the first record, if any, read alone.
    if (positions.size() >= kPositionRecordSize) {
        const LibraryKey key = LibraryKey::FromPacked(DecodePositionRecord(positions.data()).key);
        LibraryLoadScope scope;
        scope.times = FileTimeCheck::WhenHit;
        scope.onlyKey = key;
        Reading single;
        Read(single, games, positions, piece, scope);
        if (single.gamesOk != whole.gamesOk || single.positionsOk != whole.positionsOk)
            Finding("a reading for one key succeeds where the whole does not, or the reverse");
        std::vector<std::pair<std::int32_t, std::int32_t>> kept;
        for (const LibraryPosition& entry : single.library.Matches(key)) {
            if (entry.key != key.Packed()) Finding("a reading for one key kept another");
            if (!single.library.Omitted(entry.gameNumber))
                kept.emplace_back(entry.gameNumber, entry.nodeId);
        }
        std::vector<std::pair<std::int32_t, std::int32_t>> wanted;
        for (const LibraryPosition& entry : whole.library.Matches(key))
            wanted.emplace_back(entry.gameNumber, entry.nodeId);
        if (kept != wanted) Finding("a reading for one key kept other entries");
        for (std::size_t number = 1; number <= single.library.Games().size(); ++number)
            single.library.Omitted(static_cast<std::int32_t>(number));
        if (single.library.Summary() != whole.library.Summary() ||
            single.library.OmittedPaths() != whole.library.OmittedPaths())
            Finding("a reading for one key counts another library");
    }

    for (const LibraryGame& game : whole.library.Games()) {
        if (game.path.empty()) Finding("a game without a path");
        whole.library.InvalidateSavedGame(game.path);
    }
    for (const LibraryGame& game : whole.library.Games()) {
        if (!game.saved) Finding("a saved game still gives hits");
    }
    return 0;
}
