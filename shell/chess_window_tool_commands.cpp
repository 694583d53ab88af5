/*
 * Binds the tool, report, library start-up and help commands, most of which simply open a window
 * or pass the session to the logic. The backup is the exception: BackupCommand gives BackupAll a
 * set of callbacks through which it reports its progress in the bakRecord_ box.
 */
#include "shell/chess_window.h"

#include <QGroupBox>
#include <QLabel>

#include "shell/about_box.h"
#include "shell/awaiting_form.h"
#include "shell/compress_form.h"
#include "shell/eco_form.h"
#include "shell/edit_form.h"
#include "shell/engine_panel.h"
#include "shell/logic/window_commands.h"
#include "shell/qt_platform.h"
#include "shell/report_forms.h"
#include "shell/restore_form.h"
#include "shell/text_codec.h"
#include "storage/backup.h"

namespace qor {

void TChess::BindToolCommands() {
    On(Command::Homepage, [this] { HomepageCommand(session_); });
    On(Command::Eco, [this] { ecoForm_->Execute(); });
    // The second function supplies the check mark, which ApplyMenuState reads from the settings.
    On(
        Command::LibraryLoadOnStartup, [this] { ToggleLoadOnStartup(session_); },
        [this] { return session_.settings.loadLibraryOnStartup; });
    On(Command::CompressDirectory, [this] { compressForm_->Execute(); });
    On(Command::TextEditor, [this] { editForm_->Execute(); });
    On(Command::Results, [this] { resultsForm_->Execute(); });
    On(Command::GamesSummary, [this] { summaryForm_->Execute(); });
    On(Command::Ages, [this] { agesForm_->Execute(); });
    On(Command::AwaitingMyMove, [this] { awaitingForm_->Execute(); });
    On(Command::TextSearch, [this] { searchForm_->Execute(); });
    On(Command::BackupAll, [this] { BackupCommand(); });
    On(Command::Restore, [this] { restoreForm_->Execute(); });
    On(Command::ChessHelp, [this] { ChessHelpCommand(session_); });
    On(Command::DeutschHilfe, [this] { DeutschHilfeCommand(session_); });
    On(Command::About, [this] { ShowAbout(); });
    On(Command::EngineAnalysis, [this] { ShowEnginePanel(this, session_); });
}

void TChess::ShowAbout() {
    aboutBox_->exec();
}

void TChess::BackupCommand() {
    BackupDisplay display;
    // The callbacks write to the window's own controls and capture nothing local but this.
    display.caption = [this](std::string_view file) { bakRecord_->setTitle(FromPathText(file)); };
    display.show = [this] {
        bakRecord_->show();
        bakRecord_->raise();
        // The backup runs within this call, so the box is painted at once instead of waiting for
        // the event loop.
        bakRecord_->repaint();
    };
    display.source = [this](std::string_view source) {
        bakFileSource_->setText(FromPathText(source));
        bakRecord_->repaint();
    };
    display.hide = [this] { bakRecord_->hide(); };
    BackupAll(session_, display);
    // Hides the box even if the backup ended without calling display.hide; hiding it twice does no
    // harm.
    bakRecord_->hide();
}

}  // namespace qor
