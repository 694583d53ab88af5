// My results: the user's own wins, draws and losses over every game file below a folder,
// one row per folder and a total, from the header lines alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qor {

struct ResultCounts {
    std::uint64_t total = 0;
    std::uint64_t wins = 0;
    std::uint64_t draws = 0;
    std::uint64_t losses = 0;
    std::uint64_t inProgress = 0;
    std::uint64_t notMine = 0;
    ResultCounts& operator+=(const ResultCounts& other);
};

// " +5, =2, -1, (75.0%); ?3, &4"; the percentage only when a game of mine was finished.
std::string ResultsLine(const ResultCounts& counts);

// How a header line counts; a game whose line has no result field is not mine.
enum class GameOutcome { NotMine, Win, Draw, Loss, InProgress };
GameOutcome OutcomeOfHeader(std::string_view headerLine);

struct ResultsRow {
    std::string folder;   // empty for the blank row before the total
    std::string results;  // ResultsLine text; empty for the blank row
};

struct ResultsReport {
    std::vector<ResultsRow> rows;         // folder rows, a blank row, then "Total"
    std::vector<std::string> inProgress;  // full paths of my games still open
    ResultCounts total;
};

inline constexpr std::string_view kResultsLegend =
    "+wins, =draws, - losses, ?in-progress, &&not-my-games";
inline constexpr std::string_view kInProgressTitle = "Unknown result games ...";

// Counts every game file of the start folder and its subfolders (files before subfolders).
// Files that cannot be read are passed over. Rows are written only for folders holding a
// counted game, but the last folder seen always gets its row.
ResultsReport MyResults(const std::filesystem::path& startFolder, Platform* platform = nullptr);

// The rows as the copy puts them on the clipboard: folder, TAB, results, CR LF each.
std::string ResultsClipboardText(const ResultsReport& report);

}  // namespace qor
