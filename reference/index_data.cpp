/*
 * Maps the six data files of one generation, checks them against the manifest, and then answers
 * lookups directly from the mapped bytes. Open has to return nullopt before any lookup is made,
 * because the lookups take their bounds from the counts and bucket entries it has checked. A
 * position lookup narrows to one bucket and then runs a binary search; summaries are searched
 * whole, and games are reached by number. Texts come back as views into the mapped files, so they
 * last only as long as the mapping.
 */
#include "reference/index_data.h"

namespace qor::reference {

namespace {

using files::Kind;

std::optional<std::string> Expect(bool holds, Kind kind, const char* what) {
    if (holds) return std::nullopt;
    return std::string("its ") + files::KindName(kind) + " file " + what;
}

}  // namespace

// Fills the pointers before the offsets are checked but sets count_ last, so a fresh table whose
// Attach fails still answers every id with an empty text.
bool StringTable::Attach(std::string_view bytes, Kind kind, std::uint64_t generation,
                         std::uint64_t count) {
    const auto header = files::GetHeader(bytes, kind);
    if (!header || header->generation != generation || header->count != count) return false;
    const std::uint64_t body = bytes.size() - files::kHeaderSize;
    // There are count + 1 offsets, so count must stay below the number of whole u64s in the body.
    // Dividing keeps a huge count from overflowing (count + 1) * 8. With count 2, a 23-byte body
    // gives 2 and fails, while 24 bytes give 3 and pass.
    if (count >= body / 8) return false;
    offsets_ = bytes.data() + files::kHeaderSize;
    const std::uint64_t tableSize = (count + 1) * 8;
    texts_ = offsets_ + tableSize;
    textSize_ = body - tableSize;
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i <= count; ++i) {
        const std::uint64_t at = files::Get64(offsets_ + i * 8);
        // Offsets that never fall and stay within the texts let At subtract neighbours without
        // wrapping. Equal neighbours are allowed and mean an empty text.
        if (at < previous || at > textSize_) return false;
        previous = at;
    }
    if (previous != textSize_) return false;
    count_ = count;
    return true;
}

std::string_view StringTable::At(std::uint64_t id) const {
    if (id >= count_) return {};
    // The extra offset closes the last text. Offsets 0, 5, 5, 9 give texts of 5, 0 and 4 bytes.
    const std::uint64_t from = files::Get64(offsets_ + id * 8);
    const std::uint64_t to = files::Get64(offsets_ + id * 8 + 8);
    return {texts_ + from, static_cast<std::size_t>(to - from)};
}

std::optional<std::string> IndexData::Open(const std::filesystem::path& folder,
                                           const files::Manifest& manifest) {
    manifest_ = manifest;
    const std::uint64_t g = manifest.generation;
    // Must follow the order of Kind, since the index k picks the file name, the expected size and
    // the map alike.
    MappedFile* maps[files::kKindCount] = {&positions_, &buckets_,     &summary_,
                                           &games_,     &playersFile_, &eventsFile_};
    for (int k = 0; k < files::kKindCount; ++k) {
        const auto kind = static_cast<Kind>(k);
        const auto error = maps[k]->Open(folder / files::DataFileName(kind, g));
        if (error)
            return std::string("its ") + files::KindName(kind) + " file cannot be read (" +
                   ReasonText(error) + ")";
        if (maps[k]->Size() != manifest.fileSizes[k])
            return std::string("its ") + files::KindName(kind) + " file is of the wrong size";
    }
    auto headerHolds = [g](const MappedFile& file, Kind kind, std::uint64_t count) {
        const auto header = files::GetHeader(file.Bytes(), kind);
        return header && header->generation == g && header->count == count;
    };
    const auto& m = manifest;
    if (auto p =
            Expect(headerHolds(positions_, Kind::Positions, m.positions) &&
                       positions_.Size() == files::kHeaderSize + m.positions * files::kPositionSize,
                   Kind::Positions, "does not match the manifest"))
        return p;
    if (auto p = Expect(headerHolds(buckets_, Kind::Buckets, files::kBucketCount) &&
                            buckets_.Size() == files::kHeaderSize + (files::kBucketCount + 1) * 8,
                        Kind::Buckets, "does not match the manifest"))
        return p;
    if (auto p =
            Expect(headerHolds(summary_, Kind::Summary, m.summaries) &&
                       summary_.Size() == files::kHeaderSize + m.summaries * files::kSummarySize,
                   Kind::Summary, "does not match the manifest"))
        return p;
    if (auto p = Expect(headerHolds(games_, Kind::Games, m.games) &&
                            games_.Size() == files::kHeaderSize + m.games * files::kGameSize,
                        Kind::Games, "does not match the manifest"))
        return p;
    // RangeOfKey reads records between two neighbouring entries with no bounds check of its own,
    // so each entry must be in order and within the record count. The loop includes the closing
    // entry after the last bucket.
    const char* bucket = buckets_.Data() + files::kHeaderSize;
    std::uint64_t previous = 0;
    for (std::size_t b = 0; b <= files::kBucketCount; ++b) {
        const std::uint64_t first = files::Get64(bucket + b * 8);
        if (first < previous || first > m.positions)
            return std::string("its buckets file is out of order");
        previous = first;
    }
    if (previous != m.positions) return std::string("its buckets file is out of order");
    if (!players_.Attach(playersFile_.Bytes(), Kind::Players, g, m.players))
        return std::string("its players file does not match the manifest");
    if (!events_.Attach(eventsFile_.Bytes(), Kind::Events, g, m.events))
        return std::string("its events file does not match the manifest");
    return std::nullopt;
}

// Depends on the records being sorted by key. The top 18 bits choose bucket b, and entries b and b
// + 1 bound the search: if they hold 100 and 108, only eight records are searched.
std::pair<std::uint64_t, std::uint64_t> IndexData::RangeOfKey(std::uint64_t key) const {
    const std::uint64_t wanted = key & files::kKeyMask;
    const std::size_t b = files::BucketOf(wanted);
    const char* bucket = buckets_.Data() + files::kHeaderSize;
    std::uint64_t low = files::Get64(bucket + b * 8);
    std::uint64_t high = files::Get64(bucket + b * 8 + 8);
    // First record with key >= wanted, then first with key > wanted.
    auto lowerBound = [this](std::uint64_t lo, std::uint64_t hi, std::uint64_t value,
                             bool strictlyAbove) {
        while (lo < hi) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            const std::uint64_t k = Position(mid).keyMove & files::kKeyMask;
            if (k < value || (strictlyAbove && k == value)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    };
    // For records 100 to 103 with keys A, B, B, C and B wanted, the first search ends at 101 and
    // the second at 103. An absent key makes both equal, which is an empty range.
    const std::uint64_t first = lowerBound(low, high, wanted, false);
    const std::uint64_t last = lowerBound(first, high, wanted, true);
    return {first, last};
}

// Compares all 64 bits, move included, so the argument must be built as KeyMove does. Finding
// nothing does not mean the move is absent from the positions, as only those with many games get a
// summary.
std::optional<files::SummaryRecord> IndexData::Summary(std::uint64_t keyMove) const {
    std::uint64_t lo = 0;
    std::uint64_t hi = manifest_.summaries;
    const char* base = summary_.Data() + files::kHeaderSize;
    while (lo < hi) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        const std::uint64_t k = files::Get64(base + mid * files::kSummarySize);
        if (k < keyMove) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    // lo equals the count when every stored key is smaller, so it is tested before the record is
    // read.
    if (lo < manifest_.summaries && files::Get64(base + lo * files::kSummarySize) == keyMove)
        return files::GetSummary(base + lo * files::kSummarySize);
    return std::nullopt;
}

std::pair<std::uint64_t, std::uint64_t> IndexData::GameSpan(std::uint64_t number) const {
    const std::uint64_t from = Game(number).offset;
    const std::uint64_t to = number < GameCount() ? Game(number + 1).offset : manifest_.pgnSize;
    // Open does not compare game offsets with each other, so the end is clamped here to keep the
    // length from going negative: a start of 900 with a next offset of 700 gives the empty span
    // 900, 900.
    return {from, std::max(from, std::min(to, manifest_.pgnSize))};
}

}  // namespace qor::reference
