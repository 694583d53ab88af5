// The side files that hold the strong hash (PositionHash) of each position of a file of
// 16-byte key records, in record order: "LibHash.dat" beside the library's two files and
// "ECOHash.dat" beside ECO.dat and ECO.lib. Programs that know only the key files never read
// them. A side file names the bytes it was made for by their checksum, so a side file left
// over from another library (or damaged) is recognised and not believed.
//
// Layout, little-endian: "QORHASH" and the version byte 1; the number n of hashes (64 bits);
// the checksum of the key files it belongs to; the checksum of the n hashes that follow;
// then n 64-bit hashes. Nothing may follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

inline constexpr std::string_view kLibraryHashFileName = "LibHash.dat";
inline constexpr std::string_view kEcoHashFileName = "ECOHash.dat";
inline constexpr std::size_t kHashSideHeaderSize = 32;

// A 64-bit checksum of a stream of bytes, fed in pieces of any size: the same bytes give
// the same value however they are cut. Not cryptographic; it tells files apart.
class Checksum64 {
  public:
    void Add(std::string_view bytes);
    std::uint64_t Value() const;

  private:
    void Block(const unsigned char* bytes);

    std::uint64_t lanes_[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                               0x082EFA98EC4E6C89ull};
    unsigned char pending_[32] = {};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

std::uint64_t ChecksumOf(std::string_view bytes);

struct HashSideFile {
    std::uint64_t binding = 0;  // the checksum of the key files it was made for
    std::vector<std::uint64_t> hashes;
};

std::string EncodeHashSideFile(std::uint64_t binding, std::span<const std::uint64_t> hashes);

// Nullopt for anything but a whole side file of this layout whose hashes match their
// checksum.
std::optional<HashSideFile> DecodeHashSideFile(std::string_view bytes);

}  // namespace qor
