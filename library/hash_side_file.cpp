/*
 * Packs a list of 64-bit hashes and a binding value into one byte string, and unpacks such a
 * string again. Encoding leaves a gap in the header for the checksum and fills it once the hashes
 * are written; decoding tests size, magic, count and checksum before it hands anything out.
 * Checksum64 consumes input in 32-byte blocks, holds the remainder between calls, and folds lanes,
 * remainder and total length together when asked for its value.
 */
#include "library/hash_side_file.h"

#include <bit>
#include <cstring>

namespace qor {

namespace {

constexpr std::string_view kMagic{"QORHASH\x01", 8};
constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// places must lie between 1 and 63, since with 0 the right shift would be by 64 bits, which is
// undefined.
constexpr std::uint64_t RotateLeft(std::uint64_t value, int places) {
    return (value << places) | (value >> (64 - places));
}

std::uint64_t GetLittle64(const unsigned char* at) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    std::uint64_t value = 0;
    // Starts at the highest byte, so that at[0] ends in the lowest bits: bytes 01 02 followed by
    // zeros give 0x0201.
    for (int i = 7; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

void PutLittle64(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

std::uint64_t Mix(std::uint64_t value) {
    value ^= value >> 33;
    value *= kPrime2;
    value ^= value >> 29;
    value *= kPrime1;
    return value ^ (value >> 32);
}

}  // namespace

void Checksum64::Block(const unsigned char* bytes) {
    // Four independent lanes, so that the multiplications do not wait for each other.
    for (int lane = 0; lane < 4; ++lane) {
        const std::uint64_t word = GetLittle64(bytes + 8 * lane);
        lanes_[lane] = RotateLeft(lanes_[lane] + word * kPrime2, 31) * kPrime1;
    }
}

void Checksum64::Add(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();
    total_ += size;
    if (pendingSize_ > 0) {
        // With 20 bytes pending and 50 new ones, 12 complete the block, 32 go straight through the
        // loop below and 6 are left pending.
        const std::size_t taken = std::min(size, sizeof pending_ - pendingSize_);
        std::memcpy(pending_ + pendingSize_, bytes, taken);
        pendingSize_ += taken;
        bytes += taken;
        size -= taken;
        // The input is used up here; going on would reset pendingSize_ to 0 and lose the bytes
        // gathered.
        if (pendingSize_ < sizeof pending_) return;
        Block(pending_);
        pendingSize_ = 0;
    }
    for (; size >= sizeof pending_; bytes += sizeof pending_, size -= sizeof pending_)
        Block(bytes);
    std::memcpy(pending_, bytes, size);
    pendingSize_ = size;
}

// Works on a copy of the state, so more bytes may be added afterwards.
std::uint64_t Checksum64::Value() const {
    std::uint64_t value = total_ * kPrime1;
    for (int lane = 0; lane < 4; ++lane)
        value = RotateLeft(value ^ Mix(lanes_[lane]), 27) * kPrime1 + kPrime2;
    for (std::size_t i = 0; i < pendingSize_; ++i)
        value = RotateLeft(value ^ (pending_[i] * kPrime2), 11) * kPrime1;
    return Mix(value);
}

std::uint64_t ChecksumOf(std::string_view bytes) {
    Checksum64 sum;
    sum.Add(bytes);
    return sum.Value();
}

std::string EncodeHashSideFile(std::uint64_t binding, std::span<const std::uint64_t> hashes) {
    std::string out;
    out.reserve(kHashSideHeaderSize + 8 * hashes.size());
    out.append(kMagic);
    PutLittle64(out, hashes.size());
    PutLittle64(out, binding);
    PutLittle64(out, 0);  // the checksum of the hashes, once they are written
    for (const std::uint64_t hash : hashes)
        PutLittle64(out, hash);
    std::string sum;
    PutLittle64(sum, ChecksumOf(std::string_view(out).substr(kHashSideHeaderSize)));
    // Offset 24 follows magic, count and binding, 8 bytes each; replacing 8 bytes by 8 leaves the
    // hashes in place.
    out.replace(24, 8, sum);
    return out;
}

std::optional<HashSideFile> DecodeHashSideFile(std::string_view bytes) {
    if (bytes.size() < kHashSideHeaderSize || bytes.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t count = GetLittle64(at + 8);
    // The count must describe exactly the bytes there are, which also bounds it.
    const std::size_t body = bytes.size() - kHashSideHeaderSize;
    // Dividing the body cannot overflow, as multiplying a huge count by 8 could. A body of 16
    // bytes needs a count of 2.
    if (body % 8 != 0 || count != body / 8) return std::nullopt;
    HashSideFile file;
    file.binding = GetLittle64(at + 16);
    // The sum covers the hashes alone; comparing the binding with the key files is left to the
    // caller.
    if (ChecksumOf(bytes.substr(kHashSideHeaderSize)) != GetLittle64(at + 24)) return std::nullopt;
    file.hashes.resize(static_cast<std::size_t>(count));
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(file.hashes.data(), at + kHashSideHeaderSize, 8 * file.hashes.size());
    } else {
        for (std::size_t i = 0; i < file.hashes.size(); ++i)
            file.hashes[i] = GetLittle64(at + kHashSideHeaderSize + 8 * i);
    }
    return file;
}

}  // namespace qor
