/*
 * Lists the games of one PGN file in a modal dialog and imports either the game whose row is
 * clicked or a numbered range of games. Execute has Activate read and list the file, runs the
 * dialog, then drops the parsed file and returns imported_. ChooseRow and ImportAll work on the
 * parsed file in file_, and Search works on the table texts kept in grid_. A game's index in the
 * file is its grid row less one. Both imports run lingo_ first.
 */
#include "shell/select_pgn_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/panel_forms.h"
#include "shell/text_codec.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr int kDetailsWidth = 1200;

// Auto-default is switched off because a QDialog otherwise lets Enter in one of the line edits
// press a button.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TSelectPGNForm::TSelectPGNForm(QWidget* parent, Session& session, TLingoSelect& lingo)
    : QDialog(parent), session_(session), lingo_(lingo) {
    setObjectName("TSelectPGNForm");
    setWindowTitle(FromCp1252(kSelectPgnCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    choice_ = new QTableWidget(0, 3, this);
    choice_->setObjectName("Choice");
    choice_->verticalHeader()->hide();
    choice_->horizontalHeader()->hide();
    choice_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    choice_->setSelectionMode(QAbstractItemView::SingleSelection);
    choice_->setColumnWidth(2, kDetailsWidth);
    choice_->setWordWrap(false);
    choice_->setMinimumSize(640, 320);
    // Only a mouse click imports. Search moves the current cell with setCurrentCell, which emits
    // no cellClicked, so finding a game does not import it.
    connect(choice_, &QTableWidget::cellClicked, this, [this](int row, int) { ChooseRow(row); });
    layout->addWidget(choice_);

    auto* controls = new QGridLayout;
    auto* search = Button(this, "Search", "&Search");
    connect(search, &QPushButton::clicked, this, [this] {
        bool accepted = false;
        const QString text = QInputDialog::getText(this, "Search", "Text Required",
                                                   QLineEdit::Normal, lastSearch_, &accepted);
        // Cancel leaves lastSearch_ as it was, so the next prompt still offers the previous text.
        if (accepted) Search(text);
    });
    // The two radio buttons share a parent, so Qt keeps them exclusive: checking one unchecks the
    // other.
    top_ = new QRadioButton("Top", this);
    top_->setObjectName("RadioTop");
    latest_ = new QRadioButton("Latest", this);
    latest_->setObjectName("RadioLatest");
    controls->addWidget(search, 0, 0);
    controls->addWidget(top_, 0, 1);
    controls->addWidget(latest_, 0, 2);

    from_ = new QLineEdit(this);
    from_->setObjectName("Edit1");
    to_ = new QLineEdit(this);
    to_->setObjectName("Edit2");
    dirName_ = new QLineEdit("???", this);
    dirName_->setObjectName("DirName");
    dirName_->setToolTip("Below the place where the program lives");
    turnip_ = new QLabel(this);
    turnip_->setObjectName("turnip");
    exLib_ = new QCheckBox("Exclude from Library", this);
    exLib_->setObjectName("ExLib");
    variations_ = new QCheckBox(FromCp1252(kImportVariationsCaption), this);
    variations_->setObjectName("VariationsBox");
    // The clicked signal is sent for the user's clicks and not for setChecked, so Activate can
    // load the box from the session without writing back to it.
    connect(variations_, &QCheckBox::clicked, this,
            [this](bool checked) { session_.app.importVariations = checked; });
    auto* importAll = Button(this, "ImportAll", "Import selection");
    connect(importAll, &QPushButton::clicked, this, &TSelectPGNForm::ImportAll);
    controls->addWidget(new QLabel("Games", this), 1, 0);
    controls->addWidget(from_, 1, 1);
    controls->addWidget(new QLabel("to", this), 1, 2);
    controls->addWidget(to_, 1, 3);
    controls->addWidget(new QLabel("into new folder", this), 2, 0);
    controls->addWidget(dirName_, 2, 1, 1, 2);
    controls->addWidget(turnip_, 2, 3);
    controls->addWidget(exLib_, 3, 0, 1, 2);
    controls->addWidget(variations_, 4, 0, 1, 2);
    controls->addWidget(importAll, 3, 3);
    auto* close = Button(this, "CloseBtn", "Close");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    controls->addWidget(close, 3, 4);
    layout->addLayout(controls);
}

// Reads the file and fills every control from it. On failure file_ is empty, which makes ChooseRow
// and ImportAll return at once.
bool TSelectPGNForm::Activate(const std::filesystem::path& file) {
    file_ = PgnFile::Read(file);
    source_ = file;
    if (!file_) {
        session_.platform.ShowMessage("Cannot read " + file.string());
        return false;
    }
    setWindowTitle(FromCp1252(ListingCaption(file_->Games().size(), file.filename().string())));
    turnip_->setText(FromCp1252("in " + std::string(session_.app.startDirectory.View()) + "/"));
    exLib_->setChecked(true);
    variations_->setChecked(session_.app.importVariations);
    top_->setChecked(true);
    grid_ = ListingGrid(*file_);
    choice_->setRowCount(static_cast<int>(grid_.size()));
    for (std::size_t row = 0; row < grid_.size(); ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            choice_->setItem(static_cast<int>(row), static_cast<int>(column),
                             new QTableWidgetItem(FromCp1252(grid_[row][column])));
        }
    }
    // The range starts out as the whole file: 25 games give 1 to 25, and a file without games
    // gives 0 to 0.
    const std::size_t games = file_->Games().size();
    from_->setText(games == 0 ? "0" : "1");
    to_->setText(QString::number(games));
    return true;
}

bool TSelectPGNForm::Execute(const std::filesystem::path& file) {
    // The form can be run again, so the result of an earlier run is cleared first.
    imported_ = false;
    if (!Activate(file)) return false;
    exec();
    // The parsed games are needed only while the dialog runs. The answer comes from imported_, not
    // from the dialog's result, because ImportAll also ends with accept.
    file_.reset();
    return imported_;
}

// Row 3 imports the game with index 2. Row 0 stands for no game and is ignored.
void TSelectPGNForm::ChooseRow(int row) {
    if (!file_ || row <= 0) return;
    lingo_.Execute(session_);
    hide();
    imported_ =
        ImportListedGame(session_, *file_, static_cast<std::size_t>(row - 1), exLib_->isChecked());
    accept();
}

// With Latest checked the search starts below the current row, so from row 4 it starts at 5;
// otherwise it starts at 0. A hit checks Latest, so that repeating the search goes on to the next
// match.
void TSelectPGNForm::Search(const QString& text) {
    lastSearch_ = text;
    std::size_t from = 0;
    if (latest_->isChecked() && choice_->currentRow() >= 0)
        from = static_cast<std::size_t>(choice_->currentRow()) + 1;
    const std::optional<GridCell> hit = SearchListing(session_, grid_, ToCp1252(text), from);
    if (!hit) {
        // Without a hit the current cell returns to the top, so a further search with Latest
        // checked starts at row 1.
        choice_->setCurrentCell(0, 0);
        return;
    }
    const int row = static_cast<int>(hit->row);
    choice_->setCurrentCell(row, static_cast<int>(hit->column));
    choice_->scrollToItem(choice_->item(row, 0), QAbstractItemView::PositionAtTop);
    latest_->setChecked(true);
}

// Imports the range typed in the two boxes into the named folder. The dialog closes only when the
// verdict is Done; otherwise it stays open with the entries as typed.
void TSelectPGNForm::ImportAll() {
    if (!file_) return;
    lingo_.Execute(session_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RangeImportOutcome outcome =
        ImportSelection(session_, *file_, ToCp1252(from_->text()), ToCp1252(to_->text()),
                        ToCp1252(dirName_->text()), exLib_->isChecked(), source_);
    // Override cursors are stacked, so this call must match the setOverrideCursor above or the
    // wait cursor would stay.
    QApplication::restoreOverrideCursor();
    if (outcome.verdict == RangeImportVerdict::Done) accept();
}

}  // namespace qor
