#include "shell/chess_window.h"

#include <QLabel>
#include <QTimer>

#include "shell/board_image.h"
#include "shell/logic/panel_autoplay.h"
#include "shell/logic/print_commands.h"
#include "shell/logic/window_commands.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"
#include "storage/file_commands.h"
#include "storage/merge.h"
#include "storage/open_numbered.h"
#include "storage/recent_files.h"

namespace qor {

void TChess::BindFileCommands() {
    On(Command::NewGame, [this] {
        NewGameCommand(session_, *detailsEditor_);
        setWindowTitle(FromPathText(WindowCaption(session_)));
    });
    On(Command::OpenGame, [this] { OpenCommand(session_, "Source of game"); });
    On(Command::Merge, [this] { MergeCommand(session_); });
    On(Command::OpenLatestReversed, [this] { OpenLatestReversed(session_); });
    On(Command::OpenNextNumbered, [this] { OpenNextNumberedFile(session_); });
    On(Command::SaveWithSignal, [this] { SaveWithSignalCommand(); });
    On(Command::Save, [this] { SaveCommand(session_); });
    On(Command::SaveAs, [this] { SaveAsCommand(session_); });
    On(Command::PrintGame, [this] { PrintGameCommand(); });
    On(Command::PrintSetup, [this] { PrintSetup(session_); });
    // Only the settings file changes the backup setting: its item stays hidden.
    On(
        Command::BackupFiles, [] {}, [this] { return session_.settings.backupFiles; });
    // Hidden for the whole run, and they do nothing.
    On(Command::FreeMemory, [] {});
    On(Command::OtherTasks, [] {});
    OnNumbered(Command::OpenRecentFile, [this](int number) { OpenRecentFile(session_, number); });
    On(Command::Exit, [this] { close(); });
}

void TChess::SaveWithSignalCommand() {
    // The label is up while the file is written; the timer takes it down a second later.
    saving_->show();
    saving_->raise();
    saving_->repaint();
    const int interval = SaveWithSignal(session_);
    saving_->setVisible(session_.app.savingShown);
    if (interval > 0) timer_->start(interval);
}

void TChess::PrintGameCommand() {
    // Nowhere to print yet: the system's print dialog first, where Qt offers a PDF file too.
    const auto* canvas = dynamic_cast<const QtPrinterCanvas*>(&platform_.Printer());
    if (canvas != nullptr && !canvas->HasDestination() && !platform_.PrinterSetupDialog()) return;
    const PrintoutScope printout(platform_.Printer());
    // The font fits itself to the page: no font dialog in the way.
    if (!PrintOpenGame(session_, BitmapOf(board_->DesignPicture()), false))
        platform_.Sound(Beep::Warning);
}

void TChess::TimerFired() {
    const TimerTickResult tick = TimerTick(session_);
    if (tick.hideSaving) saving_->hide();
    if (tick.newInterval > 0) timer_->setInterval(tick.newInterval);
    if (tick.autoPlayStep) {
        AutoPlayStep(session_, autoPlay_, lastFew_);
        ShowAutoPlay();
    }
}

}  // namespace qor
