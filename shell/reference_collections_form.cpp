/*
 * Lists the reference collections with the state of their indexes, and adds, removes and builds
 * them. Refresh reloads collections_ and lines_ and fills the table from them, so a row number
 * serves as index into both. A build started by BuildChosen runs in build_ while a timer calls
 * Poll, which shows the progress and, once there is an outcome, the report. After a successful
 * build Poll starts the next one that is needed, so a single showing of the form can work through
 * the whole list. The two callbacks let the owner release an index beforehand and reload
 * afterwards.
 */
#include "shell/reference_collections_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

TReferenceCollectionsForm::TReferenceCollectionsForm(QWidget* parent, Platform& platform,
                                                     std::filesystem::path startDirectory)
    : QDialog(parent), platform_(platform), startDirectory_(std::move(startDirectory)) {
    setObjectName("TReferenceCollectionsForm");
    setWindowTitle("Reference collections");
    resize(640, 380);
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName("CollectionTable");
    table_->setHorizontalHeaderLabels({"Collection", "Folder", "Games", "Index"});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 150);
    table_->setColumnWidth(1, 200);
    table_->setColumnWidth(2, 80);
    layout->addWidget(table_, 2);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton("&Add...", this);
    add_->setObjectName("AddButton");
    remove_ = new QPushButton("&Remove", this);
    remove_->setObjectName("RemoveButton");
    buildButton_ = new QPushButton("&Build", this);
    buildButton_->setObjectName("BuildButton");
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("CancelButton");
    close_ = new QPushButton("Cl&ose", this);
    close_->setObjectName("CloseButton");
    // Close is left out here, so that the stretch below pushes it to the right edge, apart from
    // the other four.
    for (QPushButton* button : {add_, remove_, buildButton_, cancel_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("BuildGauge");
    gauge_->setRange(0, 100);
    progress_ = new QLabel(this);
    progress_->setObjectName("BuildProgress");
    layout->addWidget(gauge_);
    layout->addWidget(progress_);
    report_ = new QListWidget(this);
    report_->setObjectName("BuildReport");
    layout->addWidget(report_, 1);

    poll_ = new QTimer(this);
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, &TReferenceCollectionsForm::Poll);
    connect(add_, &QPushButton::clicked, this, &TReferenceCollectionsForm::AddClicked);
    connect(remove_, &QPushButton::clicked, this, &TReferenceCollectionsForm::RemoveClicked);
    connect(buildButton_, &QPushButton::clicked, this, &TReferenceCollectionsForm::BuildChosen);
    // Cancel only asks the build to stop. The form stays in its running state until Poll receives
    // the outcome.
    connect(cancel_, &QPushButton::clicked, this, [this] { build_.Cancel(); });
    connect(close_, &QPushButton::clicked, this, &TReferenceCollectionsForm::reject);
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            &TReferenceCollectionsForm::ShowButtons);
}

void TReferenceCollectionsForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The order matters: BuildNextThatNeedsIt reads lines_, which Refresh has just filled.
    Refresh();
    BuildNextThatNeedsIt();
}

// Closing cancels a running build and closes once it has stopped, so that no index is left
// to a thread nobody watches.
void TReferenceCollectionsForm::reject() {
    // Escape and the window's close button reach this method too, through QDialog. With a build
    // running the form stays open; Poll sees the flag when the outcome arrives and does the
    // closing.
    if (build_.Running()) {
        closeWhenStopped_ = true;
        build_.Cancel();
        return;
    }
    QDialog::reject();
}

void TReferenceCollectionsForm::BuildNextThatNeedsIt() {
    if (build_.Running()) return;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].needsBuild) continue;
        // BuildChosen takes its collection from the selected row, so the row is selected first.
        // Only one build is started here; Poll calls this method again when it has ended.
        table_->selectRow(static_cast<int>(i));
        BuildChosen();
        return;
    }
}

void TReferenceCollectionsForm::Refresh() {
    // Read before the reload, because ChosenRow checks the row against the size of the old
    // collections_.
    const std::optional<std::size_t> chosen = ChosenRow();
    collections_ = reference::LoadCollections(startDirectory_);
    lines_ = CollectionLines(collections_);
    const std::vector<CollectionLine>& lines = lines_;
    table_->setRowCount(static_cast<int>(lines.size()));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const CollectionLine& line = lines[static_cast<std::size_t>(i)];
        table_->setItem(i, 0, new QTableWidgetItem(FromPathText(line.name)));
        table_->setItem(i, 1, new QTableWidgetItem(FromPathText(line.folder)));
        auto* games = new QTableWidgetItem(FromCp1252(line.games));
        games->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(i, 2, games);
        table_->setItem(i, 3, new QTableWidgetItem(FromPathText(line.state)));
    }
    // Puts the selection back on the same row number, or on the last row if the list became
    // shorter: with row 2 chosen and two lines left, min(2, 1) selects row 1. With nothing chosen
    // before, row 0 is taken. The check for an empty list keeps size() - 1 from wrapping around.
    if (!lines.empty())
        table_->selectRow(static_cast<int>(std::min(chosen.value_or(0), lines.size() - 1)));
    // Called directly as well, since selecting a row that is already selected sends no signal,
    // while the build may have ended or the list become empty.
    ShowButtons();
}

std::optional<std::size_t> TReferenceCollectionsForm::ChosenRow() const {
    const int row = table_->currentRow();
    // The current row is -1 when the table has none. The upper check keeps a row without a
    // collection behind it from being used as an index.
    if (row < 0 || row >= static_cast<int>(collections_.size())) return std::nullopt;
    return static_cast<std::size_t>(row);
}

// Add, Remove and Build are locked during a build and Cancel is open only then. Close is left
// alone, as reject can deal with a running build.
void TReferenceCollectionsForm::ShowButtons() {
    const bool running = build_.Running();
    const bool chosen = ChosenRow().has_value();
    add_->setEnabled(!running);
    remove_->setEnabled(!running && chosen);
    buildButton_->setEnabled(!running && chosen);
    cancel_->setEnabled(running);
}

void TReferenceCollectionsForm::AddClicked() {
    FileDialogOptions options;
    options.title = "Add a reference collection";
    options.filter = "PGN files (*.pgn)|*.pgn|All files|*.*";
    options.defaultExtension = "pgn";
    const std::optional<std::filesystem::path> file = platform_.OpenFileDialog(options);
    if (!file) return;
    reference::Collection added;
    const reference::Outcome outcome = reference::AddCollection(startDirectory_, *file, {}, &added);
    if (!outcome.ok) {
        for (const std::string& reason : outcome.reasons)
            platform_.ShowMessage(reason, MessageKind::Error);
        return;
    }
    Refresh();
    // Refresh has restored the earlier selection, so the new collection is looked up by the path
    // AddCollection returned in added. BuildChosen below then builds this row.
    for (std::size_t i = 0; i < collections_.size(); ++i)
        if (collections_[i].pgn == added.pgn) table_->selectRow(static_cast<int>(i));
    if (onCollectionsChanged) onCollectionsChanged();
    if (build_.Running()) return;  // built after the one running now
    BuildChosen();
}

void TReferenceCollectionsForm::RemoveClicked() {
    const std::optional<std::size_t> row = ChosenRow();
    if (!row) return;
    const reference::Collection collection = collections_[*row];
    const std::string question = "Remove " + collection.pgn.filename().string() +
                                 " from the reference collections? Its index is deleted; the "
                                 "PGN file stays.";
    if (platform_.Confirm(question, Buttons::YesNo) != Answer::Yes) return;
    // Has to come before RemoveCollection, which is told to delete the index as well.
    if (onBuildStarting) onBuildStarting();  // the tree lets go of the index
    const reference::Outcome outcome =
        reference::RemoveCollection(startDirectory_, collection.pgn, true);
    // Reasons can accompany a success too; they are then shown as plain messages instead of
    // errors.
    for (const std::string& reason : outcome.reasons)
        platform_.ShowMessage(reason, outcome.ok ? MessageKind::Plain : MessageKind::Error);
    Refresh();
    if (onCollectionsChanged) onCollectionsChanged();
}

void TReferenceCollectionsForm::BuildChosen() {
    const std::optional<std::size_t> row = ChosenRow();
    if (!row || build_.Running()) return;
    // The owner must have released the old index before Start lets the thread work on it.
    if (onBuildStarting) onBuildStarting();
    report_->clear();
    gauge_->setValue(0);
    progress_->setText("Reading " + FromPathText(collections_[*row].pgn.filename().string()));
    build_.Start(collections_[*row]);
    poll_->start();
    ShowButtons();
}

// Runs on the form's own thread at each tick of the timer, so it may touch the widgets. Until
// TakeOutcome returns something, a tick only updates the gauge and the text.
void TReferenceCollectionsForm::Poll() {
    if (const std::optional<reference::BuildProgress> progress = build_.Progress()) {
        gauge_->setValue(BuildProgressPercent(*progress));
        progress_->setText(FromCp1252(BuildProgressText(*progress)));
    }
    const std::optional<reference::BuildOutcome> outcome = build_.TakeOutcome();
    if (!outcome) return;
    // Stopped before anything below can start another build: BuildNextThatNeedsIt starts the timer
    // again, and stopping it after that would leave the new build without polling.
    poll_->stop();
    // A cancelled build leaves the gauge where it stood.
    if (outcome->kind != reference::BuildOutcome::Kind::Cancelled) gauge_->setValue(100);
    const std::vector<std::string> lines = BuildReportLines(*outcome);
    // The first report line replaces the progress text and the others go into the list, so
    // BuildReportLines must return at least one line.
    progress_->setText(FromCp1252(lines.front()));
    for (std::size_t i = 1; i < lines.size(); ++i)
        report_->addItem(FromCp1252(lines[i]));
    Refresh();
    if (onCollectionsChanged) onCollectionsChanged();
    // The flag is cleared because the form can be shown again, and the return keeps a further
    // build from starting once the form has closed.
    if (closeWhenStopped_) {
        closeWhenStopped_ = false;
        QDialog::reject();
        return;
    }
    // Other outcomes end the chain. The same collection could still need its index and would
    // otherwise be tried over and over.
    if (outcome->kind == reference::BuildOutcome::Kind::Built ||
        outcome->kind == reference::BuildOutcome::Kind::Extended ||
        outcome->kind == reference::BuildOutcome::Kind::UpToDate)
        BuildNextThatNeedsIt();
}

}  // namespace qor
