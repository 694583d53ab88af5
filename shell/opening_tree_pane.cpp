/*
 * Shows statistics for the moves from the session's position in one table and reference games in
 * another, both narrowed by a row of filter controls. UpdateNow asks state_ for both results,
 * keeps them in shownTree_ and shownGames_, and has ShowTree and ShowGames draw them. Clicks use
 * the table row as an index into these copies, so tables and copies must keep the same order.
 * Filter changes pass through FilterEdited, which updates state_ only when the input can be read.
 * Moves and games picked by the user leave through the onMovePlayed and onGameOpened callbacks.
 */
#include "shell/opening_tree_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/text_codec.h"

namespace qor {

namespace {

constexpr int kPaneWidth = 540;
// Must stay the position of TreeColumn::Results in kColumns, of the "Results" heading and of the
// empty item in FillTreeRow.
constexpr int kBarColumn = 3;
// Roles from Qt::UserRole upwards are free for the application, so the shares travel in the item
// without showing as text.
constexpr int kWhiteShare = Qt::UserRole;
constexpr int kDrawShare = Qt::UserRole + 1;
constexpr int kBlackShare = Qt::UserRole + 2;

// Indexed by the clicked header section, so the order must match the headings and the cells of
// FillTreeRow: a click on section 4 sorts by AverageYear.
constexpr TreeColumn kColumns[] = {
    TreeColumn::Move,        TreeColumn::Games,    TreeColumn::Score, TreeColumn::Results,
    TreeColumn::AverageYear, TreeColumn::LastYear, TreeColumn::Player};

// White's wins, the draws and Black's wins as three stretches of one small bar.
class ResultBarDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class paints background and selection first; the bar goes on top.
        QStyledItemDelegate::paint(painter, option, index);
        // The margins take 6 pixels from the width and 8 from the height, so a cell of 56 by 20
        // leaves a bar of 50 by 12. A column dragged very narrow leaves no room, and nothing is
        // drawn.
        const QRect box = option.rect.adjusted(3, 4, -3, -4);
        if (box.width() <= 0 || !index.data(kWhiteShare).isValid()) return;
        // The shares are fractions of 1: with 0.5, 0.3 and 0.2 a bar 50 pixels wide is split into
        // 25, 15 and 10. Positions stay in double so that rounding does not add up from one
        // stretch to the next.
        const double shares[] = {index.data(kWhiteShare).toDouble(),
                                 index.data(kDrawShare).toDouble(),
                                 index.data(kBlackShare).toDouble()};
        const QColor colours[] = {QColor(250, 250, 250), QColor(160, 160, 160), QColor(30, 30, 30)};
        painter->save();
        double left = box.left();
        for (int i = 0; i < 3; ++i) {
            const double width = shares[i] * box.width();
            painter->fillRect(QRectF(left, box.top(), width, box.height()), colours[i]);
            left += width;
        }
        // The outline comes last so that the fills do not cover it, and it keeps the near-white
        // stretch visible on a light background.
        painter->setPen(QColor(90, 90, 90));
        painter->drawRect(box);
        painter->restore();
    }
};

QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headings) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    // The hidden vertical header still sets the row height.
    table->verticalHeader()->setDefaultSectionSize(20);
    table->setWordWrap(false);
    return table;
}

// The item has no owner until setItem hands it to a table.
QTableWidgetItem* Cell(const std::string& text, bool right = false) {
    auto* item = new QTableWidgetItem(FromCp1252(text));
    if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Writes one row in the column order of kColumns. The first cell's text is passed separately so
// that the totals row can say "All" there.
void FillTreeRow(QTableWidget* table, int at, const OpeningTreeRow& row, const std::string& move,
                 bool bold) {
    QTableWidgetItem* cells[] = {
        Cell(move),           Cell(row.gamesText, true),       Cell(row.scoreText, true),
        new QTableWidgetItem, Cell(row.averageYearText, true), Cell(row.lastYearText, true),
        Cell(row.playerText)};
    cells[kBarColumn]->setData(kWhiteShare, row.bar.white);
    cells[kBarColumn]->setData(kDrawShare, row.bar.draw);
    cells[kBarColumn]->setData(kBlackShare, row.bar.black);
    for (int column = 0; column < 7; ++column) {
        if (bold) {
            QFont font = cells[column]->font();
            font.setBold(true);
            cells[column]->setFont(font);
        }
        // The table takes ownership of the item and deletes the one it replaces.
        table->setItem(at, column, cells[column]);
    }
}

}  // namespace

// The session is kept by reference and read again at each update, so it must outlive the pane.
OpeningTreePane::OpeningTreePane(QWidget* parent, const Session& session)
    : QWidget(parent), session_(session) {
    setObjectName("OpeningTree");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    collections_ = new QComboBox(this);
    collections_->setObjectName("CollectionBox");
    layout->addWidget(collections_);
    caption_ = new QLabel(this);
    caption_->setObjectName("TreeCaption");
    caption_->setWordWrap(true);
    layout->addWidget(caption_);

    auto* filters = new QHBoxLayout;
    player_ = new QLineEdit(this);
    player_->setObjectName("PlayerEdit");
    player_->setPlaceholderText("Player");
    colour_ = new QComboBox(this);
    colour_->setObjectName("ColourBox");
    // Controls casts the index to reference::PlayerColour and SetControls casts it back, so the
    // entries must keep the order of that enum.
    colour_->addItems({"either colour", "as White", "as Black"});
    since_ = new QLineEdit(this);
    since_->setObjectName("SinceEdit");
    since_->setPlaceholderText("from");
    since_->setMaximumWidth(48);
    until_ = new QLineEdit(this);
    until_->setObjectName("UntilEdit");
    until_->setPlaceholderText("to");
    until_->setMaximumWidth(48);
    rating_ = new QLineEdit(this);
    rating_->setObjectName("RatingEdit");
    rating_->setPlaceholderText("Elo \xe2\x89\xa5");
    rating_->setMaximumWidth(52);
    filters->addWidget(player_, 1);
    filters->addWidget(colour_);
    filters->addWidget(since_);
    filters->addWidget(until_);
    filters->addWidget(rating_);
    layout->addLayout(filters);

    auto* results = new QHBoxLayout;
    whiteWins_ = new QCheckBox("1-0", this);
    whiteWins_->setObjectName("WhiteWinsBox");
    draws_ = new QCheckBox(QString::fromUtf8("\u00bd-\u00bd"), this);
    draws_->setObjectName("DrawsBox");
    blackWins_ = new QCheckBox("0-1", this);
    blackWins_->setObjectName("BlackWinsBox");
    for (QCheckBox* box : {whiteWins_, draws_, blackWins_}) {
        // Ticked before toggled is connected, so building the pane does not start a filter run.
        box->setChecked(true);
        results->addWidget(box);
    }
    opponent_ = new QPushButton(this);
    opponent_->setObjectName("OpponentButton");
    clear_ = new QPushButton("&All games", this);
    clear_->setObjectName("AllGamesButton");
    results->addWidget(opponent_, 1);
    results->addWidget(clear_);
    layout->addLayout(results);
    filterError_ = new QLabel(this);
    filterError_->setObjectName("FilterError");
    filterError_->setStyleSheet("color: #b00000");
    filterError_->hide();
    layout->addWidget(filterError_);

    tree_ = MakeTable(this, "TreeTable",
                      {"Move", "Games", "Score", "Results", "Year", "Last", "Player"});
    // The view does not own a column delegate; the tree_ parent deletes it.
    tree_->setItemDelegateForColumn(kBarColumn, new ResultBarDelegate(tree_));
    const int widths[] = {46, 50, 54, 56, 46, 46, 120};
    for (int column = 0; column < 7; ++column)
        tree_->setColumnWidth(column, widths[column]);
    tree_->horizontalHeader()->setStretchLastSection(true);
    tree_->horizontalHeader()->setSectionsClickable(true);
    // The stretch factors 3 here and 2 for the game table divide the spare height between them.
    layout->addWidget(tree_, 3);

    gamesCaption_ = new QLabel(this);
    gamesCaption_->setObjectName("GamesCaption");
    layout->addWidget(gamesCaption_);
    games_ = MakeTable(this, "GameTable", {"#", "White", "Black", "Year", "Result", "Event"});
    const int gameWidths[] = {40, 112, 112, 40, 52, 120};
    for (int column = 0; column < 6; ++column)
        games_->setColumnWidth(column, gameWidths[column]);
    games_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(games_, 2);

    // activated comes from the user's choice and not from setCurrentIndex, so ReloadCollections
    // does not end up here. The index is valid for state_ because the box is filled in the order
    // of Collections().
    connect(collections_, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        state_.Choose(static_cast<std::size_t>(index));
        UpdateNow();
    });
    // editingFinished comes with Enter or loss of focus, so a half-typed year is not read at every
    // key.
    for (QLineEdit* edit : {player_, since_, until_, rating_})
        connect(edit, &QLineEdit::editingFinished, this, &OpeningTreePane::FilterEdited);
    connect(colour_, &QComboBox::activated, this, [this] { FilterEdited(); });
    // Unlike the signals above, toggled also fires for setChecked, which is why SetControls blocks
    // it.
    for (QCheckBox* box : {whiteWins_, draws_, blackWins_})
        connect(box, &QCheckBox::toggled, this, [this] { FilterEdited(); });
    connect(opponent_, &QPushButton::clicked, this, &OpeningTreePane::OpponentClicked);
    connect(clear_, &QPushButton::clicked, this, [this] {
        // Default-made controls stand for no restriction typed by the user; one FilterEdited then
        // reads them together.
        SetControls(FilterControls{});
        FilterEdited();
    });
    connect(tree_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const TreeColumn chosen = kColumns[column];
        // A new column starts unreversed, a second click on it reverses the order and a third
        // turns it back. The rows at hand are sorted again without asking state_ for a new tree.
        state_.SetSort(chosen, state_.SortColumn() == chosen && !state_.SortReversed());
        ShowTree();
    });
    connect(tree_, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The totals row lies one past the last move: with 12 moves it is row 12, fails the range
        // check and plays nothing.
        if (row < 0 || row >= static_cast<int>(shownTree_.rows.size()) || !onMovePlayed) return;
        onMovePlayed(shownTree_.rows[static_cast<std::size_t>(row)].move);
    });
    connect(games_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row < 0 || row >= static_cast<int>(shownGames_.lines.size()) || !onGameOpened) return;
        // Hands on the game's own number, not the table row.
        onGameOpened(shownGames_.lines[static_cast<std::size_t>(row)].number);
    });
}

QSize OpeningTreePane::sizeHint() const {
    return {kPaneWidth, QWidget::sizeHint().height()};
}

// Clearing and filling the box makes its first entry current by itself, so the index is set
// afterwards to the collection state_ has chosen, if there is one.
void OpeningTreePane::ReloadCollections() {
    state_.LoadCollections(session_.app.startDirectory.View());
    collections_->clear();
    for (const reference::Collection& collection : state_.Collections())
        collections_->addItem(QString::fromStdString(collection.pgn.filename().string()));
    if (state_.Chosen()) collections_->setCurrentIndex(static_cast<int>(*state_.Chosen()));
    ScheduleUpdate();
}

// Gathers requests: three calls while one event is handled give one update when the event loop
// runs again. With this as context, the timer call is dropped if the pane is destroyed first.
void OpeningTreePane::ScheduleUpdate() {
    if (queued_) return;
    queued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so that a request made during it queues another one.
        queued_ = false;
        UpdateNow();
    });
}

void OpeningTreePane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // UpdateNow skips a hidden pane, so whatever changed meanwhile is fetched when it appears.
    ScheduleUpdate();
}

void OpeningTreePane::UpdateNow() {
    if (isHidden()) return;
    const std::optional<OpponentFilter> opponent = OpponentFilterFor(session_);
    opponent_->setEnabled(opponent.has_value());
    opponent_->setText(opponent ? FromCp1252(opponent->caption) : QString("Games of the opponent"));
    // Both results are fetched before either table is drawn, so they belong to the same position
    // and filter.
    shownTree_ = state_.Tree(session_);
    shownGames_ = state_.Games(session_);
    ShowTree();
    ShowGames();
}

void OpeningTreePane::ShowTree() {
    // Sorts the kept rows themselves and not just their display; a clicked row number therefore
    // finds the right move.
    SortTreeRows(shownTree_.rows, state_.SortColumn(), state_.SortReversed());
    caption_->setText(FromCp1252(shownTree_.caption));
    QStringList reasons;
    for (const std::string& reason : shownTree_.messages)
        reasons << FromCp1252(reason);
    caption_->setToolTip(reasons.join('\n'));
    tree_->setUpdatesEnabled(false);
    tree_->clearContents();
    const int rows = static_cast<int>(shownTree_.rows.size());
    // One extra row at the end when there are totals: 12 moves give 13 rows, with the totals at
    // index 12.
    tree_->setRowCount(rows + (shownTree_.total ? 1 : 0));
    for (int i = 0; i < rows; ++i) {
        const OpeningTreeRow& row = shownTree_.rows[static_cast<std::size_t>(i)];
        FillTreeRow(tree_, i, row, row.moveText, false);
    }
    if (shownTree_.total) FillTreeRow(tree_, rows, *shownTree_.total, "All", true);
    tree_->setUpdatesEnabled(true);
}

void OpeningTreePane::ShowGames() {
    gamesCaption_->setText(FromCp1252(shownGames_.caption));
    games_->setUpdatesEnabled(false);
    games_->clearContents();
    games_->setRowCount(static_cast<int>(shownGames_.lines.size()));
    for (int i = 0; i < static_cast<int>(shownGames_.lines.size()); ++i) {
        const ReferenceGameLine& line = shownGames_.lines[static_cast<std::size_t>(i)];
        games_->setItem(i, 0, Cell(std::to_string(line.number), true));
        games_->setItem(i, 1, Cell(line.white));
        games_->setItem(i, 2, Cell(line.black));
        games_->setItem(i, 3, Cell(line.year, true));
        games_->setItem(i, 4, Cell(line.result));
        games_->setItem(i, 5, Cell(line.event));
    }
    games_->setUpdatesEnabled(true);
}

// Collects the raw input without checking it; ReadFilter judges the texts.
FilterControls OpeningTreePane::Controls() const {
    FilterControls controls;
    controls.player = ToCp1252(player_->text());
    controls.colour = static_cast<reference::PlayerColour>(colour_->currentIndex());
    controls.sinceYear = ToCp1252(since_->text());
    controls.untilYear = ToCp1252(until_->text());
    controls.minimumRating = ToCp1252(rating_->text());
    controls.whiteWins = whiteWins_->isChecked();
    controls.draws = draws_->isChecked();
    controls.blackWins = blackWins_->isChecked();
    return controls;
}

void OpeningTreePane::SetControls(const FilterControls& controls) {
    // Without the blockers a changed box would call FilterEdited while the other controls still
    // held old values. They last until the function returns, so the caller has to call
    // FilterEdited itself.
    const QSignalBlocker blockers[] = {QSignalBlocker(whiteWins_), QSignalBlocker(draws_),
                                       QSignalBlocker(blackWins_)};
    player_->setText(FromCp1252(controls.player));
    colour_->setCurrentIndex(static_cast<int>(controls.colour));
    since_->setText(FromCp1252(controls.sinceYear));
    until_->setText(FromCp1252(controls.untilYear));
    rating_->setText(FromCp1252(controls.minimumRating));
    whiteWins_->setChecked(controls.whiteWins);
    draws_->setChecked(controls.draws);
    blackWins_->setChecked(controls.blackWins);
}

void OpeningTreePane::FilterEdited() {
    const FilterReading reading = ReadFilter(Controls());
    filterError_->setText(FromCp1252(reading.error));
    filterError_->setVisible(!reading.error.empty());
    // Unreadable input leaves the former filter and both tables as they were, with the reason
    // shown above them.
    if (!reading.error.empty()) return;
    state_.SetFilter(reading.filter);
    UpdateNow();
}

void OpeningTreePane::OpponentClicked() {
    // Worked out again at the click, since the session may have changed after the button was last
    // enabled. The opponent's controls replace the whole row, then take the same path as typed
    // input.
    const std::optional<OpponentFilter> opponent = OpponentFilterFor(session_);
    if (!opponent) return;
    SetControls(opponent->controls);
    FilterEdited();
}

}  // namespace qor
