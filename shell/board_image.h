// BoardImage: the board of the main window, 384 x 384 at the window's default size and
// larger with the window. It draws the last redraw's description at the size it has and at
// the screen's device pixel ratio, and reports mouse presses and releases in board pixels
// (0..383 over the board, whatever its size on the screen); what they mean is decided by the
// move entry. While a move is typed on it, the text shows over its lower edge.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

#include "shell/logic/board_display.h"

class QLabel;

namespace qor {

class BoardPictures;
class VectorPieces;

class BoardImage final : public QWidget {
    Q_OBJECT
  public:
    BoardImage(QWidget* parent, const BoardPictures& pictures, VectorPieces& vector);
    // The position to draw; drawn at once at the widget's size and ratio.
    void SetDisplay(const BoardDisplay& display);
    // New marks on the position drawn last (a piece picked or let go).
    void SetHighlights(const BoardHighlights& highlights);
    // Whether the pieces come from the vector images (the default) or the picture set.
    void SetVectorFace(bool vector);
    bool VectorFace() const { return vectorFace_; }
    // The board as drawn last, in device pixels (its devicePixelRatio says at which ratio).
    const QImage& Picture() const { return picture_; }
    // The board drawn for a device pixel ratio at the widget's present size.
    QImage PictureAt(double devicePixelRatio) const;
    // The board at its design size, 384 x 384, as the clipboard and the printout take it.
    QImage DesignPicture() const;
    // The move being typed, shown over the board; empty hides it.
    void ShowTypedMove(const QString& text);
    QString TypedMoveShown() const;
    // A note in the strip ("e4 : This square is empty") until a key is typed or the board
    // is clicked again; empty clears it.
    void ShowNote(const QString& text);
    // The strip as shown: the typed move, else the note, else while the board has the
    // keyboard the word that keys go here; empty while hidden.
    QString StripShown() const;

  signals:
    void Pressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Released(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void ShowStrip();
    QPoint BoardPixel(QPointF position) const;
    void Recompose(double devicePixelRatio);
    void PlaceTypedMove();

    const BoardPictures& pictures_;
    VectorPieces& vector_;
    std::optional<BoardDisplay> display_;
    bool vectorFace_ = true;
    QImage picture_;
    QLabel* typed_ = nullptr;
    QString typedText_;
    QString note_;
};

}  // namespace qor
