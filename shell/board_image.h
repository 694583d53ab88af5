// BoardImage: the 384 x 384 board of the main window. It shows the picture the last redraw
// composed (blank while disabled) and reports mouse presses and releases in board pixels;
// what they mean is decided by the move entry.
#pragma once

#include <QImage>
#include <QWidget>

namespace qor {

class BoardImage final : public QWidget {
    Q_OBJECT
  public:
    explicit BoardImage(QWidget* parent);
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

  signals:
    void Pressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Released(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace qor
