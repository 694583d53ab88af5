// ValidBox: the move list. It keeps the order it is given (the logic sorts), shows the lines
// in a fixed-pitch font and reports a press on a line; the right button opens the pop-up
// menu without changing the selection.
#pragma once

#include <QListWidget>

namespace qor {

class ValidBox final : public QListWidget {
    Q_OBJECT
  public:
    explicit ValidBox(QWidget* parent);
    // The selected line, or an empty text.
    QString SelectedLine() const;

  signals:
    void LinePressed(Qt::KeyboardModifiers modifiers);
    void RightPressed(QPoint pixel);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The second click of a double click lands on the list the first one refreshed: it
    // plays nothing, whether it comes as a press or as the double-click event.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool SecondClickOfADoubleClick(const QMouseEvent* event) const;
    quint64 lastPressTime_ = 0;
    QPoint lastPressPoint_;
    bool pressedBefore_ = false;
};

}  // namespace qor
