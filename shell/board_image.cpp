/*
 * Shows the board as a ready-made picture, reports mouse clicks in board pixels and lays a text
 * strip over the lower left corner. A change of display, highlights or piece face, or a resize,
 * makes picture_ anew through PictureAt; painting then only draws it, unless it does not fit the
 * device. The strip's text is chosen in ShowStrip from typedText_, note_ and the focus.
 */
#include "shell/board_image.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

#include "shell/board_highlight_marks.h"
#include "shell/board_marks.h"
#include "shell/board_pictures.h"
#include "shell/vector_pieces.h"

namespace qor {

BoardImage::BoardImage(QWidget* parent, const BoardPictures& pictures, VectorPieces& vector)
    : QWidget(parent), pictures_(pictures), vector_(vector) {
    setObjectName("BoardImage");
    setCursor(Qt::CrossCursor);
    // Qt then does not clear the background first, so paintEvent has to cover the whole widget,
    // also when there is no board to draw.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the board the keyboard, so that a move can be typed on it.
    setFocusPolicy(Qt::ClickFocus);
    typed_ = new QLabel(this);
    typed_->setObjectName("TypedMove");
    typed_->setAutoFillBackground(true);
    typed_->setMargin(4);
    // Dark text on a pale strip, the same in both colour schemes, like the squares.
    QPalette strip = typed_->palette();
    strip.setColor(QPalette::Window, QColor(255, 255, 224));
    strip.setColor(QPalette::WindowText, QColor(0, 0, 0));
    typed_->setPalette(strip);
    QFont font = typed_->font();
    font.setBold(true);
    typed_->setFont(font);
    typed_->hide();
}

void BoardImage::SetDisplay(const BoardDisplay& display) {
    display_ = display;
    Recompose(devicePixelRatioF());
    update();
}

void BoardImage::SetHighlights(const BoardHighlights& highlights) {
    // Equal highlights cost no new picture; without a display there is nothing to hold them.
    if (!display_ || display_->highlights == highlights) return;
    display_->highlights = highlights;
    Recompose(devicePixelRatioF());
    update();
}

void BoardImage::SetVectorFace(bool vector) {
    vectorFace_ = vector;
    if (display_) Recompose(devicePixelRatioF());
    update();
}

QImage BoardImage::PictureAt(double devicePixelRatio) const {
    if (!display_) return {};
    // A width of 500 at ratio 1.5 is 750 device pixels, 93.75 a square, rounded to 94; the picture
    // is then 752 wide. The least is 1, for a widget without width.
    const int square = std::max(1, static_cast<int>(std::lround(width() * devicePixelRatio / 8)));
    QImage picture = ComposeBoard(*display_, pictures_, vectorFace_ ? &vector_ : nullptr, square);
    DrawBoardHighlights(picture, *display_, square);
    PaintBoardMarks(picture, *display_, square);
    // Set only after the drawing: a painter on an image with a ratio counts in logical units, and
    // the marks would be scaled twice.
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

// The board at its design size whatever the widget's, and without the highlights.
QImage BoardImage::DesignPicture() const {
    if (!display_) return {};
    QImage picture =
        ComposeBoard(*display_, pictures_, vectorFace_ ? &vector_ : nullptr, kSquareSize);
    PaintBoardMarks(picture, *display_, kSquareSize);
    return picture;
}

void BoardImage::Recompose(double devicePixelRatio) {
    picture_ = PictureAt(devicePixelRatio);
}

void BoardImage::ShowTypedMove(const QString& text) {
    typedText_ = text;
    // An empty text leaves the note in place, and the strip falls back to it.
    if (!text.isEmpty()) note_.clear();
    ShowStrip();
}

QString BoardImage::TypedMoveShown() const {
    return typed_->isVisible() ? typedText_ : QString();
}

void BoardImage::ShowNote(const QString& text) {
    note_ = text;
    ShowStrip();
}

QString BoardImage::StripShown() const {
    return typed_->isVisible() ? typed_->text() : QString();
}

void BoardImage::ShowStrip() {
    // Where keys go is plain to see: the strip stands while the board has the keyboard.
    QString text = typedText_;
    // Typed text goes before a note, and a note before the prompt.
    if (text.isEmpty()) text = note_;
    if (text.isEmpty() && hasFocus() && isEnabled()) text = QStringLiteral("Type a move");
    typed_->setText(text);
    typed_->setVisible(!text.isEmpty());
    if (!text.isEmpty()) PlaceTypedMove();
    update();
}

void BoardImage::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ShowStrip();
}

void BoardImage::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    note_.clear();
    ShowStrip();
}

void BoardImage::PlaceTypedMove() {
    // Sized first, since the place depends on the height: a strip of 24 in a board of 400 goes to
    // y 372.
    typed_->adjustSize();
    typed_->move(4, height() - typed_->height() - 4);
    typed_->raise();
}

void BoardImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (display_) Recompose(devicePixelRatioF());
    if (typed_->isVisible()) PlaceTypedMove();
}

void BoardImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!isEnabled() || !display_) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    // A rendering into an image of another ratio (a screen of its own, a grab) gets a board
    // drawn for that ratio, not this one stretched.
    const QPaintDevice* target =
        painter.paintEngine() != nullptr && painter.paintEngine()->paintDevice() != nullptr
            ? painter.paintEngine()->paintDevice()
            : painter.device();
    const double ratio = target->devicePixelRatioF();
    // Rounding to whole squares shifts the width by up to 4 device pixels, so a small difference
    // is normal: 752 / 1.5 is about 501.3 against 500. A test for equality would compose the board
    // again on every paint.
    if (picture_.isNull() || std::abs(picture_.devicePixelRatio() - ratio) > 1e-9 ||
        std::abs(picture_.width() / ratio - width()) >= 8)
        Recompose(ratio);
    painter.drawImage(QRectF(rect()), picture_);
}

// Scales by the width in both directions, so the widget is taken to be square. At twice
// kBoardSize, position 101 gives 50. floor turns -0.5 into -1, where a plain cast would give 0 and
// count a point outside as on the board.
QPoint BoardImage::BoardPixel(QPointF position) const {
    const double perPixel = width() > 0 ? static_cast<double>(kBoardSize) / width() : 1.0;
    return QPoint(static_cast<int>(std::floor(position.x() * perPixel)),
                  static_cast<int>(std::floor(position.y() * perPixel)));
}

void BoardImage::mousePressEvent(QMouseEvent* event) {
    note_.clear();
    emit Pressed(BoardPixel(event->position()), event->button(), event->modifiers());
}

void BoardImage::mouseReleaseEvent(QMouseEvent* event) {
    emit Released(BoardPixel(event->position()), event->button(), event->modifiers());
}

}  // namespace qor
