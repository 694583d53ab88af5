// Games summary: a tab-separated table of the chosen header fields of every game below a
// folder, grouped under folder lines, for pasting into a word processor; optionally only my
// games and only games whose players, event or reference hold a text, literally or by sound.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qor {

// The program's own sound code in the manner of Soundex: the first letter, then a digit for
// each consonant group, repeats collapsed only near the front, neither padded nor cut.
std::string SoundsLikeCode(std::string_view text);

enum SummaryField { White, Black, Event, Start, End, FileRef, Comment, Result, kSummaryFields };
inline constexpr std::array<std::string_view, kSummaryFields> kSummaryCaptions = {
    "White", "Black", "Event", "Start", "End", "File Ref.", "Comment", "Result"};

struct SummaryOptions {
    std::array<bool, kSummaryFields> fields = {true, true, true, false, false, true, false, true};
    bool mineOnly = false;
    bool findSubstring = false;
    std::string text;
    bool inPlayers = true;
    bool inEvent = false;
    bool inFileRef = false;
    bool soundsLike = false;
};

inline constexpr std::string_view kNoSubstring = "No Substring or fields to search in";
inline constexpr char kOneHalf = static_cast<char>(189);  // Windows-1252 "½"

struct SummaryOutcome {
    std::optional<std::string> refusal;  // the search was asked for without text or fields
    std::vector<std::string> lines;      // the title line, then folder and game lines
    std::optional<std::filesystem::path> unreadable;  // the walk stopped at this file
};

// One game's line, or nullopt when the options leave it out.
std::optional<std::string> SummaryLineOfHeader(std::string_view headerLine,
                                               const SummaryOptions& options,
                                               std::string_view searchCode);

SummaryOutcome GamesSummary(const std::filesystem::path& folder, const SummaryOptions& options,
                            Platform* platform = nullptr);

// The lines joined by CR LF, as the clipboard receives them.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace qor
