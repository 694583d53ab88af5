/*
 * Builds the main window, takes it through start, first activation and close, and sends commands
 * to their handlers. The constructor makes the controls and dialogs and binds the commands; Create
 * then loads the pictures and the session, and the first show queues the first activation. While
 * the window is in use, RunCommand checks a command, runs its handler and brings the window's
 * state up to date. Two flags steer the rest: created_ lets the show and close steps touch the
 * session, and closing_ ends work on a window that is going away.
 */
#include "shell/chess_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "core/fatal_error.h"
#include "game/navigation.h"
#include "game/navigation_editing.h"
#include "shell/about_box.h"
#include "shell/autoplay_form.h"
#include "shell/awaiting_form.h"
#include "shell/board_image.h"
#include "shell/compress_form.h"
#include "shell/dir_pgn_form.h"
#include "shell/eco_form.h"
#include "shell/edit_form.h"
#include "shell/game_details_dialog.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/logic/panel_autoplay.h"
#include "shell/logic/panel_calendar.h"
#include "shell/logic/rendered_game_texts.h"
#include "shell/logic/report_commands.h"
#include "shell/logic/set_up_panel.h"
#include "shell/logic/settings_file.h"
#include "shell/logic/window_commands.h"
#include "shell/panel_forms.h"
#include "shell/report_forms.h"
#include "shell/restore_form.h"
#include "shell/scaled_area.h"
#include "shell/select_pgn_form.h"
#include "shell/set_up_panel_widget.h"
#include "shell/text_codec.h"
#include "shell/tree_dialogs.h"
#include "storage/file_commands.h"
#include "xfcc/password_store.h"

namespace qor {

TChess::TChess(Platform& platform) : platform_(platform), session_(platform, *this) {
    setObjectName("TChess");
    setWindowTitle(FromCp1252(kInitialCaption));
    BuildControls();
    BuildMenus();
    BuildToolbar();
    ApplyColourScheme();
    BuildScorePane();
    BuildOpeningTreePane();
    gameTexts_ = std::make_unique<RenderedGameTexts>();
    BindCommands();
    newGameEntry_ = new TNewGameEntry(this);
    detailsEditor_ = newGameEntry_;
    aboutBox_ = new TAboutBox(this, FromCp1252(HomePageAddress()),
                              [this] { CopyHomepageAddress(session_); });
    aboutBox_->SetVersion(FromCp1252(kVersionText));
    backtrack_ = new LineChoiceDialog(this, "TBackTrakForm", FromCp1252(kBacktrackCaption),
                                      FromCp1252(kBacktrackLabel), "GameBox",
                                      FromCp1252(kBacktrackHint), true);
    killVar_ = new LineChoiceDialog(this, "TKillVarForm", FromCp1252(kKillVarCaption), QString(),
                                    "AvailVars", FromCp1252(kKillVarHint), false);
    compressForm_ = new TCompressForm(this, session_);
    editForm_ = new TEditForm(this, session_);
    ecoForm_ = new TECOForm(this, session_);
    resultsForm_ = new TResultsForm(this, session_);
    summaryForm_ = new TGameSummForm(this, session_);
    agesForm_ = new TAgesForm(this, session_, [this](const std::filesystem::path& file) {
        return OpenAgesGame(session_, file);
    });
    awaitingForm_ = new TAwaitingForm(this, session_, [this](const std::filesystem::path& file) {
        return OpenAgesGame(session_, file);
    });
    // The lambda reads detailsEditor_ when a hit is opened, not here, so an editor set later
    // through SetGameDetailsEditor is the one used.
    searchForm_ = new TSearchForm(this, session_, [this](const SearchHit& hit) {
        return OpenSearchHit(session_, hit, *detailsEditor_);
    });
    restoreForm_ = new TRestoreForm(this, session_);
    autoplayForm_ = new TAutoplay(this);
    connect(autoplayForm_, &TAutoplay::FasterClicked, this, [this] {
        AutoPlayFaster(session_, autoPlay_);
        ShowAutoPlay();
    });
    connect(autoplayForm_, &TAutoplay::SlowerClicked, this, [this] {
        AutoPlaySlower(session_, autoPlay_);
        ShowAutoPlay();
    });
    connect(autoplayForm_, &TAutoplay::PauseClicked, this, [this] {
        AutoPlayPauseClick(session_, autoPlay_);
        ShowAutoPlay();
    });
    connect(autoplayForm_, &TAutoplay::CancelClicked, this, &TChess::AutoPlayCancel);
    connect(autoplayForm_, &TAutoplay::HelpRequested, this,
            [this] { platform_.ShowHelp(kAutoPlayHelpTopic); });
    // Made before the PGN form, which takes a reference to it.
    lingoSelect_ = new TLingoSelect(this);
    selectPgnForm_ = new TSelectPGNForm(this, session_, *lingoSelect_);
    dirPgnForm_ = new TDirPGNForm(this, session_);
    scrnPosnForm_ = new TScrnPosnForm(this);
    depthForm_ = new TDepthForm(this);
    CreateTextWindows();
    CreateXfccWindows();
    // The timer is set up here but starts at the end of Create, so it does not tick while the
    // session is still being prepared.
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer");
    timer_->setInterval(kTimerInterval);
    connect(timer_, &QTimer::timeout, this, &TChess::TimerFired);
    // Installed on the application, the filter sees events for its other windows and controls too,
    // not just those sent to this window.
    qApp->installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
            [this] { ApplyColourScheme(); });
#endif
}

TChess::~TChess() {
    // Taken off while the members still exist; otherwise the filter would stay installed while
    // they are being destroyed.
    qApp->removeEventFilter(this);
}

// ---- Dispatch -------------------------------------------------------------------------------

void TChess::BindCommands() {
    BindFileCommands();
    BindGameCommands();
    BindViewCommands();
    BindPanelCommands();
    BindToolCommands();
    BindImportCommands();
    BindClipboardCommands();
    BindLibraryCommands();
    BindTextCommands();
    BindScoreCommands();
    BindReferenceCommands();
    BindXfccCommands();
}

void TChess::On(Command command, std::function<void()> run, std::function<bool()> checked) {
    // This has to come before the mark is stored: the next line creates the map entry if it is
    // absent, and OnNumbered throws when it finds one.
    OnNumbered(command, [run = std::move(run)](int) { run(); });
    handlers_[command].checked = std::move(checked);
}

void TChess::OnNumbered(Command command, std::function<void(int)> run) {
    // One handler per command: a second binding is a slip of the one who added it.
    if (handlers_.count(command) != 0)
        throw FatalError("Two handlers for " + std::string(InfoOf(command).name));
    handlers_[command].run = std::move(run);
}

bool TChess::Handles(Command command) const {
    return handlers_.count(command) != 0;
}

void TChess::RunCommand(Command command, int recentNumber) {
    // Two gates with one answer: the command must be available at all, and during set-up it must
    // also be among those allowed then. A refused command sounds the warning and leaves the rest,
    // including saveDeclined, untouched.
    if (!IsAvailable(command) || (session_.app.setUpMode && !AvailableWhileSettingUp(command))) {
        platform_.Sound(Beep::Warning);
        return;
    }
    const auto handler = handlers_.find(command);
    if (handler != handlers_.end())
        handler->second.run(recentNumber);
    else
        platform_.Sound(Beep::Warning);  // listed as available but not bound in this window
    // A No to the command's save question allowed this command, and no later one, to
    // replace the game.
    session_.app.saveDeclined = false;
    // The command may have closed the window. closeEvent has then released the pictures and stored
    // the settings, so nothing more is refreshed or written.
    if (closing_) return;
    ApplyWindowState();
    // Written when they change, so that another window on the same folder sees them and a
    // crash loses none.
    WriteSettingsIfChanged(session_);
    if (BoardTakesKeysAfter(command) && session_.app.gameActive && board_->isEnabled() &&
        board_->isVisible()) {
        // A dialog the command showed may still hold the activation as it closes.
        if (!isActiveWindow()) activateWindow();
        board_->setFocus(Qt::OtherFocusReason);
    }
}

void TChess::SetGameDetailsEditor(GameDetailsEditor* editor) {
    detailsEditor_ = editor != nullptr ? editor : newGameEntry_;
}

// ---- Start and stop -------------------------------------------------------------------------

bool TChess::Create(const std::filesystem::path& startDirectory,
                    std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    // A failure returns before created_ is set, so showing or closing the window afterwards skips
    // the session steps.
    if (const auto failed = pictures_.Load(startDirectory)) {
        platform_.Sound(Beep::Warning);
        platform_.ShowMessage(BoardPicturesFailedMessage(*failed), MessageKind::Plain);
        return false;
    }
    setUp_->DrawChoice();
    // Comes before the lines below that read session_.settings for the piece style and the window
    // size, and that take the date and caption from its result.
    const StartUpResult started = StartUp(session_, startDirectory);
    calendar_ = StartCalendar(platform_.Today());
    ShowCalendar();
    InstallSaveCommand(session_);
    LoadShortcutTexts(session_, shortcuts_);
    date_->setText(FromCp1252(started.dateCaption));
    board_->SetVectorFace(!session_.settings.bitmapPieces);
    setWindowTitle(FromCp1252(started.caption));
    // The client area as it was left, or the classic 632 x 434; the board grows with it.
    const QSize classic(kMinimumWindowWidth, kMinimumWindowHeight);
    // A stored width of 0 stands for the classic size; closeEvent writes it that way.
    const QSize kept = session_.settings.windowWidth > 0
                           ? QSize(session_.settings.windowWidth, session_.settings.windowHeight)
                           : classic;
    ShowScorePaneAtStart();
    // The kept size is that of the client area, so its difference from the classic size is added
    // to the whole window's hint. A kept 800 x 600 adds 168 to the width and 166 to the height,
    // leaving room for the menus and toolbar.
    resize(sizeHint() + (kept - classic));
    ApplyWindowState();
    timer_->start();
    created_ = true;
    return true;
}

void TChess::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A window can be shown many times, for instance after being minimised or hidden; placing and
    // first activation happen once, and not before Create has succeeded.
    if (created_ && !activatedOnce_) {
        activatedOnce_ = true;
        // Placed at once, so the window does not first appear in the corner; the height is
        // the program's choice and stays centred.
        if (const QScreen* screen = this->screen()) {
            const QRect available = screen->availableGeometry();
            // With 1000 pixels available and a window 600 high, the top goes 200 below the area's
            // top. A window taller than the screen gives a negative half, which max turns into 0
            // so that the title stays reachable.
            move(x(), available.top() + std::max(0, (available.height() - height()) / 2));
            // The score pane shown at the start makes the window no wider than the screen,
            // as it does when it is opened.
            if (session_.settings.gameScore) {
                // width() leaves out the window frame, so the frame's share is passed separately
                // as the difference of the two widths.
                const WindowSpan span =
                    SpanWithPane({x(), width()}, 0, frameGeometry().width() - width(),
                                 available.left(), available.width());
                if (span.width != width()) resize(span.width, height());
            }
        }
        ApplyScreenPosition();
        // After the window is on the screen, so that a message of the opening has a parent
        // to stand over.
        QTimer::singleShot(0, this, [this] { FormActivate(true); });
    }
}

void TChess::FormActivate(bool first) {
    if (first) {
        FirstActivation(session_, arguments_);
        // The imported game is shown when the dialog reports success; a cancelled import goes on
        // with the start as usual.
        if (const std::optional<std::filesystem::path> pgn = PgnFileToImport(arguments_)) {
            session_.app.daysPresent = false;
            if (selectPgnForm_->Execute(*pgn)) ShowImportedGame();
        }
        ApplyWindowState();
        if (session_.settings.loadLibraryOnStartup) LoadLibraryCommand();
    }
    EveryActivation(session_);
    // Placed once, when it first shows, and when the user chooses a place: a window that
    // moved after every dialog could not be put where the user wants it.
    if (first) ApplyScreenPosition();
}

void TChess::ApplyScreenPosition() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const int left =
        ScreenLeft(session_.settings.screenPosition, available.width(), frameGeometry().width());
    // ScreenLeft is given widths alone, so the screen's own left edge is added: on a second screen
    // starting at 1920, a result of 100 becomes 2020. The height is left as it is.
    move(available.left() + left, y());
}

void TChess::AddPaneBesideBoard(QWidget* pane) {
    paneRow_->addWidget(pane);
}

void TChess::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A palette change can arrive before the controls are built, when client_ is still null and
    // there is nothing to colour.
    if (event->type() == QEvent::PaletteChange && client_ != nullptr) ApplyColourScheme();
}

void TChess::closeEvent(QCloseEvent* event) {
    // A further close event after an accepted one passes straight through, without a second save
    // question or a second round of saving.
    if (closing_) {
        event->accept();
        return;
    }
    // A refusal here keeps the window open with nothing changed. If Create failed there is no
    // session to ask about, and the window closes directly.
    if (created_ && !CloseQuery(session_)) {
        event->ignore();
        return;
    }
    // Set before the closing work, so that a command which led here stops in RunCommand once its
    // handler returns.
    closing_ = true;
    if (created_) {
        const QSize size = client_->size();
        // The classic size is stored as 0 x 0 and any other as it is, so Create falls back to the
        // classic constants instead of a fixed copy of them. Both values must be set before
        // CloseMainWindow runs.
        const bool classic = size == QSize(kMinimumWindowWidth, kMinimumWindowHeight);
        session_.settings.windowWidth = classic ? 0 : size.width();
        session_.settings.windowHeight = classic ? 0 : size.height();
        CloseMainWindow(session_);
        SaveShortcutTextsIfChanged(session_, shortcuts_);
    }
    ReleaseResources();
    event->accept();
}

void TChess::ReleaseResources() {
    // Stopped first, so no tick comes after the pictures are gone. The timer exists from the
    // constructor on, which lets this run even when Create failed.
    timer_->stop();
    pictures_.Release();
    session_.app.legalMoves = {};
}

void TChess::EndAfterPictureFailure(const std::filesystem::path& file) {
    platform_.Sound(Beep::Warning);
    platform_.ShowMessage(BoardPicturesFailedMessage(file), MessageKind::Plain);
    ReleaseResources();
    // Ends the process at once with a failure status: no destructors run, and neither the save
    // question nor the saving in closeEvent takes place. The message therefore has to be shown
    // before this point.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace qor
