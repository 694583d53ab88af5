// qor eco [--eco DIR] [--jobs J] FILE|DIR...: the ECO classification of game files, as Info > ECO
// names the opening of the open game.
#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/commands.h"
#include "cli/eco_folder.h"
#include "cli/file_problems.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"
#include "core/refresh.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"

namespace qor::cli {

namespace {

// Some file had a problem but the rest were still handled, unlike kExitRefused, which ends the
// command before any file is read.
constexpr int kExitSomeFileFailed = 1;

constexpr unsigned kMostJobs = 8;
// With several threads, each takes up to this many files of a round before the rows of the
// round are printed in the order of the files.
constexpr std::size_t kFilesPerThreadAndRound = 64;

// What one file gives: its row, its lines on stderr, and whether it failed.
struct FileOutcome {
    std::string row;
    std::string errors;
    bool failed = false;
    // What was thrown (a state that must not occur), raised again where the file's row
    // would be printed.
    std::exception_ptr fatal;
};

std::string Row(const std::string& file, const EcoClassification& result) {
    std::string row = RowField(file) + '\t';
    if (result.matched) {
        row += RowField(Utf8FromWindows1252(result.code)) + '\t' +
               RowField(Utf8FromWindows1252(EcoNamesText(result))) + '\t' +
               RowField(Utf8FromWindows1252(result.caption));
    } else {
        row += "\t\t";
    }
    return row + '\n';
}

void ClassifyFile(const EcoTable& table, const std::string& file, FileOutcome& outcome) {
    outcome = FileOutcome{};
    std::ostringstream errors;
    try {
        ToolSession tool(errors);
        tool.platform.onMessage = [&errors, &file](const RecordedMessage& message) {
            // A finished game's mate or stalemate is no error of the file.
            if (message.kind == MessageKind::Announcement) return;
            errors << file << ": " << Utf8FromWindows1252(message.text) << "\n";
        };
        Session& session = tool.session;
        session.app.gameFileName = file;
        // Read as bulk work reads it: every move checked, the board left at the start, as
        // the classification plays the game line itself.
        session.app.refreshSuspended = true;
        const GameLoadResult loaded = ReadWholeGameFile(session);
        if (!loaded.loaded) {
            errors << file << ": " << Utf8FromWindows1252(LoadProblem(file, loaded)) << "\n";
            outcome.failed = true;
        } else {
            const EcoClassification result =
                ClassifyOpening(table, *session.app.rootNode, StartPosition(session));
            if (!result.message.empty()) {
                errors << file << ": " << result.message << "\n";
                outcome.failed = true;
            }
            outcome.row = Row(file, result);
        }
    } catch (...) {
        // Raised again on the main thread, in the order of the files, as when read in turn.
        outcome.fatal = std::current_exception();
    }
    outcome.errors = errors.str();
}

// The files named, a folder standing for its game files ("*.qor", in natural order).
std::vector<std::string> FilesNamed(const Arguments& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        std::error_code error;
        if (!std::filesystem::is_directory(name, error)) {
            files.push_back(name);
            continue;
        }
        for (const std::filesystem::path& file : FilesWithExtension(name, ".qor"))
            files.push_back((std::filesystem::path(name) / file.filename()).string());
    }
    return files;
}

int RunEco(const Arguments& args, CommandIo& io) {
    std::optional<std::filesystem::path> folder;
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobs);
    Arguments names;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--eco") {
            if (i + 1 == args.size()) return UsageError("eco", "--eco needs a folder", io);
            folder = args[++i];
        } else if (args[i] == "--jobs") {
            const std::string value = i + 1 < args.size() ? args[++i] : std::string();
            if (value.empty() || value.size() > 4 ||
                value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) < 1)
                return UsageError("eco", "--jobs needs 1 or more", io);
            threads = static_cast<unsigned>(std::stoi(value));
        } else {
            names.push_back(args[i]);
        }
    }
    if (names.empty()) return UsageError("eco", "no game file given", io);

    const auto table = ReadEcoTable(folder ? *folder : DefaultEcoFolder());
    if (!table) {
        io.err << kEcoFilesAbsent << "\n";
        return kExitRefused;
    }

    const std::vector<std::string> files = FilesNamed(names);
    threads = std::clamp<unsigned>(threads, 1,
                                   static_cast<unsigned>(std::max<std::size_t>(files.size(), 1)));
    bool anyFailed = false;
    std::vector<FileOutcome> round(threads == 1 ? 1 : threads * kFilesPerThreadAndRound);
    for (std::size_t first = 0; first < files.size(); first += round.size()) {
        const std::size_t size = std::min(round.size(), files.size() - first);
        if (threads == 1) {
            ClassifyFile(*table, files[first], round[0]);
        } else {
            std::atomic<std::size_t> next{0};
            std::vector<std::thread> pool;
            for (unsigned t = 0; t < threads; ++t) {
                pool.emplace_back([&] {
                    for (std::size_t i = next++; i < size; i = next++)
                        ClassifyFile(*table, files[first + i], round[i]);
                });
            }
            for (std::thread& thread : pool)
                thread.join();
        }
        for (std::size_t i = 0; i < size; ++i) {
            const FileOutcome& outcome = round[i];
            io.err << outcome.errors;
            if (outcome.fatal) std::rethrow_exception(outcome.fatal);
            io.out << outcome.row;
            anyFailed = anyFailed || outcome.failed;
        }
    }
    return anyFailed ? kExitSomeFileFailed : kExitOk;
}

const CommandRegistration kEco{{
    .name = "eco",
    .synopsis = "eco [--eco DIR] [--jobs J] FILE|DIR...",
    .summary = "Names the opening of game files by their ECO code, as Info > ECO does.",
    .details = "Reads each game file, every move checked as File > Open checks it, replays its\n"
               "game line and looks up the position after every game move in the ECO table,\n"
               "transpositions included; the deepest classified position names the opening. A\n"
               "game from a set-up position is replayed from its own start.\n"
               "One line per file: the file, the code, the names as Set Clipboard joins them\n"
               "(opening, variation, sub-variation) and the caption \"After ...\" naming the\n"
               "move that reached the position, separated by TABs; the fields after the file\n"
               "are empty when no position is in the table. A folder stands for its game files\n"
               "(\"*.qor\", in the order of their names). --jobs sets how many files are read\n"
               "side by side (the number of cores, at most 8, by default); the lines come in\n"
               "the order of the files.\n"
               "The table is ECO.dat and ECO.lib of DIR, else of the program's working folder\n"
               "($XDG_DATA_HOME/qor-chess or ~/.local/share/qor-chess) when it holds them, else\n"
               "the table the program ships. A match of a position's key counts only when\n"
               "ECOHash.dat beside them confirms the position (without it the key alone\n"
               "decides); with ECOMen.dat too the replay stops where no position of the table\n"
               "can come any more.\n"
               "Without the table the exit status is 2; a file that does not load is named on\n"
               "stderr with the program's messages and the status is 1.\n"
               "Example: qor eco games/*.qor\n",
    .run = RunEco,
}};

}  // namespace

}  // namespace qor::cli
