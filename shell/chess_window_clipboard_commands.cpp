#include "shell/chess_window.h"

#include "shell/board_image.h"
#include "shell/clipboard_forms.h"

namespace qor {

namespace {

Bitmap BitmapOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap bitmap;
    bitmap.width = rgb.width();
    bitmap.height = rgb.height();
    bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            bitmap.pixels.push_back(rgb.pixel(x, y) & 0xFFFFFFu);
    return bitmap;
}

}  // namespace

void TChess::BindClipboardCommands() {
    ClipboardTargets targets;
    targets.boardPicture = [this] { return BitmapOf(board_->Picture()); };
    myClipboard_ = new TMyClipboard(this, session_, std::move(targets));
    setClipForm_ = new TSetClipForm(this, session_);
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
