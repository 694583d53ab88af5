#include "storage/backup.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "storage/backup_format.h"
#include "storage/file_commands.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// What a new file gets: 0666 less the user's umask.
fs::perms NewFilePerms() {
    const ::mode_t mask = ::umask(077);
    ::umask(mask);
    return static_cast<fs::perms>(0666 & ~mask);
}

// Calling an empty std::function throws std::bad_function_call, and the default BackupDisplay
// holds nothing but empty ones, so the hooks are called through here.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

void Call(const std::function<void(std::string_view)>& hook, std::string_view text) {
    if (hook) hook(text);
}

class BackupWriter {
  public:
    explicit BackupWriter(const BackupDisplay& display) : display_(display) {}

    // Copies one file as an entry; false (nothing written, the file noted as left out) when
    // it cannot be read.
    bool Copy(std::string_view header, std::string_view name, const fs::path& file,
              std::size_t lineLength) {
        // A link's target may be anybody's file anywhere: only what lives here is packed.
        std::string bytes;
        const std::error_code reason = ReadFileInto(file, bytes, LinkPolicy::Refuse);
        if (reason == std::errc::too_many_symbolic_link_levels) {
            LeaveOut(file, "a link, left out");
            return false;
        }
        if (reason) {
            LeaveOut(file, "it cannot be read: " + reason.message());
            return false;
        }
        // The backup is never readable by more people than each file in it.
        std::error_code error;
        const fs::perms perms = fs::symlink_status(file, error).permissions();
        if (!error) perms_ &= perms;
        const std::size_t before = out_.size();
        out_ += header;
        out_ += name;
        out_ += "\r\n";
        std::size_t added = out_.size() - before;
        for (std::string_view line : SplitLines(bytes))
            added += AppendContentLine(out_, line.substr(0, lineLength));
        total_ += added;
        ++files_;
        return true;
    }

    void CopyFound(const fs::path& start, const fs::path& file) {
        Call(display_.source, file.string());
        const std::string name = EntryNameBelow(start, file);
        // The header is one line: a name with a line break in it would come back as another
        // name, and its file's first line as a header.
        if (name.find_first_of("\r\n") != std::string::npos) {
            LeaveOut(file, "its name holds a line break");
            return;
        }
        Copy(kFoundEntryHeader, name, file, std::string::npos);
    }

    void LeaveOut(const fs::path& file, std::string_view why) {
        leftOut_.push_back(VisibleName(file.string()) + " - " + std::string(why));
    }

    const std::string& Text() const { return out_; }
    fs::perms Perms() const { return perms_; }
    const std::vector<std::string>& LeftOut() const { return leftOut_; }
    std::uint64_t Total() const { return total_; }
    int Files() const { return files_; }

  private:
    const BackupDisplay& display_;
    std::string out_;
    std::uint64_t total_ = 0;
    int files_ = 0;
    std::vector<std::string> leftOut_;
    fs::perms perms_ = NewFilePerms();
};

}  // namespace

std::string VisibleName(std::string_view name) {
    std::string text;
    for (char c : name) {
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else {
            text += c;
        }
    }
    return text;
}

std::string LeftOutMessage(const std::vector<std::string>& leftOut) {
    std::string message = "Left out of the backup:";
    for (const std::string& line : leftOut)
        message += "\n" + line;
    return message;
}

std::string BackupSizeMessage(std::string_view file, std::uint64_t total, int files) {
    std::string message = "Size of " + std::string(file) + " is " + std::to_string(total) + ", " +
                          std::to_string(files) + " files" +
                          ".  This file should be moved to a removeable storage medium or a "
                          "different physical hard disc.";
    // A total of exactly 1440000 gets no warning; 1440001 does.
    if (total > kFloppyCapacity) message += "  Too big for a floppy.";
    return message;
}

BackupReport BackupAll(Session& session, const BackupDisplay& display) {
    const fs::path start = PathFromName(session.app.startDirectory.View());
    BackupReport report;
    report.file = start / BackupFileName(session.platform.Today());
    // The game in memory goes into the backup only as far as it has been saved; a question
    // closed without an answer, or a save that did not happen, leaves it all undone.
    if (!OfferToSaveGame(session)) return report;
    Call(display.caption, report.file.string());

    BackupWriter writer(display);
    if (const std::optional<fs::path> settings = FindSettingsFile(start))
        writer.Copy(kFixedEntryHeader, kSettingsBackupName, *settings, kFixedEntryLineLength);

    Call(display.show);
    for (const fs::path& file : FilesWithExtension(start, ".tra"))
        writer.CopyFound(start, file);

    std::error_code error;
    fs::current_path(start, error);
    const std::string gameFileName = session.app.gameFileName.Str();
    OddEntries odd;
    odd.linksLeftOut = true;
    odd.visitor = [&writer](const fs::path& entry, std::string_view what) {
        writer.LeaveOut(entry, what);
    };
    ScanGameFiles(
        session, start, [&](const fs::path& file) { writer.CopyFound(start, file); }, &odd);
    session.app.gameFileName = gameFileName;

    Call(display.hide);
    report.total = writer.Total();
    report.files = writer.Files();
    report.leftOut = writer.LeftOut();
    AtomicWrite how;
    how.perms = writer.Perms();
    const std::error_code reason = WriteFileAtomically(report.file, writer.Text(), how);
    report.written = !reason;
    if (report.written) {
        report.message = BackupSizeMessage(report.file.string(), report.total, report.files);
        session.platform.ShowMessage(report.message);
        if (!report.leftOut.empty())
            session.platform.ShowMessage(LeftOutMessage(report.leftOut), MessageKind::Warning);
    } else {
        report.message = "Cannot create " + report.file.string() + ": " + reason.message();
        session.platform.ShowMessage(report.message, MessageKind::Error);
    }
    return report;
}

}  // namespace qor
