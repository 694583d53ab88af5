/*
 * Builds the ECO table from its files' bytes and answers lookups by position key. ParseEcoTable
 * pairs each text line with the record of the same index and adds the side tables' values; the
 * EcoTable constructor then derives its indexes from the finished entries, and the lookups only
 * read them. For a position in a game, MayStillMatch can end the search, MayHaveKey rules out most
 * work on the strong hash, and Match gives the entry. The indexes hold positions in entries_, so
 * the entries must not be reordered or removed afterwards.
 */
#include "library/eco_table.h"

#include <algorithm>
#include <charconv>

#include "library/hash_side_file.h"
#include "storage/text_file.h"

namespace qor {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The whole field must be one number that fits 32 bits: " 12 " gives 12, while "12x", an empty
// field or an overflow gives none.
std::optional<std::int32_t> ParseNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<EcoEntry> ParseLine(std::string_view line) {
    // The cut comes before the search for commas, so a second comma past the width makes the line
    // invalid.
    line = line.substr(0, kEcoLineWidth);
    const std::size_t first = line.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto id = ParseNumber(line.substr(0, first));
    const auto parent = ParseNumber(line.substr(first + 1, second - first - 1));
    if (!id || !parent) return std::nullopt;
    EcoEntry entry;
    entry.id = *id;
    entry.parent = *parent;
    // Further commas and blanks belong to the text and are kept.
    entry.text = line.substr(second + 1);
    return entry;
}

// Low byte first: the bytes 34 12 (hex) give 0x1234. Going through unsigned char keeps a byte of
// 0x80 or more from being sign-extended over the other one. The caller makes sure that at + 1 is
// within the bytes.
std::uint16_t Word(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

namespace {

constexpr std::size_t kKeyFilterBits = std::size_t{1} << 16;
constexpr std::size_t kPawnMasks = std::size_t{1} << 16;
// More than the 64 men a board could hold, so a set of masks with this value fails the comparison
// in MayStillMatch for every position.
constexpr std::uint8_t kNoPosition = 255;

// Equal keys share a slot, but so may different ones: a clear bit proves a key absent, a set bit
// proves nothing.
std::size_t KeyFilterSlot(const LibraryKey& key) {
    return static_cast<std::size_t>(key.W[0] ^ key.W[1] ^ key.W[2] ^ key.W[3]);
}

std::size_t PawnMasksOf(std::uint64_t material) {
    return static_cast<std::size_t>(material & 0xFFFF);
}

int MenOf(std::uint64_t material) {
    return static_cast<int>((material >> 16) & 0xFF);
}

}  // namespace

std::uint64_t EcoMaterialOf(const Position& position) {
    std::uint64_t white = 0;
    std::uint64_t black = 0;
    std::uint64_t men = 0;
    for (int file = 1; file <= 8; ++file) {
        // Steps through a file by pointer, which needs the eight ranks of a file to lie next to
        // each other in Board; square[1] is then rank 2 and square[6] rank 7.
        const PieceCode* square = &position.Board[static_cast<std::size_t>(SquareIndex(file, 1))];
        for (int rank = 0; rank < 8; ++rank)
            men += square[rank] >= piece::WhitePawn && square[rank] <= piece::BlackKing;
        const std::uint64_t bit = std::uint64_t{1} << (file - 1);
        if (square[1] == piece::WhitePawn) white |= bit;
        if (square[6] == piece::BlackPawn) black |= bit;
    }
    // The initial position gives 0x20FFFF: all eight files for both sides and 32 men.
    return white | black << 8 | men << 16;
}

EcoTable::EcoTable(std::vector<EcoEntry> entries) : entries_(std::move(entries)) {
    // The last entry takes no part in matching; among equal keys the later entry wins.
    const std::size_t matching = entries_.empty() ? 0 : entries_.size() - 1;
    byKey_.reserve(matching);
    keyFilter_.assign(kKeyFilterBits / 64, 0);
    bool materialKnown = true;
    for (std::size_t i = 0; i < matching; ++i) {
        const EcoEntry& entry = entries_[i];
        if (!entry.key || entry.text.empty()) continue;
        // Indexes are added in file order, which Match relies on when it reads them backwards.
        byKey_[entry.key->Packed()].push_back(i);
        const std::size_t slot = KeyFilterSlot(*entry.key);
        keyFilter_[slot / 64] |= std::uint64_t{1} << (slot % 64);
        // A match by the key alone may be a position of any material.
        if (!entry.hash || !entry.material) materialKnown = false;
    }
    byId_.reserve(entries_.size());
    // The last entry is included here, since it can still be a parent. try_emplace leaves an
    // identifier already present alone, so the first entry with it wins.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        byId_.try_emplace(entries_[i].id, i);
    // Leaving fewestMen_ empty makes MayStillMatch answer true for every position.
    if (!materialKnown) return;

    fewestMen_.assign(kPawnMasks, kNoPosition);
    for (const auto& [key, indexes] : byKey_) {
        for (const std::size_t i : indexes) {
            // Every indexed entry has a material here, or the constructor would have returned
            // above.
            const std::uint64_t material = *entries_[i].material;
            std::uint8_t& fewest = fewestMen_[PawnMasksOf(material)];
            fewest = static_cast<std::uint8_t>(std::min(MenOf(material), int{fewest}));
        }
    }
    // Each set of masks takes the fewest men of the positions whose pawns are among them.
    for (std::size_t bit = 1; bit < kPawnMasks; bit <<= 1) {
        // Works one pawn bit at a time, so after all 16 passes each set has the minimum over all
        // its subsets. With 20 men for masks 0 and 30 for masks 1, masks 1 becomes 20. For masks
        // 3, the first pass takes in masks 2 and the second masks 1, which already includes masks
        // 0.
        for (std::size_t masks = 0; masks < kPawnMasks; ++masks) {
            if ((masks & bit) != 0)
                fewestMen_[masks] = std::min(fewestMen_[masks], fewestMen_[masks ^ bit]);
        }
    }
}

bool EcoTable::MayHaveKey(const LibraryKey& key) const {
    const std::size_t slot = KeyFilterSlot(key);
    // The bit test spares most absent keys the map lookup; the map then settles the keys that
    // merely share a slot.
    return (keyFilter_[slot / 64] >> (slot % 64) & 1) != 0 && byKey_.contains(key.Packed());
}

bool EcoTable::MayStillMatch(const Position& position) const {
    if (fewestMen_.empty()) return true;
    const std::uint64_t material = EcoMaterialOf(position);
    // Men never come back: with 20 men left and a fewest of 22 for these pawns, no later position
    // can match. Losing first-rank pawns only shrinks the set of masks, whose fewest is then the
    // same or higher, so a false answer stays false for the rest of the line.
    return MenOf(material) >= int{fewestMen_[PawnMasksOf(material)]};
}

namespace {

bool HashAllows(const EcoEntry& entry, std::uint64_t hash) {
    return !entry.hash || *entry.hash == hash;
}

}  // namespace

const EcoEntry* EcoTable::Match(const LibraryKey& key, std::uint64_t hash) const {
    const auto found = byKey_.find(key.Packed());
    if (found == byKey_.end()) return nullptr;
    // Backwards, so the latest entry whose hash allows it wins; an entry without a hash accepts
    // any. The pointer returned leads into the table and must not outlive it.
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
        if (HashAllows(entries_[*it], hash)) return &entries_[*it];
    }
    return nullptr;
}

const EcoEntry* EcoTable::MatchByScan(const LibraryKey& key, std::uint64_t hash) const {
    const EcoEntry* matched = nullptr;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty table.
    for (std::size_t i = 0; i + 1 < entries_.size(); ++i) {
        const EcoEntry& entry = entries_[i];
        if (entry.key && *entry.key == key && !entry.text.empty() && HashAllows(entry, hash))
            matched = &entry;
    }
    return matched;
}

const EcoEntry* EcoTable::FindById(std::int32_t id) const {
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &entries_[found->second];
}

namespace {

// The side table of the bytes when it was made for these ECO.lib bytes, with one value for
// each record: values made for another ECO.lib would speak of the wrong positions.
std::optional<HashSideFile> SideTableFor(std::optional<std::string_view> bytes,
                                         std::string_view libBytes, std::size_t records) {
    if (!bytes) return std::nullopt;
    std::optional<HashSideFile> side = DecodeHashSideFile(*bytes);
    if (side && (side->binding != ChecksumOf(libBytes) || side->hashes.size() != records))
        side.reset();
    return side;
}

}  // namespace

std::optional<EcoTable> ParseEcoTable(std::string_view datBytes, std::string_view libBytes,
                                      std::optional<std::string_view> hashBytes,
                                      std::optional<std::string_view> materialBytes) {
    std::vector<EcoEntry> entries;
    // The division drops an incomplete record at the end.
    const std::size_t records = libBytes.size() / kEcoRecordSize;
    const std::optional<HashSideFile> side = SideTableFor(hashBytes, libBytes, records);
    // Material is of use only with the hashes: a match by key alone would switch the bound off
    // anyway.
    const std::optional<HashSideFile> material =
        side ? SideTableFor(materialBytes, libBytes, records) : std::nullopt;
    for (std::string_view line : SplitLines(datBytes)) {
        auto entry = ParseLine(line);
        // One bad line refuses the whole table; skipping it would pair every later line with the
        // wrong record.
        if (!entry) return std::nullopt;
        const std::size_t index = entries.size();
        if (index < records) {
            // Entry 2 starts at 2 * 16 + 8 = 40, and its four words take bytes 40 to 47.
            const std::size_t at = index * kEcoRecordSize + 8;
            LibraryKey key;
            for (int k = 0; k < 4; ++k)
                key.W[k] = Word(libBytes, at + 2 * static_cast<std::size_t>(k));
            entry->key = key;
            if (side) entry->hash = side->hashes[index];
            if (material) entry->material = material->hashes[index];
        }
        entries.push_back(std::move(*entry));
    }
    return EcoTable(std::move(entries));
}

std::optional<EcoTable> ReadEcoTable(const std::filesystem::path& folder) {
    const auto dat = ReadWholeFile(folder / std::string(kEcoDatName));
    const auto lib = ReadWholeFile(folder / std::string(kEcoLibName));
    if (!dat || !lib) return std::nullopt;
    // Missing side tables are no failure: without hashes the key alone decides, and without
    // material no line is cut short.
    const auto hashes = ReadWholeFile(folder / std::string(kEcoHashFileName));
    const auto material = ReadWholeFile(folder / std::string(kEcoMaterialFileName));
    // The views point into the strings above, which must live until ParseEcoTable returns; taking
    // the optional by reference avoids a view into a copy.
    auto view = [](const std::optional<std::string>& bytes) {
        return bytes ? std::optional<std::string_view>(*bytes) : std::nullopt;
    };
    return ParseEcoTable(*dat, *lib, view(hashes), view(material));
}

// Binds the values to these ECO.lib bytes by checksum, so any change to ECO.lib calls for new side
// tables. There must be one value per record, in record order, or ParseEcoTable passes the table
// over.
std::string EcoHashTableBytes(std::string_view libBytes, std::span<const std::uint64_t> hashes) {
    return EncodeHashSideFile(ChecksumOf(libBytes), hashes);
}

std::string EcoRecordBytes(const LibraryKey& key) {
    std::string bytes(kEcoRecordSize, '\0');
    for (int k = 0; k < 4; ++k) {
        const std::size_t at = 8 + 2 * static_cast<std::size_t>(k);
        // The reverse of Word: 0x1234 is stored as 34 12 (hex), so ParseEcoTable reads back the
        // same key.
        bytes[at] = static_cast<char>(key.W[k] & 0xFF);
        bytes[at + 1] = static_cast<char>(key.W[k] >> 8);
    }
    return bytes;
}

}  // namespace qor
