/*
 * Builds three dialogs over results computed elsewhere and turns their text into Qt strings, with
 * FromPathText for file and folder names and FromCp1252 for the rest. The loading form goes
 * through Begin and then Show, which share the state of the exit button. The hit form keeps a copy
 * of the hit list given to SetHits, and a click on a grid row is looked up in that copy by row
 * number before the session is moved there. The statistics form counts afresh from the session
 * each time it is activated.
 */
#include "shell/library_forms.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// The dialog owns the button through its parent, so a caller may ignore the result; TLoadingForm
// keeps it to switch it off and on.
QPushButton* CloseButton(QDialog* dialog, const char* name, QLayout* into) {
    auto* button = new QPushButton("Close", dialog);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    into->addWidget(button);
    return button;
}

}  // namespace

// ---- TLoadingForm ---------------------------------------------------------------------------

TLoadingForm::TLoadingForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TLoadingForm");
    setWindowTitle(FromCp1252(kLoadingFormCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(FromCp1252(kLoadingFormLabel), this));
    omitted_ = new QListWidget(this);
    omitted_->setObjectName("Omitted");
    omitted_->setToolTip(FromCp1252(kOmittedHint));
    omitted_->setSortingEnabled(true);
    // Three columns: the names flow top to bottom and wrap into the next column.
    omitted_->setFlow(QListView::TopToBottom);
    // With wrapping and Adjust the names flow again when the form is resized. Three cells of 150
    // pixels take 450, which fits the least width of 460.
    omitted_->setWrapping(true);
    omitted_->setResizeMode(QListView::Adjust);
    omitted_->setGridSize(QSize(150, 18));
    omitted_->setMinimumSize(460, 200);
    layout->addWidget(omitted_);
    summary_ = new QLabel(this);
    summary_->setObjectName("Summary");
    summary_->setToolTip(FromCp1252(kSummaryHint));
    summary_->hide();
    layout->addWidget(summary_);
    exit_ = CloseButton(this, "exit", layout);
}

void TLoadingForm::Begin() {
    omitted_->clear();
    exit_->setEnabled(false);
}

// The list is emptied here too, so names do not pile up when Show runs twice without a Begin
// between. List and summary are filled in even when the form is not to be shown.
void TLoadingForm::Show(const LibraryLoadDisplay& display) {
    omitted_->clear();
    for (const std::string& name : display.omittedNames)
        omitted_->addItem(FromPathText(name));
    summary_->setText(FromCp1252(display.summary));
    summary_->setVisible(!display.summary.empty());
    if (!display.showLoadingForm) return;
    exit_->setEnabled(true);
    show();
    // show() does nothing for a form that is already visible, so raise() brings it to the front.
    // The button must be enabled by now, since a disabled widget cannot take the focus.
    raise();
    exit_->setFocus();
}

// ---- THitForm -------------------------------------------------------------------------------

namespace {
constexpr int kHitColumns = 6;
// Shared by the labels and the grid columns so that both line up. They add up to 720, which leaves
// 40 of the grid's least width of 760 for its frame and a scroll bar.
constexpr std::array<int, kHitColumns> kHitWidths = {44, 64, 180, 72, 240, 120};
}  // namespace

THitForm::THitForm(QWidget* parent, Session& session) : QDialog(parent), session_(session) {
    setObjectName("THitForm");
    setWindowTitle(FromCp1252(kHitFormCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // The column labels stand over the columns: no spacing, the grid's frame as margin.
    auto* labels = new QHBoxLayout;
    labels->setSpacing(0);
    labels->setContentsMargins(2, 0, 0, 0);
    const std::pair<const char*, int> columns[] = {
        {"Result", kHitWidths[0]}, {"with", kHitWidths[1]},      {"Players", kHitWidths[2]},
        {"Next", kHitWidths[3]},   {"Directory", kHitWidths[4]}, {"File name", kHitWidths[5]}};
    for (const auto& [caption, width] : columns) {
        auto* label = new QLabel(caption, this);
        label->setFixedWidth(width);
        labels->addWidget(label);
    }
    labels->addStretch();
    layout->addLayout(labels);
    grid_ = new QTableWidget(0, kHitColumns + 1, this);
    grid_->setObjectName("hitGrid");
    grid_->setToolTip(FromCp1252(kHitGridHint));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    // Text too long for its cell loses its beginning, so the end of a deep folder path stays
    // readable.
    grid_->setTextElideMode(Qt::ElideLeft);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setMinimumSize(760, 240);
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { RowChosen(row); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { RowChosen(row); });
    layout->addWidget(grid_);
    total_ = new QLabel(this);
    total_->setObjectName("Total");
    layout->addWidget(total_);
    CloseButton(this, "BitBtn1", layout);
}

// Grid row i must stay hits_.rows[i], because RowChosen finds the hit by row number alone; sorting
// the grid would break that.
void THitForm::SetHits(const HitList& hits) {
    hits_ = hits;
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(hits.rows.size()));
    const std::vector<HitListLine> lines = HitListLines(hits);
    // The node's Id comes from hits.rows at the same index, so HitListLines must give its lines in
    // row order and no more of them than there are rows.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const HitListLine& line = lines[i];
        const QString cells[] = {FromCp1252(line.result),        FromCp1252(line.with),
                                 FromCp1252(line.players),       FromCp1252(line.nextMove),
                                 FromPathText(line.folder),      FromPathText(line.fileName),
                                 FromCp1252(hits.rows[i].nodeId)};
        // Runs to kHitColumns inclusive: columns 0 to 5 are the visible ones and column 6 takes
        // the Id.
        for (int column = 0; column <= kHitColumns; ++column)
            grid_->setItem(static_cast<int>(i), column, new QTableWidgetItem(cells[column]));
    }
    total_->setText(FromCp1252(hits.TotalText()));
}

void THitForm::showEvent(QShowEvent* event) {
    for (int column = 0; column < kHitColumns; ++column)
        grid_->setColumnWidth(column, kHitWidths[static_cast<std::size_t>(column)]);
    grid_->setColumnHidden(kHitColumns, true);  // the node's Id
    QDialog::showEvent(event);
}

void THitForm::RowChosen(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= hits_.rows.size()) return;
    // A copy, so the hit stays valid even if hits_ is replaced while GoToHit runs.
    const HitRow chosen = hits_.rows[static_cast<std::size_t>(row)];
    GoToHit(session_, chosen);
    accept();
}

// ---- TStatsForm -----------------------------------------------------------------------------

TStatsForm::TStatsForm(QWidget* parent, Session& session) : QDialog(parent), session_(session) {
    setObjectName("TStatsForm");
    setWindowTitle(FromCp1252(kStatsCaption));
    // Set before the form is first shown, as changing the flags of a visible window hides it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    overall_ = new QLabel(this);
    overall_->setObjectName("Overall");
    layout->addWidget(overall_);
    at_ = new QLabel(this);
    at_->setObjectName("At");
    layout->addWidget(at_);
    CloseButton(this, "BitBtn1", layout);
}

void TStatsForm::Activate() {
    const MoveStatistics statistics = CountMoves(session_);
    overall_->setText(FromCp1252(statistics.overall));
    at_->setText(FromCp1252(statistics.at));
}

// The labels are filled first because exec() returns only when the form is closed.
void TStatsForm::Execute() {
    Activate();
    exec();
}

}  // namespace qor
