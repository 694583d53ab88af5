/*
 * Builds the two clipboard dialogs once, while the commands are being bound, and ties the menu
 * commands to them, so each later command executes a dialog that already exists.
 */
#include "shell/chess_window.h"

#include "shell/board_image.h"
#include "shell/clipboard_forms.h"
#include "shell/qt_platform.h"

namespace qor {

void TChess::BindClipboardCommands() {
    ClipboardTargets targets;
    targets.boardPicture = [this] { return BitmapOf(board_->DesignPicture()); };
    targets.pasteToEmail = [this](std::string_view text) { platform_.PasteIntoEmailWindow(text); };
    myClipboard_ = new TMyClipboard(this, session_, std::move(targets));
    setClipForm_ = new TSetClipForm(this, session_);
    // Both dialog commands share this handler, and the menu state is worked out again once the
    // dialog has returned.
    auto clipboardDialog = [this] {
        myClipboard_->Execute();
        ApplyMenuState();
    };
    On(Command::ExportClipboard, clipboardDialog);
    On(Command::CopyBoardToClipboard, clipboardDialog);
    On(Command::CorrespondenceMovesCount, [this] { setClipForm_->Execute(); });
    On(Command::SaveClipboard, [this] { SaveClipboardCommand(session_); });
}

}  // namespace qor
