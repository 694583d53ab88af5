// The table of registered commands.
#include "cli/commands.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <stdexcept>

namespace qor::cli {

namespace {

// Built on first use, so registrations in any file's static initialisation find it.
std::map<std::string, Command, std::less<>>& Registry() {
    // The map keeps commands sorted by name, and std::less<> lets FindCommand search with a
    // string_view without building a string.
    static std::map<std::string, Command, std::less<>> registry;
    return registry;
}

}  // namespace

// Registrations run during static initialisation, so either exception ends the program at start,
// before any command runs.
CommandRegistration::CommandRegistration(Command command) {
    if (command.name.empty() || !command.run) {
        throw std::logic_error("qor: a command needs a name and a function");
    }
    // Copied first, because the command is moved into the map and the message below still needs
    // its name.
    const std::string name = command.name;
    if (!Registry().emplace(name, std::move(command)).second) {
        throw std::logic_error("qor: command \"" + name + "\" registered twice");
    }
}

// The pointers stay valid while the program runs: map elements do not move when others are added,
// and none is removed.
std::vector<const Command*> RegisteredCommands() {
    std::vector<const Command*> commands;
    for (const auto& [name, command] : Registry())
        commands.push_back(&command);
    return commands;
}

const Command* FindCommand(std::string_view name) {
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : &found->second;
}

int UsageError(std::string_view commandName, std::string_view problem, CommandIo& io) {
    io.err << "qor " << commandName << ": " << problem << "\n";
    // An unregistered name only loses the usage line; the problem and the hint are still printed.
    if (const Command* command = FindCommand(commandName)) {
        io.err << "usage: qor " << command->synopsis << "\n";
    }
    io.err << "Run \"qor help " << commandName << "\" for more.\n";
    return kExitUsage;
}

}  // namespace qor::cli
