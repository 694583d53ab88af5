#include "cli/game_file_loading.h"

#include <ostream>

#include "cli/file_problems.h"
#include "cli/text_output.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor::cli {

bool LoadGameFile(ToolSession& tool, const std::string& file, CommandIo& io) {
    Session& session = tool.session;
    // Only a regular file is a game file: a named pipe or a device is named and refused.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathFromName(file), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        io.err << file << ": " << UnreadableReason(PathFromName(file)).message() << "\n";
        return false;
    }
    session.app.gameFileName = file;
    const GameLoadResult loaded = ReadGameFile(session, false);
    if (!loaded.loaded)
        io.err << file << ": " << Utf8FromWindows1252(LoadProblem(file, loaded)) << "\n";
    return loaded.loaded;
}

}  // namespace qor::cli
