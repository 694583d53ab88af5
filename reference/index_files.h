// The files of an index and their layout. Every number is little-endian and written field by
// field. A build writes its data files under names that carry its generation, then the
// manifest, which names the generation and the size of each file; until the manifest is
// renamed into place the previous generation stays whole, so a build that is killed leaves the
// previous index usable. Files of other generations are removed by the next build.
//
//   index.qref            the manifest (fixed size, checked by a hash of its bytes)
//   positions-G.dat       32-byte header, then 12-byte records sorted by key, move, game:
//                         48 bits of key and the packed move (u64), the game number (u32)
//   buckets-G.dat         32-byte header, then 2^18 + 1 u64: the first record of each value of
//                         the key's top 18 bits
//   summary-G.dat         32-byte header, then 48-byte figures of every (key, move) with many
//                         games, sorted as the positions: so that wide trees need no game reads
//   games-G.dat           32-byte header, then 32-byte records of game 1, 2, ...
//   players-G.dat, events-G.dat   32-byte header, then u64 offsets (count + 1), then the texts
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "reference/reference_types.h"

namespace qor::reference::files {

inline constexpr const char* kManifestName = "index.qref";
inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kPositionSize = 12;
inline constexpr std::size_t kGameSize = 32;
inline constexpr std::size_t kSummarySize = 48;
inline constexpr int kBucketBits = 18;
inline constexpr std::size_t kBucketCount = std::size_t{1} << kBucketBits;
// A (key, move) with at least this many games gets its figures in the summary.
inline constexpr std::uint32_t kSummaryThreshold = 48;

enum class Kind : std::uint8_t { Positions = 0, Buckets, Summary, Games, Players, Events };
inline constexpr int kKindCount = 6;
// "positions", "buckets", ...
const char* KindName(Kind kind);
std::string DataFileName(Kind kind, std::uint64_t generation);
// 8 bytes naming the kind at the start of its file.
std::string_view KindMagic(Kind kind);

// ---- Little-endian fields ------------------------------------------------------------------

inline void Put16(char* at, std::uint16_t v) {
    at[0] = static_cast<char>(v);
    at[1] = static_cast<char>(v >> 8);
}
inline void Put32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>(v >> (8 * i));
}
inline void Put64(char* at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<char>(v >> (8 * i));
}
inline std::uint16_t Get16(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}
inline std::uint32_t Get32(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
inline std::uint64_t Get64(const char* at) {
    return static_cast<std::uint64_t>(Get32(at)) | static_cast<std::uint64_t>(Get32(at + 4)) << 32;
}

// ---- Records ----------------------------------------------------------------------------------

// Key (top 48 bits) and packed move (low 16 bits) in one number, then the game.
struct PositionRecord {
    std::uint64_t keyMove = 0;
    std::uint32_t game = 0;
    bool operator<(const PositionRecord& o) const {
        return keyMove != o.keyMove ? keyMove < o.keyMove : game < o.game;
    }
    bool operator==(const PositionRecord&) const = default;
};
inline constexpr std::uint64_t kKeyMask = ~std::uint64_t{0xFFFF};
inline std::uint64_t KeyMove(std::uint64_t key, std::uint16_t packedMove) {
    return (key & kKeyMask) | packedMove;
}
inline void PutPosition(char* at, const PositionRecord& r) {
    Put64(at, r.keyMove);
    Put32(at + 8, r.game);
}
inline PositionRecord GetPosition(const char* at) {
    return PositionRecord{Get64(at), Get32(at + 8)};
}
inline std::size_t BucketOf(std::uint64_t keyMove) {
    return static_cast<std::size_t>(keyMove >> (64 - kBucketBits));
}

namespace game_flags {
inline constexpr std::uint8_t Unreadable = 1;  // no positions stored
inline constexpr std::uint8_t SetUp = 2;       // starts from a FEN tag
}  // namespace game_flags

struct GameRecord {
    std::uint64_t offset = 0;
    std::uint32_t line = 0;  // cut to 2^32 - 1
    std::uint32_t white = 0;
    std::uint32_t black = 0;
    std::uint32_t event = 0;
    std::uint16_t whiteElo = 0;
    std::uint16_t blackElo = 0;
    std::uint16_t year = 0;
    GameResult result = GameResult::Unknown;
    std::uint8_t flags = 0;
};
void PutGame(char* at, const GameRecord& g);
GameRecord GetGame(const char* at);

struct SummaryRecord {
    std::uint64_t keyMove = 0;
    std::uint32_t games = 0;
    std::uint32_t whiteWins = 0;
    std::uint32_t draws = 0;
    std::uint32_t blackWins = 0;
    std::uint64_t yearSum = 0;
    std::uint32_t yearCount = 0;
    std::uint16_t lastYear = 0;
    std::uint16_t bestRating = 0;
    std::uint32_t bestGame = 0;  // the game of the player shown; 0: none
    std::uint32_t reserved = 0;
};
void PutSummary(char* at, const SummaryRecord& s);
SummaryRecord GetSummary(const char* at);

// ---- Headers -----------------------------------------------------------------------------------

// magic (8), generation (8), count (8), reserved (8).
void PutHeader(char* at, Kind kind, std::uint64_t generation, std::uint64_t count);
struct Header {
    std::uint64_t generation = 0;
    std::uint64_t count = 0;
};
std::optional<Header> GetHeader(std::string_view bytes, Kind kind);

// ---- Manifest ----------------------------------------------------------------------------------

struct Manifest {
    std::uint64_t generation = 0;
    std::uint32_t depth = 0;
    std::string pgn;  // absolute path, as the system spells it
    std::uint64_t pgnSize = 0;
    std::int64_t pgnTime = 0;   // last write time, nanoseconds since the epoch
    std::uint64_t pgnHash = 0;  // ContentHash of the PGN's bytes
    std::uint64_t lines = 0;    // line ends in the PGN
    bool cleanEnd = false;      // the last game ends with its result: growth may be appended
    bool hasRatings = false;
    std::uint64_t games = 0;
    std::uint64_t positions = 0;
    std::uint64_t summaries = 0;
    std::uint64_t players = 0;
    std::uint64_t events = 0;
    std::uint64_t unreadable = 0;
    std::uint64_t fileSizes[kKindCount] = {};
};

inline constexpr std::size_t kMaxPathBytes = 4096;
std::string EncodeManifest(const Manifest& manifest);

enum class ManifestProblem : std::uint8_t { None, Foreign, Damaged };
struct ManifestReading {
    ManifestProblem problem = ManifestProblem::Damaged;
    std::string reason;
    Manifest manifest;
};
ManifestReading DecodeManifest(std::string_view bytes);

// ---- Hashing the PGN --------------------------------------------------------------------------

// A 64-bit hash of a byte stream fed in pieces of any size: the same bytes give the same
// hash however they are cut.
class ContentHash {
  public:
    void Add(const char* data, std::size_t size);
    std::uint64_t Value() const;

  private:
    std::uint64_t state_ = 0x243F6A8885A308D3ULL;
    std::uint64_t length_ = 0;
    char tail_[8] = {};
    std::size_t tailSize_ = 0;
    void Mix(std::uint64_t word);
};

// ---- The PGN's stamp ---------------------------------------------------------------------------

struct Stamp {
    std::uint64_t size = 0;
    std::int64_t time = 0;
};
std::optional<Stamp> StampOf(const std::filesystem::path& file, std::error_code& error);

}  // namespace qor::reference::files
