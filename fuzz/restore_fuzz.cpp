// A backup file from outside, listed and restored as Tools > Restore does, into a sandbox.
//
// The listing must account for every byte it lists; the restore, with every file selected
// and every question answered Yes, may write only below the start folder: the folders
// around it (and the folder a link inside it points to) must stay as they were, whatever
// ".." or link the names hold. The input is also taken as the lines of one file: a backup of
// it must list that file's size and restore it line for line, lines beginning with "%"
// included.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "platform/headless_platform.h"
#include "storage/backup_format.h"
#include "storage/restore.h"
#include "storage/restore_listing.h"
#include "storage/text_file.h"

namespace {

using namespace qor;
using fuzz::Finding;
namespace fs = std::filesystem;

// root/up1/up2/start, with start/link -> root/outside and start/dangling -> a file there.
struct Sandbox {
    Sandbox() {
        root = fuzz::ScratchFolder() / "sandbox";
        fs::remove_all(root);
        start = root / "up1" / "up2" / "start";
        outside = root / "outside";
        fs::create_directories(start);
        fs::create_directories(outside);
        Reset();
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The start folder holds only its two links again.
    void Reset() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(start, error)) {
            const std::string name = entry.path().filename().string();
            if (name != "link" && name != "dangling") fs::remove_all(entry.path(), error);
        }
        if (!fs::is_symlink(start / "link", error))
            fs::create_directory_symlink(outside, start / "link", error);
        if (!fs::is_symlink(start / "dangling", error))
            fs::create_symlink(outside / "new.qor", start / "dangling", error);
    }

    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            names.insert(entry.path().filename().string());
        return names;
    }

    void CheckNothingEscaped() const {
        if (!Names(outside).empty()) Finding("a file was written through the link");
        if (Names(root) != std::set<std::string>{"backup.bck", "outside", "up1"})
            Finding("a file was written beside the sandbox's folders");
        if (Names(root / "up1") != std::set<std::string>{"up2"} ||
            Names(root / "up1" / "up2") != std::set<std::string>{"start"})
            Finding("a file was written above the start folder");
    }

    fs::path root, start, outside;
};

Sandbox& TheSandbox() {
    static Sandbox sandbox;
    return sandbox;
}

void WriteBackup(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CheckListing(std::string_view bytes) {
    const BackupListing listing = ListBackup(bytes);
    std::uint64_t sum = 0;
    for (const BackupEntry& entry : listing.entries) {
        if (entry.size == 0) Finding("an entry without lines is listed");
        sum += entry.size;
    }
    if (sum != listing.total) Finding("the total is not the sum of the sizes");
    // Nothing is listed for more bytes than the backup holds with CR LF line ends.
    if (listing.total > bytes.size() + 2 * SplitLines(bytes).size())
        Finding("the listing counts more than the file holds");
}

RestoreResult Restore(Sandbox& sandbox) {
    HeadlessPlatform platform;
    Session session(platform);
    session.app.startDirectory = sandbox.start.string();
    RestoreDialog dialog(session);
    if (!dialog.Load(sandbox.root / "backup.bck")) Finding("a backup that exists was not read");
    return dialog.RestoreSelected();
}

void CheckArbitraryBackup(Sandbox& sandbox, std::string_view bytes) {
    sandbox.Reset();
    WriteBackup(sandbox.root / "backup.bck", bytes);
    Restore(sandbox);
    sandbox.CheckNothingEscaped();
}

// The input as the lines of one file, backed up and restored.
void CheckRoundTrip(Sandbox& sandbox, std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::string backup = std::string(kFoundEntryHeader) + "\\file.tra\r\n";
    std::string expected;
    for (std::string_view line : lines) {
        AppendContentLine(backup, line);
        expected += line;
        expected += "\r\n";
    }
    const BackupListing listing = ListBackup(backup);
    if (lines.empty()) {
        if (!listing.entries.empty()) Finding("an empty file is listed");
        return;
    }
    if (listing.entries.size() != 1 || listing.entries[0].name != "\\file.tra" ||
        listing.entries[0].size != expected.size())
        Finding("the backup of one file does not list as that file");

    sandbox.Reset();
    WriteBackup(sandbox.root / "backup.bck", backup);
    const RestoreResult result = Restore(sandbox);
    if (result.restored != 1) Finding("the one file was not restored");
    const std::optional<std::string> restored = ReadWholeFile(sandbox.start / "file.tra");
    if (!restored || *restored != expected) Finding("the file came back changed");
    sandbox.CheckNothingEscaped();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Sandbox& sandbox = TheSandbox();
    CheckListing(bytes);
    CheckArbitraryBackup(sandbox, bytes);
    CheckRoundTrip(sandbox, bytes);
    return 0;
}
