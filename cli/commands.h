// The commands of the qor tool and the dispatcher that runs them.
//
// Each command lives in a file of its own, cli/<name>_command.cpp, and registers itself with
// a file-scope CommandRegistration; the dispatcher and the help find it there, so adding a
// command touches no other file:
//
//     namespace qor::cli {
//     namespace {
//     int RunShow(const Arguments& args, CommandIo& io) {
//         ...
//         return kExitOk;
//     }
//     const CommandRegistration kShow{{
//         .name = "show",
//         .synopsis = "show FILE",
//         .summary = "Prints the game in a game file.",
//         .details = "Reads FILE as the program opens a game and prints ...",
//         .run = RunShow,
//     }};
//     }  // namespace
//     }  // namespace qor::cli
//
// A command reports refused input through the program's own messages (ToolSession prints
// them on stderr) and returns kExitRefused; a FatalError may simply propagate: the
// dispatcher prints its error text and returns kExitRefused.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace qor::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;    // wrong arguments; the command's usage is printed
inline constexpr int kExitRefused = 2;  // the program refused the input, or a FatalError

// The arguments after the command name.
using Arguments = std::vector<std::string>;

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    // Where the texts go: the width help is laid out at (the terminal's, 80 when stdout is
    // none), and whether stderr is a terminal, where long runs show a line of progress.
    std::size_t width = 80;
    bool progressShown = false;
};

struct Command {
    std::string name;      // the word after qor
    std::string synopsis;  // the name with its arguments, as shown in the usage
    std::string summary;   // one line for the list of commands
    std::string details;   // the rest of its help; lines end in "\n"
    std::function<int(const Arguments&, CommandIo&)> run;
};

class CommandRegistration {
  public:
    explicit CommandRegistration(Command command);
};

// Every registered command, by name.
std::vector<const Command*> RegisteredCommands();
const Command* FindCommand(std::string_view name);

// Prints the problem, "usage: qor <synopsis>" of the named command and a hint at its help on
// err; returns kExitUsage.
int UsageError(std::string_view commandName, std::string_view problem, CommandIo& io);

// The whole tool: args are the words after the program name. Returns the exit status.
// `width` and `progressShown` say what the output goes to (see CommandIo).
int RunQor(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           std::size_t width = 80, bool progressShown = false);

}  // namespace qor::cli
