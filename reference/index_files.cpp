/*
 * Turns the index's names, headers, records and manifest into bytes and back, and supplies the
 * content hash and file stamp. Each Put function and its Get partner share fixed byte offsets, so
 * they have to change together, along with the size constants. They do not check the buffer, so
 * the caller provides the room. The manifest ends in a hash of everything before it, which
 * decoding verifies before it accepts the fields.
 */
#include "reference/index_files.h"

#include <sys/stat.h>

#include <array>

namespace qor::reference::files {

namespace {

// Indexed by Kind, so the order must match the enum. These words are also part of the data file
// names, and changing one would leave existing files unfound.
constexpr std::array<const char*, kKindCount> kNames = {"positions", "buckets", "summary",
                                                        "games",     "players", "events"};
// Each is exactly 8 bytes, the length PutHeader copies and GetHeader compares.
constexpr std::array<std::string_view, kKindCount> kMagics = {"QRFPOS01", "QRFBKT01", "QRFSUM01",
                                                              "QRFGAM01", "QRFPLY01", "QRFEVT01"};

constexpr std::string_view kManifestMagic = "QORREFIX";
// magic, version, then the fixed fields, the path, and the hash of all that.
constexpr std::size_t kManifestFixed = 8 + 4 + 4 + 8 * 13 + 8 * kKindCount + 4;

std::uint64_t HashBytes(std::string_view bytes) {
    ContentHash hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.Value();
}

}  // namespace

const char* KindName(Kind kind) {
    return kNames[static_cast<int>(kind)];
}

std::string DataFileName(Kind kind, std::uint64_t generation) {
    char hex[17];
    // Takes the highest four bits first and always writes 16 digits: generation 26 of the games
    // gives games-000000000000001a.dat.
    for (int i = 0; i < 16; ++i)
        hex[i] = "0123456789abcdef"[(generation >> (60 - 4 * i)) & 15];
    hex[16] = 0;
    return std::string(KindName(kind)) + "-" + hex + ".dat";
}

std::string_view KindMagic(Kind kind) {
    return kMagics[static_cast<int>(kind)];
}

void PutGame(char* at, const GameRecord& g) {
    Put64(at, g.offset);
    Put32(at + 8, g.line);
    Put32(at + 12, g.white);
    Put32(at + 16, g.black);
    Put32(at + 20, g.event);
    Put16(at + 24, g.whiteElo);
    Put16(at + 26, g.blackElo);
    Put16(at + 28, g.year);
    at[30] = static_cast<char>(g.result);
    at[31] = static_cast<char>(g.flags);
}

GameRecord GetGame(const char* at) {
    GameRecord g;
    g.offset = Get64(at);
    g.line = Get32(at + 8);
    g.white = Get32(at + 12);
    g.black = Get32(at + 16);
    g.event = Get32(at + 20);
    g.whiteElo = Get16(at + 24);
    g.blackElo = Get16(at + 26);
    g.year = Get16(at + 28);
    // Keeps the low two bits, so a damaged byte still yields a value from 0 to 3; a stored 7 reads
    // as 3.
    g.result = static_cast<GameResult>(static_cast<std::uint8_t>(at[30]) & 3);
    g.flags = static_cast<std::uint8_t>(at[31]);
    return g;
}

// keyMove has to stay first: IndexData::Summary reads it alone from the start of each record while
// searching.
void PutSummary(char* at, const SummaryRecord& s) {
    Put64(at, s.keyMove);
    Put32(at + 8, s.games);
    Put32(at + 12, s.whiteWins);
    Put32(at + 16, s.draws);
    Put32(at + 20, s.blackWins);
    Put64(at + 24, s.yearSum);
    Put32(at + 32, s.yearCount);
    Put16(at + 36, s.lastYear);
    Put16(at + 38, s.bestRating);
    Put32(at + 40, s.bestGame);
    Put32(at + 44, s.reserved);
}

SummaryRecord GetSummary(const char* at) {
    SummaryRecord s;
    s.keyMove = Get64(at);
    s.games = Get32(at + 8);
    s.whiteWins = Get32(at + 12);
    s.draws = Get32(at + 16);
    s.blackWins = Get32(at + 20);
    s.yearSum = Get64(at + 24);
    s.yearCount = Get32(at + 32);
    s.lastYear = Get16(at + 36);
    s.bestRating = Get16(at + 38);
    s.bestGame = Get32(at + 40);
    s.reserved = Get32(at + 44);
    return s;
}

void PutHeader(char* at, Kind kind, std::uint64_t generation, std::uint64_t count) {
    std::memcpy(at, KindMagic(kind).data(), 8);
    Put64(at + 8, generation);
    Put64(at + 16, count);
    Put64(at + 24, 0);
}

// Checks only the length and the kind. The generation and count are returned as found, for the
// caller to compare with the manifest.
std::optional<Header> GetHeader(std::string_view bytes, Kind kind) {
    if (bytes.size() < kHeaderSize || bytes.substr(0, 8) != KindMagic(kind)) return std::nullopt;
    return Header{Get64(bytes.data() + 8), Get64(bytes.data() + 16)};
}

// The fixed part takes 172 bytes, so a 20-byte path gives 172 + 20 + 8 = 200 bytes in all.
std::string EncodeManifest(const Manifest& m) {
    std::string bytes(kManifestFixed + m.pgn.size() + 8, '\0');
    char* at = bytes.data();
    std::memcpy(at, kManifestMagic.data(), 8);
    Put32(at + 8, kFormatVersion);
    Put32(at + 12, m.depth);
    at += 16;
    // The position in this list is the format, because DecodeManifest picks the values by index.
    // The sixth packs two flags, 1 for cleanEnd and 2 for hasRatings, so both together store 3.
    // The last slot is written as zero and not read back.
    const std::uint64_t fields[] = {m.generation,
                                    m.pgnSize,
                                    static_cast<std::uint64_t>(m.pgnTime),
                                    m.pgnHash,
                                    m.lines,
                                    (m.cleanEnd ? 1u : 0u) | (m.hasRatings ? 2u : 0u),
                                    m.games,
                                    m.positions,
                                    m.summaries,
                                    m.players,
                                    m.events,
                                    m.unreadable,
                                    0};
    for (std::uint64_t f : fields) {
        Put64(at, f);
        at += 8;
    }
    for (std::uint64_t size : m.fileSizes) {
        Put64(at, size);
        at += 8;
    }
    Put32(at, static_cast<std::uint32_t>(m.pgn.size()));
    at += 4;
    std::memcpy(at, m.pgn.data(), m.pgn.size());
    at += m.pgn.size();
    Put64(at, HashBytes(std::string_view(bytes.data(), bytes.size() - 8)));
    return bytes;
}

// The manifest in the result is complete only when problem is None. Magic and version are tested
// ahead of the hash, so an index of another version is reported as Foreign and not as Damaged.
ManifestReading DecodeManifest(std::string_view bytes) {
    ManifestReading r;
    if (bytes.size() < 8 || bytes.substr(0, 8) != kManifestMagic) {
        r.problem = ManifestProblem::Foreign;
        r.reason = "it is not an index of this program";
        return r;
    }
    if (bytes.size() < 12 || Get32(bytes.data() + 8) != kFormatVersion) {
        r.problem = ManifestProblem::Foreign;
        r.reason = "it is an index of another version";
        return r;
    }
    // Set in advance so that each early return below needs to give only its reason.
    r.problem = ManifestProblem::Damaged;
    // This one test covers all the fixed fields and the closing hash, so the reads up to the path
    // size need no checks of their own.
    if (bytes.size() < kManifestFixed + 8) {
        r.reason = "its manifest is cut short";
        return r;
    }
    const char* at = bytes.data() + 12;
    Manifest& m = r.manifest;
    m.depth = Get32(at);
    at += 4;
    std::uint64_t fields[13];
    for (auto& f : fields) {
        f = Get64(at);
        at += 8;
    }
    for (auto& size : m.fileSizes) {
        size = Get64(at);
        at += 8;
    }
    const std::uint32_t pathSize = Get32(at);
    at += 4;
    // The path size is not yet covered by the hash check, so it must account for the exact length
    // before anything relies on it.
    if (pathSize > kMaxPathBytes || bytes.size() != kManifestFixed + pathSize + 8) {
        r.reason = "its manifest has the wrong size";
        return r;
    }
    if (Get64(bytes.data() + bytes.size() - 8) != HashBytes(bytes.substr(0, bytes.size() - 8))) {
        r.reason = "its manifest fails its check";
        return r;
    }
    m.pgn.assign(at, pathSize);
    m.generation = fields[0];
    m.pgnSize = fields[1];
    m.pgnTime = static_cast<std::int64_t>(fields[2]);
    m.pgnHash = fields[3];
    m.lines = fields[4];
    m.cleanEnd = (fields[5] & 1) != 0;
    m.hasRatings = (fields[5] & 2) != 0;
    m.games = fields[6];
    m.positions = fields[7];
    m.summaries = fields[8];
    m.players = fields[9];
    m.events = fields[10];
    m.unreadable = fields[11];
    // A matching hash shows only that the bytes are as written, so the ranges are still checked.
    // Games, players and events must fit 32 bits because the records store their numbers in u32
    // fields.
    if (m.depth < 1 || m.depth > 255 || m.games > 0xFFFFFFFFULL || m.players > 0xFFFFFFFFULL ||
        m.events > 0xFFFFFFFFULL) {
        r.reason = "its manifest holds impossible figures";
        return r;
    }
    r.problem = ManifestProblem::None;
    return r;
}

// Each step can be reversed (the multiplier is odd), so from one state two different words always
// lead to different states. Stored manifests depend on these constants; changing them makes
// existing ones fail their check.
void ContentHash::Mix(std::uint64_t word) {
    state_ ^= word;
    state_ *= 0x9FB21C651E98DF25ULL;
    state_ ^= state_ >> 29;
}

// Words are cut at every 8 bytes of the whole stream, not of each piece, with up to 7 bytes
// waiting in tail_ between calls. Adding 5 bytes and then 12 uses 3 to complete the first word,
// mixes 8 more and keeps 1.
void ContentHash::Add(const char* data, std::size_t size) {
    length_ += size;
    // Ends with either an empty tail or no input left, so the loop below cannot overtake waiting
    // bytes.
    while (tailSize_ != 0 && size != 0) {
        tail_[tailSize_++] = *data++;
        --size;
        if (tailSize_ == 8) {
            Mix(Get64(tail_));
            tailSize_ = 0;
        }
    }
    for (; size >= 8; data += 8, size -= 8) {
        Mix(Get64(data));
    }
    while (size != 0) {
        tail_[tailSize_++] = *data++;
        --size;
    }
}

// Finishes on a copy, so more bytes can be added afterwards.
std::uint64_t ContentHash::Value() const {
    ContentHash copy = *this;
    char last[8] = {};
    std::memcpy(last, tail_, tailSize_);
    copy.Mix(Get64(last));
    // The last word is padded with zeros, so a final zero byte would otherwise go unnoticed; the
    // length tells such streams apart.
    copy.Mix(length_);
    return copy.state_;
}

// stat follows symbolic links, so a link to a regular file gives the target's stamp. Directories
// and other special files are refused with not_supported.
std::optional<Stamp> StampOf(const std::filesystem::path& file, std::error_code& error) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        error = std::error_code(errno, std::generic_category());
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::make_error_code(std::errc::not_supported);
        return std::nullopt;
    }
    // Clears what an earlier call may have left in the caller's error.
    error.clear();
    // Seconds are widened to 64 bits before scaling: 2 s and 5 ns become 2000000005.
    return Stamp{static_cast<std::uint64_t>(st.st_size),
                 static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace qor::reference::files
