/*
 * Lists the games awaiting a move in two tables and opens the one chosen. Refresh fetches a report
 * for the folder, keeps it in report_ and fills both tables from its two lists; a new sort order
 * rearranges the kept report and fills them again without fetching another. A table row is traced
 * back to its game by index alone, so tables and report_ have to change together. Double click and
 * Enter both lead to OpenRow.
 */
#include "shell/awaiting_form.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/session.h"
#include "shell/logic/report_commands.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"
#include "storage/text_file.h"

namespace qor {

namespace {

// The values are table column indices and follow the order of the header labels in Table. kColumns
// stands after the last and so is their number, 11; a new column has to be added at the same place
// in both lists.
enum Column {
    kDays,
    kSince,
    kOpponent,
    kEvent,
    kLastMove,
    kFile,
    kMyTime,
    kTheirTime,
    kTimeControl,
    kRating,
    kMessage,
    kColumns
};

// Makes either table; they differ only in object name and in the heading of the date column.
QTableWidget* Table(QWidget* parent, const char* name, const QString& sinceTitle) {
    auto* table = new QTableWidget(0, kColumns, parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels({"Days", sinceTitle, "Opponent", "Event", "Last move", "File",
                                      "My time", "Their time", "Time control", "Rating",
                                      "Message"});
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time can be selected, so the current row is enough to tell which game
    // Enter opens.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->setColumnWidth(kDays, 50);
    table->setColumnWidth(kSince, 110);
    table->setColumnWidth(kOpponent, 160);
    table->setColumnWidth(kEvent, 160);
    table->setColumnWidth(kLastMove, 100);
    table->setColumnWidth(kFile, 140);
    // The last column, Message, takes the width the others leave.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setToolTip("Double click or Enter opens the game at its last move");
    return table;
}

// Writes the date in the short form of the user's locale, or "?" when there is none. The added
// "(file)" tells a date taken from the file's change time from one that belongs to the move.
QString SinceText(const AwaitingRow& row) {
    if (!row.since) return "?";
    QString text = QLocale().toString(QDate(row.since->year, row.since->month, row.since->day),
                                      QLocale::ShortFormat);
    if (row.source == WaitingSince::FileChanged) text += " (file)";
    return text;
}

QString SinceHint(const AwaitingRow& row) {
    switch (row.source) {
        case WaitingSince::Received:
            return "The Received date of the last move";
        case WaitingSince::Sent:
            return "The Sent date of the last move";
        // This case leaves the switch for the text at the end, which also gives the function a
        // result for every path. With no default, a compiler can warn when a new source is not
        // handled.
        case WaitingSince::FileChanged:
            break;
    }
    return "The last move has no date: the time the file was last changed";
}

// Puts a new item in the cell; the table owns it and deletes the old one. A hint or colour set
// before this call would be lost with the old item, so Fill sets them afterwards.
void SetCell(QTableWidget* table, int row, int column, const QString& text,
             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    table->setItem(row, column, item);
}

}  // namespace

// openGame must hold a callable: OpenRow calls it without a test, and an empty std::function
// throws.
TAwaitingForm::TAwaitingForm(QWidget* parent, Session& session,
                             std::function<bool(const std::filesystem::path&)> openGame)
    : QDialog(parent), session_(session), openGame_(std::move(openGame)) {
    setObjectName("TAwaitingForm");
    setWindowTitle(kAwaitingCaption);
    setModal(true);
    myMoveTitle_ = new QLabel(this);
    myMoveTitle_->setObjectName("MyMoveTitle");
    myMove_ = Table(this, "MyMove", "Received");
    theirMoveTitle_ = new QLabel(this);
    theirMoveTitle_->setObjectName("TheirMoveTitle");
    theirMove_ = Table(this, "TheirMove", "Sent");
    for (QTableWidget* table : {myMove_, theirMove_}) {
        const AwaitingSide side = table == myMove_ ? AwaitingSide::MyMove : AwaitingSide::TheirMove;
        // side is captured by value, as the loop's variables are gone by the time a row is
        // clicked.
        connect(table, &QTableWidget::cellDoubleClicked, this,
                [this, side](int row, int) { OpenRow(side, row); });
        // Key presses go to the table that has the focus, so Enter has to be caught there rather
        // than in the dialog.
        table->installEventFilter(this);
    }
    unreadable_ = new QLabel(this);
    unreadable_->setObjectName("Unreadable");
    unreadable_->setStyleSheet("color: red");
    unreadable_->hide();
    folder_ = new QLabel(this);
    folder_->setObjectName("AwaitingFolder");
    folder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* choose = new QPushButton("&Folder...", this);
    choose->setObjectName("ChooseFolder");
    // With auto-default off for all three buttons, Enter is left for opening a game and does not
    // set off a button instead.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &TAwaitingForm::ChooseFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel("Games in:", this));
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(choose);
    sort_ = new QComboBox(this);
    sort_->setObjectName("Sort");
    // Order translates these entries by position, so their order here and its cases must agree.
    sort_->addItems({"My time left", "Time per move left", "Longest wait"});
    sort_->setToolTip(
        "Server games by their clocks as the last fetch left them; the others "
        "by the days waited");
    // Connected after the entries are added: the first one moves the index from -1 to 0, which
    // would run this handler while the window is still being built.
    connect(sort_, &QComboBox::currentIndexChanged, this, [this] {
        SortAwaiting(report_, Order(), session_.platform.Today());
        Fill(myMove_, report_.myMove);
        Fill(theirMove_, report_.theirMove);
    });
    auto* refresh = new QPushButton("&Refresh", this);
    refresh->setObjectName("Refresh");
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &TAwaitingForm::Refresh);
    auto* close = new QPushButton("Close", this);
    close->setObjectName("Close");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(unreadable_, 1);
    buttons->addStretch();
    buttons->addWidget(new QLabel("Sort by:", this));
    buttons->addWidget(sort_);
    buttons->addWidget(refresh);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(myMoveTitle_);
    layout->addWidget(myMove_, 3);
    layout->addWidget(theirMoveTitle_);
    layout->addWidget(theirMove_, 2);
    layout->addLayout(buttons);
    resize(1000, 520);
}

// Turns the position in the sort list into an order: 2, "Longest wait", gives LongestWait. The
// default takes the first entry and also -1, no entry chosen.
AwaitingOrder TAwaitingForm::Order() const {
    switch (sort_->currentIndex()) {
        case 1:
            return AwaitingOrder::TimePerMove;
        case 2:
            return AwaitingOrder::LongestWait;
        default:
            return AwaitingOrder::MyTimeLeft;
    }
}

void TAwaitingForm::Execute() {
    Refresh();
    exec();
}

void TAwaitingForm::Refresh() {
    // Asked for once, so that the label and the report speak of the same folder.
    const std::filesystem::path folder = AwaitingFolder(session_);
    folder_->setText(FromPathText(folder.string()));
    report_ = GamesAwaiting(folder, session_.platform, Order());
    // Both clock orders share the other wording of the titles.
    const bool byWait = Order() == AwaitingOrder::LongestWait;
    myMoveTitle_->setText(QString("My move: %1, %2")
                              .arg(report_.myMove.size())
                              .arg(byWait ? "the longest wait first"
                                          : "server games by my clock, then the longest wait"));
    theirMoveTitle_->setText(QString("Their move: %1, %2")
                                 .arg(report_.theirMove.size())
                                 .arg(byWait ? "the longest wait for a reply first"
                                             : "server games by my clock, then the longest wait"));
    Fill(myMove_, report_.myMove);
    Fill(theirMove_, report_.theirMove);
    // The line gives bare file names to stay short; the messages themselves go into its hint, one
    // below the other.
    if (report_.messages.empty()) {
        unreadable_->hide();
    } else {
        QStringList names;
        for (const std::filesystem::path& file : report_.unreadable)
            names << FromPathText(file.filename().string());
        unreadable_->setText("Could not read: " + names.join(", "));
        QStringList messages;
        for (const std::string& message : report_.messages)
            messages << FromPathText(message);
        unreadable_->setToolTip(messages.join("\n"));
        unreadable_->show();
    }
    myMove_->setFocus();
    // With the focus on the table and its first row current, Enter opens the top game straight
    // away. An empty table has no row 0 to choose.
    if (!report_.myMove.empty()) myMove_->setCurrentCell(0, kDays);
}

void TAwaitingForm::ChooseFolder() {
    const std::optional<std::filesystem::path> chosen = session_.platform.FolderDialog(
        "Folder of the games to look over", AwaitingFolder(session_));
    // A cancelled dialog leaves setting and tables as they were.
    if (!chosen) return;
    // Kept in the settings file for the next start.
    session_.settings.awaitingFolder = chosen->string();
    // Must follow the storing of the setting, since Refresh is given no folder and asks
    // AwaitingFolder for it.
    Refresh();
}

// Writes row r of the list into table row r, the match OpenRow relies on. Every column gets a
// fresh item, so nothing of a former game stays behind.
void TAwaitingForm::Fill(QTableWidget* table, const std::vector<AwaitingRow>& rows) {
    table->clearContents();
    table->setRowCount(static_cast<int>(rows.size()));
    const bool shortForm = session_.settings.shortAlgebraic;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const AwaitingRow& row = rows[r];
        const int at = static_cast<int>(r);
        SetCell(table, at, kDays, row.days ? QString::number(*row.days) : QString("?"),
                Qt::AlignRight | Qt::AlignVCenter);
        SetCell(table, at, kSince, SinceText(row));
        table->item(at, kSince)->setToolTip(SinceHint(row));
        SetCell(table, at, kOpponent, FromCp1252(row.opponent));
        SetCell(table, at, kEvent, FromCp1252(row.event));
        SetCell(table, at, kLastMove, FromCp1252(LastMoveText(row, shortForm)));
        // Below the start folder the path from there says enough; the whole one is its hint.
        const std::filesystem::path relative = row.file.lexically_relative(report_.folder);
        // With the folder /games, the file /games/club/one gives club/one, which is shown;
        // /other/two gives ../other/two, so the whole path is shown instead. An empty result means
        // that no relative path exists, and it has to be ruled out before the first part is looked
        // at.
        const bool below = !relative.empty() && *relative.begin() != "..";
        SetCell(table, at, kFile, FromPathText((below ? relative : row.file).string()));
        table->item(at, kFile)->setToolTip(FromPathText(row.file.string()));
        const AwaitingClocks clocks = ClocksOf(row, session_.platform.Today());
        SetCell(table, at, kMyTime, QString::fromStdString(clocks.mine),
                Qt::AlignRight | Qt::AlignVCenter);
        // The item is new on each fill, so the red does not stay with a row when sorting puts
        // another game there.
        if (clocks.runsShort) {
            table->item(at, kMyTime)->setForeground(Qt::red);
            table->item(at, kMyTime)->setToolTip("My time runs out within 5 days");
        }
        SetCell(table, at, kTheirTime, QString::fromStdString(clocks.theirs),
                Qt::AlignRight | Qt::AlignVCenter);
        SetCell(table, at, kTimeControl, FromCp1252(clocks.timeControl));
        SetCell(table, at, kRating, QString::fromStdString(clocks.rating));
        SetCell(table, at, kMessage, FromCp1252(clocks.message));
        // Without word wrap a long message can be cut off in its cell; the hint has all of it.
        table->item(at, kMessage)->setToolTip(FromCp1252(clocks.message));
    }
    // Done after the rows are filled, because the width is measured from the contents. Table gives
    // these four columns no width of their own.
    for (const int column : {kMyTime, kTheirTime, kTimeControl, kRating})
        table->resizeColumnToContents(column);
}

void TAwaitingForm::OpenRow(AwaitingSide side, int row) {
    const std::vector<AwaitingRow>& rows =
        side == AwaitingSide::MyMove ? report_.myMove : report_.theirMove;
    // Row is -1 when Enter is pressed in a table with no current row.
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    // When the game could not be opened the window stays, and another can be tried.
    if (openGame_(rows[static_cast<std::size_t>(row)].file)) accept();
}

bool TAwaitingForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key, Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The cast holds because the filter is installed on the two tables only; a widget of
            // another type would need a test first.
            auto* table = static_cast<QTableWidget*>(watched);
            OpenRow(table == myMove_ ? AwaitingSide::MyMove : AwaitingSide::TheirMove,
                    table->currentRow());
            // The key is used up here, even when no game was opened, and reaches neither table nor
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qor
