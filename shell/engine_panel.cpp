/*
 * Shows a running analysis and passes the user's choices on to it. Everything meets in Refresh,
 * which lets analysis_ take in new output, points the socket notifier at the current descriptor,
 * and redraws the window from one state snapshot. The timer, the notifier, the buttons and changed
 * settings all lead there. shown_ mirrors the list row for row, so that a row number can be turned
 * back into the line the user saw.
 */
#include "shell/engine_panel.h"

#include <QCheckBox>

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// Often enough that the lines follow the engine and a timeout is told when due, seldom
// enough that an idle panel costs nothing.
constexpr int kTickMs = 100;

// The range must be set before the value: a new spin box allows 0 to 99, so a hash of 256 set
// first would be cut to 99. A stored value outside low to high is shown clamped to the nearer end.
QSpinBox* SpinBox(QWidget* parent, const char* name, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

}  // namespace

TEnginePanel::TEnginePanel(QWidget* parent, Session& session)
    : QDialog(parent, Qt::Tool), session_(session), analysis_(session) {
    setObjectName("TEnginePanel");
    setWindowTitle("Engine analysis");
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    status_ = new QLabel(this);
    status_->setObjectName("EngineStatus");
    status_->setWordWrap(true);
    layout->addWidget(status_);

    lines_ = new QListWidget(this);
    lines_->setObjectName("EngineLines");
    lines_->setWordWrap(true);
    lines_->setMinimumWidth(420);
    lines_->setToolTip("Score from White's side, depth and the engine's line");
    layout->addWidget(lines_);

    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton("Start", this);
    start_->setObjectName("EngineStart");
    addLine_ = new QPushButton("Add line as variation", this);
    addLine_->setObjectName("EngineAddLine");
    addLine_->setToolTip("The chosen line (else the best) goes into the game as a variation");
    buttons->addWidget(start_);
    buttons->addWidget(addLine_);
    buttons->addStretch();
    layout->addLayout(buttons);

    const Settings::Engine& chosen = session_.settings.engine;
    auto* settings = new QFormLayout;
    path_ = new QLineEdit(PathToQString(chosen.path), this);
    path_->setObjectName("EnginePath");
    path_->setPlaceholderText("stockfish");
    path_->setToolTip("The engine program; empty for $QOR_ENGINE or stockfish");
    threads_ = SpinBox(this, "EngineThreads", 1, 1024, chosen.threads);
    hash_ = SpinBox(this, "EngineHash", 1, 1 << 20, chosen.hashMb);
    hash_->setSuffix(" MB");
    lineCount_ =
        SpinBox(this, "EngineLineCount", 1, static_cast<int>(kMostEngineLines), chosen.lines);
    settings->addRow("Engine:", path_);
    settings->addRow("Threads:", threads_);
    settings->addRow("Hash:", hash_);
    settings->addRow("Lines:", lineCount_);
    finishedServerGames_ =
        new QCheckBox("Also on finished server games whose rules allow no engines", this);
    finishedServerGames_->setObjectName("EngineFinishedServerGames");
    finishedServerGames_->setChecked(chosen.finishedServerGames);
    settings->addRow(finishedServerGames_);
    layout->addLayout(settings);

    connect(start_, &QPushButton::clicked, this, &TEnginePanel::StartClick);
    connect(addLine_, &QPushButton::clicked, this, &TEnginePanel::AddLineClick);
    connect(lines_, &QListWidget::itemDoubleClicked, this, &TEnginePanel::AddLineClick);
    // The setting signals are connected only after the fields are filled, so building the panel
    // reports no change. The path waits for Enter or loss of focus, while the spin boxes report
    // each new value at once.
    connect(path_, &QLineEdit::editingFinished, this, &TEnginePanel::SettingChanged);
    for (QSpinBox* box : {threads_, hash_, lineCount_})
        connect(box, &QSpinBox::valueChanged, this, &TEnginePanel::SettingChanged);
    connect(finishedServerGames_, &QCheckBox::toggled, this, &TEnginePanel::SettingChanged);

    // The timer is only prepared here; Refresh starts it once there is an engine to follow.
    // Refresh uses the widgets and the timer without a null test, so this first call has to stay
    // at the end of the constructor.
    timer_ = new QTimer(this);
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &TEnginePanel::Refresh);
    Refresh();
}

// Defined here because the header only forward-declares QSocketNotifier, and the unique_ptr needs
// the complete type to delete it.
TEnginePanel::~TEnginePanel() = default;

void TEnginePanel::StartClick() {
    if (analysis_.State().running) {
        analysis_.Stop();
    } else {
        analysis_.Start();
    }
    // Refreshing at once updates the button's caption and attaches or drops the notifier and timer
    // for the new state, instead of waiting for an event.
    Refresh();
}

void TEnginePanel::AddLineClick() {
    // The line the user sees: the row chosen, else the best as shown, even when the engine
    // has re-sorted its lines since the panel last showed them.
    const int row = lines_->currentRow();
    // currentRow is -1 when no row is chosen, which becomes index 0, the first line shown. With an
    // empty list the index is out of range too, and an empty row is passed so that AddShownLine
    // decides the outcome.
    const std::size_t index = row < 0 ? 0 : static_cast<std::size_t>(row);
    const engine::VariationOutcome outcome =
        analysis_.AddShownLine(index < shown_.size() ? shown_[index] : EngineLineRow{});
    // The callback is optional and runs only when a line really went in, before the panel redraws
    // itself.
    if (outcome.added && afterAdd_) afterAdd_();
    Refresh();
}

void TEnginePanel::SettingChanged() {
    Settings::Engine wanted;
    wanted.path = QStringToPath(path_->text().trimmed()).string();
    wanted.threads = threads_->value();
    wanted.hashMb = hash_->value();
    wanted.lines = lineCount_->value();
    wanted.finishedServerGames = finishedServerGames_->isChecked();
    // editingFinished also fires when the text was left as it was, so equal settings end here and
    // the analysis isn't disturbed. New ones are stored in the session before the analysis is
    // told, so that whoever reads them there gets the current values.
    if (wanted == session_.settings.engine) return;
    session_.settings.engine = wanted;
    analysis_.SettingsChanged();
    Refresh();
}

void TEnginePanel::Refresh() {
    // Tick goes first because reading can end the engine, which changes both the descriptor and
    // the state. WatchOutput then drops a notifier for a descriptor that is gone, and the snapshot
    // taken after both describes the same moment.
    analysis_.Tick(0);
    WatchOutput();
    const EnginePanelState state = analysis_.State();

    QString status = state.engineName.empty() ? QString() : FromCp1252(state.engineName) + ": ";
    status += FromCp1252(state.status);
    status_->setText(status);
    status_->setStyleSheet(state.failed ? "color: red" : "");
    start_->setText(state.running ? "Stop" : "Start");

    // The chosen line (known by its first move, as the engine deepens it) stays chosen
    // where it moves to; a line that is gone takes the choice with it.
    const int chosenRow = lines_->currentRow();
    std::string chosen;
    if (chosenRow >= 0 && static_cast<std::size_t>(chosenRow) < shown_.size() &&
        !shown_[static_cast<std::size_t>(chosenRow)].uci.empty())
        chosen = shown_[static_cast<std::size_t>(chosenRow)].uci.front();
    // Rebuilding the list changes its current row several times; the blocker holds back the list's
    // own signals about that until Refresh returns.
    const QSignalBlocker blocker(lines_);
    lines_->clear();
    shown_ = state.rows;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const EngineLineRow& row = shown_[i];
        lines_->addItem(FromCp1252(row.score) + "   depth " + QString::number(row.depth) + "   " +
                        FromCp1252(row.moves));
        if (!chosen.empty() && !row.uci.empty() && row.uci.front() == chosen)
            lines_->setCurrentRow(static_cast<int>(i));
    }
    addLine_->setEnabled(!state.rows.empty());

    // The timer runs while there is an engine to read or to wait for.
    const bool engineRunning = analysis_.OutputDescriptor() >= 0;
    // start() on a running timer begins its interval anew. Without the isActive test, output
    // arriving every 50 ms would keep putting off the 100 ms tick.
    if (engineRunning && !timer_->isActive()) timer_->start();
    if (!engineRunning && timer_->isActive()) timer_->stop();
}

// Keeps one notifier for the current descriptor. watched_ starts at -1, the same as having no
// engine, so calls before the first start return at once. When the descriptor changes, the old
// notifier is destroyed before a new one is made, and a negative descriptor leaves none.
void TEnginePanel::WatchOutput() {
    const int descriptor = analysis_.OutputDescriptor();
    if (descriptor == watched_) return;
    notifier_.reset();
    watched_ = descriptor;
    if (descriptor < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    // Queued: the reading may end the engine and with it this notifier.
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TEnginePanel::Refresh,
            Qt::QueuedConnection);
}

void TEnginePanel::closeEvent(QCloseEvent* event) {
    // Stopping before the refresh lets Refresh see that the engine is gone and switch off the
    // notifier and the timer. The panel object itself stays alive, hidden, with its settings
    // fields intact.
    analysis_.Stop();
    Refresh();
    QDialog::closeEvent(event);
}

TEnginePanel& ShowEnginePanel(QWidget* window, Session& session) {
    // The object name set in the constructor is the search key; if the two differed, each call
    // would make another panel. The window is the panel's parent and so owns it.
    auto* panel = window->findChild<TEnginePanel*>("TEnginePanel", Qt::FindDirectChildrenOnly);
    if (panel == nullptr) panel = new TEnginePanel(window, session);
    panel->show();
    panel->raise();
    return *panel;
}

}  // namespace qor
