// "Compress Directory" without its window: the folder and file lists of TCompressForm, and
// the run over the files with its grid rows, gauge and Abandon. The window shows this state
// and forwards its events; the run lets pending window messages be handled between
// dictionaries, which is when an Abandon click gets through.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "storage/compress_text.h"

namespace qor {

inline constexpr std::string_view kCompressCaption = "QOR Compression";
inline constexpr std::string_view kCompressButton = "Compress selected directory (*.QOR only)";
inline constexpr std::string_view kCompressFileMask = "*.QOR";
inline constexpr std::array<std::string_view, 4> kCompressGridHeader{"Name", "Old", "New",
                                                                     "New/Old %"};
inline constexpr int kCompressNameColumnWidth = 380;
inline constexpr int kCompressRatioColumnWidth = 72;
inline constexpr int kCompressHelpTopic = 42;
inline constexpr std::string_view kCompressTotalRow = "Total (compressed files)";
inline constexpr std::string_view kAlreadyCompressed = "Already";
inline constexpr std::string_view kNotCompressed = "Ignored";
// A link in the folder is never followed: the file it points to may lie anywhere.
inline constexpr std::string_view kLinkSkipped = "Link";
// The grid keeps this many of its last rows in view.
inline constexpr int kCompressVisibleRows = 16;

// One row of CGrid below its header: "Name", "Old", "New", "New/Old %".
struct CompressRow {
    std::string name;
    std::string oldSize;
    std::string newSize;
    std::string ratio;
    bool operator==(const CompressRow&) const = default;
};

// new × 100 / old with one decimal in a field of width 4 (" 5.0", "45.3", "100.0").
std::string CompressRatioText(std::int64_t newSize, std::int64_t oldSize);

// The game files the dialog's file list shows for a folder: "*.QOR" in any case, sorted;
// links are left out, as the backup leaves out links to folders, so a run never rewrites a
// file outside the folder.
std::vector<std::string> CompressibleFiles(const std::filesystem::path& folder);

class CompressionRun {
  public:
    enum class Outcome {
        Finished,   // every file handled and the totals row added
        Abandoned,  // stopped by Abandon; the file in hand and the rest are untouched
        Failed,     // a file could not be read or written; the message has been shown
    };

    // The files are names within the folder, in the order of the dialog's file list.
    CompressionRun(Session& session, std::filesystem::path folder, std::vector<std::string> files);

    // A row was added (row == Rows().size() - 1) or filled in.
    std::function<void(std::size_t row)> onRow;
    // The gauge moved: files handled × 100 / files in the folder.
    std::function<void(int percent)> onGauge;

    // The Abandon button: the run stops before the next dictionary of the file in hand.
    void Abandon() { abandonRequested_ = true; }
    bool AbandonRequested() const { return abandonRequested_; }

    Outcome Run();

    // CompressFile on one path: adds and fills its row, writes the file when it gains.
    // Returns Failed after the message for a file that cannot be read or written.
    Outcome CompressFile(const std::filesystem::path& path);

    const std::vector<CompressRow>& Rows() const { return rows_; }
    // The first row to show so that the last rows stay in view.
    std::size_t TopRow() const;
    std::int64_t TotalOld() const { return totalOld_; }
    std::int64_t TotalNew() const { return totalNew_; }
    int Gauge() const { return gauge_; }

  private:
    void RowChanged(std::size_t row);

    Session& session_;
    std::filesystem::path folder_;
    std::vector<std::string> files_;
    Compressor compressor_;
    std::vector<CompressRow> rows_;
    std::int64_t totalOld_ = 0;
    std::int64_t totalNew_ = 0;
    int handled_ = 0;
    int gauge_ = 0;
    bool abandonRequested_ = false;
};

// What TCompressForm shows, and what its controls do to it.
class CompressDialog {
  public:
    explicit CompressDialog(Session& session) : session_(session) {}

    // FormActivate: the folder list at the start folder, grid and gauge hidden, Abandon
    // cleared, no folder chosen yet.
    void Activate();
    // A folder chosen in DirList: FileBox lists its game files and FCount their number.
    void ChooseFolder(const std::filesystem::path& folder);
    // DoIt: runs CompressFile over the listed files. The run is kept so the window can show
    // its rows; onRunStarted lets the window connect to it before the first file. After
    // Abandoned the window closes; after Finished or Failed it stays with Close enabled.
    CompressionRun::Outcome DoIt();

    std::function<void(CompressionRun&)> onRunStarted;

    const std::filesystem::path& Folder() const { return folder_; }
    const std::vector<std::string>& Files() const { return files_; }
    std::string FileCountText() const;  // FCount: "n files"
    bool FileBoxVisible() const { return fileBoxVisible_; }
    bool FolderControlsVisible() const { return !running_ && !ran_; }  // DirList, FileBox, DoIt
    bool GridVisible() const { return gridVisible_; }
    bool GaugeVisible() const { return running_; }
    bool AbandonVisible() const { return running_; }
    bool CloseEnabled() const { return !running_; }
    bool Running() const { return running_; }
    // The run of the last DoIt, or null before one.
    CompressionRun* Run() { return run_.get(); }
    // The Abandon button.
    void Abandon();

  private:
    Session& session_;
    std::filesystem::path folder_;
    std::vector<std::string> files_;
    bool fileBoxVisible_ = false;
    bool gridVisible_ = false;
    bool running_ = false;
    bool ran_ = false;
    std::unique_ptr<CompressionRun> run_;
};

}  // namespace qor
