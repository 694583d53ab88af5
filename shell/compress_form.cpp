/*
 * Lets the user pick a folder, compresses the game files in it and shows the result of each file
 * in a grid. The state is kept in dialog_: the form passes clicks to it and then calls ShowState,
 * which derives from it what is visible and enabled. During a run, control stays inside
 * dialog_.DoIt, and the form learns of progress through the row and gauge callbacks set in the
 * constructor. A folder has to be chosen before the run can be started, and while it lasts the
 * ordinary ways of closing are barred.
 */
#include "shell/compress_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/folder_list.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// The two middle columns take the grid's default width.
constexpr int kSizeColumnWidth = 64;
// Also enters the minimum height of the grid, so the rows and the room kept for them change
// together.
constexpr int kRowHeight = 20;

QString Text(std::string_view text) {
    return FromPathText(text);
}

}  // namespace

TCompressForm::TCompressForm(QWidget* parent, Session& session)
    : QDialog(parent), session_(session), dialog_(session) {
    setObjectName("TCompressForm");
    setWindowTitle(Text(kCompressCaption));
    setModal(true);

    dirList_ = new FolderList(this);
    dirList_->setMinimumSize(300, 220);
    connect(dirList_, &FolderList::FolderChosen, this,
            [this](const std::filesystem::path& folder) { ChooseFolder(folder); });

    fileBox_ = new QListWidget(this);
    fileBox_->setObjectName("FileBox");
    fileBox_->setSelectionMode(QAbstractItemView::NoSelection);
    fileBox_->setMinimumSize(200, 220);
    fCount_ = new QLabel(this);
    fCount_->setObjectName("FCount");

    doIt_ = new QPushButton(Text(kCompressButton), this);
    doIt_->setObjectName("DoIt");
    doIt_->setAutoDefault(false);
    connect(doIt_, &QPushButton::clicked, this, &TCompressForm::DoIt);

    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName("CGrid");
    QStringList header;
    for (std::string_view title : kCompressGridHeader)
        header << Text(title);
    grid_->setHorizontalHeaderLabels(header);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setHighlightSections(false);
    // The columns keep the widths set below, which gridWidth adds up; a user's resizing would
    // break that sum.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setColumnWidth(0, kCompressNameColumnWidth);
    grid_->setColumnWidth(1, kSizeColumnWidth);
    grid_->setColumnWidth(2, kSizeColumnWidth);
    grid_->setColumnWidth(3, kCompressRatioColumnWidth);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFocusPolicy(Qt::NoFocus);
    // Long paths keep their file names in view.
    grid_->setTextElideMode(Qt::ElideMiddle);
    grid_->setWordWrap(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Name and ratio columns plus 2 * 64 = 128 for the two sizes, then the scroll bar and the
    // frame on both sides. The scroll bar is always shown, so its width is always needed.
    const int gridWidth = kCompressNameColumnWidth + 2 * kSizeColumnWidth +
                          kCompressRatioColumnWidth +
                          grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth();
    grid_->setFixedWidth(gridWidth);
    // The same width whether the folders or the grid are shown.
    setMinimumWidth(gridWidth + 24);
    // Room for the header and kCompressVisibleRows full rows without scrolling.
    grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                            kCompressVisibleRows * kRowHeight + 2 * grid_->frameWidth());

    gauge_ = new QProgressBar(this);
    gauge_->setObjectName("Gauge");
    gauge_->setRange(0, 100);

    abandon_ = new QPushButton("Abandon", this);
    abandon_->setObjectName("Abandon");
    abandon_->setAutoDefault(false);
    // This only tells the logic to stop. The dialog closes later, when DoIt gets the Abandoned
    // outcome.
    connect(abandon_, &QPushButton::clicked, this, [this] { dialog_.Abandon(); });

    ok_ = new QPushButton("Close", this);
    ok_->setObjectName("OKBtn");
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* help = new QPushButton("Help", this);
    help->setObjectName("HelpBtn");
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [this] { session_.platform.ShowHelp(kCompressHelpTopic); });

    auto* files = new QVBoxLayout;
    files->addWidget(fileBox_);
    files->addWidget(fCount_);
    auto* folders = new QHBoxLayout;
    folders->addWidget(dirList_, 3);
    folders->addLayout(files, 2);
    auto* running = new QHBoxLayout;
    running->addWidget(gauge_, 1);
    running->addWidget(abandon_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folders);
    layout->addWidget(doIt_, 0, Qt::AlignLeft);
    layout->addWidget(grid_);
    layout->addLayout(running);
    layout->addStretch();
    layout->addLayout(buttons);

    // Each run that starts is hooked up here, so its rows and percentages reach the widgets while
    // DoIt is still waiting for the outcome.
    dialog_.onRunStarted = [this](CompressionRun& run) {
        run.onRow = [this](std::size_t row) { ShowRow(row); };
        run.onGauge = [this](int percent) { gauge_->setValue(percent); };
    };
}

void TCompressForm::Execute() {
    Activate();
    exec();
}

// The logic is reset first, since the folder shown and the visible controls are read from it. Rows
// and gauge of an earlier run are cleared because the form can be used again.
void TCompressForm::Activate() {
    dialog_.Activate();
    grid_->setRowCount(0);
    gauge_->setValue(0);
    dirList_->ShowFolder(dialog_.Folder());
    ShowState();
}

void TCompressForm::ChooseFolder(const std::filesystem::path& folder) {
    dialog_.ChooseFolder(folder);
    // The list is moved only if it stands at another folder, as it may when this is called from
    // code and not by a choice in the list.
    if (dirList_->Folder() != folder) dirList_->ShowFolder(folder);
    fileBox_->clear();
    for (const std::string& name : dialog_.Files())
        fileBox_->addItem(Text(name));
    fCount_->setText(Text(dialog_.FileCountText()));
    ShowState();
}

void TCompressForm::DoIt() {
    // A second start during a run is dropped; it would empty the grid that the run is filling.
    if (dialog_.Running()) return;
    grid_->setRowCount(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The controls of the run are shown before the first file, so the grid fills as it goes.
    dirList_->hide();
    fileBox_->hide();
    fCount_->hide();
    doIt_->hide();
    grid_->show();
    gauge_->show();
    abandon_->show();
    // Close is connected to accept, which does not pass the check in reject, so it has to be
    // disabled for the length of the run.
    ok_->setEnabled(false);
    const CompressionRun::Outcome outcome = dialog_.DoIt();
    QApplication::restoreOverrideCursor();
    // Brings the controls back to what the logic says after the run, replacing the states set by
    // hand above.
    ShowState();
    // Abandon leaves the file in hand as it was and closes the dialog.
    if (outcome == CompressionRun::Outcome::Abandoned) accept();
}

void TCompressForm::reject() {
    // Escape and the title bar cannot close the dialog in the middle of a run: Abandon can.
    if (dialog_.Running()) return;
    QDialog::reject();
}

// The one place that turns the logic's state into visible and enabled controls; call it after each
// step that may change that state. The file list and its count need both the folder controls and a
// chosen folder's files to be on view.
void TCompressForm::ShowState() {
    const bool folders = dialog_.FolderControlsVisible();
    dirList_->setVisible(folders);
    fileBox_->setVisible(folders && dialog_.FileBoxVisible());
    fCount_->setVisible(folders && dialog_.FileBoxVisible());
    doIt_->setVisible(folders);
    // Nothing to compress until a folder has been chosen.
    doIt_->setEnabled(dialog_.FileBoxVisible());
    grid_->setVisible(dialog_.GridVisible());
    gauge_->setVisible(dialog_.GaugeVisible());
    abandon_->setVisible(dialog_.AbandonVisible());
    ok_->setEnabled(dialog_.CloseEnabled());
}

// Writes one row of the run into the grid, adding grid rows as needed: row 4 with three rows
// present makes five. A row may be reported again, as setItem then replaces the cells and deletes
// the old ones. A call without a run or beyond its rows does nothing.
void TCompressForm::ShowRow(std::size_t row) {
    const CompressionRun* run = dialog_.Run();
    if (run == nullptr || row >= run->Rows().size()) return;
    const CompressRow& cellsOf = run->Rows()[row];
    const int r = static_cast<int>(row);
    if (grid_->rowCount() <= r) grid_->setRowCount(r + 1);
    const std::string* cells[] = {&cellsOf.name, &cellsOf.oldSize, &cellsOf.newSize,
                                  &cellsOf.ratio};
    for (int column = 0; column < 4; ++column) {
        auto* item = new QTableWidgetItem(Text(*cells[column]));
        // The name stays on the left; the two sizes and the ratio are set to the right so the
        // digits line up.
        if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, column, item);
    }
    // The run decides which row stands at the top, so the view follows the work.
    grid_->scrollToItem(grid_->item(static_cast<int>(run->TopRow()), 0),
                        QAbstractItemView::PositionAtTop);
    // The last row overrides that position and brings the end of the list into view: of ten rows,
    // this is row 9.
    if (row + 1 == run->Rows().size()) grid_->scrollToBottom();
}

}  // namespace qor
