// qor --man: the manual page made from the same texts as qor --help and qor help COMMAND, so
// that the two never tell different stories.
#include <sstream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/help_texts.h"

namespace qor::cli {

namespace {

// One line of help text for roff: backslashes and hyphens escaped, a line that would read as
// a request guarded.
std::string RoffLine(std::string_view line) {
    std::string out;
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) out += "\\&";
    for (char c : line) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// A block of help lines; an empty line starts a new indented paragraph.
void RoffText(std::ostream& out, std::string_view text, std::string_view paragraph) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (line.empty()) {
            out << paragraph << "\n";
        } else {
            out << RoffLine(line) << "\n";
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::string ManPage(std::string_view version) {
    std::ostringstream out;
    out << ".TH QOR 1 \"\" \"QOR Chess " << RoffLine(version) << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << "qor \\- " << RoffLine(kQorTagline) << "\n"
        << ".SH SYNOPSIS\n"
        << ".B qor\n.I COMMAND\n.RI [ ARGUMENTS ...]\n.br\n"
        << ".B qor help\n.RI [ COMMAND ]\n.br\n"
        << ".B qor \\-\\-version\n"
        << ".SH DESCRIPTION\n"
        << "Each command reads or writes the game files of the desktop program\n"
        << ".BR qorchess ,\n"
        << "or works on a position, as the program's menu item of the same name does.\n"
        << RoffLine(
               "qor help COMMAND (or COMMAND --help) prints the part of this page on one "
               "command.")
        << "\n"
        << ".SH COMMANDS\n";
    for (const Command* command : RegisteredCommands()) {
        out << ".TP\n.B " << RoffLine(command->synopsis) << "\n"
            << RoffLine(command->summary) << "\n";
        if (!command->details.empty()) {
            out << ".IP\n";
            RoffText(out, command->details, ".IP");
        }
    }
    std::string positions = PositionArgumentsHelp();
    // Its first line is the title the section heading replaces.
    positions.erase(0, positions.find('\n') + 1);
    out << ".SH POSITIONS AND MOVES\n.nf\n";
    RoffText(out, positions, ".sp");
    out << ".fi\n"
        << ".SH TEXTS\n";
    RoffText(out, kTextsNote, ".PP");
    out << ".SH EXIT STATUS\n.nf\n";
    RoffText(out, kExitStatusNote, ".sp");
    out << ".fi\n"
        << ".SH SEE ALSO\n"
        << ".BR qorchess ,\n"
        << "the desktop program, started as\n"
        << ".BR qor\\-chess .\n";
    return out.str();
}

}  // namespace qor::cli
