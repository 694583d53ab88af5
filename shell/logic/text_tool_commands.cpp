/*
 * Asks for a source file, then for a target starting in the source's folder, hands both paths to
 * the converter and shows the message it returns. Cancelling either dialog ends the command before
 * anything is converted.
 */
#include "shell/logic/text_tool_commands.h"

#include "storage/text_file.h"
#include "tools/unix_to_dos.h"

namespace qor {

void UnixToDosCommand(Session& session) {
    Platform& platform = session.platform;
    FileDialogOptions open;
    open.title = "Open";
    open.filter = "All files (*.*)|*.*";
    open.initialFolder = PathFromName(session.app.gamesDirectory);
    const auto source = platform.OpenFileDialog(open);
    if (!source) return;
    FileDialogOptions save;
    save.title = "Save As";
    save.initialFolder = source->parent_path();
    const auto target = platform.SaveFileDialog(save);
    if (!target) return;
    platform.ShowMessage(ConvertUnixToDos(*source, *target).message);
}

}  // namespace qor
