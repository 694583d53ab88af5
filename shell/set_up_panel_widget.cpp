/*
 * Builds the position set-up panel from fixed coordinates and ties its controls to the session's
 * set-up state. A press in the piece chooser or on a check box goes straight to the set-up logic,
 * which works on the session; ShowState then brings the session's values back into the widgets. OK
 * and Abort change nothing here and are passed on as signals. The constructor draws no pictures
 * and reads no state, so the owner has to call DrawChoice and ShowState before the panel is shown,
 * and again when the pictures or the state change.
 */
#include "shell/set_up_panel_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "shell/board_pictures.h"
#include "shell/logic/set_up_panel.h"
#include "shell/panel_face.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// The two columns must fit the panel: the right one ends at 106 + 116 = 222, two pixels inside the
// width of 224.
constexpr int kPanelWidth = 224;
constexpr int kChoiceLeft = 4;
constexpr int kColumnLeft = 106;  // the column right of Choice
constexpr int kColumnWidth = 116;

QLabel* PanelLabel(QWidget* parent, const char* name, std::string_view text, QRect geometry,
                   Qt::Alignment alignment = Qt::AlignCenter) {
    auto* label = new QLabel(FromCp1252(text), parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    // The geometry is fixed, so a caption wider than its rectangle has to wrap; the heights given
    // by the callers leave room for the lines.
    label->setWordWrap(true);
    return label;
}

}  // namespace

ChoiceImage::ChoiceImage(QWidget* parent) : QLabel(parent) {
    setObjectName("Choice");
    setCursor(Qt::PointingHandCursor);
}

void ChoiceImage::mousePressEvent(QMouseEvent* event) {
    // The position is relative to the label, and the picture has exactly the label's size, so it
    // is also a pixel of the picture.
    emit Pressed(event->position().toPoint());
}

TSetUpPanel::TSetUpPanel(QWidget* parent, Session& session, const BoardPictures& pictures)
    : QWidget(parent), session_(session), pictures_(pictures) {
    setObjectName("SetUp");
    GivePanelFace(this);
    // Set before the children are created; they inherit this size unless they set a font of their
    // own, as the check boxes do.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    auto* start = PanelLabel(this, "StartLabel", kSetUpStartLabel, QRect(kChoiceLeft, 2, 96, 18));
    QFont bold = start->font();
    bold.setBold(true);
    start->setFont(bold);

    choice_ = new ChoiceImage(this);
    choice_->setGeometry(kChoiceLeft, 22, kChoiceColumns * kChoiceCell, kChoiceRows * kChoiceCell);
    choice_->setToolTip(FromCp1252(kChoiceHint));
    connect(choice_, &ChoiceImage::Pressed, this, [this](QPoint pixel) {
        ChoiceMouseDown(session_, pixel.x(), pixel.y());
        // The press may have changed the active item, so SelectedImage is refreshed at once from
        // the session.
        ShowState();
    });

    PanelLabel(this, "ActiveItemLabel", kActiveItemLabel, QRect(kColumnLeft, 22, kColumnWidth, 16));
    selected_ = new QLabel(this);
    selected_->setObjectName("SelectedImage");
    selected_->setGeometry(kColumnLeft + (kColumnWidth - kChoiceCell) / 2, 40, kChoiceCell,
                           kChoiceCell);
    PanelLabel(this, "ClickBoardLabel", kClickBoardLabel, QRect(kColumnLeft, 92, kColumnWidth, 44));

    whiteMove_ = Box("WhiteMove", kWhiteMoveCaption);
    whiteMove_->setGeometry(kColumnLeft, 142, kColumnWidth, 20);
    whiteMove_->setToolTip(FromCp1252(kWhiteMoveHint));
    // clicked reports the user's clicks only, so ShowState can set the box without calling the
    // logic again.
    connect(whiteMove_, &QCheckBox::clicked, this,
            [this](bool checked) { WhiteMoveClick(session_, checked); });
    PanelLabel(this, "NoEnPassantLabel", kNoEnPassantLabel,
               QRect(kColumnLeft, 164, kColumnWidth, 30));

    // Each entry holds the address of the member to fill, so one loop creates, places and connects
    // the four boxes and stores each pointer where ShowState expects it.
    const struct {
        QCheckBox** box;
        const char* name;
        std::string_view caption;
        CastlingBox which;
    } castling[] = {{&whiteOO_, "WhiteOO", kWhiteOOCaption, CastlingBox::WhiteOO},
                    {&whiteOOO_, "WhiteOOO", kWhiteOOOCaption, CastlingBox::WhiteOOO},
                    {&blackOO_, "BlackOO", kBlackOOCaption, CastlingBox::BlackOO},
                    {&blackOOO_, "BlackOOO", kBlackOOOCaption, CastlingBox::BlackOOO}};
    int top = 198;
    for (const auto& entry : castling) {
        QCheckBox* box = Box(entry.name, entry.caption);
        box->setGeometry(kColumnLeft, top, kColumnWidth, 20);
        // The boxes stand at 198, 220, 242 and 264. After the loop top is 286, which puts the
        // label below them at 288 and its end at 304, above the buttons at 322.
        top += 22;
        // Copied so that the lambda can hold it by value; the table is a local of the constructor
        // and is gone when a click arrives.
        const CastlingBox which = entry.which;
        connect(box, &QCheckBox::clicked, this,
                [this, which](bool checked) { CastlingBoxClick(session_, which, checked); });
        *entry.box = box;
    }
    PanelLabel(this, "AmendLabel", kAmendLabel, QRect(kColumnLeft, top + 2, kColumnWidth, 16));

    abort_ = new QPushButton(FromCp1252(kSetUpAbortCaption), this);
    abort_->setObjectName("SetUpAbort");
    abort_->setGeometry(kChoiceLeft, 322, 96, 28);
    abort_->setAutoDefault(false);
    connect(abort_, &QPushButton::clicked, this, [this] { emit AbortClicked(); });
    ok_ = new QPushButton(FromCp1252(kSetUpOkCaption), this);
    ok_->setObjectName("SetUpOK");
    ok_->setGeometry(kColumnLeft, 322, kColumnWidth, 28);
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { emit OkClicked(); });

    // The buttons end at 322 + 28 = 350, which leaves a margin of ten pixels at the bottom.
    resize(kPanelWidth, 360);
}

QCheckBox* TSetUpPanel::Box(const char* name, std::string_view caption) {
    auto* box = new QCheckBox(FromCp1252(caption), this);
    box->setObjectName(name);
    // "White can O-O-O" has to fit beside the piece chooser.
    QFont narrow = box->font();
    // Half a point below the panel's own size of 8.
    narrow.setPointSizeF(7.5);
    box->setFont(narrow);
    return box;
}

void TSetUpPanel::DrawChoice() {
    QImage picture(kChoiceColumns * kChoiceCell, kChoiceRows * kChoiceCell, QImage::Format_RGB32);
    // Stays visible as a plain grey field while no board pictures are loaded; a later call with
    // pictures replaces it.
    picture.fill(Qt::gray);
    if (pictures_.Loaded()) {
        QPainter painter(&picture);
        for (int column = 0; column < kChoiceColumns; ++column)
            for (int row = 0; row < kChoiceRows; ++row)
                painter.drawImage(column * kChoiceCell, row * kChoiceCell,
                                  pictures_.Picture(qor::ChoicePicture(column, row)));
    }
    choice_->setPixmap(QPixmap::fromImage(picture));
}

void TSetUpPanel::ShowState() {
    const SetUpState& setUp = session_.setUp;
    // The first pair fixes the element type for the whole list, which is why the others can be
    // plain braces.
    for (auto [box, checked] : {std::pair{whiteMove_, setUp.whiteMove},
                                {whiteOO_, setUp.whiteOO},
                                {whiteOOO_, setUp.whiteOOO},
                                {blackOO_, setUp.blackOO},
                                {blackOOO_, setUp.blackOOO}}) {
        // Keeps the box from signalling a change that came from the session itself; the box is
        // still repainted.
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    // Without loaded pictures SelectedImage keeps what it showed before, while the check boxes
    // above are updated either way.
    if (pictures_.Loaded())
        selected_->setPixmap(QPixmap::fromImage(pictures_.Picture(SelectedPicture(session_))));
}

}  // namespace qor
