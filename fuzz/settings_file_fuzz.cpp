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
    return 0;
}
