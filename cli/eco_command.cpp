// qor eco [--eco DIR] FILE...: the ECO classification of game files, as Info > ECO names
// the opening of the open game.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "cli/eco_folder.h"
#include "cli/file_problems.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"
#include "core/refresh.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage/game_file.h"

namespace qor::cli {

namespace {

constexpr int kExitSomeFileFailed = 1;

void PrintRow(const std::string& file, const EcoClassification& result, CommandIo& io) {
    io.out << RowField(file) << '\t';
    if (result.matched) {
        io.out << RowField(Utf8FromWindows1252(result.code)) << '\t'
               << RowField(Utf8FromWindows1252(EcoNamesText(result))) << '\t'
               << RowField(Utf8FromWindows1252(result.caption));
    } else {
        io.out << "\t\t";
    }
    io.out << '\n';
}

int RunEco(const Arguments& args, CommandIo& io) {
    std::optional<std::filesystem::path> folder;
    Arguments files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--eco") {
            if (i + 1 == args.size()) return UsageError("eco", "--eco needs a folder", io);
            folder = args[++i];
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.empty()) return UsageError("eco", "no game file given", io);

    const auto table = ReadEcoTable(folder ? *folder : DefaultEcoFolder());
    if (!table) {
        io.err << kEcoFilesAbsent << "\n";
        return kExitRefused;
    }

    bool anyFailed = false;
    for (const std::string& file : files) {
        ToolSession tool(io.err);
        tool.platform.onMessage = [&io, &file](const RecordedMessage& message) {
            // A finished game's mate or stalemate is no error of the file.
            if (message.kind == MessageKind::Announcement) return;
            io.err << file << ": " << Utf8FromWindows1252(message.text) << "\n";
        };
        Session& session = tool.session;
        session.app.gameFileName = file;
        const GameLoadResult loaded = ReadGameFile(session, false);
        if (!loaded.loaded) {
            io.err << file << ": " << Utf8FromWindows1252(LoadProblem(file, loaded)) << "\n";
            anyFailed = true;
            continue;
        }
        const EcoClassification result =
            ClassifyOpening(*table, *session.app.rootNode, StartPosition(session));
        if (!result.message.empty()) {
            io.err << file << ": " << result.message << "\n";
            anyFailed = true;
        }
        PrintRow(file, result, io);
    }
    return anyFailed ? kExitSomeFileFailed : kExitOk;
}

const CommandRegistration kEco{{
    .name = "eco",
    .synopsis = "eco [--eco DIR] FILE...",
    .summary = "Names the opening of game files by their ECO code, as Info > ECO does.",
    .details =
        "Reads each game file as File > Open reads it, replays its game line and looks up the\n"
        "position after every game move in the ECO table, transpositions included; the\n"
        "deepest classified position names the opening. A game from a set-up position is\n"
        "replayed from its own start. One line per file: the file, the code, the names as\n"
        "Set Clipboard joins them (opening, variation, sub-variation) and the caption\n"
        "\"After ...\" naming the move that reached the position, separated by TABs; the\n"
        "fields after the file are empty when no position is in the table.\n"
        "The table is ECO.dat and ECO.lib of DIR, else of the program's working folder\n"
        "($XDG_DATA_HOME/qor-chess or ~/.local/share/qor-chess) when it holds them, else\n"
        "the table the program ships. A match of a position's key counts only when\n"
        "ECOHash.dat beside them confirms the position (without it the key alone decides).\n"
        "Without the table the exit status is 2; a file that does not load is named on\n"
        "stderr with the program's messages and the status is 1.\n"
        "Example: qor eco games/*.qor\n",
    .run = RunEco,
}};

}  // namespace

}  // namespace qor::cli
