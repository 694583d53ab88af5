/*
 * Puts the file name into the session and lets LoadGame read it, after refusing a name longer than
 * the session's name field can hold.
 */
#include "cli/game_file_loading.h"

#include <ostream>

#include "cli/text_output.h"
#include "storage/game_file.h"

namespace qor::cli {

bool LoadGameFile(ToolSession& tool, const std::string& file, CommandIo& io) {
    Session& session = tool.session;
    if (file.size() > decltype(AppState::gameFileName)::Capacity()) {
        io.err << Utf8FromWindows1252(kRestoreFailed) << "\n";
        return false;
    }
    session.app.gameFileName = file;
    return LoadGame(session, false);
}

}  // namespace qor::cli
