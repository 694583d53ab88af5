/*
 * Sorts the arguments of a report command into plain words, flags and options with values, and
 * supplies today's date. The calling command passes the flag and option names it accepts, so
 * ParseReportArguments knows none itself. Parsing stops at the first bad argument and describes it
 * in problem, with the parts read so far still filled in; a caller must therefore test problem
 * before it uses the rest. Value then looks options up in the order they were given.
 */
#include "cli/report_arguments.h"

#include <ctime>

namespace qor::cli {

// The first match wins, so "--fields white --fields black" yields "white".
std::optional<std::string> ReportArguments::Value(std::string_view option) const {
    for (const auto& [name, value] : options)
        if (name == option) return value;
    return std::nullopt;
}

ReportArguments ParseReportArguments(const Arguments& args, const std::set<std::string>& flags,
                                     const std::set<std::string>& valued) {
    ReportArguments parsed;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        // A single dash does not make an option: "-x" and a bare "--" count as plain words.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            parsed.words.push_back(word);
        } else if (flags.count(word) > 0) {
            parsed.flags.insert(word);
        } else if (valued.count(word) > 0) {
            if (k + 1 >= args.size()) {
                parsed.problem = word + " needs a value";
                return parsed;
            }
            // The next argument is taken as the value whatever it looks like, so "--find --mine"
            // looks for the text "--mine" and does not set that flag. The increment keeps the loop
            // from reading the value again as a word.
            parsed.options.emplace_back(word, args[++k]);
        } else {
            parsed.problem = "unknown option " + word;
            return parsed;
        }
    }
    return parsed;
}

Date LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 stand for January 2024; the day
    // needs no shift.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace qor::cli
