/*
 * Counts the user's results per folder and in total. MyResults walks the files, lets
 * OutcomeOfHeader judge each header line and gathers the counts of the current folder. When the
 * folder changes, and once more after the walk, those counts become a row, are added to the total
 * and start again from zero.
 */
#include "reports/my_results.h"

#include <cstdio>

#include "reports/header_line.h"
#include "storage/scan_game_files.h"

namespace qor {

namespace fs = std::filesystem;

ResultCounts& ResultCounts::operator+=(const ResultCounts& other) {
    total += other.total;
    wins += other.wins;
    draws += other.draws;
    losses += other.losses;
    inProgress += other.inProgress;
    notMine += other.notMine;
    return *this;
}

std::string ResultsLine(const ResultCounts& counts) {
    std::string line = " +" + std::to_string(counts.wins) + ", =" + std::to_string(counts.draws) +
                       ", -" + std::to_string(counts.losses);
    // Open games and games of others stay out of the percentage, and the test for zero avoids a
    // division by zero.
    const std::uint64_t finished = counts.wins + counts.draws + counts.losses;
    if (finished > 0) {
        // A draw is worth half a win: 5 wins, 2 draws and 1 loss give (5 + 1) * 100 / 8 = 75.0.
        const double score =
            (static_cast<double>(counts.wins) + static_cast<double>(counts.draws) * 0.5) * 100.0 /
            static_cast<double>(finished);
        char percent[32];
        std::snprintf(percent, sizeof percent, "%3.1f", score);
        line += ", (" + std::string(percent) + "%)";
    }
    line += "; ?" + std::to_string(counts.inProgress) + ", &" + std::to_string(counts.notMine);
    return line;
}

GameOutcome OutcomeOfHeader(std::string_view headerLine) {
    const HeaderFields header = SplitHeaderLine(headerLine);
    if (!header.complete) return GameOutcome::NotMine;
    const char result = header.tail.size() > 0 ? header.tail[0] : '\0';
    const char played = header.tail.size() > 1 ? header.tail[1] : '\0';
    // Must come before the result tests, or a drawn or open game of other players would count as
    // mine.
    if (played == '-') return GameOutcome::NotMine;
    if (result == 'D') return GameOutcome::Draw;
    if (result == 'U') return GameOutcome::InProgress;
    // The played letter is raised to upper case and compared with the winner's: "Ww" is a win,
    // "Bw" a loss.
    if (played >= 'a' && played <= 'z' && result == played - 'a' + 'A') return GameOutcome::Win;
    return GameOutcome::Loss;
}

ResultsReport MyResults(const fs::path& startFolder, Platform* platform) {
    ResultsReport report;
    ResultCounts folderCounts;
    // Starting with the start folder means that a walk without files still gives a row for it.
    fs::path lastFolder = startFolder;
    auto writeFolderRow = [&] {
        report.rows.push_back({lastFolder.string(), ResultsLine(folderCounts)});
        report.total += folderCounts;
        folderCounts = {};
    };
    ForEachGameFile(
        startFolder,
        [&](const fs::path& file) {
            if (file.parent_path() != lastFolder) {
                // Folders in which nothing was counted, such as those with only unreadable files,
                // get no row.
                if (folderCounts.total != 0) writeFolderRow();
                lastFolder = file.parent_path();
            }
            const std::optional<std::string> line = ReadHeaderLine(file);
            // Leaves before the total is raised, so an unreadable file appears in no count.
            if (!line) return;
            switch (OutcomeOfHeader(*line)) {
                case GameOutcome::NotMine:
                    ++folderCounts.notMine;
                    break;
                case GameOutcome::Draw:
                    ++folderCounts.draws;
                    break;
                case GameOutcome::InProgress:
                    ++folderCounts.inProgress;
                    report.inProgress.push_back(file.string());
                    break;
                case GameOutcome::Win:
                    ++folderCounts.wins;
                    break;
                case GameOutcome::Loss:
                    ++folderCounts.losses;
                    break;
            }
            ++folderCounts.total;
        },
        platform);
    // No folder change follows the last file, so its counts are written here. This must precede
    // the "Total" row, because report.total grows only when a folder row is written.
    writeFolderRow();
    report.rows.push_back({});
    report.rows.push_back({"Total", ResultsLine(report.total)});
    return report;
}

std::string ResultsClipboardText(const ResultsReport& report) {
    // The blank row comes out as a lone tab and a line end.
    std::string text;
    for (const ResultsRow& row : report.rows)
        text += row.folder + "\t" + row.results + "\r\n";
    return text;
}

}  // namespace qor
