#include "cli/game_file_loading.h"

#include <ostream>

#include "cli/file_problems.h"
#include "cli/text_output.h"
#include "storage/game_file.h"

namespace qor::cli {

bool LoadGameFile(ToolSession& tool, const std::string& file, CommandIo& io) {
    Session& session = tool.session;
    session.app.gameFileName = file;
    const GameLoadResult loaded = ReadGameFile(session, false);
    if (!loaded.loaded)
        io.err << file << ": " << Utf8FromWindows1252(LoadProblem(file, loaded)) << "\n";
    return loaded.loaded;
}

}  // namespace qor::cli
