// The Copy to Clipboard dialog (TMyClipboard) without its window: the eight option boxes,
// the board-image format and what each button does; the correspondence-moves setting of
// TSetClipForm; and Save Clipboard. Every text goes to the clipboard and, where the button
// says so, on to the e-mail window; each copy enables "Save Clip&board", a bitmap disables it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "interchange/clipboard_options.h"

namespace qor {

inline constexpr std::string_view kNotAtLastMove = "Not at the last move of the game";
inline constexpr std::string_view kTranslationFileTitle = "Select the font translation file";
inline constexpr std::string_view kTranslationFileFilter = "Character translation (*.tra)|*.tra";

// What the dialog reaches outside the logic: the board picture as shown on the screen, and
// the e-mail window's paste (empty while the program has no e-mail window).
struct ClipboardTargets {
    std::function<Bitmap()> boardPicture;
    std::function<void(std::string_view)> pasteToEmail;
};

struct ClipboardDialog {
    ClipboardBoxes boxes;
    BoardImageFormat format = BoardImageFormat::Bitmap;
    std::string gbrShown;  // "Clipboard = " + the GBR code after the GBR button
};

// FormActivate: the boxes from the two option characters of the settings.
void OpenClipboardDialog(const Session& session, ClipboardDialog& dialog);
// FormClose: the boxes back into the two option characters.
void CloseClipboardDialog(Session& session, const ClipboardDialog& dialog);

enum class ClipboardButton {
    BoardImage,
    Fen,
    Gbr,
    Pgn,
    Newlines,
    Semicolons,
    WithVariations,
    International,
    Correspondence,
    GameDetails,
    Html,
};

// Runs a button; true when the dialog closes after it (GBR, a refused Correspondence and a
// cancelled choice of translation file leave it open).
bool ClipboardButtonClick(Session& session, ClipboardDialog& dialog, ClipboardButton button,
                          const ClipboardTargets& targets);

// Puts a text on the clipboard as every text export does: the clipboard, the e-mail window
// when asked, "Save Clip&board" enabled and the default beep.
void CopyTextToClipboard(Session& session, std::string_view text, bool toEmail,
                         const ClipboardTargets& targets);

// File > Save Clip&board.
void SaveClipboardCommand(Session& session);

}  // namespace qor
