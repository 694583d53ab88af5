/*
 * Reads the clipboard before opening the dialog, then lets the file about to be replaced decide
 * the encoding, so it must be read before the write.
 */
#include "interchange/save_clipboard.h"

#include "core/text_encoding.h"
#include "interchange/pgn_encoding.h"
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
    // UTF-8, as the rest of the world reads text, unless the file replaced was Windows-1252.
    const std::optional<std::string> before = ReadWholeFile(*file);
    // A file that is missing, unreadable or plain ASCII does not count as Windows-1252, so the
    // clipboard text is converted to UTF-8 for it.
    const bool windows1252 = before && !IsValidUtf8(*before);
    const std::string text = windows1252 ? lines.Text() : Utf8FromWindows1252Text(lines.Text());
    if (!ReplaceFileContents(*file, text)) {
        platform.ShowMessage(kSaveClipboardFailed, MessageKind::Error);
        return SaveClipboardOutcome::Failed;
    }
    return SaveClipboardOutcome::Saved;
}

}  // namespace qor
