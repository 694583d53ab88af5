/*
 * Reads the clipboard before the dialog opens, so that the text saved is the one present at the
 * call; a clipboard that yields no text is treated as empty text.
 */
#include "interchange/save_clipboard.h"

#include "interchange/text_lines.h"
#include "storage/text_file.h"

namespace qor {

SaveClipboardOutcome SaveClipboard(Platform& platform) {
    TextLines lines;
    lines.AddText(platform.ClipboardText().value_or(""));
    FileDialogOptions dialog;
    dialog.filter = std::string(kSaveClipboardFilter);
    const auto file = platform.SaveFileDialog(dialog);
    if (!file) return SaveClipboardOutcome::Cancelled;
    if (!ReplaceFileContents(*file, lines.Text())) {
        platform.ShowMessage(kSaveClipboardFailed, MessageKind::Error);
        return SaveClipboardOutcome::Failed;
    }
    return SaveClipboardOutcome::Saved;
}

}  // namespace qor
