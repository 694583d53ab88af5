/*
 * Builds the controls of the main window and gives them their colours. BuildControls places the
 * board, its labels, the lists and several panels that start hidden as children of one client
 * area. BuildToolbar adds a row of buttons to that area, and ApplyColourScheme sets palettes on
 * what the other two have made, so it must run after both. Input from the controls goes to the
 * window's own methods or to RunCommand, and the panels' handlers change the state first and then
 * show it again. Qt parents own the widgets, so nothing is deleted by hand.
 */
#include "shell/chess_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QStyleHints>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "shell/board_image.h"
#include "shell/calendar_group.h"
#include "shell/comment_memo.h"
#include "shell/differ_panel.h"
#include "shell/key_events.h"
#include "shell/last_few_box.h"
#include "shell/logic/board_display.h"
#include "shell/logic/colour_scheme.h"
#include "shell/logic/menus.h"
#include "shell/logic/panel_calendar.h"
#include "shell/logic/panel_last_few.h"
#include "shell/panel_face.h"
#include "shell/scaled_area.h"
#include "shell/set_up_panel_widget.h"
#include "shell/text_codec.h"
#include "shell/valid_box.h"

namespace qor {

namespace {

// The geometry given to direct children of the client area is in these design units, whatever size
// the area has on screen.
constexpr int kClientWidth = 632;
constexpr int kClientHeight = 434;

QColor ColourOf(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The palette is copied, changed in one role and set again, so the widget's other colours stay as
// they were.
void SetTextColour(QWidget* widget, Rgb colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, ColourOf(colour));
    widget->setPalette(palette);
}

// The parent owns the label. Its text stays empty until the caller or a later refresh sets it.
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
    // The table is built on the first call and kept. Its keys are views of string literals, which
    // live for the whole run, so they cannot dangle.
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
    // A name without an entry gets an empty face rather than an error, so a new toolbar button
    // needs its line in the table to show any text.
    const auto found = faces.find(name);
    return found != faces.end() ? found->second : QString();
}

}  // namespace

// ---- Controls -------------------------------------------------------------------------------

void TChess::BuildControls() {
    // The board with its labels and lists scales as one area; further panes (the game score,
    // an analysis) go beside it into paneRow_ through AddPaneBesideBoard.
    auto* central = new QWidget(this);
    central->setObjectName("CentralArea");
    paneRow_ = new QHBoxLayout(central);
    paneRow_->setContentsMargins(0, 0, 0, 0);
    paneRow_->setSpacing(0);
    client_ = new ScaledArea(central, QSize(kClientWidth, kClientHeight));
    client_->setObjectName("ClientArea");
    client_->setAutoFillBackground(true);
    // The stretch factor of 1 gives the client area the spare width of the row, ahead of a pane
    // added with a factor of 0.
    paneRow_->addWidget(client_, 1);
    setCentralWidget(central);

    board_ = new BoardImage(client_, pictures_, vectorPieces_);
    board_->setGeometry(24, 32, kBoardSize, kBoardSize);
    ScaledArea::KeepWholeSquares(board_);
    connect(board_, &BoardImage::Pressed, this, &TChess::BoardPressed);
    connect(board_, &BoardImage::Released, this, &TChess::BoardReleased);

    // Squares are 48 units wide and the board starts at 24, so a label 12 wide is centred under
    // the first file at 24 + (48 - 12) / 2 = 42.
    const std::array<int, 8> fileLefts = {42, 90, 138, 186, 234, 282, 330, 378};
    // Index 0 is the bottom row, so the values fall. That row starts at 32 + 7 * 48 = 368, and a
    // label 16 high is centred in it at 368 + (48 - 16) / 2 = 384.
    const std::array<int, 8> rankTops = {384, 336, 288, 240, 192, 144, 96, 48};
    for (int i = 0; i < 8; ++i) {
        // The object names, la to lh and l1 to l8, go by position on the window. Redraw supplies
        // the text, so the name need not match the sign shown.
        auto* file = MakeLabel(client_, QString("l") + QChar('a' + i),
                               QRect(fileLefts[static_cast<std::size_t>(i)], 417, 12, 16), true);
        auto* rank = MakeLabel(client_, QString("l") + QChar('1' + i),
                               QRect(8, rankTops[static_cast<std::size_t>(i)], 12, 16), true);
        fileLabels_[static_cast<std::size_t>(i)] = file;
        rankLabels_[static_cast<std::size_t>(i)] = rank;
    }

    nextMove_ = MakeLabel(client_, "NextMove", QRect(416, 30, 200, 20), true);
    nextMove2_ = MakeLabel(client_, "NextMove2", QRect(416, 47, 200, 16));
    idMover_ = MakeLabel(client_, "IDMover", QRect(416, 63, 200, 22), true);
    movesTitle_ = MakeLabel(client_, "MovesTitle", QRect(416, 84, 200, 16));

    validBox_ = new ValidBox(client_);
    validBox_->setGeometry(424, 104, 177, 214);
    // The modifiers are reduced to a single flag, whether Ctrl alone is held, before the choice
    // reaches PlayFromList.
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
    // ShowMoveList brings the button up when the list asks for it and a game is active;
    // ApplyWindowState only takes it down.
    nextGame_->hide();
    connect(nextGame_, &QToolButton::clicked, this, [this] { RunCommand(Command::NextGameMove); });

    comment_ = new CommentMemo(client_);
    comment_->setGeometry(414, 338, 217, 94);
    comment_->setToolTip(FromCp1252(kCommentHint));
    comment_->onKeyPress = [this] { return CommentKeyPress(session_); };
    // Escape hands the keyboard to the move list and leaves the comment text alone.
    comment_->onEscape = [this] { validBox_->setFocus(); };
    // The session takes comments in code page 1252, so the edited text is converted before it is
    // stored; the score is brought up to date after that.
    connect(comment_, &CommentMemo::TextEdited, this, [this](const QString& text) {
        CommentChanged(session_, ToCp1252(text));
        FollowGameInScore();
    });

    // How to begin, over the empty grey area until a game is open.
    startHint_ = MakeLabel(client_, "StartHint", QRect(56, 176, 520, 64), true);
    startHint_->setWordWrap(true);
    startHint_->setText(FromCp1252(kStartHint));

    // The hidden node count label of the tree.
    nodesInUse_ = MakeLabel(client_, "NodesInUse", QRect(416, 320, 200, 16));
    // NodeCountChanged keeps the text current even while the label is hidden.
    nodesInUse_->hide();

    progressPanel_ = new QWidget(client_);
    progressPanel_->setObjectName("ProgressPanel");
    progressPanel_->setGeometry(96, 196, 240, 56);
    // A plain child widget lets its parent show through. Filling the background keeps the board
    // from showing behind the caption and the gauge.
    progressPanel_->setAutoFillBackground(true);
    auto* progressLayout = new QVBoxLayout(progressPanel_);
    progressCaption_ = new QLabel(progressPanel_);
    progressCaption_->setAlignment(Qt::AlignCenter);
    gauge_ = new QProgressBar(progressPanel_);
    gauge_->setObjectName("Gauge");
    // This range holds only until the first call of Progress, which sets its own.
    gauge_->setRange(0, 100);
    progressLayout->addWidget(progressCaption_);
    progressLayout->addWidget(gauge_);
    progressPanel_->hide();

    directoryList_ = new QListWidget(client_);
    directoryList_->setObjectName("DirectoryListBox");
    directoryList_->setGeometry(232, 48, 137, 300);
    directoryList_->setToolTip("Select a board display");
    directoryList_->hide();
    // The text of the item is itself the argument, so the entries in the list must be the names
    // that BoardSetChosen expects.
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
    ScaledArea::ScaleChildrenOf(lastFewBox_);
    lastFewBox_->hide();
    connect(lastFewBox_->List(), &LastFewList::Pressed, this,
            [this](QPoint pixel, Qt::MouseButton button) {
                // The press is handled before the popup opens, so the menu appears with lastFew_
                // already brought up to date for the line under the pointer. Only the height of
                // the pointer is passed on.
                LastFewMouseDown(lastFew_, pixel.y());
                if (button == Qt::RightButton) OpenPopup(lastFewBox_->List(), pixel);
            });
    // The double click works on the session and the panel's state, so the panel has to be shown
    // afresh afterwards.
    connect(lastFewBox_->List(), &LastFewList::DoubleClicked, this, [this] {
        LastFewDblClick(session_, lastFew_);
        ShowLastFew();
    });

    differ_ = new TDifferPanel(client_, platform_);
    ScaledArea::ScaleChildrenOf(differ_);
    differ_->hide();
    connect(differ_, &TDifferPanel::HideRequested, this, &TChess::HideMaterialDifference);

    calendarGroup_ = new TCalendarGroup(client_);
    ScaledArea::ScaleChildrenOf(calendarGroup_);
    calendarGroup_->hide();
    // The calendar handlers change calendar_ first and then call this. They capture it by value
    // because the local is gone by the time a signal arrives.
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
    // Flipping goes through RunCommand, so the panel and the menu item take the same path.
    connect(calendarGroup_, &TCalendarGroup::FlipRequested, this,
            [this] { RunCommand(Command::Calendar); });

    // The set-up panel stands over the move list and the comment box, which set-up mode
    // has no use for.
    setUp_ = new TSetUpPanel(client_, session_, pictures_);
    // 408 + 224 = 632, which puts the panel's right edge on that of the client area.
    setUp_->setGeometry(408, 36, 224, 360);
    ScaledArea::ScaleChildrenOf(setUp_);
    setUp_->hide();
    connect(setUp_, &TSetUpPanel::OkClicked, this, &TChess::SetUpOk);
    connect(setUp_, &TSetUpPanel::AbortClicked, this, &TChess::SetUpAbort);
}

// The buttons come from the ToolbarButtons table. The client area must exist already, since it is
// the parent of the toolbar.
void TChess::BuildToolbar() {
    toolbar_ = new QWidget(client_);
    toolbar_->setObjectName("ToolBar");
    toolbar_->setGeometry(0, 0, kClientWidth, kToolbarHeight);
    toolbar_->setAutoFillBackground(true);
    ScaledArea::ScaleChildrenOf(toolbar_);
    for (const ToolbarButton& entry : ToolbarButtons()) {
        auto* button = new QToolButton(toolbar_);
        // A string_view need not end in a zero, so the length is passed along with the pointer.
        button->setObjectName(
            QString::fromLatin1(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
        button->setGeometry(entry.left, kToolbarButtonTop, kToolbarButtonSize, kToolbarButtonSize);
        button->setText(ButtonFace(entry.name));
        button->setToolTip(FromCp1252(entry.hint));
        // Without this a click could take the keyboard focus away from the board, the move list or
        // the comment box.
        button->setFocusPolicy(Qt::NoFocus);
        // The handler captures this copy, so it does not depend on the table entry once the loop
        // has moved on.
        const Command command = entry.command;
        connect(button, &QToolButton::clicked, this, [this, command] { RunCommand(command); });
        // ApplyWindowState walks this list to enable or disable each button by its command.
        commandButtons_.emplace_back(button, command);
    }
    libHit_ = new QToolButton(toolbar_);
    libHit_->setObjectName("LibHit");
    libHit_->setGeometry(4, kToolbarButtonTop, 60, kToolbarButtonSize);
    libHit_->setText("Library");
    libHit_->setToolTip("Click to switch games");
    // Redraw decides when this button is seen.
    libHit_->hide();

    // The label lies over the toolbar but is a child of the client area, so hiding or disabling
    // the toolbar does not affect it.
    saving_ = new QLabel("Saving", client_);
    saving_->setObjectName("Saving");
    saving_->setGeometry(150, 6, 90, 20);
    QFont font = saving_->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    saving_->setFont(font);
    saving_->hide();
}

void TChess::ApplyColourScheme() {
    const QColor window = QApplication::palette().color(QPalette::Window);
    // The first guess comes from the window colour of the application's palette. It stands
    // wherever Qt cannot name a scheme.
    ColourScheme scheme = SchemeOfWindowColour(Rgb{window.red(), window.green(), window.blue()});
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Where Qt knows the desktop's own choice it decides; Debian 12's Qt 6.4 does not.
    switch (QGuiApplication::styleHints()->colorScheme()) {
        case Qt::ColorScheme::Dark:
            scheme = ColourScheme::Dark;
            break;
        case Qt::ColorScheme::Light:
            scheme = ColourScheme::Light;
            break;
        // An unknown scheme leaves the guess from the window colour in force.
        default:
            break;
    }
#endif
    const MainWindowColours colours = MainWindowColoursFor(scheme);
    // Child widgets inherit the palette roles they have not set themselves, so these colours also
    // reach controls without a palette of their own. The labels below then get theirs one by one.
    QPalette area = client_->palette();
    area.setColor(QPalette::Window, ColourOf(colours.background));
    area.setColor(QPalette::WindowText, ColourOf(colours.text));
    client_->setPalette(area);
    for (QLabel* label : fileLabels_)
        SetTextColour(label, colours.coordinates);
    for (QLabel* label : rankLabels_)
        SetTextColour(label, colours.coordinates);
    SetTextColour(startHint_, colours.coordinates);
    for (QLabel* label : {nextMove_, nextMove2_, idMover_, movesTitle_, nodesInUse_})
        SetTextColour(label, colours.text);
    // Only the background role changes here; it is visible because BuildToolbar made the toolbar
    // fill its background.
    QPalette bar = toolbar_->palette();
    bar.setColor(QPalette::Window, ColourOf(colours.toolbar));
    toolbar_->setPalette(bar);
    SetTextColour(saving_, colours.saving);
}

}  // namespace qor
