// The table of classified opening positions: ECO.dat names the lines (identifier, parent,
// text), ECO.lib holds one 16-byte record per line with the key of its position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/library_key.h"

namespace qor {

inline constexpr std::string_view kEcoDatName = "ECO.dat";
inline constexpr std::string_view kEcoLibName = "ECO.lib";
inline constexpr std::string_view kEcoFilesAbsent = "Files ECO.DAT or ECO.LIB absent or corrupt";
// Of each line of ECO.dat only this many characters are read.
inline constexpr std::size_t kEcoLineWidth = 40;
inline constexpr std::size_t kEcoRecordSize = 16;

struct EcoEntry {
    std::int32_t id = 0;
    // The identifier of the entry one level up; a value no entry has for a top entry.
    std::int32_t parent = 0;
    // Optional ECO code (letter A to E and two digits), the level character, the name.
    std::string text;
    // None when ECO.lib holds no record for the line: such an entry never matches.
    std::optional<LibraryKey> key;
};

class EcoTable {
  public:
    EcoTable() = default;
    explicit EcoTable(std::vector<EcoEntry> entries);

    const std::vector<EcoEntry>& Entries() const { return entries_; }

    // The entry a position with this key is classified by: of the entries that take part in
    // matching (all but the last, with a key and a text) the last one with this key.
    const EcoEntry* Match(const LibraryKey& key) const;
    // The same by comparing the key with every entry in file order, later ones replacing
    // earlier ones; Match gives the same answer from an index.
    const EcoEntry* MatchByScan(const LibraryKey& key) const;

    // The first entry with this identifier.
    const EcoEntry* FindById(std::int32_t id) const;

  private:
    std::vector<EcoEntry> entries_;
    std::unordered_map<std::uint64_t, std::size_t> byKey_;
    std::unordered_map<std::int32_t, std::size_t> byId_;
};

// Reads the two files' bytes. ECO.dat is text (CR LF or LF), one entry a line: the
// identifier up to the first ",", the parent up to the second, the text after it; only the
// first kEcoLineWidth characters of a line count. Line i takes the key of record i of
// ECO.lib (its bytes 8 to 15); a line beyond the records keeps no key. Nullopt when a line
// is not of that shape.
std::optional<EcoTable> ParseEcoTable(std::string_view datBytes, std::string_view libBytes);

// ECO.dat and ECO.lib from the folder; nullopt when either is missing, unreadable or does
// not parse (the caller shows kEcoFilesAbsent).
std::optional<EcoTable> ReadEcoTable(const std::filesystem::path& folder);

// The 16 bytes of an ECO.lib record for a key: bytes 0 to 7 zero (they are not read), then
// the four words, little-endian.
std::string EcoRecordBytes(const LibraryKey& key);

}  // namespace qor
