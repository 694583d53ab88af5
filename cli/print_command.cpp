// qor print FILE OUT.pdf [--diagram]: the game printout of File > Print Game as a PDF file.
// The printing is the desktop program's (Qt's PDF output), which this tool must not link:
// it runs qorchess --print-pdf off screen, found beside qor.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"

// POSIX leaves this declaration to the program. It must stand outside the namespace, since inside
// it would name a different variable that nothing defines.
extern char** environ;

namespace qor::cli {

namespace {

constexpr std::string_view kDesktopProgram = "qorchess";

// Installed, qorchess stands beside qor; in the build tree it is made in shell/.
std::vector<std::filesystem::path> DesktopProgramCandidates() {
    // /proc/self/exe links to the running executable, so the search depends neither on the current
    // folder nor on PATH. With the error_code overload a failure gives an empty list instead of an
    // exception, and RunPrint then reports the program as not found.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path folder = self.parent_path();
    // For /opt/bin/qor this gives /opt/bin/qorchess, then /opt/shell/qorchess. The order matters,
    // because RunPrint takes the first one it may execute.
    return {folder / kDesktopProgram, folder.parent_path() / "shell" / kDesktopProgram};
}

// The environment of this process with Qt drawing off screen.
std::vector<std::string> OffScreenEnvironment() {
    // An inherited QT_QPA_PLATFORM is dropped rather than followed by a second one, because a
    // lookup in an environment with duplicates usually finds the first. The "=" in the prefix
    // keeps longer names such as QT_QPA_PLATFORM_PLUGIN_PATH.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!std::string_view(*variable).starts_with("QT_QPA_PLATFORM="))
            variables.emplace_back(*variable);
    variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    return variables;
}

// Builds the null-terminated pointer array that posix_spawn expects for arguments and environment.
// The pointers lead into the strings of texts, which must outlive the result and stay unchanged:
// even growing the vector can move short strings, whose characters lie inside the string object.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the program with its standard error read into err; its exit status, or -1 when it
// could not be started or did not end normally (said on err).
int RunForwardingErrors(const std::filesystem::path& program, std::vector<std::string> arguments,
                        std::ostream& err) {
    std::array<int, 2> pipeEnds{};
    if (pipe(pipeEnds.data()) != 0) {
        err << "qor print: " << std::strerror(errno) << "\n";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added, so both copies are made
    // before the original ends are closed. Standard output joins the same pipe, which means that
    // whatever the desktop program prints arrives on err and not on the stdout of qor.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<std::string> environment = OffScreenEnvironment();
    std::vector<char*> envp = Pointers(environment);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno, hence strerror(spawned)
    // below. The strings behind argv and envp are locals that live past this call.
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copy of the write end. While it stays open the pipe has a
    // writer, and the read loop below would wait forever after the child has ended.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        err << "qor print: cannot run " << program.string() << ": " << std::strerror(spawned)
            << "\n";
        return -1;
    }
    std::array<char, 4096> buffer{};
    // Reads to the end of the pipe before waiting for the child: a child with more output than the
    // pipe holds would block on its write, and a waitpid placed first would then never return. A
    // read interrupted by a signal is repeated; another read error ends the loop like the end of
    // the data.
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        err.write(buffer.data(), got);
    }
    close(pipeEnds[0]);
    int status = 0;
    // Collects the child so that it does not remain as a zombie; a wait interrupted by a signal is
    // taken up again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            err << "qor print: " << std::strerror(errno) << "\n";
            return -1;
        }
    }
    // An exit status lies between 0 and 255, so it cannot be confused with the -1 of the failure
    // paths. As waitpid was not asked to report stopped children, what is left after this line is
    // death by a signal.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    err << "qor print: " << program.string() << " ended by signal " << WTERMSIG(status) << "\n";
    return -1;
}

// Checks the arguments, picks the desktop program and hands the work to RunForwardingErrors.
int RunPrint(const Arguments& args, CommandIo& io) {
    std::vector<std::string> files;
    bool diagram = false;
    for (const std::string& arg : args) {
        if (arg == "--diagram") {
            // The flag may stand before, between or after the file names. A third plain word is
            // refused, and so is a file name that begins with "--"; such a file can be given as
            // "./--name".
            diagram = true;
        } else if (arg.starts_with("--") || files.size() == 2) {
            return UsageError("print", "unexpected argument " + arg, io);
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() < 2) return UsageError("print", "give the game file and the PDF file", io);

    const std::vector<std::filesystem::path> candidates = DesktopProgramCandidates();
    const std::filesystem::path* program = nullptr;
    // The pointer leads into candidates, which must stay unchanged until the program has been
    // started.
    for (const std::filesystem::path& candidate : candidates) {
        if (access(candidate.c_str(), X_OK) == 0) {
            program = &candidate;
            break;
        }
    }
    if (program == nullptr) {
        io.err << "qor print: the desktop program " << kDesktopProgram
               << " prints the game and was not found beside qor; looked for:\n";
        for (const std::filesystem::path& candidate : candidates)
            io.err << "  " << candidate.lexically_normal().string() << "\n";
        return kExitRefused;
    }
    // The first element is the program's own name, as argv[0] is by convention. No shell takes
    // part, so a file name with blanks or wildcards arrives as one unchanged argument.
    std::vector<std::string> arguments = {program->string(), "--print-pdf", files[0], files[1]};
    if (diagram) arguments.emplace_back("--diagram");
    const int status = RunForwardingErrors(*program, std::move(arguments), io.err);
    // The desktop program's own exit status is not passed on: a non-zero status and the -1 of a
    // failed start both become kExitRefused.
    return status == 0 ? kExitOk : kExitRefused;
}

const CommandRegistration kPrint{{
    .name = "print",
    .synopsis = "print FILE OUT.pdf [--diagram]",
    .summary = "Writes the printout of a game to a PDF file.",
    .details =
        "Reads the game file as File > Open does and writes the page File > Print Game\n"
        "prints to OUT.pdf: the game details, the game comment and the game line in three\n"
        "columns of 36 move pairs a page; from move 109 on, further pages carry moves only.\n"
        "--diagram adds the board as the window shows it beside the details, and the\n"
        "After row with the current move and the ECO code. The font is the preset one.\n"
        "The printing is done by the desktop program, run without a window\n"
        "(qorchess --print-pdf): it must be installed beside qor, or built with it. Its board\n"
        "pictures, ECO files and settings come from the current folder when it holds the\n"
        "board pictures, else from the launcher's working folder, else from the shipped data.\n"
        "Example: qor print game.qor game.pdf --diagram\n",
    .run = RunPrint,
}};

}  // namespace

}  // namespace qor::cli
