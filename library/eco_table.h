// The table of classified opening positions: ECO.dat names the lines (identifier, parent,
// text), ECO.lib holds one 16-byte record per line with the key of its position, and the
// side table ECOHash.dat the strong hash of each record's position, which confirms a match
// of the key (many positions share a key). A second side table, ECOMen.dat, tells what each
// record's position holds that a game only ever loses (see EcoMaterialOf), so that a game line
// is followed no further than the table can still match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/position.h"
#include "library/library_key.h"

namespace qor {

inline constexpr std::string_view kEcoDatName = "ECO.dat";
inline constexpr std::string_view kEcoLibName = "ECO.lib";
inline constexpr std::string_view kEcoFilesAbsent = "Files ECO.DAT or ECO.LIB absent or corrupt";
// Of each line of ECO.dat only this many characters are read.
inline constexpr std::size_t kEcoLineWidth = 40;
inline constexpr std::size_t kEcoRecordSize = 16;
inline constexpr std::string_view kEcoMaterialFileName = "ECOMen.dat";

struct EcoEntry {
    std::int32_t id = 0;
    // The identifier of the entry one level up; a value no entry has for a top entry.
    std::int32_t parent = 0;
    // Optional ECO code (letter A to E and two digits), the level character, the name.
    std::string text;
    // None when ECO.lib holds no record for the line: such an entry never matches.
    std::optional<LibraryKey> key;
    // The strong hash (PositionHash) of the position, from the side table; none without one,
    // and the key alone decides.
    std::optional<std::uint64_t> hash;
    // EcoMaterialOf the position, from the second side table; none without one.
    std::optional<std::uint64_t> material;
};

// What a game can only lose as it goes on, packed into one number: bits 0 to 7 the files of
// White's pawns still on rank 2 (bit 0 the a-file), bits 8 to 15 those of Black's pawns on
// rank 7, bits 16 to 23 the number of men. Pawns never return to their first rank and men
// are never added, so a later position of a game never has a pawn or a man more than this.
std::uint64_t EcoMaterialOf(const Position& position);

class EcoTable {
  public:
    EcoTable() = default;
    explicit EcoTable(std::vector<EcoEntry> entries);

    const std::vector<EcoEntry>& Entries() const { return entries_; }

    // The entry a position with this key and strong hash is classified by: of the entries
    // that take part in matching (all but the last, with a key and a text) the last one with
    // this key whose hash is this hash (or that has no hash).
    const EcoEntry* Match(const LibraryKey& key, std::uint64_t hash) const;
    // The same by comparing with every entry in file order, later ones replacing earlier
    // ones; Match gives the same answer from an index.
    const EcoEntry* MatchByScan(const LibraryKey& key, std::uint64_t hash) const;

    // The first entry with this identifier.
    const EcoEntry* FindById(std::int32_t id) const;

    // False when no entry that takes part in matching has this key: Match would find none,
    // whatever the hash, so the caller need not work the hash out.
    bool MayHaveKey(const LibraryKey& key) const;

    // Whether this position or one after it in a game can still be classified: false only
    // when the table knows the material of every position it can match (each confirmed by
    // its strong hash, so the key alone never decides) and none of them has no more pawns on
    // their first ranks and no more men than this position. Always true otherwise.
    bool MayStillMatch(const Position& position) const;
    // Whether MayStillMatch can ever be false for this table.
    bool Bounded() const { return !fewestMen_.empty(); }

  private:
    std::vector<EcoEntry> entries_;
    // The entries that take part in matching, by key, in file order.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byKey_;
    std::unordered_map<std::int32_t, std::size_t> byId_;
    // A quick first test of a key before the index: one bit per value of a mix of its words.
    std::vector<std::uint64_t> keyFilter_;
    // For each pair of masks of first-rank pawns (White's in the low byte), the fewest men of
    // a matching position whose first-rank pawns are among them; 255 for none. Empty when
    // the table does not know the material of all such positions.
    std::vector<std::uint8_t> fewestMen_;
};

// Reads the two files' bytes. ECO.dat is text (CR LF or LF), one entry a line: the
// identifier up to the first ",", the parent up to the second, the text after it; only the
// first kEcoLineWidth characters of a line count. Line i takes the key of record i of
// ECO.lib (its bytes 8 to 15); a line beyond the records keeps no key. Nullopt when a line
// is not of that shape. The side table's bytes give each line with a record its hash, when
// they are a side table made for these ECO.lib bytes; otherwise they are passed over. The
// material bytes are a side table of the same layout holding EcoMaterialOf each record's
// position, taken on the same terms.
std::optional<EcoTable> ParseEcoTable(std::string_view datBytes, std::string_view libBytes,
                                      std::optional<std::string_view> hashBytes = std::nullopt,
                                      std::optional<std::string_view> materialBytes = std::nullopt);

// ECO.dat, ECO.lib, ECOHash.dat and ECOMen.dat from the folder; nullopt when either of the
// first two is missing, unreadable or does not parse (the caller shows kEcoFilesAbsent).
std::optional<EcoTable> ReadEcoTable(const std::filesystem::path& folder);

// The side table for the records of ECO.lib and a value for each of their positions: the
// hashes for ECOHash.dat, EcoMaterialOf for ECOMen.dat.
std::string EcoHashTableBytes(std::string_view libBytes, std::span<const std::uint64_t> hashes);

// The 16 bytes of an ECO.lib record for a key: bytes 0 to 7 zero (they are not read), then
// the four words, little-endian.
std::string EcoRecordBytes(const LibraryKey& key);

}  // namespace qor
