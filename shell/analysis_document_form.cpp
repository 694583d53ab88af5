/*
 * Shows the analysis document in a modal grid and hands the user's choices on to the session.
 * Execute and Rebuild both read check boxes into options_, replace document_ and let Show copy it
 * into the grid, so that grid row n stands for document_.rows[n]. The delegate paints from that
 * same document_ and looks at the copying flag on each paint. A double click only notes its row;
 * the jump is made after the modal loop has ended.
 */
#include "shell/analysis_document_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/logic/colour_scheme.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// A cell as the document draws it: yellow when selected (but not while a copy is made),
// black text before the first row beyond the game line and red from there on, a frame one
// pixel larger than the cell to the left, top and right, the text at the top-left corner.
class DocumentCellDelegate final : public QStyledItemDelegate {
  public:
    // Keeps a reference to the window rather than a copy of its document, so a rebuilt document_
    // needs no new delegate. The window must exist whenever a cell is painted.
    explicit DocumentCellDelegate(const Tdoc& document) : document_(document) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // The view paints its other cells with the same painter, so pen and font are put back at
        // the end.
        painter->save();
        const bool yellow = selected && !document_.Copying();
        const QColor base = option.palette.color(QPalette::Base);
        const QColor background = yellow ? QColor(Qt::yellow) : base;
        painter->fillRect(option.rect, background);
        painter->setPen(QColor(Qt::lightGray));
        // For a cell 36 wide at x 36 this rectangle starts at 35 and is 37 wide, so its upright
        // lines fall on x 35 and 72, just outside the cell's own 36 to 71.
        painter->drawRect(option.rect.adjusted(-1, -1, 0, 0));
        // Dark text on the yellow selection; otherwise the list's own text colour, so that the
        // cells stay readable in a dark colour scheme too.
        const Rgb red = MarkingRedOn(Rgb{background.red(), background.green(), background.blue()});
        const QColor text = yellow ? QColor(Qt::black) : option.palette.color(QPalette::Text);
        // Red wins over both other colours, on a selected cell too. It was worked out against the
        // background just filled, yellow or base.
        painter->setPen(RowIsBeyondGame(document_.Document(), index.row())
                            ? QColor(red.red, red.green, red.blue)
                            : text);
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data().toString());
        painter->restore();
    }

  private:
    const Tdoc& document_;
};

QCheckBox* Option(QWidget* parent, const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

}  // namespace

// Builds the widgets without any rows; Execute makes the first document. The boxes start from the
// defaults in options_ and then hold the user's choice between showings.
Tdoc::Tdoc(QWidget* parent, Session& session) : QDialog(parent), session_(session) {
    setObjectName("Tdoc");
    setWindowTitle(FromCp1252(kDocumentCaption));
    setModal(true);
    resize(632, 453);

    grid_ = new QTableWidget(this);
    grid_->setObjectName("DocGrid");
    grid_->setColumnCount(kDocumentColumns);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultSectionSize(36);
    grid_->verticalHeader()->setDefaultSectionSize(18);
    // An explicit minimum replaces the one the header takes from style and font, which could be
    // more than 18.
    grid_->verticalHeader()->setMinimumSectionSize(18);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setShowGrid(false);
    grid_->setWordWrap(false);
    grid_->setToolTip(FromCp1252(kDocumentHint));
    grid_->setItemDelegate(new DocumentCellDelegate(*this));
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        jumpRow_ = row;
        accept();
    });

    auto* included = new QLabel("Included with moves :-", this);
    dates_ = Option(this, "IncDates", "Dates", options_.dates);
    comments_ = Option(this, "IncComments", "Comments", options_.comments);
    variations_ = Option(this, "IncVariations", "Variations", options_.variations);
    international_ = Option(this, "IncInternational", "International", options_.international);
    elapsed_ = Option(this, "ElapsedOption", "Elapsed days", options_.elapsedDays);
    auto* hereTotal = new QLabel("(Here/Total)", this);
    // The signal is clicked, not toggled: setChecked does not send it, so setting a box from code
    // starts no rebuild.
    for (QCheckBox* box : {dates_, comments_, variations_, elapsed_})
        connect(box, &QCheckBox::clicked, this, [this] { Rebuild(); });
    // This box goes its own way: the new state is passed on with options_ before the rebuild,
    // because Rebuild does not read the box itself.
    connect(international_, &QCheckBox::clicked, this, [this](bool checked) {
        InternationalOptionChanged(session_, options_, checked);
        Rebuild();
    });

    auto* all = new QPushButton("Select all text", this);
    all->setObjectName("TheLot");
    // Push buttons in a dialog are auto-default, which lets Enter press them. It is turned off
    // here and for the copy button, so of the three only Close keeps it.
    all->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, [this] {
        // Without rows the range below would end at row -1.
        if (grid_->rowCount() == 0) return;
        grid_->setRangeSelected(
            QTableWidgetSelectionRange(0, 0, grid_->rowCount() - 1, kDocumentColumns - 1), true);
    });
    auto* copy = new QPushButton("Selection to Clipboard", this);
    copy->setObjectName("TextClip");
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, [this] { CopySelection(); });
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("CloseBtn");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* options = new QHBoxLayout;
    options->addWidget(included);
    for (QWidget* w : std::initializer_list<QWidget*>{dates_, comments_, variations_,
                                                      international_, elapsed_, hereTotal})
        options->addWidget(w);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(options);
    layout->addLayout(buttons);
}

void Tdoc::Execute() {
    // A row left from an earlier showing would otherwise make a plain Close jump to it.
    jumpRow_.reset();
    grid_->hide();
    options_.dates = dates_->isChecked();
    options_.comments = comments_->isChecked();
    options_.variations = variations_->isChecked();
    options_.elapsedDays = elapsed_->isChecked();
    document_ = OpenAnalysisDocument(session_, options_);
    // Set from options_ after the document is opened, the other way round from the four boxes
    // above.
    international_->setChecked(options_.international);
    Show();
    grid_->show();
    // Puts the middle of the window on the middle of the work area: 632 x 453 on an area of 1920 x
    // 1040 at 0,0 gives 959 - 315 = 644 and 519 - 226 = 293.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // No field keeps this button; it is found by the object name set in the constructor, and the
    // two names must stay the same, since findChild gives null for an unknown one.
    findChild<QPushButton*>("CloseBtn")->setFocus();
    exec();
    // The menu item keeps the box's state however the window closes.
    session_.app.internationalAsWell = options_.international;
    // document_ is still the one last shown, after any rebuilds, so the noted row fits it.
    if (jumpRow_) JumpToRow(session_, document_, *jumpRow_);
}

void Tdoc::Rebuild() {
    options_.dates = dates_->isChecked();
    options_.comments = comments_->isChecked();
    options_.variations = variations_->isChecked();
    options_.elapsedDays = elapsed_->isChecked();
    document_ = RebuildAnalysisDocument(session_, options_);
    Show();
}

void Tdoc::Show() {
    // The old selection refers to rows of the former document.
    grid_->clearSelection();
    grid_->setRowCount(int(document_.rows.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        for (int column = 0; column < kDocumentColumns; ++column) {
            auto* item = new QTableWidgetItem(
                FromCp1252(document_.rows[std::size_t(row)][std::size_t(column)]));
            // The table owns the item and deletes the one it replaces.
            grid_->setItem(row, column, item);
        }
    }
    for (int column = 0; column < kDocumentColumns; ++column) {
        const int width = document_.columnWidths[std::size_t(column)];
        // Called for shown columns too, so that a column hidden by an earlier choice comes back.
        grid_->setColumnHidden(column, width == 0);
        // At least the planned width, and wide enough for the longest cell in the font the
        // grid has: a date is never cut.
        if (width > 0) {
            grid_->resizeColumnToContents(column);
            // A planned width of 36 with contents of 52 gives 52; with contents of 20 it stays 36.
            grid_->setColumnWidth(column, std::max(width, grid_->columnWidth(column)));
        }
    }
    if (document_.currentRow) {
        grid_->setCurrentCell(*document_.currentRow, 4);
        grid_->scrollTo(grid_->model()->index(*document_.currentRow, 4),
                        QAbstractItemView::PositionAtTop);
    }
}

// Only the first and last selected row are handed to CopyCells; the selected columns are not.
// Ranges over rows 3 to 5 and 4 to 9 would give 3 and 9.
void Tdoc::CopySelection() {
    const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
    if (ranges.isEmpty()) return;
    int top = ranges.front().topRow();
    int bottom = ranges.front().bottomRow();
    for (const QTableWidgetSelectionRange& range : ranges) {
        top = std::min(top, range.topRow());
        bottom = std::max(bottom, range.bottomRow());
    }
    copying_ = true;
    // repaint draws at once. update would wait for the event loop, and by then the flag would be
    // down again and the yellow never gone.
    grid_->viewport()->repaint();
    CopyCells(session_, document_, top, bottom);
    copying_ = false;
    grid_->viewport()->repaint();
}

}  // namespace qor
