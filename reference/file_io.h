// The index's own file handling: big files mapped for reading, and files written through a
// temporary in the same folder that is synced and renamed only when whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace qor::reference {

// A regular file mapped read-only (never through a link). Empty files map to an empty view.
class MappedFile {
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::error_code Open(const std::filesystem::path& file);
    std::string_view Bytes() const { return {data_, size_}; }
    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

  private:
    void Close();
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

// Writes a file in pieces into a temporary beside the target; Commit syncs it and renames it
// over the target, then syncs the folder. A writer destroyed without Commit removes its
// temporary. The first failure sticks and is what Commit returns.
class DurableWriter {
  public:
    explicit DurableWriter(std::filesystem::path target);
    ~DurableWriter();
    DurableWriter(const DurableWriter&) = delete;
    DurableWriter& operator=(const DurableWriter&) = delete;

    void Write(const char* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // Writes over bytes already written (a header filled in at the end).
    void WriteAt(std::uint64_t offset, std::string_view bytes);
    std::uint64_t Written() const { return written_; }
    std::error_code Commit();
    std::error_code Error() const { return error_; }
    const std::filesystem::path& Target() const { return target_; }

  private:
    void Flush();
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::string buffer_;
    std::uint64_t written_ = 0;
    std::error_code error_;
};

// Prefix of every temporary file of an index build.
inline constexpr std::string_view kTemporaryPrefix = ".tmp-";

// Syncs a folder so that renames in it last.
std::error_code SyncFolder(const std::filesystem::path& folder);

// "the disk is full" and the like, for a sentence.
std::string ReasonText(const std::error_code& error);

}  // namespace qor::reference
