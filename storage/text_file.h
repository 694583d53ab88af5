// Whole-file reading split into lines, and replacing a file without ever losing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/file_stamp.h"

namespace qor {

// How a file that is a symbolic link is treated when it is read or written.
enum class LinkPolicy {
    Follow,  // the file it points to is read or replaced (a file the user opened through a link)
    Refuse,  // nothing is read or written (ELOOP): work on a folder of game files stays in it
};

// Reads the bytes of a regular file into the buffer (which keeps its capacity); only a
// regular file is read: a named pipe, a device or a socket is refused at once, without
// waiting for a writer, and a folder too. The system's reason, or an empty code on success;
// the buffer is empty on failure.
// With LinkPolicy::Refuse a link is not read (ELOOP).
std::error_code ReadFileInto(const std::filesystem::path& file, std::string& bytes,
                             LinkPolicy links = LinkPolicy::Follow);

// Why the path cannot be read as a file: the reason ReadFileInto would give, without reading
// it (an empty code for a regular file that opens).
std::error_code UnreadableReason(const std::filesystem::path& file);

// "Cannot read " + file + ": " + the reason.
std::string ReadFailureText(const std::filesystem::path& file, const std::error_code& reason);

// The bytes of a file; nullopt when it is missing, a folder or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// The same into a buffer that keeps its capacity from one file to the next; false (and the
// buffer empty) when the file is missing, a folder or unreadable.
bool ReadWholeFileInto(const std::filesystem::path& file, std::string& bytes);

// The lines of a text, ended by CR LF or by LF alone; a last line without an end counts.
// The views point into the text.
std::vector<std::string_view> SplitLines(std::string_view text);

// A path from the bytes of a file name as the program keeps it.
std::filesystem::path PathFromName(std::string_view name);

// Writes the bytes to a temporary file in the target's folder and renames it over the
// target, so that a failure at any point leaves the old file as it was; temporary files of
// the same target left by an earlier write that was cut off (a minute or more untouched) are
// removed first. The temporary name has 30 bytes, whatever the target's. With a backup name,
// an existing target is first copied there (in the same careful way). False on any failure;
// nothing of the attempt is left behind. A read-only target is refused, as writing into it
// would be. With `reason`, a failure leaves there the system's error (no space left,
// permission denied, is a directory, ...), a success an empty code.
bool ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         const std::optional<std::filesystem::path>& backup = std::nullopt,
                         std::error_code* reason = nullptr);

struct AtomicWrite {
    // An existing target is first copied there, in the same careful way.
    std::optional<std::filesystem::path> backup;
    LinkPolicy links = LinkPolicy::Follow;
    // Sync the temporary file before the rename and the folder after it, so that a power cut
    // leaves the old file or the new one. Off only for many new files in a new folder, which
    // the caller makes durable at once with SyncFileSystem and SyncFolder.
    bool sync = true;
    // Permissions of the file written, new or replacing one; none: a new file gets 0666 less
    // the umask and a replaced one keeps its own.
    std::optional<std::filesystem::perms> perms;
};

// The one way the program writes a file: the bytes go to a temporary file in the target's
// folder (created anew, never through a link), which is synced and renamed over the target;
// then the folder is synced. A failure at any point leaves the old file as it was and no
// temporary file. A read-only target or a folder is refused. Returns the system's error, or
// an empty code on success.
std::error_code WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                    const AtomicWrite& how = {});

// Creates a new file of that name (never an existing one, never through a link) with the
// permissions less the umask and writes the bytes, synced to the disk when asked. Returns the
// system's error, or an empty code on success; a file it created stays behind on failure. A
// piece of WriteFileAtomically, for files whose renames the caller orders itself.
std::error_code WriteNewFile(const std::filesystem::path& file, std::string_view bytes,
                             bool sync = true, unsigned mode = 0666);

// Makes the entries of the folder (renames, new and removed files) durable. Folders that
// cannot be synced on their file system count as synced.
std::error_code SyncFolder(const std::filesystem::path& folder);

// Makes everything written to the file system holding the folder durable: one call after
// writing many files instead of one sync each.
std::error_code SyncFileSystem(const std::filesystem::path& folder);

// "Cannot write " + file + ": " + the system's reason, as every write failure is told.
std::string WriteFailureText(const std::filesystem::path& file, const std::error_code& reason);

// The stamp of the file a path names (through a link); a missing file has exists false.
FileStamp StampOf(const std::filesystem::path& file);

// A file written in pieces the way WriteFileAtomically (without a backup) writes it whole,
// for output too large to hold: the pieces go to a temporary file beside the target, which
// Commit syncs and renames over it. Until then the target stays as it was; a stream that is
// not committed, or fails, leaves no temporary file behind. The first failure is kept and
// every later call does nothing.
class AtomicFileStream {
  public:
    explicit AtomicFileStream(const std::filesystem::path& target);
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    void Append(std::string_view bytes);
    // The system's error of the whole write, or an empty code when the target now holds
    // every piece.
    std::error_code Commit();
    const std::error_code& Error() const { return error_; }

  private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::optional<std::filesystem::perms> perms_;
    int descriptor_ = -1;
    std::error_code error_;
};

}  // namespace qor
