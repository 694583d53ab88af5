/*
 * Builds a modal dialog and moves data between its widgets and form_, the one record the logic
 * functions work on. Execute prepares the form, Show copies it into the widgets, and the signal
 * handlers and eventFilter hand edits to the logic and then redraw what the form says. When the
 * dialog is accepted, TakeBoxes copies the typed texts back before ConfirmMoveDetails gets the
 * form. While showing_ is set, the comment and glyph handlers ignore changes, because those come
 * from the form and not from the user.
 */
#include "shell/move_details_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QVBoxLayout>

#include "shell/logic/key_map.h"
#include "shell/logic/move_glyphs.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// setColor without a colour group covers the disabled state too, so totals_ stays red when Show
// disables it.
QLabel* RedLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    return label;
}

QPushButton* SmallButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // Qt makes push buttons in a dialog auto-default, so Enter on a focused one would press it.
    // With that off, Enter goes to the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TMoveDetails::TMoveDetails(QWidget* parent, Session& session, GameTextClipboard& texts)
    : QDialog(parent), session_(session), texts_(texts) {
    setObjectName("TMoveDetails");
    setWindowTitle("Move Details");
    setModal(true);

    // Tab visits widgets in the order of their creation, so the sequence comment, received, sent,
    // days, glyph is also the keyboard order.
    comment_ = new QPlainTextEdit(this);
    comment_->setObjectName("Comment");
    comment_->setToolTip(FromCp1252(kMoveCommentHint));
    comment_->setTabChangesFocus(true);
    comment_->setFixedHeight(54);
    // The filter sees a key press before the box does, which lets eventFilter refuse a character.
    comment_->installEventFilter(this);
    // One paragraph of at most as many characters as the move's comment field holds.
    connect(comment_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_) return;
        const QString text = comment_->toPlainText();
        QString clean = text;
        // A break character becomes exactly one space, so the length changes only at the cut: "a",
        // a line break and "b" stay three characters.
        clean.replace('\n', ' ').replace('\r', ' ').replace('\f', ' ');
        clean = clean.left(int(kMoveCommentWidth));
        if (clean != text) {
            // Without the blocker, setPlainText would emit textChanged and run this handler inside
            // itself. It also puts the cursor at the start, hence the move to the end.
            const QSignalBlocker blocker(comment_);
            comment_->setPlainText(clean);
            comment_->moveCursor(QTextCursor::End);
        }
        CommentChanged(session_, form_, ToCp1252(clean));
    });

    received_ = new QLineEdit(this);
    received_->setObjectName("Received");
    received_->setMaxLength(15);
    sent_ = new QLineEdit(this);
    sent_->setObjectName("Sent");
    sent_->setMaxLength(15);
    // textEdited reports typing but not setText, so dates written by Show or DateButtonClicked do
    // not come back as user edits. One handler serves both boxes and tells them apart by pointer.
    for (QLineEdit* box : {received_, sent_}) {
        box->installEventFilter(this);
        // The days count themselves from the dates as they are typed.
        connect(box, &QLineEdit::textEdited, this, [this, box](const QString& text) {
            DateBoxChanged(session_, form_, box == received_ ? DateBox::Received : DateBox::Sent,
                           ToCp1252(text));
            ShowDays();
        });
    }
    days_ = new QLineEdit(this);
    days_->setObjectName("Days");
    connect(days_, &QLineEdit::textEdited, this, [this](const QString& text) {
        DaysChanged(session_, form_, texts_, ToCp1252(text));
        // The box is rewritten only when the form's text differs from what was typed, because
        // setText moves the cursor to the end and would disturb typing in the middle.
        if (days_->text() != FromCp1252(form_.days)) days_->setText(FromCp1252(form_.days));
        totals_->setText(FromCp1252(form_.totals));
        ShowClipboardState();
    });
    glyph_ = new QComboBox(this);
    glyph_->setObjectName("Glyph");
    for (std::string_view choice : kMoveGlyphChoices)
        glyph_->addItem(FromCp1252(choice));
    // Connected after the choices are added, since adding the first item already moves the current
    // index from -1 to 0. The form stores the position in kMoveGlyphChoices, so the order of that
    // list gives the number its meaning.
    connect(glyph_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!showing_ && index >= 0) form_.glyph = index;
    });
    daysLabel_ = new QLabel("Days taken", this);
    daysLabel_->setObjectName("DaysLabel");
    daysLabel_->setBuddy(days_);

    prevRec_ = RedLabel(this, "PrevRec", "Last time:");
    prevRecTxt_ = RedLabel(this, "PrevRecTxt", QString());
    prevSent_ = RedLabel(this, "PrevSent", "Last time:");
    prevSentTxt_ = RedLabel(this, "PrevSentTxt", QString());
    totals_ = RedLabel(this, "Totals", QString());
    clipSet_ = RedLabel(this, "ClipSet", "C");

    auto* recPgn = SmallButton(this, "RecPGN", "PGN", "Today in PGN");
    auto* recShort = SmallButton(this, "ddmmmRec", "ddmmm", "day month");
    auto* sentPgn = SmallButton(this, "SentPGN", "PGN", "Today in PGN");
    auto* sentShort = SmallButton(this, "ddmmmSent", "ddmmm", "day month");
    connect(recPgn, &QPushButton::clicked, this,
            [this] { DateButtonClicked(DateButton::ReceivedPgn); });
    connect(recShort, &QPushButton::clicked, this,
            [this] { DateButtonClicked(DateButton::ReceivedShort); });
    connect(sentPgn, &QPushButton::clicked, this,
            [this] { DateButtonClicked(DateButton::SentPgn); });
    connect(sentShort, &QPushButton::clicked, this,
            [this] { DateButtonClicked(DateButton::SentShort); });

    auto* dayPanel = new QFrame(this);
    dayPanel->setFrameShape(QFrame::StyledPanel);
    whichDay_ = SmallButton(dayPanel, "WhichDay", "Today", "Yesterday/Today/Tomorrow");
    connect(whichDay_, &QPushButton::clicked, this, [this] {
        WhichDayClick(form_);
        whichDay_->setText(FromCp1252(WhichDayFace(form_)));
    });
    auto* dayLayout = new QHBoxLayout(dayPanel);
    dayLayout->setContentsMargins(4, 2, 4, 2);
    dayLayout->addWidget(whichDay_);
    dayLayout->addWidget(new QLabel("<<<--- ", dayPanel));

    add_ = new QCheckBox(FromCp1252(kAddToEmailCaption), this);
    add_->setObjectName("Add");

    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("BitBtn1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
    buttons->button(QDialogButtonBox::Help)->setObjectName("HelpBtn");
    // Accept and reject end the exec() call in Execute; Help leaves the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { session_.platform.ShowHelp(kMainWindowHelpTopic); });

    auto* grid = new QGridLayout;
    auto* receivedLabel = new QLabel("&Received", this);
    receivedLabel->setBuddy(received_);
    auto* sentLabel = new QLabel("&Sent", this);
    sentLabel->setBuddy(sent_);
    // Columns 0 and 1 hold label and box, 2 and 3 the date buttons, 4 and 5 the "Last time:"
    // texts. In row 2 the day panel and the totals span two columns each to line up with these.
    grid->addWidget(receivedLabel, 0, 0);
    grid->addWidget(received_, 0, 1);
    grid->addWidget(recPgn, 0, 2);
    grid->addWidget(recShort, 0, 3);
    grid->addWidget(prevRec_, 0, 4);
    grid->addWidget(prevRecTxt_, 0, 5);
    grid->addWidget(sentLabel, 1, 0);
    grid->addWidget(sent_, 1, 1);
    grid->addWidget(sentPgn, 1, 2);
    grid->addWidget(sentShort, 1, 3);
    grid->addWidget(prevSent_, 1, 4);
    grid->addWidget(prevSentTxt_, 1, 5);
    grid->addWidget(daysLabel_, 2, 0);
    grid->addWidget(days_, 2, 1);
    grid->addWidget(dayPanel, 2, 2, 1, 2);
    grid->addWidget(totals_, 2, 4, 1, 2);
    auto* glyphLabel = new QLabel("&Glyph", this);
    glyphLabel->setBuddy(glyph_);
    grid->addWidget(glyphLabel, 3, 0);
    grid->addWidget(glyph_, 3, 1, 1, 2);

    auto* clipRow = new QHBoxLayout;
    clipRow->addWidget(clipSet_);
    clipRow->addStretch();
    clipRow->addWidget(add_);

    auto* layout = new QVBoxLayout(this);
    auto* commentLabel = new QLabel("&Comment", this);
    commentLabel->setBuddy(comment_);
    layout->addWidget(commentLabel);
    layout->addWidget(comment_);
    layout->addLayout(grid);
    layout->addLayout(clipRow);
    layout->addWidget(buttons);
    setMinimumWidth(560);
}

// The form is made anew on each call, so nothing from an earlier cancelled run remains in it. Show
// comes after ActivateMoveDetails so that the widgets reflect the form as both calls left it.
// Cancel returns before ConfirmMoveDetails is reached.
std::optional<std::string> TMoveDetails::Execute() {
    form_ = PrepareMoveDetails(session_);
    setWindowTitle(FromCp1252(form_.caption));
    ActivateMoveDetails(session_, form_, texts_);
    Show();
    FocusBox();
    if (exec() != QDialog::Accepted) return std::nullopt;
    TakeBoxes();
    return ConfirmMoveDetails(session_, form_, texts_);
}

// Fills the widgets from the form. showing_ is needed because setPlainText and setCurrentIndex
// emit the same signals as user input.
void TMoveDetails::Show() {
    showing_ = true;
    comment_->setPlainText(FromCp1252(form_.comment));
    received_->setText(FromCp1252(form_.received));
    sent_->setText(FromCp1252(form_.sent));
    days_->setText(FromCp1252(form_.days));
    glyph_->setCurrentIndex(form_.glyph);
    // The start position takes no move glyph.
    glyph_->setEnabled(form_.node != nullptr && form_.node->Parent != nullptr);
    totals_->setText(FromCp1252(form_.totals));
    totals_->setEnabled(form_.totalsEnabled);
    daysLabel_->setEnabled(form_.totalsEnabled);
    for (QLabel* label : {prevRec_, prevRecTxt_, prevSent_, prevSentTxt_})
        label->setVisible(form_.lastTimeVisible);
    prevRecTxt_->setText(FromCp1252(form_.previousReceived));
    prevSentTxt_->setText(FromCp1252(form_.previousSent));
    whichDay_->setText(FromCp1252(WhichDayFace(form_)));
    clipSet_->setText(FromCp1252(form_.clipSetCaption));
    add_->setChecked(form_.addChecked);
    // Must follow the setChecked above: with no clipboard text set it unticks the box again,
    // whatever the form asked for.
    ShowClipboardState();
    showing_ = false;
}

// Days and glyph are missing here because their handlers already keep the form in step with the
// widgets.
void TMoveDetails::TakeBoxes() {
    form_.comment = ToCp1252(comment_->toPlainText());
    form_.received = ToCp1252(received_->text());
    form_.sent = ToCp1252(sent_->text());
    form_.addChecked = add_->isChecked();
}

void TMoveDetails::ShowDays() {
    if (days_->text() != FromCp1252(form_.days)) days_->setText(FromCp1252(form_.days));
    totals_->setText(FromCp1252(form_.totals));
}

void TMoveDetails::ShowClipboardState() {
    clipSet_->setVisible(form_.clipboardSet);
    add_->setVisible(form_.clipboardSet);
    // A hidden box must not stay ticked, or TakeBoxes would carry a choice the user cannot see
    // into the form.
    if (!form_.clipboardSet) add_->setChecked(false);
}

// Execute calls this before the dialog is visible; Qt remembers the focus widget and activates it
// once the window appears.
void TMoveDetails::FocusBox() {
    switch (form_.focus) {
        case MoveDetailsFocus::Comment:
            comment_->setFocus();
            break;
        case MoveDetailsFocus::Received:
            received_->setFocus();
            break;
        case MoveDetailsFocus::Sent:
            sent_->setFocus();
            break;
        case MoveDetailsFocus::Days:
            days_->setFocus();
            break;
    }
}

// The boxes are taken first so that the logic works on what is typed at this moment. Afterwards
// only the dates, the days and the clipboard state are redrawn, and the focus moves from the
// button to the box the form names.
void TMoveDetails::DateButtonClicked(DateButton button) {
    TakeBoxes();
    DateButtonClick(session_, form_, texts_, button);
    showing_ = true;
    received_->setText(FromCp1252(form_.received));
    sent_->setText(FromCp1252(form_.sent));
    whichDay_->setText(FromCp1252(WhichDayFace(form_)));
    showing_ = false;
    ShowDays();
    ShowClipboardState();
    FocusBox();
}

bool TMoveDetails::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == received_ || watched == sent_) && event->type() == QEvent::FocusOut) {
        LeaveDateBox(form_, watched == received_ ? DateBox::Received : DateBox::Sent);
        whichDay_->setText(FromCp1252(WhichDayFace(form_)));
    }
    if ((watched == received_ || watched == sent_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow and modifier keys carry no text and are passed over. The box has not handled the
        // key yet, so its text is still the old one, and the event goes on to it afterwards.
        if (!key->text().isEmpty()) {
            DateBoxKey(session_, form_, texts_);
            ShowClipboardState();
        }
    }
    if (watched == comment_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Backspace and Enter carry control characters, which are not printable, so they are not
        // put to the logic.
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint();
        form_.comment = ToCp1252(comment_->toPlainText());
        // A character typed over a selection replaces text, so it is let through without asking.
        // Returning true swallows the refused key; pasted text does not pass this check and is cut
        // by the textChanged handler.
        if (typing && !comment_->textCursor().hasSelection() &&
            !CommentKeyAccepted(session_, form_))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qor
