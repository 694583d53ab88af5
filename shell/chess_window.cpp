#include "shell/chess_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "core/fatal_error.h"
#include "game/navigation.h"
#include "game/navigation_editing.h"
#include "shell/about_box.h"
#include "shell/autoplay_form.h"
#include "shell/board_image.h"
#include "shell/calendar_group.h"
#include "shell/comment_memo.h"
#include "shell/compress_form.h"
#include "shell/differ_panel.h"
#include "shell/game_details_dialog.h"
#include "shell/key_events.h"
#include "shell/last_few_box.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/logic/board_display.h"
#include "shell/logic/game_details.h"
#include "shell/logic/key_map.h"
#include "shell/logic/menus.h"
#include "shell/logic/move_entry.h"
#include "shell/logic/move_list_display.h"
#include "shell/logic/panel_dialogs.h"
#include "shell/logic/panel_material.h"
#include "shell/logic/settings_file.h"
#include "shell/logic/window_commands.h"
#include "shell/panel_face.h"
#include "shell/panel_forms.h"
#include "shell/qt_platform.h"
#include "shell/restore_form.h"
#include "shell/set_up_panel_widget.h"
#include "shell/text_codec.h"
#include "shell/tree_dialogs.h"
#include "shell/valid_box.h"
#include "storage/backup.h"
#include "storage/file_commands.h"
#include "storage/merge.h"
#include "storage/open_numbered.h"
#include "storage/recent_files.h"

namespace qor {
namespace {

constexpr int kClientWidth = 632;
constexpr int kClientHeight = 434;

// The window's grey, with the coordinate labels in white on it.
const QColor kBackground(128, 128, 128);

QLabel* MakeLabel(QWidget* parent, const QString& name, QRect geometry, bool bold = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Faces of the toolbar buttons: signs from the font the program ships its pieces from.
QString ButtonFace(std::string_view name) {
    static const std::map<std::string_view, QString> faces = {
        {"Vartext", "Az"},
        {"Differ", QString::fromUtf8("\u00B1")},
        {"LastFewButton", "..."},
        {"Swap", QString::fromUtf8("\u21C5")},
        {"Back1", QString::fromUtf8("\u25C1")},
        {"BackTree", QString::fromUtf8("\u21B0")},
        {"BackTrack", QString::fromUtf8("\u21E4")},
        {"EndGame", QString::fromUtf8("\u21E5")},
        {"MakeGame", QString::fromUtf8("\u2713")},
        {"Killvars", QString::fromUtf8("\u2717")},
        {"GameToVar", QString::fromUtf8("\u2198")},
    };
    const auto found = faces.find(name);
    return found != faces.end() ? found->second : QString();
}

}  // namespace

TChess::TChess(Platform& platform) : platform_(platform), session_(platform, *this) {
    setObjectName("TChess");
    setWindowTitle(FromCp1252(kInitialCaption));
    BuildControls();
    BuildMenus();
    BuildToolbar();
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
    lingoSelect_ = new TLingoSelect(this);
    scrnPosnForm_ = new TScrnPosnForm(this);
    depthForm_ = new TDepthForm(this);
    timer_ = new QTimer(this);
    timer_->setObjectName("Timer");
    timer_->setInterval(kTimerInterval);
    connect(timer_, &QTimer::timeout, this, &TChess::TimerFired);
    qApp->installEventFilter(this);
}

TChess::~TChess() {
    qApp->removeEventFilter(this);
}

// ---- Controls -------------------------------------------------------------------------------

void TChess::BuildControls() {
    client_ = new QWidget(this);
    client_->setObjectName("ClientArea");
    client_->setFixedSize(kClientWidth, kClientHeight);
    client_->setAutoFillBackground(true);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kBackground);
    client_->setPalette(palette);
    setCentralWidget(client_);

    board_ = new BoardImage(client_);
    board_->setGeometry(24, 32, kBoardSize, kBoardSize);
    connect(board_, &BoardImage::Pressed, this, &TChess::BoardPressed);
    connect(board_, &BoardImage::Released, this, &TChess::BoardReleased);

    const std::array<int, 8> fileLefts = {42, 90, 138, 186, 234, 282, 330, 378};
    const std::array<int, 8> rankTops = {384, 336, 288, 240, 192, 144, 96, 48};
    for (int i = 0; i < 8; ++i) {
        auto* file = MakeLabel(client_, QString("l") + QChar('a' + i),
                               QRect(fileLefts[static_cast<std::size_t>(i)], 417, 12, 16), true);
        auto* rank = MakeLabel(client_, QString("l") + QChar('1' + i),
                               QRect(8, rankTops[static_cast<std::size_t>(i)], 12, 16), true);
        for (QLabel* label : {file, rank}) {
            QPalette white = label->palette();
            white.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(white);
        }
        fileLabels_[static_cast<std::size_t>(i)] = file;
        rankLabels_[static_cast<std::size_t>(i)] = rank;
    }

    nextMove_ = MakeLabel(client_, "NextMove", QRect(416, 30, 200, 20), true);
    nextMove2_ = MakeLabel(client_, "NextMove2", QRect(416, 47, 200, 16));
    idMover_ = MakeLabel(client_, "IDMover", QRect(416, 63, 200, 22), true);
    movesTitle_ = MakeLabel(client_, "MovesTitle", QRect(416, 84, 200, 16));

    validBox_ = new ValidBox(client_);
    validBox_->setGeometry(424, 104, 177, 214);
    connect(validBox_, &ValidBox::LinePressed, this, [this](Qt::KeyboardModifiers modifiers) {
        PlayFromList(MapModifiers(modifiers).IsCtrlOnly());
    });
    connect(validBox_, &ValidBox::RightPressed, this,
            [this](QPoint pixel) { OpenPopup(validBox_, pixel); });

    nextGame_ = new QToolButton(client_);
    nextGame_->setObjectName("NextGame");
    nextGame_->setGeometry(604, 100, 25, 25);
    nextGame_->setText(QString::fromUtf8("\u25B7"));
    nextGame_->setToolTip("Next game move");
    nextGame_->hide();
    connect(nextGame_, &QToolButton::clicked, this, [this] { RunCommand(Command::NextGameMove); });

    comment_ = new CommentMemo(client_);
    comment_->setGeometry(414, 338, 217, 94);
    comment_->setToolTip(FromCp1252(kCommentHint));
    comment_->onKeyPress = [this] { return CommentKeyPress(session_); };
    comment_->onEscape = [this] { validBox_->setFocus(); };
    connect(comment_, &CommentMemo::TextEdited, this,
            [this](const QString& text) { CommentChanged(session_, ToCp1252(text)); });

    // The hidden node count label of the tree.
    nodesInUse_ = MakeLabel(client_, "NodesInUse", QRect(416, 320, 200, 16));
    nodesInUse_->hide();

    progressPanel_ = new QWidget(client_);
    progressPanel_->setObjectName("ProgressPanel");
    progressPanel_->setGeometry(96, 196, 240, 56);
    progressPanel_->setAutoFillBackground(true);
    auto* progressLayout = new QVBoxLayout(progressPanel_);
    progressCaption_ = new QLabel(progressPanel_);
    progressCaption_->setAlignment(Qt::AlignCenter);
    gauge_ = new QProgressBar(progressPanel_);
    gauge_->setObjectName("Gauge");
    gauge_->setRange(0, 100);
    progressLayout->addWidget(progressCaption_);
    progressLayout->addWidget(gauge_);
    progressPanel_->hide();

    directoryList_ = new QListWidget(client_);
    directoryList_->setObjectName("DirectoryListBox");
    directoryList_->setGeometry(232, 48, 137, 300);
    directoryList_->setToolTip("Select a board display");
    directoryList_->hide();
    connect(directoryList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { BoardSetChosen(item->text()); });

    // The backup's record of what it is copying, over the board while it runs.
    bakRecord_ = new QGroupBox(client_);
    bakRecord_->setObjectName("BakRecord");
    bakRecord_->setGeometry(40, 196, 560, 56);
    GivePanelFace(bakRecord_);
    bakFileSource_ = new QLabel(bakRecord_);
    bakFileSource_->setObjectName("BakFileSource");
    auto* bakLayout = new QVBoxLayout(bakRecord_);
    bakLayout->addWidget(bakFileSource_);
    bakRecord_->hide();

    lastFewBox_ = new TLastFewBox(client_);
    lastFewBox_->hide();
    connect(lastFewBox_->List(), &LastFewList::Pressed, this,
            [this](QPoint pixel, Qt::MouseButton button) {
                LastFewMouseDown(lastFew_, pixel.y());
                if (button == Qt::RightButton) OpenPopup(lastFewBox_->List(), pixel);
            });
    connect(lastFewBox_->List(), &LastFewList::DoubleClicked, this, [this] {
        LastFewDblClick(session_, lastFew_);
        ShowLastFew();
    });

    differ_ = new TDifferPanel(client_, platform_);
    differ_->hide();
    connect(differ_, &TDifferPanel::HideRequested, this, &TChess::HideMaterialDifference);

    calendarGroup_ = new TCalendarGroup(client_);
    calendarGroup_->hide();
    auto calendarChanged = [this] { ShowCalendar(); };
    connect(calendarGroup_, &TCalendarGroup::MonthLater, this, [this, calendarChanged] {
        CalendarMonthLater(calendar_);
        calendarChanged();
    });
    connect(calendarGroup_, &TCalendarGroup::MonthEarlier, this, [this, calendarChanged] {
        CalendarMonthEarlier(calendar_);
        calendarChanged();
    });
    connect(calendarGroup_, &TCalendarGroup::TabClicked, this, [this, calendarChanged](int index) {
        CalendarTabClick(calendar_, index);
        calendarChanged();
    });
    connect(calendarGroup_, &TCalendarGroup::YearScrolled, this, [this, calendarChanged](int year) {
        CalendarYearScroll(calendar_, year);
        calendarChanged();
    });
    connect(calendarGroup_, &TCalendarGroup::FlipRequested, this,
            [this] { RunCommand(Command::Calendar); });

    // The set-up panel stands over the move list and the comment box, which set-up mode
    // has no use for.
    setUp_ = new TSetUpPanel(client_, session_, pictures_);
    setUp_->setGeometry(408, 36, 224, 360);
    setUp_->hide();
    connect(setUp_, &TSetUpPanel::OkClicked, this, &TChess::SetUpOk);
    connect(setUp_, &TSetUpPanel::AbortClicked, this, &TChess::SetUpAbort);
}

void TChess::BuildToolbar() {
    toolbar_ = new QWidget(client_);
    toolbar_->setObjectName("ToolBar");
    toolbar_->setGeometry(0, 0, kClientWidth, kToolbarHeight);
    toolbar_->setAutoFillBackground(true);
    QPalette palette = toolbar_->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    toolbar_->setPalette(palette);
    for (const ToolbarButton& entry : ToolbarButtons()) {
        auto* button = new QToolButton(toolbar_);
        button->setObjectName(
            QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
        button->setGeometry(entry.left, kToolbarButtonTop, kToolbarButtonSize, kToolbarButtonSize);
        button->setText(ButtonFace(entry.name));
        button->setToolTip(FromCp1252(entry.hint));
        button->setFocusPolicy(Qt::NoFocus);
        const Command command = entry.command;
        connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
        commandButtons_.emplace_back(button, command);
    }
    libHit_ = new QToolButton(toolbar_);
    libHit_->setObjectName("LibHit");
    libHit_->setGeometry(4, kToolbarButtonTop, 60, kToolbarButtonSize);
    libHit_->setText("Library");
    libHit_->setToolTip("Click to switch games");
    libHit_->hide();

    saving_ = new QLabel("Saving", client_);
    saving_->setObjectName("Saving");
    saving_->setGeometry(150, 6, 90, 20);
    QFont font = saving_->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    saving_->setFont(font);
    QPalette red = saving_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    saving_->setPalette(red);
    saving_->hide();
}

QAction* TChess::AddItem(QMenu* menu, const char* name, const char* caption, Command command,
                         bool checkable) {
    QAction* action = menu->addAction(FromCp1252(caption));
    action->setObjectName(name);
    action->setCheckable(checkable);
    actionsByName_[name] = action;
    if (command != Command::None) {
        commandActions_.emplace_back(action, command);
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    return action;
}

void TChess::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu");

    fileMenu_ = bar->addMenu("&File");
    fileMenu_->setObjectName("File1");
    AddItem(fileMenu_, "New1", "&New    F4", Command::NewGame);
    AddItem(fileMenu_, "Open", "&Open    F2", Command::OpenGame);
    AddItem(fileMenu_, "Create", "&Create", Command::SetUpPosition);
    QMenu* import = fileMenu_->addMenu("&Import");
    import->setObjectName("Import3");
    AddItem(import, "ImportfromClipboard1", "&Clipboard", Command::ImportFromClipboard);
    AddItem(import, "ImportfromPGNfile", "&PGN file", Command::ImportPgnFile);
    AddItem(import, "FEN1", "&FEN", Command::ImportFen);
    AddItem(import, "ImportfromGenius1", "&Genius (version1-4)", Command::ImportGenius);
    QMenu* exportMenu = fileMenu_->addMenu("&Export");
    exportMenu->setObjectName("Export1");
    AddItem(exportMenu, "Clipboard1", "&Clipboard", Command::ExportClipboard);
    AddItem(exportMenu, "ExportToGenius", "&Genius", Command::ExportGenius);
    AddItem(exportMenu, "DirectorytoPGN1", "&Directory to PGN", Command::DirectoryToPgn);
    AddItem(fileMenu_, "Merge", "&Merge", Command::Merge);
    fileMenu_->addSeparator();
    AddItem(fileMenu_, "Save", "&Save", Command::Save);
    AddItem(fileMenu_, "SaveAs", "Save &As", Command::SaveAs);
    AddItem(fileMenu_, "SaveClipboard", "Save Clip&board", Command::SaveClipboard);
    fileMenu_->addSeparator();
    AddItem(fileMenu_, "NewPrint1", "&Print Game", Command::PrintGame);
    AddItem(fileMenu_, "PrintSetup1", "Print Set&up", Command::PrintSetup);
    // Only the settings file changes the backup setting: its item stays hidden.
    AddItem(fileMenu_, "BAKfiles1", "BA&K backup files", Command::None, true)->setVisible(false);
    AddItem(fileMenu_, "TextSearch1", "&Text Search", Command::TextSearch);
    AddItem(fileMenu_, "Freememory1", "&Free memory", Command::None)->setVisible(false);
    AddItem(fileMenu_, "Running", "&Other Tasks", Command::None)->setVisible(false);
    recentSeparator_ = fileMenu_->addSeparator();
    recentSeparator_->setObjectName("N12");
    recentSeparator_->setVisible(false);
    for (int k = 0; k < 8; ++k) {
        const QString name = "NFile" + QString::number(k + 1);
        QAction* action = fileMenu_->addAction(QString());
        action->setObjectName(name);
        action->setVisible(false);
        actionsByName_[name] = action;
        connect(action, &QAction::triggered, this,
                [this, k] { RunCommand(Command::OpenRecentFile, k + 1); });
        recentFiles_[static_cast<std::size_t>(k)] = action;
    }
    fileMenu_->addSeparator();
    AddItem(fileMenu_, "Exit1", "E&xit", Command::Exit);

    editMenu_ = bar->addMenu("&Edit");
    editMenu_->setObjectName("Edit1");
    AddItem(editMenu_, "Gamemove", "&Mark as game to here", Command::MarkGameToHere);
    AddItem(editMenu_, "KillVariation1", "&Kill Variation", Command::KillVariation);
    AddItem(editMenu_, "Gametovariation1", "&Game to variation", Command::GameToVariation);
    AddItem(editMenu_, "Deletelastmove1", "Delete &last move   Shift/F9", Command::DeleteLastMove);
    editMenu_->addSeparator();
    AddItem(editMenu_, "DetailsOfGame", "Game &details     F11", Command::GameDetails);
    AddItem(editMenu_, "DetailsOfMove", "Mo&ve details     F12", Command::MoveDetails);
    editMenu_->addSeparator();
    AddItem(editMenu_, "CopyBoardtoClipboard1", "Copy to Clip&board",
            Command::CopyBoardToClipboard);
    AddItem(editMenu_, "SetClipboardMoves1", "&Set Clipboard moves   Shift/F10",
            Command::CorrespondenceMovesCount);
    AddItem(editMenu_, "EmailWindow1", "&Email Window    F6", Command::EmailWindow);
    editMenu_->addSeparator();
    AddItem(editMenu_, "Loadbitmaps", "&Load bitmaps", Command::LoadBitmaps);

    moveMenu_ = bar->addMenu("&Move");
    moveMenu_->setObjectName("Move1");
    AddItem(moveMenu_, "Back1move1", "Back &1 move", Command::BackOneMove);
    AddItem(moveMenu_, "Backtrack1", "&Backtrack", Command::Backtrack);
    AddItem(moveMenu_, "Startofvariation", "Start of &variation", Command::StartOfVariation);
    AddItem(moveMenu_, "EndOfGame", "&End of game", Command::EndOfGame);
    AddItem(moveMenu_, "Startofgame1", "&Start of game", Command::StartOfGame);
    moveMenu_->addSeparator();
    AddItem(moveMenu_, "AutoPlayMenu", "&Auto play", Command::AutoPlay);

    viewMenu_ = bar->addMenu("&View");
    viewMenu_->setObjectName("View1");
    auto* sides = new QActionGroup(this);
    for (auto [name, caption, command] :
         {std::tuple{"White1", "&White", Command::ViewWhite},
          std::tuple{"Black1", "&Black", Command::ViewBlack},
          std::tuple{"SidetoMove1", "Side to &Move", Command::ViewSideToMove},
          std::tuple{"SideNottoMove1", "Side &Not to Move", Command::ViewSideNotToMove}})
        sides->addAction(AddItem(viewMenu_, name, caption, command, true));
    viewMenu_->addSeparator();
    AddItem(viewMenu_, "ShortAlgebraic", "&Short Algebraic ", Command::ShortAlgebraic, true);
    AddItem(viewMenu_, "MovesOnly1", "&* && ? Moves Only", Command::MovesOnly, true);
    AddItem(viewMenu_, "Win95ordering1", "Win &9x ordering", Command::Win9xOrdering, true);
    AddItem(viewMenu_, "Internationalaswell", "&International (as well)",
            Command::InternationalAsWell, true);
    AddItem(viewMenu_, "ReversedKnights", "&Reversed Knights", Command::ReversedKnights, true);
    viewMenu_->addSeparator();
    AddItem(viewMenu_, "CreateDoc", "&Analysis", Command::AnalysisDocument);
    AddItem(viewMenu_, "Language1", "&Language", Command::Language);
    AddItem(viewMenu_, "LastFew1", "Last &Few Moves  F7", Command::LastFewToggle, true);
    AddItem(viewMenu_, "PositiononScreen1", "&Position on Screen", Command::PositionOnScreen);

    infoMenu_ = bar->addMenu("&Info");
    infoMenu_->setObjectName("Info1");
    AddItem(infoMenu_, "Ages1", "&Ages", Command::Ages);
    AddItem(infoMenu_, "Results1", "&Results", Command::Results);
    AddItem(infoMenu_, "Gamessummary1", "&Games summary", Command::GamesSummary);
    infoMenu_->addSeparator();
    AddItem(infoMenu_, "Movestatistics1", "Move &statistics", Command::MoveStatistics);
    AddItem(infoMenu_, "ECO1", "&ECO", Command::Eco);
    infoMenu_->addSeparator();
    AddItem(infoMenu_, "Calendar2", "&Calendar", Command::Calendar, true);
    AddItem(infoMenu_, "Homepage1", "&Homepage", Command::Homepage);

    libraryMenu_ = bar->addMenu("&Library");
    libraryMenu_->setObjectName("Library1");
    AddItem(libraryMenu_, "Create1", "&Create", Command::LibraryCreate);
    AddItem(libraryMenu_, "Load1", "&Load", Command::LibraryLoad);
    AddItem(libraryMenu_, "LoadonStartup1", "Load on &Startup", Command::LibraryLoadOnStartup,
            true);
    AddItem(libraryMenu_, "Ignore1", "&Ignore", Command::LibraryIgnore, true);

    toolsMenu_ = bar->addMenu("&Tools");
    toolsMenu_->setObjectName("Tools1");
    AddItem(toolsMenu_, "Texteditor1", "&Text editor", Command::TextEditor);
    AddItem(toolsMenu_, "UnixtoDOSformat1", "&Unix to DOS format", Command::UnixToDos);
    AddItem(toolsMenu_, "CompressDirectory", "&Compress Directory", Command::CompressDirectory);
    AddItem(toolsMenu_, "BackupAll", "&Backup", Command::BackupAll);
    AddItem(toolsMenu_, "Restore1", "&Restore", Command::Restore);

    helpMenu_ = bar->addMenu("&Help");
    helpMenu_->setObjectName("Help1");
    AddItem(helpMenu_, "ChessHelp", "&Chess Help    F1", Command::ChessHelp);
    AddItem(helpMenu_, "DeutschHilfe1", "&Deutsch Hilfe", Command::DeutschHilfe);
    AddItem(helpMenu_, "About1", "&About", Command::About);

    // Date1: the day the program started, disabled, at the right end of the menu bar.
    date_ = new QLabel(bar);
    date_->setObjectName("Date1");
    date_->setEnabled(false);
    date_->setContentsMargins(0, 0, 8, 0);
    bar->setCornerWidget(date_, Qt::TopRightCorner);
}

void TChess::SetGameDetailsEditor(GameDetailsEditor* editor) {
    detailsEditor_ = editor != nullptr ? editor : newGameEntry_;
}

QAction* TChess::Action(const QString& name) const {
    const auto found = actionsByName_.find(name);
    return found != actionsByName_.end() ? found->second : nullptr;
}

// ---- Start and stop -------------------------------------------------------------------------

bool TChess::Create(const std::filesystem::path& startDirectory,
                    std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    if (const auto failed = pictures_.Load(startDirectory)) {
        platform_.Sound(Beep::Warning);
        platform_.ShowMessage(BoardPicturesFailedMessage(*failed), MessageKind::Plain);
        return false;
    }
    setUp_->DrawChoice();
    const StartUpResult started = StartUp(session_, startDirectory);
    calendar_ = StartCalendar(platform_.Today());
    ShowCalendar();
    InstallSaveCommand(session_);
    date_->setText(FromCp1252(started.dateCaption));
    setWindowTitle(FromCp1252(started.caption));
    client_->adjustSize();
    setFixedSize(sizeHint());
    ApplyWindowState();
    timer_->start();
    created_ = true;
    return true;
}

void TChess::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (created_ && !activatedOnce_) {
        activatedOnce_ = true;
        // Placed at once, so the window does not first appear in the corner; the height is
        // the program's choice and stays centred.
        if (const QScreen* screen = this->screen()) {
            const QRect available = screen->availableGeometry();
            move(x(), available.top() + std::max(0, (available.height() - height()) / 2));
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
        ApplyWindowState();
    }
    EveryActivation(session_);
    ApplyScreenPosition();
}

void TChess::ApplyScreenPosition() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect available = screen->availableGeometry();
    const int left =
        ScreenLeft(session_.settings.screenPosition, available.width(), frameGeometry().width());
    move(available.left() + left, y());
}

void TChess::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (created_ && !CloseQuery(session_)) {
        event->ignore();
        return;
    }
    closing_ = true;
    if (created_) CloseMainWindow(session_);
    ReleaseResources();
    event->accept();
}

void TChess::ReleaseResources() {
    timer_->stop();
    pictures_.Release();
    session_.app.legalMoves = {};
}

void TChess::EndAfterPictureFailure(const std::filesystem::path& file) {
    platform_.Sound(Beep::Warning);
    platform_.ShowMessage(BoardPicturesFailedMessage(file), MessageKind::Plain);
    ReleaseResources();
    std::_Exit(EXIT_FAILURE);
}

// ---- State shown ----------------------------------------------------------------------------

void TChess::ApplyWindowState() {
    const MainWindowState state = WindowStateFor(session_);
    const Settings& settings = session_.settings;
    viewMenu_->menuAction()->setVisible(state.viewMenuVisible);
    editMenu_->menuAction()->setVisible(state.editMenuVisible);
    moveMenu_->menuAction()->setVisible(state.moveMenuVisible);
    infoMenu_->menuAction()->setVisible(state.infoMenuVisible);
    toolbar_->setVisible(state.toolbarVisible);
    toolbar_->setEnabled(state.toolbarVisible);
    board_->setEnabled(state.boardEnabled);
    for (QLabel* label : fileLabels_)
        label->setVisible(state.labelsVisible);
    for (QLabel* label : rankLabels_)
        label->setVisible(state.labelsVisible);
    for (QLabel* label : {nextMove_, nextMove2_, idMover_})
        label->setVisible(state.labelsVisible);
    movesTitle_->setVisible(state.labelsVisible && state.moveListVisible &&
                            autoPlay_.movesTitleVisible);
    validBox_->setVisible(state.moveListVisible && autoPlay_.validBoxVisible);
    validBox_->setEnabled(state.moveListVisible && autoPlay_.validBoxVisible);
    comment_->setVisible(state.commentVisible);
    comment_->setEnabled(state.commentVisible);
    // NextGame goes with the move list, which auto play hides.
    if (!state.gameOpen || !autoPlay_.validBoxVisible) nextGame_->hide();

    for (auto& [action, command] : commandActions_) {
        bool enabled = CommandEnabled(session_, command);
        if (command == Command::DeleteLastMove) enabled = enabled && deleteLastMoveEnabled_;
        action->setEnabled(enabled);
    }
    for (auto& [button, command] : commandButtons_)
        button->setEnabled(CommandEnabled(session_, command));

    Action("White1")->setChecked(session_.app.viewSide == ViewOrientation::White);
    Action("Black1")->setChecked(session_.app.viewSide == ViewOrientation::Black);
    Action("SidetoMove1")->setChecked(session_.app.viewSide == ViewOrientation::SideToMove);
    Action("SideNottoMove1")->setChecked(session_.app.viewSide == ViewOrientation::SideNotToMove);
    Action("ShortAlgebraic")->setChecked(settings.shortAlgebraic);
    Action("MovesOnly1")->setChecked(settings.markedMovesOnly);
    Action("Win95ordering1")->setChecked(settings.win9xOrdering);
    Action("Internationalaswell")->setChecked(session_.app.internationalAsWell);
    Action("ReversedKnights")->setChecked(settings.reversedKnights);
    Action("LastFew1")->setChecked(settings.lastFewMoves);
    Action("Calendar2")->setChecked(calendar_.visible);
    Action("LoadonStartup1")->setChecked(settings.loadLibraryOnStartup);
    Action("BAKfiles1")->setChecked(settings.backupFiles);

    recentSeparator_->setVisible(RecentSeparatorVisible(settings));
    for (std::size_t k = 0; k < recentFiles_.size(); ++k) {
        recentFiles_[k]->setText(FromPathText(settings.recentFiles[k].caption));
        recentFiles_[k]->setVisible(settings.recentFiles[k].visible);
        recentFiles_[k]->setEnabled(true);  // set-up disables them for its time
    }

    validBox_->setToolTip(state.hintsOn ? FromCp1252(kValidBoxHint) : QString());
    if (!state.hintsOn) board_->setToolTip(QString());
    SyncLastFew();
    ApplySetUpState();
}

void TChess::SyncLastFew() {
    // Auto play shows the box without the check mark; otherwise the mark and a game decide.
    if (!session_.app.autoplayRunning) {
        const bool visible = WindowStateFor(session_).lastFewBoxVisible;
        if (visible != lastFew_.visible) SetLastFewVisible(session_, lastFew_, visible);
    }
    ShowLastFew();
}

void TChess::ShowLastFew() {
    lastFewBox_->setVisible(lastFew_.visible);
    if (lastFew_.visible) {
        lastFewBox_->ShowLines(lastFew_.lines);
        lastFewBox_->raise();
    }
}

void TChess::ShowMaterialDifference() {
    differ_->ShowTable(MaterialDifferenceTable(session_), pictures_);
    differ_->setEnabled(true);
    differ_->show();
    differ_->raise();
}

void TChess::HideMaterialDifference() {
    differ_->hide();
    differ_->setEnabled(false);
    if (comment_->isVisible()) comment_->setFocus();
}

void TChess::ShowCalendar() {
    calendarGroup_->ShowModel(calendar_);
    Action("Calendar2")->setChecked(calendar_.visible);
}

void TChess::AutoPlayCommand() {
    AutoPlayMenuClick(session_, autoPlay_, lastFew_);
    ShowAutoPlay();
    ApplyWindowState();
    // The right edges meet frame to frame: move() places the outer frame, whose border the
    // client width leaves out. Before the window is up its border is taken to be the main
    // window's; once it is shown its own frame puts it right.
    const auto place = [this](int ownBorder) {
        const QRect frame = frameGeometry();
        autoplayForm_->move(AutoPlayWindowLeft(frame.left(), frame.width()) - ownBorder,
                            frame.top());
    };
    place(frameGeometry().width() - width());
    QTimer::singleShot(0, autoplayForm_, [this, place] {
        if (autoplayForm_->isVisible())
            place(autoplayForm_->frameGeometry().width() - autoplayForm_->width());
    });
    autoplayForm_->exec();
    // However the window closed, auto play is over.
    AutoPlayStop(session_, autoPlay_, lastFew_);
    ShowAutoPlay();
}

void TChess::AutoPlayCancel() {
    AutoPlayCancelClick(session_, autoPlay_, lastFew_);
    ShowAutoPlay();
}

void TChess::ShowAutoPlay() {
    timer_->setInterval(autoPlay_.timerInterval);
    autoplayForm_->ShowState(autoPlay_);
    ApplyWindowState();
    if (!autoPlay_.open && autoplayForm_->isVisible()) autoplayForm_->accept();
}

void TChess::ChooseMoveLanguage() {
    lingoSelect_->Execute(session_);
}

bool TChess::ChooseAnalysisDepth() {
    return depthForm_->Execute(session_);
}

void TChess::ApplySetUpState() {
    // File > New and the imports end set-up mode without the panel's buttons.
    const bool panel = setUpPanel_.visible && session_.app.setUpMode;
    setUp_->setVisible(panel);
    if (panel) {
        setUp_->raise();
        setUp_->ShowState();
        for (QWidget* covered : std::initializer_list<QWidget*>{
                 validBox_, movesTitle_, comment_, nextGame_, nextMove_, nextMove2_, idMover_})
            covered->hide();
    }
    const SetUpMenus menus = SetUpMenusFor(session_, setUpPanel_);
    for (std::string_view name : kSetUpDisabledFileItems) {
        const QString item = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        if (!menus.fileItemsEnabled) {
            if (QAction* action = Action(item)) action->setEnabled(false);
            if (auto* menu = findChild<QMenu*>(item)) menu->menuAction()->setEnabled(false);
        } else if (auto* menu = findChild<QMenu*>(item)) {
            menu->menuAction()->setEnabled(true);
        }
    }
    for (QMenu* menu : {editMenu_, moveMenu_})
        if (!menus.editMoveLibraryVisible) menu->menuAction()->setVisible(false);
    libraryMenu_->menuAction()->setVisible(menus.editMoveLibraryVisible);
    if (!menus.viewItemsEnabled)
        for (std::string_view name : kSetUpDisabledViewItems)
            Action(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())))
                ->setEnabled(false);
}

void TChess::SetUpOk() {
    SetUpOKClick(session_, setUpPanel_, *detailsEditor_);
    ApplyWindowState();
}

void TChess::SetUpAbort() {
    SetUpAbortClick(session_, setUpPanel_);
    ApplyWindowState();
}

void TChess::Redraw() {
    const std::optional<BoardDisplay> display = ComputeBoardDisplay(session_);
    if (!display) return;
    if (WindowStateFor(session_).hintsOn)
        board_->setToolTip(FromCp1252(display->boardHint));
    else
        board_->setToolTip(QString());
    libHit_->setVisible(display->libHitVisible);
    idMover_->setText(FromCp1252(display->idMover));
    nextMove_->setText(FromCp1252(display->nextMove));
    nextMove2_->setText(FromCp1252(display->nextMove2));
    for (std::size_t i = 0; i < 8; ++i) {
        fileLabels_[i]->setText(FromCp1252(display->fileLabels[i]));
        rankLabels_[i]->setText(FromCp1252(display->rankLabels[i]));
    }
    board_->SetPicture(ComposeBoard(*display, pictures_));
    if (session_.app.setUpMode) setUp_->ShowState();
    if (lastFew_.visible) {
        RefillLastFew(session_, lastFew_);
        lastFewBox_->ShowLines(lastFew_.lines);
    }
    comment_->ShowText(FromCp1252(display->comment));
    if (display->focusComment && comment_->isVisible()) comment_->setFocus();
}

void TChess::ShowMoveList() {
    const MoveListDisplay list = ComputeMoveListDisplay(session_);
    validBox_->setUpdatesEnabled(false);
    validBox_->clear();
    for (const std::string& item : list.items)
        validBox_->addItem(FromCp1252(item));
    if (list.selected && *list.selected < list.items.size()) {
        validBox_->setCurrentRow(static_cast<int>(*list.selected));
    } else {
        validBox_->setCurrentRow(-1);
        validBox_->clearSelection();
    }
    validBox_->setUpdatesEnabled(true);
    nextGame_->setVisible(list.nextGameVisible && session_.app.gameActive);
    movesTitle_->setText(FromCp1252(list.movesTitle));
    // The option may have switched itself on to keep the game move first.
    Action("Win95ordering1")->setChecked(session_.settings.win9xOrdering);
}

void TChess::ShowComment() {
    const MoveNode* node = session_.app.currentNode;
    comment_->ShowText(node != nullptr ? FromCp1252(node->Comment.View()) : QString());
}

void TChess::SetDeleteLastMoveEnabled(bool enabled) {
    deleteLastMoveEnabled_ = enabled;
    Action("Deletelastmove1")
        ->setEnabled(enabled && CommandEnabled(session_, Command::DeleteLastMove));
}

void TChess::NodeCountChanged(int count) {
    nodesInUse_->setText(QString::number(count) + " nodes in use");
}

void TChess::Progress(std::string_view caption, int done, int total) {
    progressCaption_->setText(FromCp1252(caption));
    gauge_->setRange(0, total > 0 ? total : 100);
    gauge_->setValue(done);
    progressPanel_->show();
    progressPanel_->raise();
    progressPanel_->repaint();
}

void TChess::HideProgress() {
    progressPanel_->hide();
}

void TChess::SetCaption(std::string_view caption) {
    setWindowTitle(FromPathText(caption));
}

// ---- Commands -------------------------------------------------------------------------------

void TChess::RunCommand(Command command, int recentNumber) {
    if (!IsAvailable(command)) {
        platform_.Sound(Beep::Warning);
        return;
    }
    switch (command) {
        case Command::PlaySelected:
            PlayFromList(false);
            break;
        case Command::PlaySelectedAsVariation:
            PlayFromList(true);
            break;
        case Command::StartOfGame:
            StartOfGameCommand(session_);
            break;
        case Command::BackOneMove:
            BackMoves(session_, 1);
            break;
        case Command::NextGameMove:
            if (validBox_->count() > 0) validBox_->setCurrentRow(0);
            NextGameMove(session_);
            break;
        case Command::EndOfGame:
            EndOfGame(session_);
            break;
        case Command::Backtrack: {
            const BacktrackList list = BuildBacktrackList(session_);
            if (const auto k = backtrack_->Choose(list.entries, BacktrackSelection(list)))
                BacktrackTo(session_, list, *k);
            break;
        }
        case Command::StartOfVariation:
            StartOfVariation(session_);
            break;
        case Command::MarkGameToHere:
            MarkGameToHereCommand(session_);
            break;
        case Command::GameToVariation:
            GameToVariation(session_);
            break;
        case Command::KillVariation: {
            const std::vector<std::string> lines = KillVariation(session_);
            if (!lines.empty())
                if (const auto k = killVar_->Choose(lines, std::nullopt))
                    RemoveVariation(session_, lines[*k]);
            break;
        }
        case Command::DeleteLastMove:
            DeleteLastMove(session_);
            break;
        case Command::NewGame:
            NewGameCommand(session_, *detailsEditor_);
            setWindowTitle(FromPathText(WindowCaption(session_)));
            break;
        case Command::OpenGame:
            OpenCommand(session_, "Source of game");
            break;
        case Command::Merge:
            MergeCommand(session_);
            break;
        case Command::OpenLatestReversed:
            OpenLatestReversed(session_);
            break;
        case Command::OpenNextNumbered:
            OpenNextNumberedFile(session_);
            break;
        case Command::SaveWithSignal:
            SaveWithSignalCommand();
            break;
        case Command::Save:
            SaveCommand(session_);
            break;
        case Command::SaveAs:
            SaveAsCommand(session_);
            break;
        case Command::Exit:
            close();
            break;
        case Command::OpenRecentFile:
            OpenRecentFile(session_, recentNumber);
            break;
        case Command::GameDetails:
            GameDetailsCommand(session_, *detailsEditor_);
            break;
        case Command::LoadBitmaps:
            LoadBitmapsCommand();
            break;
        case Command::ViewWhite:
            SetViewSide(session_, ViewOrientation::White);
            break;
        case Command::ViewBlack:
            SetViewSide(session_, ViewOrientation::Black);
            break;
        case Command::ViewSideToMove:
            SetViewSide(session_, ViewOrientation::SideToMove);
            break;
        case Command::ViewSideNotToMove:
            SetViewSide(session_, ViewOrientation::SideNotToMove);
            break;
        case Command::SwapView:
            SwapView(session_);
            break;
        case Command::ShortAlgebraic:
            ToggleShortAlgebraic(session_);
            break;
        case Command::MovesOnly:
            ToggleMovesOnly(session_);
            break;
        case Command::Win9xOrdering:
            ToggleWin9xOrdering(session_);
            break;
        case Command::InternationalAsWell:
            ToggleInternational(session_);
            break;
        case Command::ReversedKnights:
            ToggleReversedKnights(session_);
            break;
        case Command::ToggleHints:
            ToggleHints(session_);
            break;
        case Command::LibraryLoadOnStartup:
            ToggleLoadOnStartup(session_);
            break;
        case Command::Homepage:
            HomepageCommand(session_);
            break;
        case Command::ChessHelp:
            ChessHelpCommand(session_);
            break;
        case Command::DeutschHilfe:
            DeutschHilfeCommand(session_);
            break;
        case Command::About:
            ShowAbout();
            break;
        case Command::SetUpPosition:
            CreateClick(session_, setUpPanel_);
            break;
        case Command::ImportFen:
            FEN1Click(session_, setUpPanel_);
            break;
        case Command::LastFewToggle:
            ToggleLastFew(session_, lastFew_);
            break;
        case Command::MaterialDifference:
            ShowMaterialDifference();
            break;
        case Command::Calendar:
            FlipCalendar(calendar_);
            ShowCalendar();
            break;
        case Command::AutoPlay:
            AutoPlayCommand();
            break;
        case Command::Language:
            ChooseMoveLanguage();
            LanguageCommandDone(session_);
            break;
        case Command::PositionOnScreen:
            scrnPosnForm_->Execute(session_, [this] { ApplyScreenPosition(); });
            break;
        case Command::CompressDirectory:
            compressForm_->Execute();
            break;
        case Command::BackupAll:
            BackupCommand();
            break;
        case Command::Restore:
            restoreForm_->Execute();
            break;
        default:
            // Listed as available by the logic but not reached from this window yet.
            platform_.Sound(Beep::Warning);
            break;
    }
    if (!closing_) ApplyWindowState();
}

void TChess::PlayFromList(bool asVariation) {
    PlaySelected(session_, ToCp1252(validBox_->SelectedLine()), asVariation);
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

void TChess::TimerFired() {
    const TimerTickResult tick = TimerTick(session_);
    if (tick.hideSaving) saving_->hide();
    if (tick.newInterval > 0) timer_->setInterval(tick.newInterval);
    if (tick.autoPlayStep) {
        AutoPlayStep(session_, autoPlay_, lastFew_);
        ShowAutoPlay();
    }
}

void TChess::LoadBitmapsCommand() {
    directoryList_->clear();
    for (const std::string& folder :
         BoardSetFolders(std::filesystem::path(session_.app.startDirectory.Str())))
        directoryList_->addItem(FromPathText(folder));
    directoryList_->show();
    directoryList_->raise();
    directoryList_->setFocus();
}

void TChess::BoardSetChosen(const QString& folder) {
    const std::string name = QFile::encodeName(folder).toStdString();
    if (const auto failed = pictures_.Load(BoardSetPath(session_.app, name)))
        EndAfterPictureFailure(*failed);
    setUp_->DrawChoice();
    directoryList_->hide();
    Redraw();
    if (platform_.Confirm(kMakeBitmapsDefaultQuestion, Buttons::YesNo) == Answer::Yes)
        MakeBoardSetDefault(session_.app, name);
}

void TChess::ShowAbout() {
    aboutBox_->exec();
}

void TChess::BackupCommand() {
    BackupDisplay display;
    display.caption = [this](std::string_view file) { bakRecord_->setTitle(FromPathText(file)); };
    display.show = [this] {
        bakRecord_->show();
        bakRecord_->raise();
        bakRecord_->repaint();
    };
    display.source = [this](std::string_view source) {
        bakFileSource_->setText(FromPathText(source));
        bakRecord_->repaint();
    };
    display.hide = [this] { bakRecord_->hide(); };
    BackupAll(session_, display);
    bakRecord_->hide();
}

// ---- Mouse ----------------------------------------------------------------------------------

namespace {
MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Left;
    }
}
}  // namespace

void TChess::BoardPressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers) {
    // Set-up mode takes clicks before any game is open.
    if (!WindowStateFor(session_).boardEnabled) return;
    if (button == Qt::RightButton) {
        OpenPopup(board_, pixel);
        return;
    }
    const PickResult pick = BoardMouseDown(session_, pixel.x(), pixel.y(), ButtonOf(button));
    if (pick.outcome == PickOutcome::SetUpSquare)
        SetUpBoardClick(session_, pick.square.file, pick.square.rank);
}

void TChess::BoardReleased(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (!WindowStateFor(session_).boardEnabled) return;
    BoardMouseUp(session_, pixel.x(), pixel.y(), ButtonOf(button), MapModifiers(modifiers));
}

void TChess::OpenPopup(QWidget* control, QPoint pixel) {
    delete popup_.data();
    popup_ = new QMenu(this);
    popup_->setObjectName("RightMouse");
    for (const PopupItem& item : PopupMenuItems(session_)) {
        QAction* action = popup_->addAction(FromCp1252(item.caption));
        action->setObjectName(
            QString::fromLatin1(item.name.data(), static_cast<qsizetype>(item.name.size())));
        action->setEnabled(item.enabled);
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    static_cast<void>(control);
    const QRect frame = frameGeometry();
    const ScreenPoint at =
        PopupPosition(frame.left(), frame.top(), frame.height(), pixel.x(), pixel.y());
    popupPosition_ = QPoint(at.x, at.y);
    popup_->popup(popupPosition_);
}

// ---- Keys and the controls' mouse events ----------------------------------------------------

bool TChess::HandleKey(QKeyEvent* event) {
    const std::optional<Key> key = MapKey(event->key());
    if (!key) return false;
    const KeyDecision decision =
        DecideKey(session_, *key, MapModifiers(event->modifiers()), comment_->hasFocus());
    switch (decision.disposition) {
        case KeyDisposition::PassOn:
            return false;
        case KeyDisposition::QuestionBeepPassOn:
            SoundKeyBeep(session_, decision);
            if (*key == Key::F1) platform_.ShowHelp(kMainWindowHelpTopic);
            return false;
        case KeyDisposition::Consumed:
            if (decision.notAvailable)
                SoundKeyBeep(session_, decision);
            else if (decision.command != Command::None)
                RunCommand(decision.command);
            return true;
    }
    return false;
}

bool TChess::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Every key of this window comes here first; a key passed on to the parents of
            // the focused control is seen only once.
            if (widget == nullptr || widget->window() != this || !created_) break;
            auto* key = static_cast<QKeyEvent*>(event);
            if (key == lastKey_) break;
            lastKey_ = key;
            return HandleKey(key);
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyRelease:
            // A new key press follows: it may reuse the address of the last one.
            lastKey_ = nullptr;
            break;
        case QEvent::WindowActivate:
            if (widget == this) {
                if (activatedOnce_ && ownWindowWasActive_) FormActivate(false);
                ownWindowWasActive_ = false;
            } else if (widget != nullptr && widget->isWindow()) {
                ownWindowWasActive_ = true;
            }
            break;
        case QEvent::MouseButtonPress: {
            if (widget == nullptr || widget->window() != this) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pixel = mouse->position().toPoint();
            const bool right = mouse->button() == Qt::RightButton;
            if (widget == client_ || widget == toolbar_) {
                if (right) {
                    OpenPopup(widget, pixel);
                } else if (widget == client_ && board_->isEnabled()) {
                    BackgroundClicked(session_);
                    // The click that follows shows the last few moves by LastFew1's mark.
                    SyncLastFew();
                }
                return true;
            }
            if (widget == nextMove_ || widget == nextMove2_ || widget == idMover_ ||
                widget == movesTitle_ || widget == lastFewBox_) {
                if (right) OpenPopup(widget, pixel);
                return true;
            }
            const bool coordinate =
                std::find(fileLabels_.begin(), fileLabels_.end(), widget) != fileLabels_.end() ||
                std::find(rankLabels_.begin(), rankLabels_.end(), widget) != rankLabels_.end();
            if (coordinate) {
                if (!right && session_.app.gameActive) CoordinateLabelClicked(session_);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qor
