// qor import FILE.pgn DIR: a range of the games of a PGN file into a new folder of game files.

#include <atomic>
#include <optional>
#include <thread>

#include "cli/commands.h"
#include "cli/file_problems.h"
#include "cli/progress_line.h"
#include "cli/text_output.h"
#include "interchange/range_import.h"
#include "storage/text_file.h"

namespace qor::cli {

namespace {

// The import ran, but some game stopped early or was not written, or the PGN file could not be
// read to its end.
constexpr int kExitSomeGameFailed = 1;
// Caps the default taken from the machine only; a number given with --jobs is used as it is.
constexpr unsigned kMostJobs = 8;

// Digits only, so a sign or a blank is refused. Nine digits at most keep the value at 999999999 or
// below, which fits a 32-bit int, so stoi cannot throw for overflow.
std::optional<int> NumberArgument(const std::string& text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

// Changes the letters A to Z only. The bytes of a letter written in UTF-8 pass through untouched,
// whatever the locale.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Takes the language's name, with or without its accent, or its two-letter code. Nothing is
// returned for other words, which RunImport turns into a usage error.
std::optional<MoveLanguage> LanguageArgument(const std::string& text) {
    const std::string name = Lower(text);
    if (name == "english" || name == "en") return MoveLanguage::English;
    if (name == "espanol" || name == "espa\xc3\xb1ol" || name == "es") return MoveLanguage::Espanol;
    // The accented spelling is cut in two after \xa7, because a hex escape takes every hex digit
    // that follows it and would swallow the "a" of "ais".
    if (name == "francais" ||
        name ==
            "fran\xc3\xa7"
            "ais" ||
        name == "fr")
        return MoveLanguage::Francais;
    if (name == "deutsch" || name == "de") return MoveLanguage::Deutsch;
    return std::nullopt;
}

std::string ReportLine(const GameReport& report) {
    std::string line =
        "game " + std::to_string(report.number) + " (line " + std::to_string(report.line) + "): ";
    for (std::size_t i = 0; i < report.messages.size(); ++i) {
        if (i > 0) line += "; ";
        line += Utf8FromWindows1252(report.messages[i]);
    }
    return line;
}

// Reads the options, opens the PGN file, builds the request or takes it over from an interrupted
// import, runs it and reports. Results go to io.out and everything else to io.err. A return before
// ImportRange leaves the folder uncreated by this function.
int RunImport(const Arguments& args, CommandIo& io) {
    std::vector<std::string> positional;
    std::optional<int> from;
    std::optional<int> to;
    bool resume = false;
    RangeImportRequest request;
    // hardware_concurrency may return 0 when the number is not known, which becomes 1 here; 16
    // cores become 8.
    request.threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobs);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // An option that needs a value but stands last fails this test and ends in the
        // unknown-option branch below.
        if ((arg == "--from" || arg == "--to" || arg == "--jobs") && hasValue) {
            // Moving i on consumes the value, so the next round does not take it for a file name.
            const std::optional<int> number = NumberArgument(args[++i]);
            if (!number) return UsageError("import", arg + " needs a number", io);
            if (arg == "--from") from = number;
            if (arg == "--to") to = number;
            if (arg == "--jobs") {
                // NumberArgument lets 0 through, and an import needs at least one thread.
                if (*number < 1) return UsageError("import", "--jobs needs 1 or more", io);
                request.threads = static_cast<unsigned>(*number);
            }
        } else if (arg == "--language" && hasValue) {
            const std::optional<MoveLanguage> language = LanguageArgument(args[++i]);
            // After the ++i above, args[i] is the value and no longer the option.
            if (!language) return UsageError("import", "unknown language " + args[i], io);
            request.options.language = *language;
        } else if (arg == "--resume") {
            resume = true;
        } else if (arg == "--variations") {
            request.options.variations = true;
        } else if (arg == "--include-in-library") {
            request.excludeFromLibrary = false;
        } else if (arg.starts_with("--")) {
            return UsageError("import", "unknown option " + arg, io);
        } else {
            // Anything that does not begin with two dashes counts as a path, in any place among
            // the options. The first is the PGN file, the second the folder.
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) return UsageError("import", "a PGN file and a folder expected", io);

    // Streamed from the disk: memory stays the same however many games the file holds.
    std::error_code unreadable;
    std::optional<PgnGameStream> file = PgnGameStream::Open(positional[0], unreadable);
    if (!file) {
        io.err << ReadFailureText(positional[0], unreadable) << "\n";
        return kExitRefused;
    }
    // Games are numbered from 1, so the count is also the number of the last game and the default
    // for --to.
    const int count = static_cast<int>(file->Games());
    if (count == 0) {
        io.err << positional[0] << ": " << kNoPgnGames << "\n";
        return kExitRefused;
    }
    request.folder = positional[1];
    request.source = positional[0];
    // The range is not checked here: it goes to ImportRange as given, and a verdict other than
    // Done ends in kExitRefused.
    request.from = from.value_or(1);
    request.to = to.value_or(count);
    if (resume) {
        // Resuming needs a record of the unfinished import in the folder. Without one the command
        // refuses instead of starting a fresh import there.
        const std::optional<InterruptedImport> interrupted = FindInterruptedImport(request.folder);
        if (!interrupted) {
            io.err << request.folder.string() << " holds no import that did not finish\n";
            return kExitRefused;
        }
        std::error_code error;
        // Compares the files themselves and not their spelling, so a relative and an absolute path
        // to one file match. When the recorded source no longer exists the call returns false
        // through error, and the resume is refused as well.
        if (!std::filesystem::equivalent(interrupted->source, request.source, error)) {
            io.err << InterruptedImportText(request.folder, *interrupted) << ", not of "
                   << request.source.string() << "\n";
            return kExitRefused;
        }
        // ResumeRequest replaces the whole request, so the range and options typed beside --resume
        // give way to those the import was started with. The thread count belongs to this run and
        // is carried across.
        const unsigned threads = request.threads;
        request = ResumeRequest(request.folder, *interrupted);
        request.threads = threads;
    }
    // Made after the resume step, so that its total comes from the final range. A range typed
    // backwards, such as 5 to 3, would give -1 and is held at 0.
    ProgressLine progress(io, "games imported", std::max(0, request.to - request.from + 1));
    // The request points into the progress line, which must therefore live until ImportRange has
    // returned.
    request.done = &progress.Done();
    const RangeImportOutcome outcome = ImportRange(*file, request);
    // Ends the progress line before any of the messages below are written to the same stream.
    progress.Finish();

    const std::string resumeCommand =
        "qor import " + positional[0] + " " + positional[1] + " --resume";
    if (outcome.verdict != RangeImportVerdict::Done) {
        io.err << Utf8FromWindows1252(outcome.message);
        // Only an interrupted import can be taken up again, so only then does the message go on
        // with the command for it.
        if (outcome.verdict == RangeImportVerdict::Interrupted)
            io.err << ": " << resumeCommand << " imports the games not yet written";
        io.err << "\n";
        return kExitRefused;
    }
    // Three things make the exit status 1: a game file not written, the PGN file failing while it
    // was read, and a stopped game, added in the loop below. The cast is there because the
    // conversion of an error_code to bool is explicit.
    bool anyFailed = !outcome.unwritten.empty() || static_cast<bool>(outcome.unread);
    if (outcome.unread) io.err << ReadFailureText(positional[0], outcome.unread) << "\n";
    for (const GameReport& report : outcome.reports) {
        io.err << ReportLine(report) << "\n";
        // A report without stopped is printed but does not change the exit status, so a mere
        // notice about a game still lets the command end with 0.
        anyFailed = anyFailed || report.stopped;
    }
    for (const UnwrittenFile& unwritten : outcome.unwritten)
        io.err << WriteFailureText(request.folder / unwritten.name, unwritten.reason) << "\n";
    if (!outcome.notImportedFile.empty())
        io.err << "the games not imported whole are in " << outcome.notImportedFile.string()
               << "\n";
    // The marker outlives an import that left games unwritten, so its presence decides whether the
    // resume command is worth naming.
    if (std::filesystem::exists(request.folder / kImportMarkerName))
        io.err << "once the cause is mended, " << resumeCommand
               << " imports the games not yet written\n";
    // Both ends count: 1 to 500 is 500 games, and 10 to 10 is one.
    const int range = request.to - request.from + 1;
    // Adds the whole games of this run to those of the run before it. Resuming a range of 100 with
    // 40 files kept, 38 of them whole, and 60 new whole games prints "imported 98 of 100 games (40
    // written before the interruption)".
    io.out << "imported " << outcome.whole + outcome.keptWhole << " of " << range << " games";
    if (request.resume) io.out << " (" << outcome.kept << " written before the interruption)";
    io.out << "\n";
    // Not one game file written: the import did not happen.
    if (outcome.games + outcome.kept == 0) return kExitRefused;
    return anyFailed ? kExitSomeGameFailed : kExitOk;
}

// The details repeat facts set in the code above: the limit of 8 jobs, the default language, the
// wording of the report and closing lines and the exit statuses. Change them together.
const CommandRegistration kImport{{
    .name = "import",
    .synopsis = "import FILE.pgn DIR [--from N] [--to M] [--language L] [--include-in-library] "
                "[--jobs J] [--variations] [--resume]",
    .summary = "Imports games of a PGN file into a new folder of game files.",
    .details =
        "Makes the folder DIR (it must not exist yet) and imports games N to M of the PGN\n"
        "file (all of them by default; numbers as qor list shows them) as Import > PGN\n"
        "file(s) imports a range: game i is saved as DIR/000i.qor (0001.qor, 0012.qor, ...).\n"
        "--language names the language of the piece letters in the file: English (the\n"
        "default), Espanol, Francais or Deutsch. The games are excluded from the position\n"
        "library unless --include-in-library is given. --jobs sets how many games are\n"
        "imported side by side (the number of cores, at most 8, by default).\n"
        "--variations rebuilds the variations in parentheses as variations of the game,\n"
        "with their comments; a variation whose moves do not fit stays comment text and the\n"
        "game gets a line on stderr. Without it every variation becomes comment text.\n"
        "\"[%ccsnt ...]\" and \"[%clk ...]\" in comments give the moves' Sent dates and days.\n"
        "Comments (the one before the first move too), names and the event are kept whole up\n"
        "to 4096 bytes each; a longer one is cut and the game gets a line on stderr naming it.\n"
        "Characters that Windows-1252 lacks are folded to their closest form there (a letter\n"
        "loses an accent the code page lacks or takes a near one); the game's line on stderr\n"
        "says how many names and comments were folded.\n"
        "Each game that does not import whole keeps the moves read up to its fault and gets\n"
        "one line on stderr, \"game N (line L): message\"; the PGN texts of all such games\n"
        "are written to DIR/not-imported.pgn, to be mended and imported again, together with\n"
        "those whose game files could not be written (each named on stderr with the reason).\n"
        "Each game file appears whole or not at all. While the import runs, DIR holds the\n"
        "marker file .qor-import; an import that was cut off (killed, the machine off) or\n"
        "could not write every game (a full disk) keeps it, and --resume with the same FILE\n"
        "and DIR imports the games not yet written, with the range and options it was\n"
        "started with. The last line, on stdout, is \"imported K of N games\" (K the games\n"
        "read to their end and written). The exit status is 1 when a game did not import\n"
        "whole or could not be written, 2 when nothing could be imported (an unreadable file,\n"
        "a bad range, a folder that exists, not one game file written).\n"
        "Example: qor import lichess.pgn games --from 1 --to 500\n",
    .run = RunImport,
}};

}  // namespace

}  // namespace qor::cli
