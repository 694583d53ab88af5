// Text search: the game files below a folder (or one game file) that contain a text, each
// listed once, at its first matching line, so that a click can open the game at that move.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace qor {

struct SearchOptions {
    std::string text;
    bool matchCase = false;
    bool moves = true;  // the move texts are searched too, not only flags, dates and comments
    bool mineOnly = false;
};

struct SearchHit {
    std::filesystem::path file;
    std::string folder;      // with its final separator
    std::string name;        // the file name
    std::string firstField;  // the node Id of the matching move line, or White of the header
    // The Id of the matching node; none when the header line matched.
    std::optional<int> NodeId() const;
};

struct SearchOutcome {
    std::optional<std::string> refusal;  // "No text given"
    std::vector<SearchHit> hits;
    long files = 0;
    std::vector<std::string> messages;  // a file name + " could not be opened" per failure
    std::string Tally() const;          // "1 hit out of 1 file"
};

inline constexpr std::string_view kNoTextGiven = "No text given";

// Searches every game file of the folder and its subfolders.
SearchOutcome SearchGameFiles(const std::filesystem::path& folder, const SearchOptions& options,
                              Platform* platform = nullptr);
// Searches one file, as "Current Game only" does.
SearchOutcome SearchGameFile(const std::filesystem::path& file, const SearchOptions& options);

}  // namespace qor
