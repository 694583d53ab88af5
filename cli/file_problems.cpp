/*
 * Puts a failed read or write of a file into a few words for an error line. ReadProblem examines
 * the path afresh, from its length and status to a trial opening, and the first cause found wins.
 * LoadProblem builds on that answer and adds the loader's reason when the file itself is readable.
 * WriteProblem words plain error codes, and ReadProblem uses it for what its own checks leave
 * over.
 */
#include "cli/file_problems.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/session.h"
#include "storage/text_file.h"

namespace qor::cli {

namespace fs = std::filesystem;

std::string ReadProblem(std::string_view name) {
    if (name.size() > decltype(AppState::gameFileName)::Capacity()) return "path too long";
    const fs::path path = PathFromName(name);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error == std::errc::filename_too_long) return "path too long";
    // Has to be settled before WriteProblem is asked, which would call the same condition "no such
    // folder".
    if (status.type() == fs::file_type::not_found) return "no such file";
    if (status.type() == fs::file_type::directory) return "is a folder";
    // Opened as the reader opens it: a named pipe is named, never waited on.
    if (const std::error_code reason = UnreadableReason(path)) return WriteProblem(reason);
    return "not a game file";
}

std::string LoadProblem(std::string_view name, const GameLoadResult& result) {
    std::string problem = ReadProblem(name);
    // Compares with the exact text ReadProblem ends on, so the two strings must be changed
    // together.
    if (problem == "not a game file" && !result.reason.empty())
        problem = "not a game file: " + result.ReasonText();
    return problem;
}

std::string WriteProblem(std::error_code reason) {
    if (reason == std::errc::filename_too_long) return "path too long";
    if (reason == std::errc::is_a_directory) return "is a folder";
    // Writing creates a missing file, so this error points to the folder that should hold it.
    if (reason == std::errc::no_such_file_or_directory) return "no such folder";
    return reason.message();
}

}  // namespace qor::cli
