#include "storage/restore.h"

#include <algorithm>
#include <system_error>

#include "storage/backup_format.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// True when the path lies strictly below the folder (both resolved).
bool IsBelow(const fs::path& folder, const fs::path& path) {
    auto f = folder.begin();
    auto p = path.begin();
    for (; f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the empty last part of a folder ending in a separator
        if (p == path.end() || *f != *p) return false;
    }
    for (; p != path.end(); ++p) {
        if (!p->empty()) return true;
    }
    return false;
}

// The file a path leads to: "." and ".." resolved and every link followed, a link to a file
// that does not exist yet included (writing through it would create that file). nullopt for
// links that go round in circles.
std::optional<fs::path> FollowLinks(fs::path path) {
    constexpr int kMostLinks = 40;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code error;
        const fs::path resolved = fs::weakly_canonical(path, error);
        if (error) return std::nullopt;
        // What is left unresolved does not exist, unless it is a link that leads nowhere yet.
        fs::path prefix;
        bool dangling = false;
        for (auto part = resolved.begin(); part != resolved.end(); ++part) {
            prefix /= *part;
            if (!fs::is_symlink(fs::symlink_status(prefix, error))) continue;
            fs::path target = fs::read_symlink(prefix, error);
            if (error) return std::nullopt;
            if (target.is_relative()) target = prefix.parent_path() / target;
            for (auto rest = std::next(part); rest != resolved.end(); ++rest)
                target /= *rest;
            path = target;
            dangling = true;
            break;
        }
        if (!dangling) return resolved;
    }
    return std::nullopt;
}

enum class Question { Yes, No, Stop };

// Asks one overwrite question unless All has been answered to it before.
Question Ask(Session& session, const std::string& text, bool& all) {
    if (all) return Question::Yes;
    switch (session.platform.Confirm(text, Buttons::YesNoCancelAll)) {
        case Answer::Cancel:
            return Question::Stop;
        case Answer::No:
            return Question::No;
        case Answer::All:
            all = true;
            return Question::Yes;
        default:
            return Question::Yes;
    }
}

}  // namespace

std::optional<RestoreTarget> ResolveRestoreTarget(const fs::path& startFolder,
                                                  std::string_view name) {
    // A NUL would end the name early for the operating system, after it was checked.
    if (name.find('\0') != std::string_view::npos) return std::nullopt;
    // Without a start folder there is nothing for the names to stay inside.
    if (startFolder.empty()) return std::nullopt;
    std::error_code error;
    const fs::path start = fs::weakly_canonical(startFolder, error);
    if (error) return std::nullopt;
    RestoreTarget target;
    if (SameNameNoCase(name, kSettingsBackupName)) {
        // The settings file goes back under the name the program reads it by.
        const std::optional<fs::path> settings = FindSettingsFile(startFolder);
        target.shown = settings ? *settings : startFolder / std::string(kSettingsFileOnDisk);
    } else {
        target.shown = PathOfEntry(startFolder, name);
    }
    const std::optional<fs::path> file = FollowLinks(target.shown);
    if (!file || !IsBelow(start, *file)) return std::nullopt;
    target.file = *file;
    return target;
}

void RestoreDialog::Reset() {
    backupFile_.reset();
    listing_ = {};
    selected_.clear();
    restoreEnabled_ = false;
}

bool RestoreDialog::Open() {
    Reset();
    FileDialogOptions options;
    options.title = "BCK source";
    options.filter = kBackupFilter;
    options.defaultExtension = "bck";
    options.initialFolder = PathFromName(session_.app.startDirectory.View());
    const std::optional<fs::path> chosen = session_.platform.OpenFileDialog(options);
    if (!chosen) return false;
    return Load(*chosen);
}

bool RestoreDialog::Load(const fs::path& backupFile) {
    Reset();
    backupFile_ = backupFile;
    const std::optional<std::string> bytes = ReadWholeFile(backupFile);
    if (!bytes) {
        session_.platform.ShowMessage("Cannot retrieve from file");
        return false;
    }
    listing_ = ListBackup(*bytes);
    selected_.assign(listing_.entries.size(), true);
    restoreEnabled_ = true;
    return true;
}

std::string RestoreDialog::Caption() const {
    return backupFile_ ? "Restoring from " + backupFile_->string() : std::string(kRestoreCaption);
}

std::string RestoreDialog::TitleText() const {
    return "Filename (less " + session_.app.startDirectory.Str() + ") -- (size)";
}

std::vector<std::string> RestoreDialog::ItemTexts() const {
    std::vector<std::string> texts;
    texts.reserve(listing_.entries.size());
    for (const BackupEntry& entry : listing_.entries)
        texts.push_back(BackupItemText(entry));
    return texts;
}

void RestoreDialog::SelectAll() {
    std::fill(selected_.begin(), selected_.end(), true);
}

void RestoreDialog::DeselectAll() {
    std::fill(selected_.begin(), selected_.end(), false);
}

std::uint64_t RestoreDialog::SelectedSize() const {
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < selected_.size(); ++i) {
        if (selected_[i]) size += listing_.entries[i].size;
    }
    return size;
}

std::string RestoreDialog::TotalSizeText() const {
    return std::to_string(SelectedSize()) + " of " + std::to_string(listing_.total) +
           " bytes selected";
}

RestoreResult RestoreDialog::RestoreSelected() {
    RestoreResult result;
    if (!backupFile_) return result;
    Platform& platform = session_.platform;
    auto problem = [&] {
        platform.ShowMessage(kRestoreProblem);
        result.stopped = true;
        return result;
    };

    const std::optional<std::string> bytes = ReadWholeFile(*backupFile_);
    if (!bytes) return problem();
    const std::vector<std::string_view> lines = SplitLines(*bytes);
    const std::optional<DateTime> backupTime = platform.FileModificationTime(*backupFile_);
    const fs::path start = PathFromName(session_.app.startDirectory.View());

    std::size_t next = 0;  // the line the reading has got to
    bool allExisting = false;
    bool allNewer = false;
    for (std::size_t item = 0; item < listing_.entries.size(); ++item) {
        if (!selected_[item]) continue;
        const std::string& name = listing_.entries[item].name;
        const std::optional<RestoreTarget> target = ResolveRestoreTarget(start, name);
        if (!target) {
            // Written by someone else or edited: it would land outside the start folder.
            platform.ShowMessage("Refused " + name + " - it does not name a file inside " +
                                     start.string() + "; nothing restored for it",
                                 MessageKind::Warning);
            result.refused.push_back(name);
            continue;
        }
        const std::string path = target->shown.string();

        std::error_code error;
        const bool exists = fs::exists(target->file, error);
        if (exists) {
            const Question answer =
                Ask(session_, path + " already exists - overwrite?", allExisting);
            if (answer == Question::Stop) {
                result.stopped = true;
                return result;
            }
            if (answer == Question::No) continue;
        }
        if (exists && !allNewer) {
            const std::optional<DateTime> targetTime = platform.FileModificationTime(target->file);
            if (targetTime && backupTime && *targetTime > *backupTime) {
                const Question answer =
                    Ask(session_, path + " more recent than the BCK file - overwrite?", allNewer);
                if (answer == Question::Stop) {
                    result.stopped = true;
                    return result;
                }
                if (answer == Question::No) continue;
            }
        }

        while (next < lines.size() &&
               !(IsEntryHeader(lines[next]) && EntryName(lines[next]) == name))
            ++next;
        if (next == lines.size()) {
            platform.ShowMessage(path + " not in backup file???");
            result.stopped = true;
            return result;
        }
        ++next;
        std::string content;
        for (; next < lines.size() && !IsEntryHeader(lines[next]); ++next) {
            content += UnescapedLine(lines[next]);
            content += "\r\n";
        }

        // A file that cannot be written is named and the others still come back: after a
        // disaster every file that can be had matters.
        auto cannotWrite = [&] {
            platform.ShowMessage(path + " could not be written - the restore goes on without it",
                                 MessageKind::Warning);
            result.failed.push_back(name);
        };
        const fs::path folder = target->file.parent_path();
        if (!fs::is_directory(folder, error)) {
            platform.ShowMessage("Creating " + target->shown.parent_path().string() + " for " +
                                 path);
            // Every missing level: the resolved folder lies below the start folder, and so
            // does each level on the way to it.
            fs::create_directories(folder, error);
            if (!fs::is_directory(folder, error)) {
                cannotWrite();
                continue;
            }
        }
        // Through a temporary file and a rename: a failure leaves the file there as it was.
        if (!ReplaceFileContents(target->file, content)) {
            cannotWrite();
            continue;
        }
        ++result.restored;
    }
    platform.ShowMessage(std::to_string(result.restored) + " files restored");
    return result;
}

}  // namespace qor
