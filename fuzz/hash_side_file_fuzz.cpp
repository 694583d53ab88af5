// The side files of strong hashes from outside: "LibHash.dat" beside a small library and
// "ECOHash.dat" beside a small ECO table, read as the loads read them.
//
// Whatever the bytes: decoding ends; what decodes encodes back to the same bytes; the
// library keeps the same entries with or without the side file, believes its hashes only
// when they were made for its files, and a look-up confirms only entries of its key; the
// ECO table matches by index as by scan, and only entries of the key.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "library/eco_table.h"
#include "library/hash_side_file.h"
#include "library/position_library.h"

namespace {

using namespace qor;
using fuzz::Finding;

std::optional<std::uint32_t> SameTime(const std::filesystem::path&) {
    return 0u;
}

// Three games with four positions, two of them sharing a key.
struct SmallLibrary {
    std::string games;
    std::string positions;
    SmallLibrary() {
        for (const char* text : {"a.qor W-", "b.qor Bw", "c.qor Db"}) {
            const auto bytes = EncodeGameRecord({text, 0});
            games.append(bytes.data(), bytes.size());
        }
        AppendPositionRecord(positions, {1, 2, 0x1111});
        AppendPositionRecord(positions, {2, 2, 0x2222});
        AppendPositionRecord(positions, {2, -3, 0x1111});
        AppendPositionRecord(positions, {3, 5, 0x3333});
    }
};

void Load(PositionLibrary& library, const SmallLibrary& small,
          const std::optional<HashSideFile>& side) {
    LibraryReader reader("/start", SameTime);
    if (!reader.ReadGames(library, small.games)) Finding("the small game list does not read");
    if (side) reader.UseHashes(side->hashes, side->binding);
    if (!reader.ReadPositions(library, small.positions) || !reader.FinishPositions(library))
        Finding("the small positions do not read");
}

void CheckLibrary(std::string_view bytes, const std::optional<HashSideFile>& side) {
    static const SmallLibrary small;
    PositionLibrary with;
    Load(with, small, side);
    PositionLibrary without;
    Load(without, small, std::nullopt);
    if (with.PositionCount() != without.PositionCount()) Finding("the side file changed entries");
    if (without.HasHashes()) Finding("hashes without a side file");
    Checksum64 binding;
    binding.Add(small.games);
    binding.Add(small.positions);
    const bool belongs = side && side->binding == binding.Value() && side->hashes.size() == 4;
    if (with.HasHashes() != belongs) Finding("a side file believed or refused wrongly");
    const std::uint64_t probe = bytes.size() >= 8 ? ChecksumOf(bytes.substr(0, 8)) : 0;
    for (const std::uint64_t key : {0x1111ull, 0x2222ull, 0x3333ull, 0x4444ull}) {
        for (const LibraryPosition& entry : with.Matches(LibraryKey::FromPacked(key))) {
            if (entry.key != key) Finding("a look-up gave another key");
            // The games have no files: without hashes nothing is confirmed.
            const bool confirmed = with.Confirms(entry, entry.hash);
            if (confirmed != with.HasHashes()) Finding("a confirmation without grounds");
            if (with.Confirms(entry, probe) && entry.hash != probe)
                Finding("another hash confirmed");
        }
    }
}

void CheckEco(std::string_view bytes) {
    static const std::string dat = "1,0,A001One\r\n2,1,A002Two\r\n3,0,B013Three\r\n4,0,0end\r\n";
    static const std::string lib =
        EcoRecordBytes(LibraryKey::FromPacked(7)) + EcoRecordBytes(LibraryKey::FromPacked(7)) +
        EcoRecordBytes(LibraryKey::FromPacked(9)) + EcoRecordBytes(LibraryKey{});
    const auto table = ParseEcoTable(dat, lib, bytes);
    if (!table) Finding("the small ECO table does not read");
    const std::uint64_t probe = bytes.size() >= 8 ? ChecksumOf(bytes.substr(bytes.size() - 8)) : 1;
    for (const EcoEntry& entry : table->Entries()) {
        for (const std::uint64_t hash : {entry.hash.value_or(0), probe}) {
            const LibraryKey key = entry.key.value_or(LibraryKey{});
            const EcoEntry* matched = table->Match(key, hash);
            if (matched != table->MatchByScan(key, hash)) Finding("index and scan differ");
            if (matched != nullptr &&
                (matched->key != key || (matched->hash && *matched->hash != hash)))
                Finding("a match of another key or hash");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([bytes] {
        const std::optional<HashSideFile> side = DecodeHashSideFile(bytes);
        if (side && EncodeHashSideFile(side->binding, side->hashes) != bytes)
            Finding("a side file that does not encode back to its bytes");
        CheckLibrary(bytes, side);
        CheckEco(bytes);
    });
}
