// The main window's client area: its controls are placed in the fixed design coordinates of
// the 632 x 434 window and scaled with it, so that a larger window shows a larger board with
// the labels, the move list and the comment box in the same places beside it. The area keeps
// the design's proportions and centres the scaled design in whatever size it is given.
#pragma once

#include <QSize>
#include <QWidget>

namespace qor {

class ScaledArea final : public QWidget {
    Q_OBJECT
  public:
    ScaledArea(QWidget* parent, QSize design);

    QSize sizeHint() const override { return design_; }
    QSize minimumSizeHint() const override { return design_; }

    // Design pixels to widget pixels: at least 1, the design size filling the area.
    double Scale() const { return scale_; }

    // The controls inside `panel` are placed by hand as well and are scaled with it; without
    // this only the panel's own rectangle and font are (a panel with a layout needs no more).
    static void ScaleChildrenOf(QWidget* panel);
    // The widget's side is kept a multiple of 8 pixels, so that the board's squares are
    // whole pixels at every size.
    static void KeepWholeSquares(QWidget* board);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // A control added later is placed once its maker has given it its design rectangle.
    void childEvent(QChildEvent* event) override;

  private:
    void Relayout();

    QSize design_;
    double scale_ = 1.0;
};

}  // namespace qor
