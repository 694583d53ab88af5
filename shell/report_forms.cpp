/*
 * Builds four report dialogs and carries data between their widgets and the report functions. Each
 * constructor creates the widgets, lays them out and connects the signals; a later Execute
 * prepares the form and shows it. The form then calls a report function directly, so the call has
 * returned before any row is filled, and copies the result into a grid, list or text box. The ages
 * and search forms also keep the result as a member, and a clicked grid row is used as an index
 * into it, so grid and member must change together. The results form is shown without blocking,
 * while the other three run through exec().
 */
#include "shell/report_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reports/my_results.h"
#include "shell/folder_list.h"
#include "shell/logic/report_commands.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"
#include "storage/text_file.h"

namespace qor {

namespace {

// A QPushButton inside a QDialog is auto-default unless told otherwise, and Enter would then press
// one. Switching that off leaves Enter to the form, which matters in the search form, where Enter
// in the text field starts the search itself.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The tick is set before the caller can connect to the box, so an initial tick never reaches a
// slot.
QCheckBox* Box(QWidget* parent, const char* name, const QString& caption, bool ticked = false) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(ticked);
    return box;
}

// The grid starts with no rows and one column per title; callers set the row count before they
// fill cells. Cells can't be edited, and sorting by the widget is left off because the forms rely
// on the grid row matching the row of their own data.
QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& titles) {
    auto* grid = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setWordWrap(false);
    return grid;
}

// The row must already exist, since setItem does not add rows. The grid takes ownership of the new
// item and deletes the one it replaces, so refilling a grid leaks nothing.
void SetCell(QTableWidget* grid, int row, int column, const QString& text,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    grid->setItem(row, column, item);
}

}  // namespace

// --- My Results ---

TResultsForm::TResultsForm(QWidget* parent, Session& session) : QDialog(parent), session_(session) {
    // Widgets are created as children of the form, which deletes them; the member pointers only
    // refer to them. The same holds for the other three forms.
    setObjectName("TResultsForm");
    setWindowTitle("My Results");
    grid_ = Grid(this, "Grid", {"", ""});
    grid_->horizontalHeader()->hide();
    grid_->setColumnWidth(0, 290);
    grid_->setColumnWidth(1, 290);
    grid_->setMinimumSize(600, 260);
    progList_ = new QListWidget(this);
    progList_->setObjectName("ProgList");
    progList_->setMinimumHeight(120);
    auto* clip = Button(this, "clip", "Copy to Clipboard");
    connect(clip, &QPushButton::clicked, this, &TResultsForm::CopyToClipboard);
    auto* inProg = Button(this, "InProg", "Show/Cancel In-Progress");
    connect(inProg, &QPushButton::clicked, this, &TResultsForm::ToggleInProgress);
    exit_ = Button(this, "exit", "Close");
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    // A QLabel without a buddy shows ampersands as they are, so the doubled ones, as a caption
    // with a shortcut key needs them, are reduced to one.
    auto* legend = new QLabel(FromCp1252(kResultsLegend).replace("&&", "&"), this);
    legend->setObjectName("Legend");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clip);
    buttons->addWidget(inProg);
    buttons->addStretch();
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(legend);
    layout->addWidget(progList_);
    layout->addLayout(buttons);
}

// Old rows are cleared and the form is shown before the count starts. Close stays disabled until
// the rows, the in-progress list and the clipboard text all come from the new report.
void TResultsForm::Execute() {
    grid_->setRowCount(0);
    progList_->clear();
    progList_->hide();
    // The title is an ordinary first entry, so the files added below start at list row 1. The list
    // is filled while hidden and appears only through ToggleInProgress.
    progList_->addItem(FromCp1252(kInProgressTitle));
    exit_->setEnabled(false);
    show();
    raise();
    // Override cursors form a stack, so each set needs exactly one restore; an early return added
    // between the two would leave the wait cursor on for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultsReport report = ResultsCommand(session_);
    QApplication::restoreOverrideCursor();
    grid_->setRowCount(static_cast<int>(report.rows.size()));
    for (std::size_t r = 0; r < report.rows.size(); ++r) {
        // Folder names may be UTF-8 or Windows-1252 and so go through FromPathText, while the
        // result text is always decoded as Windows-1252. Swapping the two would garble accented
        // letters.
        SetCell(grid_, static_cast<int>(r), 0, FromPathText(report.rows[r].folder));
        SetCell(grid_, static_cast<int>(r), 1, FromCp1252(report.rows[r].results));
    }
    for (const std::string& file : report.inProgress)
        progList_->addItem(FromPathText(file));
    clipboardText_ = ResultsClipboardText(report);
    exit_->setEnabled(true);
    // Focus can only go to an enabled widget, so this has to follow setEnabled.
    exit_->setFocus();
}

// Uses the text stored by the last Execute instead of counting again, so it matches the rows on
// show. Before the first Execute it is empty.
void TResultsForm::CopyToClipboard() {
    session_.platform.SetClipboardText(clipboardText_);
    session_.platform.PasteIntoEmailWindow(clipboardText_);
    session_.platform.Sound(Beep::Default);
}

void TResultsForm::ToggleInProgress() {
    progList_->setVisible(!progList_->isVisible());
}

// --- Games Summary --> Clipboard ---

TGameSummForm::TGameSummForm(QWidget* parent, Session& session)
    : QDialog(parent), session_(session) {
    setObjectName("TGameSummForm");
    setWindowTitle("Games Summary --> Clipboard");
    setModal(true);
    // A default-constructed SummaryOptions supplies the initial ticks, so the defaults are kept in
    // one place.
    const SummaryOptions defaults;
    auto* fields = new QGridLayout;
    // Lays the boxes out four to a row and numbers their object names from 1: k = 5 becomes
    // CheckBox6 in row 1, column 1. The fields_ array has eight places, so kSummaryFields must not
    // exceed 8.
    for (int k = 0; k < kSummaryFields; ++k) {
        const std::string name = "CheckBox" + std::to_string(k + 1);
        fields_[k] = Box(this, name.c_str(), FromCp1252(kSummaryCaptions[k]), defaults.fields[k]);
        fields->addWidget(fields_[k], k / 4, k % 4);
    }
    meOnly_ = Box(this, "MeOnly", "Only My games");
    subSearch_ = Box(this, "SubSearch", "Find substring");
    connect(subSearch_, &QCheckBox::toggled, this, &TGameSummForm::ShowSearchControls);
    subText_ = new QLineEdit(this);
    subText_->setObjectName("SubText");
    inLabel_ = new QLabel("in", this);
    subWB_ = Box(this, "SubWB", "Either Player", true);
    subEvent_ = Box(this, "SubEvent", "Event");
    subFile_ = Box(this, "SubFile", "File Reference");
    soundsLike_ = Box(this, "Soundslike", "\"Sounds Like\"  is good enough");
    auto* perform = Button(this, "Perform", "Accept settings && Create Clipboard");
    connect(perform, &QPushButton::clicked, this, &TGameSummForm::Perform);
    auto* close = Button(this, "Close", "Close");
    // Drops the text when the form is closed by this button. Closing it by Esc or the title bar
    // skips this, and Activate clears the text at the next opening.
    connect(close, &QPushButton::clicked, this, [this] {
        memo_->clear();
        memo_->hide();
        accept();
    });
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("Memo1");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setMinimumSize(520, 160);
    hint_ = new QLabel("Tabs need to be set in your word processor", this);
    hint_->setObjectName("Label1");

    auto* search = new QGridLayout;
    search->addWidget(subSearch_, 0, 0);
    search->addWidget(subText_, 0, 1, 1, 2);
    search->addWidget(inLabel_, 1, 0, Qt::AlignRight);
    search->addWidget(subWB_, 1, 1);
    search->addWidget(subEvent_, 1, 2);
    search->addWidget(subFile_, 1, 3);
    search->addWidget(soundsLike_, 2, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(perform);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(meOnly_);
    layout->addLayout(search);
    layout->addLayout(buttons);
    layout->addWidget(memo_);
    layout->addWidget(hint_);
}

void TGameSummForm::Execute() {
    Activate();
    exec();
}

// Resets the text box, the hint, the "my games" filter and the substring search. The field ticks,
// the places to search and the "sounds like" box are left alone, so they keep their state from one
// opening to the next of the same form.
void TGameSummForm::Activate() {
    memo_->clear();
    memo_->hide();
    hint_->hide();
    meOnly_->setChecked(false);
    subSearch_->setChecked(false);
    subText_->clear();
    // Called directly because setChecked(false) on a box that is already clear emits no toggled
    // signal, and the search controls would then stay enabled on the first opening.
    ShowSearchControls();
}

void TGameSummForm::ShowSearchControls() {
    const bool on = subSearch_->isChecked();
    // The casts give the list a single element type; with mixed pointer types the braced list
    // could not be deduced. The controls are greyed out rather than hidden, so the layout does not
    // shift.
    for (QWidget* control : {static_cast<QWidget*>(subText_), static_cast<QWidget*>(inLabel_),
                             static_cast<QWidget*>(subWB_), static_cast<QWidget*>(subEvent_),
                             static_cast<QWidget*>(subFile_), static_cast<QWidget*>(soundsLike_)})
        control->setEnabled(on);
}

// Copies every widget state into the options, including search settings whose controls are
// disabled; findSubstring alone tells whether they were asked for.
void TGameSummForm::Perform() {
    SummaryOptions options;
    for (int k = 0; k < kSummaryFields; ++k)
        options.fields[k] = fields_[k]->isChecked();
    options.mineOnly = meOnly_->isChecked();
    options.findSubstring = subSearch_->isChecked();
    options.text = ToCp1252(subText_->text());
    options.inPlayers = subWB_->isChecked();
    options.inEvent = subEvent_->isChecked();
    options.inFileRef = subFile_->isChecked();
    options.soundsLike = soundsLike_->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SummaryOutcome outcome = SummaryCommand(session_, options);
    QApplication::restoreOverrideCursor();
    // After a refusal the text box keeps what it showed before, be it hidden or holding an earlier
    // summary.
    if (outcome.refusal) return;
    QString text;
    for (const std::string& line : outcome.lines)
        text += FromCp1252(line) + "\n";
    memo_->setPlainText(text);
    memo_->show();
    hint_->show();
}

// --- Ages of games ---

TAgesForm::TAgesForm(QWidget* parent, Session& session,
                     std::function<bool(const std::filesystem::path&)> openGame)
    : QDialog(parent), session_(session), openGame_(std::move(openGame)) {
    setObjectName("TAgesForm");
    setWindowTitle("Last Alterations to Games");
    setModal(true);
    dirList_ = new FolderList(this);
    dirList_->setObjectName("DirList");
    dirList_->setToolTip("Double click to choose directory");
    dirList_->setMinimumSize(260, 260);
    // Choosing a folder in the list rebuilds the table for it, by the same ShowFolder that Execute
    // uses.
    connect(dirList_, &FolderList::FolderChosen, this,
            [this](const std::filesystem::path& folder) { ShowFolder(folder); });
    details_ = Grid(this, "FileDetails", {"File", "Date", "Days"});
    details_->setColumnWidth(0, 96);
    details_->setColumnWidth(1, 80);
    details_->setColumnWidth(2, 50);
    details_->setMinimumSize(250, 260);
    details_->setToolTip("Click to load game");
    connect(details_, &QTableWidget::cellClicked, this, [this](int row, int) { OpenRow(row); });
    number_ = new QLabel(this);
    number_->setObjectName("Number");
    sortName_ = Button(this, "SortName", "Sort");
    connect(sortName_, &QPushButton::clicked, this, [this] { Sort(AgesOrder::ByName); });
    sortDate_ = Button(this, "Sortdate", "Sort");
    connect(sortDate_, &QPushButton::clicked, this, [this] { Sort(AgesOrder::ByDays); });
    auto* close = Button(this, "Close", "Close");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* hint = new QLabel("Click to load game", this);

    auto* sorts = new QHBoxLayout;
    sorts->addWidget(sortName_);
    sorts->addStretch();
    sorts->addWidget(sortDate_);
    auto* table = new QVBoxLayout;
    table->addWidget(details_);
    table->addLayout(sorts);
    table->addWidget(number_);
    table->addWidget(hint);
    auto* top = new QHBoxLayout;
    top->addWidget(dirList_);
    top->addLayout(table);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(close, 0, Qt::AlignRight);
}

// With a games directory known, both the folder list and the table open on it. Otherwise the list
// opens on the start directory and the table stays hidden until a folder is chosen.
void TAgesForm::Execute() {
    number_->hide();
    sortDate_->setEnabled(false);
    details_->hide();
    if (!session_.app.gamesDirectory.View().empty()) {
        const std::filesystem::path folder = PathFromName(session_.app.gamesDirectory.Str());
        dirList_->ShowFolder(folder);
        ShowFolder(folder);
    } else {
        dirList_->ShowFolder(PathFromName(session_.app.startDirectory.Str()));
    }
    exec();
}

// Replaces the whole table, so the order shown afterwards is the one BuildAgesTable returns, not
// the one last picked with a Sort button.
void TAgesForm::ShowFolder(const std::filesystem::path& folder) {
    table_ = BuildAgesTable(folder, session_.platform.Today(), session_.platform);
    setWindowTitle(FromPathText(AgesCaption(folder)));
    ShowTable();
}

// Sorts the stored rows and redraws from them instead of sorting the grid, which keeps grid row r
// equal to table_.rows[r], as OpenRow requires.
void TAgesForm::Sort(AgesOrder order) {
    SortAges(table_, order);
    ShowTable();
}

void TAgesForm::ShowTable() {
    details_->setRowCount(static_cast<int>(table_.rows.size()));
    for (std::size_t r = 0; r < table_.rows.size(); ++r) {
        const AgeRow& row = table_.rows[r];
        const int at = static_cast<int>(r);
        SetCell(details_, at, 0, FromPathText(row.name));
        // The date follows the format of the user's locale; a file without a known modification
        // time shows "?".
        SetCell(details_, at, 1,
                row.changed ? QLocale().toString(
                                  QDate(row.changed->year, row.changed->month, row.changed->day),
                                  QLocale::ShortFormat)
                            : QString("?"));
        SetCell(details_, at, 2, QString::fromStdString(row.days),
                Qt::AlignRight | Qt::AlignVCenter);
    }
    details_->show();
    number_->setText(QString::fromStdString(AgesCount(table_)));
    number_->show();
    // The button of the current order is disabled and the other enabled, so a click always changes
    // the order.
    sortName_->setEnabled(table_.order != AgesOrder::ByName);
    sortDate_->setEnabled(table_.order != AgesOrder::ByDays);
    if (!table_.rows.empty()) {
        details_->scrollToTop();
        // Puts the current cell in the column sorted by: File (0) for name order, Days (2)
        // otherwise. This does not emit cellClicked, so no game is opened by it.
        details_->setCurrentCell(0, table_.order == AgesOrder::ByName ? 0 : 2);
    }
}

// The bounds check covers calls with a row the table lacks. The form closes only if the game was
// opened; after a failure it stays up for another choice.
void TAgesForm::OpenRow(int row) {
    if (row < 0 || row >= static_cast<int>(table_.rows.size())) return;
    if (openGame_(table_.rows[static_cast<std::size_t>(row)].file)) accept();
}

// --- Search for Text in Files ---

TSearchForm::TSearchForm(QWidget* parent, Session& session,
                         std::function<bool(const SearchHit&)> openHit)
    : QDialog(parent), session_(session), openHit_(std::move(openHit)) {
    setObjectName("TSearchForm");
    setWindowTitle("Search for Text in Files");
    setModal(true);
    auto* label = new QLabel("Required text is", this);
    userText_ = new QLineEdit(this);
    userText_->setObjectName("UserText");
    userText_->setToolTip("Text to search for");
    // Any edit of the text discards the results, so the hits on show always belong to the text in
    // the field. Changing a tick box does not discard them.
    connect(userText_, &QLineEdit::textChanged, this, &TSearchForm::Reset);
    connect(userText_, &QLineEdit::returnPressed, this, &TSearchForm::Search);
    matchCase_ = Box(this, "MatchCase", "Match Case");
    matchCase_->setToolTip("x = exact match needed");
    moves_ = Box(this, "Moves", "Text of move as well", true);
    moves_->setToolTip("Move comments always tested");
    meOnly_ = Box(this, "MeOnly", "My games only");
    onlyCurrent_ = Box(this, "OnlyCurrent", "Current Game only ");
    search_ = Button(this, "Search", "Search");
    connect(search_, &QPushButton::clicked, this, &TSearchForm::Search);
    cancel_ = Button(this, "Cancel", "Cancel");
    connect(cancel_, &QPushButton::clicked, this, &TSearchForm::Reset);
    auto* close = Button(this, "Close", "Close");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    dirList_ = Grid(this, "DirList", {"Directory", "Filename", ""});
    dirList_->setColumnWidth(0, 390);
    dirList_->setColumnWidth(1, 130);
    // The hidden third column carries the first field of each hit without showing it.
    dirList_->setColumnHidden(2, true);
    dirList_->setMinimumSize(540, 220);
    dirList_->setToolTip("Click to load a file");
    dirList_->setSelectionMode(QAbstractItemView::MultiSelection);
    connect(dirList_, &QTableWidget::cellClicked, this, [this](int row, int) { OpenRow(row); });
    complete_ = new QLabel("Done, with", this);
    complete_->setObjectName("complete");
    hitNumber_ = new QLabel(this);
    hitNumber_->setObjectName("HitNumberBox");

    auto* text = new QHBoxLayout;
    text->addWidget(label);
    text->addWidget(userText_, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(matchCase_);
    options->addWidget(moves_);
    options->addWidget(meOnly_);
    options->addWidget(onlyCurrent_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search_);
    buttons->addWidget(cancel_);
    buttons->addWidget(complete_);
    buttons->addWidget(hitNumber_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(options);
    layout->addWidget(dirList_);
    layout->addLayout(buttons);
    // Must come last, since Reset uses the grid and both result labels.
    Reset();
}

// Does not call Reset, so a form opened again still shows its earlier text, options and hits.
void TSearchForm::Execute() {
    userText_->setFocus();
    exec();
}

// Empties the stored outcome along with the grid, so no row is left pointing at a hit that is
// gone. The text and the options stay.
void TSearchForm::Reset() {
    outcome_ = {};
    dirList_->setRowCount(0);
    dirList_->hide();
    complete_->hide();
    hitNumber_->hide();
}

// Clears the old results first, then disables Cancel while the search runs, because Cancel is
// wired to Reset and would clear what is being gathered.
void TSearchForm::Search() {
    Reset();
    cancel_->setEnabled(false);
    SearchOptions options;
    options.text = ToCp1252(userText_->text());
    options.matchCase = matchCase_->isChecked();
    options.moves = moves_->isChecked();
    options.mineOnly = meOnly_->isChecked();
    // The empty list and zero tally are put up only when there is text to look for. SearchCommand
    // is called in either case and may answer with a refusal.
    if (!options.text.empty()) {
        dirList_->show();
        hitNumber_->setText("0 hits out of 0 files");
        hitNumber_->show();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The current-game choice is passed on its own, apart from the search options.
    outcome_ = SearchCommand(session_, options, onlyCurrent_->isChecked());
    QApplication::restoreOverrideCursor();
    cancel_->setEnabled(true);
    if (outcome_.refusal) return;
    dirList_->setRowCount(static_cast<int>(outcome_.hits.size()));
    for (std::size_t r = 0; r < outcome_.hits.size(); ++r) {
        const SearchHit& hit = outcome_.hits[r];
        SetCell(dirList_, static_cast<int>(r), 0, FromPathText(hit.folder));
        SetCell(dirList_, static_cast<int>(r), 1, FromPathText(hit.name));
        SetCell(dirList_, static_cast<int>(r), 2, FromCp1252(hit.firstField));
    }
    if (!outcome_.hits.empty()) {
        dirList_->scrollToTop();
        // Marks the Filename cell of every hit. The loop above has filled column 1 in each row, so
        // item() is never null here.
        for (int r = 0; r < dirList_->rowCount(); ++r)
            dirList_->item(r, 1)->setSelected(true);
    }
    hitNumber_->setText(QString::fromStdString(outcome_.Tally()));
    complete_->show();
}

void TSearchForm::OpenRow(int row) {
    if (row < 0 || row >= static_cast<int>(outcome_.hits.size())) return;
    // Copied rather than referenced: the form is closed and outside code runs next, and a Reset in
    // between would destroy the stored hits. Unlike the ages form, this one closes before opening
    // the game and ignores the result, so it stays closed even if nothing was opened.
    const SearchHit hit = outcome_.hits[static_cast<std::size_t>(row)];
    accept();
    openHit_(hit);
}

}  // namespace qor
