/*
 * Compresses the chosen game files of one folder in place and reports progress as table rows and a
 * percentage. CompressDialog keeps the folder and its file list, and DoIt hands both to a new
 * CompressionRun. That run takes the files in order: read, compress, write back through a
 * temporary file, with the row updated along the way. ChooseFolder has to come before DoIt, since
 * Activate empties the list.
 */
#include "storage/compress_run.h"

#include <algorithm>
#include <cstdio>

#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

// New size as a percentage of the old, at least four characters wide: 450 of 1200 gives "37.5", 60
// of 1200 gives " 5.0". An old size of zero gives an empty text instead of a division by zero.
std::string CompressRatioText(std::int64_t newSize, std::int64_t oldSize) {
    if (oldSize == 0) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%4.1f",
                  static_cast<double>(newSize) * 100.0 / static_cast<double>(oldSize));
    return text;
}

// Returns bare file names; Run joins them to the folder again.
std::vector<std::string> CompressibleFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::path& file : FilesWithExtension(folder, ".qor")) {
        std::error_code error;
        if (!fs::is_symlink(file, error)) names.push_back(file.filename().string());
    }
    return names;
}

CompressionRun::CompressionRun(Session& session, fs::path folder, std::vector<std::string> files)
    : session_(session), folder_(std::move(folder)), files_(std::move(files)) {}

void CompressionRun::RowChanged(std::size_t row) {
    if (onRow) onRow(row);
}

// The comparison comes first because the sizes are unsigned: subtracting with fewer rows than fit
// would wrap to a huge number.
std::size_t CompressionRun::TopRow() const {
    const std::size_t visible = kCompressVisibleRows;
    return rows_.size() > visible ? rows_.size() - visible : 0;
}

CompressionRun::Outcome CompressionRun::CompressFile(const fs::path& path) {
    rows_.push_back({path.string(), "", "", ""});
    const std::size_t row = rows_.size() - 1;
    RowChanged(row);
    // A link became one after the listing: it is left alone like the links never listed.
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        rows_[row].ratio = kLinkSkipped;
        RowChanged(row);
        return Outcome::Finished;
    }

    std::string read;
    if (const std::error_code reason = ReadFileInto(path, read, LinkPolicy::Refuse)) {
        session_.platform.ShowMessage(ReadFailureText(path, reason), MessageKind::Error);
        return Outcome::Failed;
    }
    const std::optional<std::string> bytes = std::move(read);
    CompressHooks hooks;
    hooks.linesRead = [this, row](std::int64_t oldSize) {
        rows_[row].oldSize = std::to_string(oldSize);
        RowChanged(row);
        ++handled_;
        // At least 1, so the division below cannot be by zero. With three files the gauge goes 33,
        // 66, 100.
        const int files = std::max(1, static_cast<int>(files_.size()));
        gauge_ = std::min(100, handled_ * 100 / files);
        if (onGauge) onGauge(gauge_);
    };
    hooks.abandoned = [this] { return abandonRequested_; };
    // The run keeps its thread busy until it ends, so pending events are handled here; a request
    // to abandon can arrive this way.
    hooks.afterDictionary = [this] { session_.platform.ProcessPendingEvents(); };
    const CompressedText result = compressor_.Compress(*bytes, hooks);

    switch (result.outcome) {
        case CompressOutcome::Abandoned:
            return Outcome::Abandoned;
        case CompressOutcome::Already:
            rows_[row].ratio = kAlreadyCompressed;
            break;
        case CompressOutcome::Ignored:
            rows_[row].ratio = kNotCompressed;
            break;
        case CompressOutcome::Compressed: {
            // Through a temporary file and a rename: an interrupted run never leaves half a
            // game behind, and a failed write leaves the old file as it was.
            AtomicWrite how;
            how.links = LinkPolicy::Refuse;
            if (const std::error_code reason = WriteFileAtomically(path, result.text, how)) {
                session_.platform.ShowMessage(WriteFailureText(path, reason), MessageKind::Error);
                return Outcome::Failed;
            }
            // With 1200 before and a saving of 750 the new size is 450. Only files rewritten here
            // enter the totals, so the last row's ratio leaves out those already compressed or
            // ignored.
            const std::int64_t newSize = result.oldSize - result.saving;
            rows_[row].newSize = std::to_string(newSize);
            rows_[row].ratio = CompressRatioText(newSize, result.oldSize);
            totalOld_ += result.oldSize;
            totalNew_ += newSize;
            break;
        }
    }
    RowChanged(row);
    return Outcome::Finished;
}

// Stops at the first file that fails or is abandoned. Files rewritten before it stay compressed,
// and the total row is added only after a full pass.
CompressionRun::Outcome CompressionRun::Run() {
    rows_.clear();
    totalOld_ = 0;
    totalNew_ = 0;
    handled_ = 0;
    gauge_ = 0;
    for (const std::string& name : files_) {
        const Outcome outcome = CompressFile(folder_ / name);
        if (outcome != Outcome::Finished) return outcome;
    }
    rows_.push_back({std::string(kCompressTotalRow), std::to_string(totalOld_),
                     std::to_string(totalNew_), CompressRatioText(totalNew_, totalOld_)});
    RowChanged(rows_.size() - 1);
    return Outcome::Finished;
}

void CompressDialog::Activate() {
    folder_ = PathFromName(session_.app.startDirectory.View());
    files_.clear();
    fileBoxVisible_ = false;
    gridVisible_ = false;
    running_ = false;
    ran_ = false;
    run_.reset();
}

void CompressDialog::ChooseFolder(const fs::path& folder) {
    folder_ = folder;
    files_ = CompressibleFiles(folder);
    fileBoxVisible_ = true;
}

std::string CompressDialog::FileCountText() const {
    return std::to_string(files_.size()) + " files";
}

// Does nothing before the first DoIt, when there is no run.
void CompressDialog::Abandon() {
    if (run_) run_->Abandon();
}

CompressionRun::Outcome CompressDialog::DoIt() {
    run_ = std::make_unique<CompressionRun>(session_, folder_, files_);
    gridVisible_ = true;
    running_ = true;
    ran_ = true;
    // Called before Run, so the receiver can attach its row and gauge callbacks in time for the
    // first row. The run it gets lives until the next DoIt or Activate.
    if (onRunStarted) onRunStarted(*run_);
    const CompressionRun::Outcome outcome = run_->Run();
    running_ = false;
    return outcome;
}

}  // namespace qor
