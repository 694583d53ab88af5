/*
 * Edits a GameDetailsForm in a modal dialog. Edit fills the widgets through Show, runs the dialog,
 * and on OK copies them back through Take; a date button also calls Take, at once, because its
 * work is done on the form. The form and session are borrowed by pointer only while Edit runs.
 * Form texts are CP1252 and the widgets hold Unicode, so Show and Take convert in opposite
 * directions.
 */
#include "shell/game_details_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "shell/text_codec.h"

namespace qor {
namespace {

// The limit holds for text set by the program as well as for typing: setText cuts whatever is
// longer, so a 20-character start date would show its first 15 characters.
QLineEdit* LimitedEdit(QWidget* parent, const char* name, int limit, const char* hint) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(limit);
    edit->setToolTip(hint);
    return edit;
}

// Each button's id is its caption's index, and Show and Take cast between that id and an enum. The
// captions must therefore stay in the order of the enum's values; a caption inserted in the middle
// would shift the meaning of those after it.
QButtonGroup* Radios(QGroupBox* box, const char* name, const QStringList& captions) {
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        radio->setObjectName(QString(name) + QString::number(i));
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    return group;
}

}  // namespace

TNewGameEntry::TNewGameEntry(QWidget* parent) : QDialog(parent) {
    setObjectName("TNewGameEntry");
    setWindowTitle("Game details");
    setModal(true);

    // The names and the event take as much as the game holds, so that a long one imported
    // survives the dialog.
    constexpr int kNameWidth = static_cast<int>(decltype(GameHeader::White)::Capacity());
    constexpr int kEventWidth = static_cast<int>(decltype(GameHeader::Tournament)::Capacity());
    constexpr int kCommentWidth = static_cast<int>(decltype(GameHeader::Comment)::Capacity());
    // If either width changes, the build stops here until the 4096 written in the tooltips has
    // been brought into line.
    static_assert(kNameWidth == 4096 && kCommentWidth == 4096, "the hints name the widths");
    tournament_ = LimitedEdit(this, "Tournament", kEventWidth, "Up to 12292 chars");
    tournament_->setText(" ");
    white_ = LimitedEdit(this, "White", kNameWidth, "4096 chars max");
    black_ = LimitedEdit(this, "Black", kNameWidth, "4096 chars max");
    startDate_ = LimitedEdit(this, "StartDate", 15, "Free text, 15 chars max");
    adjDate_ = LimitedEdit(this, "AdjDate", 15, "Free text, 15 chars max");
    myRef_ = LimitedEdit(this, "MyRef", 64, "Up to 64 chars");
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName("comment");
    comment_->setToolTip("Up to 4096 chars");
    comment_->setTabChangesFocus(true);
    comment_->setFixedHeight(60);
    // No line breaks, and at most what the header's comment field holds.
    connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = comment_->toPlainText();
        // Cleaning comes before the cut, so the limit applies to the text that will be kept.
        QString clean = FromCp1252(CleanDetailsComment(ToCp1252(text))).left(kCommentWidth);
        // The text is replaced only when cleaning changed it, because setPlainText drops the undo
        // history and puts the caret at the start. The blocker keeps that replacement from calling
        // this handler again, and the caret is moved to the end so that typing can go on.
        if (clean != text) {
            const QSignalBlocker blocker(comment_);
            comment_->setPlainText(clean);
            comment_->moveCursor(QTextCursor::End);
        }
    });

    auto* usePgn = new QPushButton("PGN", this);
    usePgn->setObjectName("UsePGN");
    usePgn->setToolTip("Today in PGN");
    // An auto-default button takes over Enter when it has the focus. With that off for both date
    // buttons, Enter still goes to the dialog's default button.
    usePgn->setAutoDefault(false);
    connect(usePgn, &QPushButton::clicked, this, [this] { DateButton(true); });
    auto* dmy = new QPushButton("ddmmmyy", this);
    dmy->setObjectName("dmy");
    dmy->setToolTip("Today's date");
    dmy->setAutoDefault(false);
    connect(dmy, &QPushButton::clicked, this, [this] { DateButton(false); });

    auto* resultBox = new QGroupBox("Result", this);
    resultBox->setObjectName("RadioResult");
    resultBox->setToolTip("Edit this later!");
    // These captions give ids 0 to 3 for the result, and the group below gives 0 to 2 for the side
    // played.
    result_ = Radios(resultBox, "RadioResult", {"White win", "Black win", "Draw", "Unknown"});
    auto* meBox = new QGroupBox("I played", this);
    meBox->setObjectName("Me");
    meBox->setToolTip("Included in personal record statistics");
    me_ = Radios(meBox, "Me", {"White", "Black", "Neither"});
    excluded_ = new QCheckBox("Exclude from library", this);
    excluded_->setObjectName("Excluded");
    excluded_->setChecked(true);

    auto* fields = new QFormLayout;
    fields->addRow("&Tournament", tournament_);
    fields->addRow("&White", white_);
    fields->addRow("&Black", black_);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(startDate_);
    startRow->addWidget(usePgn);
    startRow->addWidget(dmy);
    // The date buttons share the row, so the label needs its buddy named.
    auto* startLabel = new QLabel("&Start date", this);
    startLabel->setBuddy(startDate_);
    fields->addRow(startLabel, startRow);
    fields->addRow("&Adjudication date", adjDate_);
    auto* refLabel = new QLabel("My Reference \n(e.g. Filename)", this);
    refLabel->setBuddy(myRef_);
    fields->addRow(refLabel, myRef_);
    fields->addRow("&Comment", comment_);

    auto* choices = new QHBoxLayout;
    choices->addWidget(resultBox);
    choices->addWidget(meBox);
    auto* right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(excluded_);
    choices->addLayout(right);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("Ok");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

void TNewGameEntry::Show(const GameDetailsForm& form) {
    tournament_->setText(FromCp1252(form.tournament));
    white_->setText(FromCp1252(form.white));
    black_->setText(FromCp1252(form.black));
    startDate_->setText(FromCp1252(form.startDate));
    adjDate_->setText(FromCp1252(form.adjDate));
    myRef_->setText(FromCp1252(form.myRef));
    // Setting the comment fires textChanged, so a stored comment with line breaks or too much text
    // is cleaned as soon as it is shown.
    comment_->setPlainText(FromCp1252(form.comment));
    for (QButtonGroup* group : {result_, me_}) {
        // Nothing selected is possible: the group stops being exclusive for a moment.
        group->setExclusive(false);
        for (QAbstractButton* button : group->buttons())
            button->setChecked(false);
        group->setExclusive(true);
    }
    // An unset optional leaves its group with no button checked. A set one must hold a value that
    // is an id in the group, as button() returns null for any other.
    if (form.result) result_->button(static_cast<int>(*form.result))->setChecked(true);
    if (form.iPlayed) me_->button(static_cast<int>(*form.iPlayed))->setChecked(true);
    excluded_->setChecked(form.excluded);
}

void TNewGameEntry::Take(GameDetailsForm& form) const {
    form.tournament = ToCp1252(tournament_->text());
    form.white = ToCp1252(white_->text());
    form.black = ToCp1252(black_->text());
    form.startDate = ToCp1252(startDate_->text());
    form.adjDate = ToCp1252(adjDate_->text());
    form.myRef = ToCp1252(myRef_->text());
    form.comment = ToCp1252(comment_->toPlainText());
    // checkedId is -1 when nothing is selected; the form then keeps the result or side it already
    // had.
    if (result_->checkedId() >= 0) form.result = static_cast<GameResult>(result_->checkedId());
    if (me_->checkedId() >= 0) form.iPlayed = static_cast<PlayedAs>(me_->checkedId());
    form.excluded = excluded_->isChecked();
}

// Take runs first so that the date function works on a form with everything typed so far. Of the
// fields, only the start date is then shown again, so the others keep their caret and undo
// history. Outside Edit the pointers are null and the button does nothing.
void TNewGameEntry::DateButton(bool pgn) {
    if (session_ == nullptr || form_ == nullptr) return;
    Take(*form_);
    if (pgn)
        PgnDateButton(*session_, *form_);
    else
        DmyDateButton(*session_, *form_);
    startDate_->setText(FromCp1252(form_->startDate));
}

bool TNewGameEntry::Edit(Session& session, GameDetailsForm& form) {
    // The pointers must be set before exec, whose event loop runs the date buttons' handlers, and
    // are cleared afterwards because the caller's objects may not outlive this call.
    session_ = &session;
    form_ = &form;
    Show(form);
    tournament_->setFocus();
    const bool accepted = exec() == QDialog::Accepted;
    if (accepted) Take(form);
    session_ = nullptr;
    form_ = nullptr;
    return accepted;
}

}  // namespace qor
