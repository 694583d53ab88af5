// qor's entry: picks the command, prints the help, and turns a FatalError into its error
// text and exit status.
#include <exception>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/help_layout.h"
#include "cli/help_texts.h"
#include "core/fatal_error.h"

#ifndef QOR_VERSION
// Stands in when the build defines no version, so that --version and --man still have text to
// print.
#define QOR_VERSION "unknown"
#endif

namespace qor::cli {

namespace {

// Applied to the first word only. After a command just "--help" and "-h" ask for help, so a plain
// "help" there reaches the command as an ordinary argument.
bool IsHelpWord(std::string_view word) {
    return word == "--help" || word == "-h" || word == "help";
}

// Serves both the help of a single command and the long listing, which keeps the two alike. A
// command without details ends after its summary, with no blank line.
void PrintCommandHelp(const Command& command, std::ostream& out, std::size_t width) {
    out << WrappedSynopsis("qor " + command.synopsis, width, 0, 4)
        << Wrapped(command.summary, width, 2, 2);
    if (!command.details.empty()) out << "\n" << WrappedLines(command.details, width);
}

void PrintHelp(std::ostream& out, std::size_t width) {
    const std::vector<const Command*> commands = RegisteredCommands();
    out << Wrapped("qor - " + std::string(kQorTagline), width, 0, 6)
        << WrappedLines(
               "\n"
               "usage: qor COMMAND [ARGUMENTS...]\n"
               "       qor help [COMMAND]      (also --help, -h; after a command, its "
               "own help)\n"
               "       qor --version\n"
               "       qor --man               (this help as a manual page, in roff)\n"
               "\n"
               "Commands:\n",
               width);
    // Each synopsis on a line of its own, its explanation indented below it.
    for (const Command* command : commands) {
        out << WrappedSynopsis(command->synopsis, width, 2, 4)
            << Wrapped(command->summary, width, 8, 8);
    }
    // Second pass over the same commands: the first gave a short list of synopsis and summary,
    // this one gives each command's full help, set apart by a blank line.
    for (const Command* command : commands) {
        out << "\n";
        PrintCommandHelp(*command, out, width);
    }
    out << "\n" << WrappedLines(PositionArgumentsHelp(), width);
    out << "\n"
        << WrappedLines(kTextsNote, width) << "\nExit status:\n"
        << WrappedLines(kExitStatusNote, width);
}

}  // namespace

// Handles the built-in words first and looks up a command only afterwards, so a command registered
// as "help" or "--version" could not be reached. Whatever the path, the result is the exit status
// for the process.
int RunQor(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::size_t width, bool progressShown) {
    CommandIo io{out, err, width, progressShown};
    // Help that was not asked for goes to err with a usage status, so out stays empty; the same
    // text asked for by --help goes to out with success. Returning here also makes args[0] below
    // valid.
    if (args.empty()) {
        err << "qor: no command given.\n\n";
        PrintHelp(err, width);
        return kExitUsage;
    }
    const std::string& word = args[0];
    if (IsHelpWord(word)) {
        if (args.size() == 1) {
            PrintHelp(out, width);
            return kExitOk;
        }
        // Only the word right after the help word is looked at; further words are ignored.
        if (const Command* command = FindCommand(args[1])) {
            PrintCommandHelp(*command, out, width);
            return kExitOk;
        }
        err << "qor: unknown command \"" << args[1] << "\"; run \"qor --help\" for the list.\n";
        return kExitUsage;
    }
    if (word == "--man") {
        out << ManPage(QOR_VERSION);
        return kExitOk;
    }
    if (word == "--version") {
        out << "qor " << QOR_VERSION << "\n";
        return kExitOk;
    }
    const Command* command = FindCommand(word);
    if (command == nullptr) {
        err << "qor: unknown command \"" << word << "\"; run \"qor --help\" for the list.\n";
        return kExitUsage;
    }
    const Arguments rest(args.begin() + 1, args.end());
    // Searched before the command runs, so a help request anywhere in its arguments wins over
    // everything else there, even in the place of an option's value: "qor diagram --tra --help"
    // prints help and loads nothing.
    for (const std::string& arg : rest) {
        if (arg == "--help" || arg == "-h") {
            PrintCommandHelp(*command, out, width);
            return kExitOk;
        }
    }
    try {
        // Only the command itself runs inside the try. Its own status passes through unchanged,
        // while an exception is turned into text and kExitRefused by the handlers below.
        return command->run(rest, io);
    } catch (const FatalError& error) {
        // Output already produced is pushed out before the error text, so that the two appear in
        // the order they arose when both streams go to the same place.
        out.flush();
        err << error.BoxText() << "\n";
        return kExitRefused;
    } catch (const std::exception& error) {
        out.flush();
        // Here the command's name is put in front, as what() alone would not tell which command
        // failed.
        err << "qor " << command->name << ": " << error.what() << "\n";
        return kExitRefused;
    }
}

}  // namespace qor::cli
