// Any bytes as "RIDUZURE.INI": read as the program reads its settings at start.
//
// Whatever was read must be written back to lines that read to the same settings again, and a
// window size taken from the file must be one the window can use.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "shell/logic/settings_file.h"
#include "storage/text_file.h"

namespace {

using namespace qor;
using fuzz::Finding;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::string_view line : SplitLines(bytes))
        lines.emplace_back(line);

    Settings settings;
    PathText games;
    ApplySettingsLines(lines, settings, games);
    if (settings.windowWidth != 0 || settings.windowHeight != 0) {
        if (settings.windowWidth < kMinimumWindowWidth ||
            settings.windowHeight < kMinimumWindowHeight || settings.windowWidth > kLargestWindow ||
            settings.windowHeight > kLargestWindow)
            Finding("a window size the window cannot take");
    }

    const std::vector<std::string> written = SettingsLines(settings, games.View());
    for (const std::string& line : written)
        if (line.find('\n') != std::string::npos) Finding("a line feed inside a line");
    Settings again;
    PathText gamesAgain;
    ApplySettingsLines(written, again, gamesAgain);
    if (SettingsLines(again, gamesAgain.View()) != written)
        Finding("the settings written back read differently");

    // The merge of two windows' settings: the input split at NUL bytes gives the settings as
    // last read here, as this window holds them and as the file holds them now.
    std::vector<std::vector<std::string>> versions(3);
    std::size_t part = 0;
    for (std::size_t start = 0; start <= bytes.size() && part < 3; ++part) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) end = bytes.size();
        for (std::string_view line : SplitLines(bytes.substr(start, end - start)))
            versions[part].emplace_back(line);
        start = end + 1;
    }
    const auto& [before, mine, theirs] = std::tie(versions[0], versions[1], versions[2]);
    const std::vector<std::string> merged = MergeSettingsLines(before, mine, theirs);
    // Merged lines are settings lines: they read back to themselves.
    Settings mergedSettings;
    FixedText<255> mergedGames;
    ApplySettingsLines(merged, mergedSettings, mergedGames);
    if (SettingsLines(mergedSettings, mergedGames.View()) != merged)
        Finding("merged lines that read differently");
    // Nothing changed on either side, or only on one: that side's settings, whole.
    if (MergeSettingsLines(theirs, theirs, theirs) != MergeSettingsLines(before, before, theirs))
        Finding("an unchanged window changed the file's settings");
    if (MergeSettingsLines(mine, mine, mine) != MergeSettingsLines(before, mine, before))
        Finding("a change here was lost against an unchanged file");
    // Merging again with the result changes nothing.
    if (MergeSettingsLines(before, mine, merged) != merged)
        Finding("a second merge changed the settings again");
    return 0;
}
