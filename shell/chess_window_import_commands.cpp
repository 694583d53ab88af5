#include "shell/chess_window.h"

#include "shell/dir_pgn_form.h"
#include "shell/logic/import_commands.h"
#include "shell/logic/window_commands.h"
#include "shell/panel_forms.h"
#include "shell/qt_platform.h"
#include "shell/select_pgn_form.h"
#include "shell/text_codec.h"
#include "storage/text_file.h"

namespace qor {

void TChess::BindImportCommands() {
    On(Command::ImportFromClipboard, [this] {
        // A new game without the details dialog; the language of the text is asked first.
        lingoSelect_->Execute(session_, true);
        if (ImportClipboardCommand(session_)) ShowImportedGame();
    });
    On(Command::ImportPgnFile, [this] {
        const std::optional<std::filesystem::path> file = ChoosePgnFile(session_);
        if (!file) return;
        // Closing the list, or a range imported into a folder, leaves the window as it was.
        if (selectPgnForm_->Execute(*file)) ShowImportedGame();
    });
    On(Command::ImportGenius, [this] {
        NewGameCommand(session_, *detailsEditor_);
        if (lastGeniusFolder_.empty())
            lastGeniusFolder_ = PathFromName(session_.app.startDirectory.View());
        if (ImportGeniusCommand(session_, lastGeniusFolder_)) ShowImportedGame();
        setWindowTitle(FromPathText(WindowCaption(session_)));
    });
    On(Command::ExportGenius, [this] {
        if (lastGeniusFolder_.empty())
            lastGeniusFolder_ = PathFromName(session_.app.startDirectory.View());
        ExportGeniusCommand(session_, lastGeniusFolder_);
    });
    // The games are read apart from the open one, which stays as it is.
    On(Command::DirectoryToPgn, [this] { dirPgnForm_->Execute(); });
}

void TChess::ShowImportedGame() {
    session_.app.gameActive = true;
    setWindowTitle(FromPathText(WindowCaption(session_)));
    Redraw();
}

}  // namespace qor
