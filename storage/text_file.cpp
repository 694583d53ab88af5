#include "storage/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

namespace qor {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// A name in the target's folder that nobody else uses: hidden, with a random part so that
// two programs saving side by side do not meet.
fs::path TemporaryNameBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const unsigned number = seed ^ (counter.fetch_add(1) * 2654435761u);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", number);
    fs::path name = target;
    name.replace_filename("~" + target.filename().string() + suffix);
    return name;
}

// Creates a new file (never an existing one) and writes the bytes; false on any failure.
bool WriteNewFile(const fs::path& file, std::string_view bytes) {
    FileHandle handle(std::fopen(file.string().c_str(), "wbx"));
    if (!handle) return false;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), handle.get()) != bytes.size())
        return false;
    if (std::fflush(handle.get()) != 0) return false;
    return std::fclose(handle.release()) == 0;
}

// Writes a temporary file and renames it over the target. The temporary file is removed on
// failure.
bool WriteAndRename(const fs::path& target, std::string_view bytes,
                    const std::optional<fs::perms>& perms) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path temporary = TemporaryNameBeside(target);
        std::error_code error;
        if (fs::exists(temporary, error)) continue;
        if (!WriteNewFile(temporary, bytes)) {
            fs::remove(temporary, error);
            // A name taken in the meantime is worth another try; anything else is not.
            if (fs::exists(temporary, error)) continue;
            return false;
        }
        if (perms) fs::permissions(temporary, *perms, error);
        fs::rename(temporary, target, error);
        if (error) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
        return true;
    }
    return false;
}

}  // namespace

bool ReadWholeFileInto(const fs::path& file, std::string& bytes) {
    bytes.clear();
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return false;
    struct stat status {};
    bool good = ::fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode);
    // The size is a first guess only: the file may grow or shrink while it is read.
    std::size_t size = good && status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    bytes.resize(size + 1);
    std::size_t got = 0;
    while (good) {
        if (got == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
        const ::ssize_t n = ::read(descriptor, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) good = false;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(descriptor);
    bytes.resize(good ? got : 0);
    return good;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::string bytes;
    if (!ReadWholeFileInto(file, bytes)) return std::nullopt;
    return bytes;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::size_t stop = end;
        if (stop > start && end < text.size() && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

fs::path PathFromName(std::string_view name) {
    // Names are bytes; the file system takes them as they are.
    return fs::path(std::string(name));
}

bool ReplaceFileContents(const fs::path& requested, std::string_view bytes,
                         const std::optional<fs::path>& backup) {
    std::error_code error;
    // Saving through a link replaces the file it points to, not the link.
    fs::path target = requested;
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::canonical(target, error);
        if (error) return false;
        target = resolved;
    }
    if (target.filename().empty()) return false;
    if (fs::is_directory(target, error)) return false;

    std::optional<fs::perms> perms;
    const bool exists = fs::exists(target, error);
    if (exists) {
        perms = fs::status(target, error).permissions();
        // A file made read-only stays protected: the rename must not get round that.
        if (error || (*perms & fs::perms::owner_write) == fs::perms::none) return false;
    }

    if (backup && exists && !fs::equivalent(target, *backup, error)) {
        auto previous = ReadWholeFile(target);
        if (!previous || !WriteAndRename(*backup, *previous, perms)) return false;
    }
    return WriteAndRename(target, bytes, perms);
}

}  // namespace qor
