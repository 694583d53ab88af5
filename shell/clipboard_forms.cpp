/*
 * Builds two modal dialogs and keeps their controls in step with state that lives outside the
 * widgets. The copy dialog is laid out from a table; its boxes and format radios write into
 * dialog_ at once, and a button click hands dialog_ to ClipboardButtonClick, whose result decides
 * whether the dialog closes. Before exec, Activate prepares that state and copies it into the
 * controls; on closing, done passes it to CloseClipboardDialog. The second dialog edits a single
 * number in the session.
 */
#include "shell/clipboard_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>

#include "shell/text_codec.h"

namespace qor {

namespace {

// Describes one copy button and its optional check box. The pointer to member lets the constructor
// serve different bool fields with the same code; where it is nullptr, the two box strings are not
// read.
struct ButtonRow {
    ClipboardButton button;
    const char* name;
    const char* caption;
    bool ClipboardBoxes::*box;  // the box beside it, or nullptr
    const char* boxName;
    const char* boxCaption;
};

// The order here is the row order on screen. A single "&" marks the access key, while "&&" shows
// as one ampersand.
constexpr std::array<ButtonRow, 11> kButtonRows = {{
    {ClipboardButton::BoardImage, "BoardClip", "&Board image", nullptr, "", ""},
    {ClipboardButton::Fen, "FEN", "&Forsyth-Edwards (FEN)", nullptr, "", ""},
    {ClipboardButton::Gbr, "GBR", "Guy Blandford Roycroft (GBR)", &ClipboardBoxes::fullGbr,
     "GBR_Check", "Full notation"},
    {ClipboardButton::Pgn, "PGN", "&PGN format", &ClipboardBoxes::pgnComment, "PGNCheck",
     "&& Comment?"},
    {ClipboardButton::Newlines, "UseNewlines", "Moves with &Newlines",
     &ClipboardBoxes::newlinesComment, "NLCheck", "&& Comment?"},
    {ClipboardButton::Semicolons, "UseSemicolons", "Moves with &Semicolons",
     &ClipboardBoxes::semicolonsComment, "SemiCheck", "&& Comment?"},
    {ClipboardButton::WithVariations, "WithVars", "&Moves with &Variations",
     &ClipboardBoxes::variationGameComment, "VarCheck", "&& (Game) Comment?"},
    {ClipboardButton::International, "Internat", "&International notation", nullptr, "", ""},
    {ClipboardButton::Correspondence, "correspondence", "&Correspondence", nullptr, "", ""},
    {ClipboardButton::GameDetails, "GameDet", "&Game details", nullptr, "", ""},
    {ClipboardButton::Html, "HTMLbutton", "&HTML", &ClipboardBoxes::appletCalls, "HTMLapp",
     "Applet calls"},
}};

// The index of a caption becomes its radio id and is cast to BoardImageFormat, so the order must
// match that enum.
constexpr std::array<const char*, 4> kFormats = {"Bitmap", "Text", "Figurine",
                                                 "Figurine no border"};
// The count is of whole pairs before the move to answer; a last pair that holds only White's
// move is printed besides, so that the reply has its move to stand under.
constexpr std::array<const char*, 6> kClipNumItems = {"Just the last move",
                                                      "3 whole pairs before the move to answer",
                                                      "4 whole pairs before the move to answer",
                                                      "5 whole pairs before the move to answer",
                                                      "6 whole pairs before the move to answer",
                                                      "7 whole pairs before the move to answer"};
constexpr const char* kClipNumNote =
    "After White's move its pair is printed too: 3 whole pairs then make 4 lines.";

}  // namespace

// ---- TMyClipboard ---------------------------------------------------------------------------

TMyClipboard::TMyClipboard(QWidget* parent, Session& session, ClipboardTargets targets)
    : QDialog(parent), session_(session), targets_(std::move(targets)) {
    setObjectName("TMyClipboard");
    setWindowTitle("Copy to Clipboard");
    setModal(true);
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Besides creating the box, this records it with its field in boxes_, which is how ShowBoxes
    // finds it again. Placing it in the grid is left to the caller.
    auto addBox = [this](bool ClipboardBoxes::*field, const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool checked) { dialog_.boxes.*field = checked; });
        boxes_.emplace_back(field, box);
        return box;
    };
    for (const ButtonRow& r : kButtonRows) {
        auto* button = new QPushButton(QString::fromLatin1(r.caption), this);
        button->setObjectName(r.name);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // trigger a copy.
        button->setAutoDefault(false);
        const ClipboardButton which = r.button;
        connect(button, &QPushButton::clicked, this, [this, which] { Click(which); });
        buttons_[which] = button;
        grid->addWidget(button, row, 0);
        if (r.box != nullptr) grid->addWidget(addBox(r.box, r.boxName, r.boxCaption), row, 1);
        if (r.button == ClipboardButton::Gbr) {
            gbrShown_ = new QLabel(this);
            gbrShown_->setObjectName("GBRShown");
            grid->addWidget(gbrShown_, row, 2);
        }
        if (r.button == ClipboardButton::WithVariations) {
            grid->addWidget(addBox(&ClipboardBoxes::variationNumbers, "VarMove", "Variation #s"),
                            row, 2);
            grid->addWidget(
                addBox(&ClipboardBoxes::variationComments, "VarCommBox", "Variation Comments"), row,
                3);
        }
        if (r.button == ClipboardButton::BoardImage) {
            auto* box = new QGroupBox("Format", this);
            box->setObjectName("Radio");
            auto* layout = new QVBoxLayout(box);
            format_ = new QButtonGroup(box);
            for (std::size_t i = 0; i < kFormats.size(); ++i) {
                auto* radio = new QRadioButton(kFormats[i], box);
                radio->setObjectName("Radio" + QString::number(i));
                format_->addButton(radio, static_cast<int>(i));
                layout->addWidget(radio);
            }
            format_->button(0)->setChecked(true);
            // idClicked answers clicks by the user, not setChecked, so the check set above leaves
            // dialog_.format alone.
            connect(format_, &QButtonGroup::idClicked, this,
                    [this](int id) { dialog_.format = static_cast<BoardImageFormat>(id); });
            // The group covers rows 0 and 1 in columns 1 and 2. That space is free because the
            // first two table rows have no check box; a box added to the FEN row would overlap it.
            grid->addWidget(box, row, 1, 2, 2);
        }
        ++row;
    }
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseBtn");
    close->setAutoDefault(false);
    // reject also ends in done, so Close takes the same closing step as a copy that ends the
    // dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(close, row, 3);
}

// The order matters: OpenClipboardDialog prepares dialog_ and ShowBoxes reads it, so the other way
// round the controls would show the state from before this opening. The label is emptied to drop a
// GBR text left from an earlier one.
void TMyClipboard::Activate() {
    OpenClipboardDialog(session_, dialog_);
    ShowBoxes();
    gbrShown_->clear();
    buttons_[ClipboardButton::BoardImage]->setFocus();
}

void TMyClipboard::Execute() {
    Activate();
    exec();
}

void TMyClipboard::ShowBoxes() {
    for (auto& [field, box] : boxes_) {
        // Without the blocker, setChecked would emit toggled and run the handler that writes into
        // dialog_, as if the user had clicked.
        const QSignalBlocker blocker(box);
        box->setChecked(dialog_.boxes.*field);
    }
    const QSignalBlocker blocker(format_);
    // The format value doubles as the button id, so it has to lie between 0 and 3; button()
    // returns null for other ids.
    format_->button(static_cast<int>(dialog_.format))->setChecked(true);
}

void TMyClipboard::Click(ClipboardButton button) {
    const bool closes = ClipboardButtonClick(session_, dialog_, button, targets_);
    // The label is refreshed after each button, not just GBR, from whatever the click left in
    // dialog_.
    gbrShown_->setText(FromCp1252(dialog_.gbrShown));
    if (closes) accept();
}

// accept and reject both arrive here, which makes it the one place for the closing step whichever
// way the dialog ends.
void TMyClipboard::done(int result) {
    CloseClipboardDialog(session_, dialog_);
    QDialog::done(result);
}

// ---- TSetClipForm ---------------------------------------------------------------------------

TSetClipForm::TSetClipForm(QWidget* parent, Session& session) : QDialog(parent), session_(session) {
    setObjectName("TSetClipForm");
    setWindowTitle("Correspondence moves to clipboard");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(this);
    box->setObjectName("ClipNum");
    box->setToolTip("Default 3 at program start");
    auto* boxLayout = new QVBoxLayout(box);
    clipNum_ = new QButtonGroup(box);
    for (std::size_t i = 0; i < kClipNumItems.size(); ++i) {
        auto* radio = new QRadioButton(kClipNumItems[i], box);
        radio->setObjectName("ClipNum" + QString::number(i));
        clipNum_->addButton(radio, static_cast<int>(i));
        boxLayout->addWidget(radio);
    }
    // The stored value is the index of the item, not the number of pairs: "Just the last move"
    // stores 0, "3 whole pairs" stores 1 and "7 whole pairs" stores 5.
    connect(clipNum_, &QButtonGroup::idClicked, this,
            [this](int id) { session_.app.correspondenceMoves = id; });
    layout->addWidget(box);
    auto* note = new QLabel(kClipNumNote, this);
    note->setObjectName("ClipNumNote");
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    // OK only closes the form. The choice was stored when its radio was clicked, so leaving with
    // Esc keeps it as well.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    setMinimumWidth(280);
}

void TSetClipForm::Activate() {
    const QSignalBlocker blocker(clipNum_);
    // Only ids 0 to 5 have a radio. For another value button() returns null and the radios stay as
    // they were.
    if (QAbstractButton* button = clipNum_->button(session_.app.correspondenceMoves))
        button->setChecked(true);
}

void TSetClipForm::Execute() {
    Activate();
    exec();
}

}  // namespace qor
