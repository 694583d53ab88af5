// Argument handling shared by the report commands: the folder, flags and valued options.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "platform/platform.h"

namespace qor::cli {

// The words of a report command: one folder (and any further plain words), flags such as
// --mine and options with a value such as --fields white,black.
struct ReportArguments {
    std::vector<std::string> words;
    std::set<std::string> flags;
    std::vector<std::pair<std::string, std::string>> options;
    std::optional<std::string> problem;  // an unknown flag or an option without its value

    bool Has(std::string_view flag) const { return flags.count(std::string(flag)) > 0; }
    std::optional<std::string> Value(std::string_view option) const;
};

ReportArguments ParseReportArguments(const Arguments& args, const std::set<std::string>& flags,
                                     const std::set<std::string>& valued);

// The local date of today.
Date LocalToday();

}  // namespace qor::cli
