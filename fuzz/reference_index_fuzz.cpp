// An index of a reference collection from outside: the manifest and every data file, read as
// ReferenceIndex::Open and its queries read them, and the list of registered collections.
//
// The input holds eight parts, each a 4-byte little-endian length and its bytes: the
// manifest, the positions, buckets, summary, games, players and events files, and the PGN.
// The buckets part is short: its 32-byte header, then (bucket u32, first record u64) pairs
// that the harness spreads over the whole table (each bucket takes the value of the last pair
// at or before it). The manifest is first decoded as it stands; one that decodes is then
// pointed at the PGN written beside it (its path, size and time put right) and given the
// parts' sizes, so that the data files' own checks and the queries run. Whatever the bytes, opening
// must end with an index or a reason, and an open index must answer every query without reading
// outside its files; every row's move must be legal in its position and its figures add up.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "reference/collection.h"
#include "reference/index_files.h"
#include "reference/reference_index.h"

namespace {

using namespace qor;
using namespace qor::reference;
using fuzz::Finding;

std::vector<std::string_view> Parts(std::string_view input) {
    std::vector<std::string_view> parts;
    while (parts.size() < 8) {
        if (input.size() < 4) {
            parts.emplace_back();
            continue;
        }
        std::size_t length = files::Get32(input.data());
        input.remove_prefix(4);
        length = std::min(length, input.size());
        parts.push_back(input.substr(0, length));
        input.remove_prefix(length);
    }
    return parts;
}

std::string SpreadBuckets(std::string_view part) {
    std::string table(files::kHeaderSize + (files::kBucketCount + 1) * 8, '\0');
    if (part.size() < files::kHeaderSize) return table;
    std::memcpy(table.data(), part.data(), files::kHeaderSize);
    part.remove_prefix(files::kHeaderSize);
    std::uint64_t value = 0;
    std::size_t next = 0;
    for (; part.size() >= 12; part.remove_prefix(12)) {
        const std::size_t bucket =
            std::min<std::size_t>(files::Get32(part.data()), files::kBucketCount + 1);
        while (next < bucket)
            files::Put64(table.data() + files::kHeaderSize + 8 * next++, value);
        value = files::Get64(part.data() + 4);
    }
    while (next <= files::kBucketCount)
        files::Put64(table.data() + files::kHeaderSize + 8 * next++, value);
    return table;
}

void Query(const ReferenceIndex& index) {
    const CollectionInfo info = index.Info();
    const Position positions[] = {InitialPosition(), PositionFromText("e4").position,
                                  PositionFromText("d4 Nf6 c4").position};
    GameFilter filtered;
    filtered.player = "Smith, J.";
    filtered.sinceYear = 1990;
    for (const Position& position : positions) {
        for (const GameFilter& filter : {GameFilter{}, filtered}) {
            const TreeAnswer tree = index.Tree(position, filter);
            std::int64_t sum = 0;
            for (const TreeRow& row : tree.rows) {
                if (!LegalMoveFor(position, row.move)) Finding("a row's move is not legal");
                if (row.whiteWins + row.draws + row.blackWins > row.games)
                    Finding("a row has more results than games");
                sum += row.games;
            }
            if (tree.outcome.ok && sum > tree.total.games)
                Finding("the rows have more games than the position");
            const GameListAnswer list = index.Games(position, filter, 5);
            if (list.rows.size() > 5) Finding("the game list passed its limit");
            for (const GameRow& row : list.rows)
                if (row.number < 1 || row.number > info.games) Finding("a game beyond the count");
        }
    }
    for (std::int64_t n = 1; n <= std::min<std::int64_t>(info.games, 3); ++n)
        (void)index.ReadGame(n, &positions[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([&] {
        (void)ParseCollectionList(input);
        const auto parts = Parts(input);
        const auto decoded = files::DecodeManifest(parts[0]);
        if (decoded.problem != files::ManifestProblem::None) return;
        const auto folder = fuzz::ScratchFolder() / "index";
        const auto pgn = fuzz::WriteInput("collection.pgn", parts[7]);
        struct stat st {};
        if (::stat(pgn.c_str(), &st) != 0) Finding("the PGN was not written");
        files::Manifest manifest = decoded.manifest;
        manifest.pgn = pgn.string();
        manifest.pgnSize = static_cast<std::uint64_t>(st.st_size);
        manifest.pgnTime =
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        const std::string buckets = SpreadBuckets(parts[2]);
        for (int k = 0; k < files::kKindCount; ++k) {
            const auto kind = static_cast<files::Kind>(k);
            const std::string_view bytes = kind == files::Kind::Buckets ? buckets : parts[1 + k];
            fuzz::WriteInput("index/" + files::DataFileName(kind, manifest.generation), bytes);
            // The sizes follow the parts, so that what they hold is what gets checked.
            manifest.fileSizes[k] = bytes.size();
        }
        fuzz::WriteInput(std::string("index/") + files::kManifestName,
                         files::EncodeManifest(manifest));
        OpenAnswer opened = ReferenceIndex::Open(folder);
        if (!opened.index) {
            if (opened.outcome.reasons.empty()) Finding("an index refused without a reason");
            std::filesystem::remove_all(folder);
            return;
        }
        Query(*opened.index);
        opened.index.reset();
        std::filesystem::remove_all(folder);
    });
}
