// The data files of one index generation, mapped and checked: sizes, headers, the bucket
// table's order and the string tables' offsets, so that every later access can be bounded by
// the counts alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "reference/file_io.h"
#include "reference/index_files.h"

namespace qor::reference {

class StringTable {
  public:
    bool Attach(std::string_view bytes, files::Kind kind, std::uint64_t generation,
                std::uint64_t count);
    std::uint64_t Count() const { return count_; }
    // Empty for an id out of range.
    std::string_view At(std::uint64_t id) const;

  private:
    const char* offsets_ = nullptr;
    const char* texts_ = nullptr;
    std::uint64_t count_ = 0;
    std::uint64_t textSize_ = 0;
};

class IndexData {
  public:
    // Maps and checks the files the manifest names; the reason when one fails.
    std::optional<std::string> Open(const std::filesystem::path& folder,
                                    const files::Manifest& manifest);

    const files::Manifest& Manifest() const { return manifest_; }
    std::uint64_t PositionCount() const { return manifest_.positions; }
    files::PositionRecord Position(std::uint64_t i) const {
        return files::GetPosition(positions_.Data() + files::kHeaderSize +
                                  i * files::kPositionSize);
    }
    // The records whose key has these top 48 bits: [first, last).
    std::pair<std::uint64_t, std::uint64_t> RangeOfKey(std::uint64_t key) const;

    std::uint64_t GameCount() const { return manifest_.games; }
    // Game number 1 .. GameCount().
    files::GameRecord Game(std::uint64_t number) const {
        return files::GetGame(games_.Data() + files::kHeaderSize + (number - 1) * files::kGameSize);
    }
    // The summary of a key and move, if it has one.
    std::optional<files::SummaryRecord> Summary(std::uint64_t keyMove) const;

    const StringTable& Players() const { return players_; }
    const StringTable& Events() const { return events_; }
    // The game's offset and where the next one starts (the PGN's indexed size for the last).
    std::pair<std::uint64_t, std::uint64_t> GameSpan(std::uint64_t number) const;

  private:
    files::Manifest manifest_;
    MappedFile positions_, buckets_, summary_, games_, playersFile_, eventsFile_;
    StringTable players_, events_;
};

}  // namespace qor::reference
