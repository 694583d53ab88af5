/*
 * Scales hand-placed child widgets with the area by recomputing their geometry and font from
 * recorded design values. A resize runs Relayout at once, while a newly added child queues it.
 * Relayout picks one scale for both directions, collects the widgets to place, records the design
 * values of those seen for the first time, and then applies the scaled ones. Design values and
 * flags are kept as dynamic properties on the widgets themselves, so the area needs no list of its
 * children.
 */
#include "shell/scaled_area.h"

#include <QChildEvent>
#include <QFont>
#include <QLayout>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

namespace qor {

namespace {

constexpr const char* kDesignRect = "qorDesignRect";
constexpr const char* kDesignFont = "qorDesignFont";
constexpr const char* kScaleChildren = "qorScaleChildren";
constexpr const char* kWholeSquares = "qorWholeSquares";

// A layout sets the geometry of its widgets itself, so placing them here as well would make the
// two fight over the same rectangle.
bool ManagedByLayout(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent != nullptr && parent->layout() != nullptr &&
           parent->layout()->indexOf(const_cast<QWidget*>(widget)) >= 0;
}

// The widgets the area places: its own children and, inside panels that ask for it, theirs.
void Collect(QWidget* parent, std::vector<QWidget*>& into) {
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Child windows such as dialogs are skipped because their position is on the screen, not
        // in the area.
        if (widget == nullptr || widget->isWindow() || ManagedByLayout(widget)) continue;
        into.push_back(widget);
        if (widget->property(kScaleChildren).toBool()) Collect(widget, into);
    }
}

int Scaled(int value, double scale) {
    return static_cast<int>(std::lround(value * scale));
}

}  // namespace

ScaledArea::ScaledArea(QWidget* parent, QSize design) : QWidget(parent), design_(design) {
    setMinimumSize(design);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Only sets a flag; it takes effect at the next Relayout, which this call does not start.
void ScaledArea::ScaleChildrenOf(QWidget* panel) {
    panel->setProperty(kScaleChildren, true);
}

void ScaledArea::KeepWholeSquares(QWidget* board) {
    board->setProperty(kWholeSquares, true);
}

void ScaledArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void ScaledArea::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    // The event arrives while the child is still being constructed, before its maker can set a
    // geometry. Queuing the call lets that code finish first, so the recorded rectangle is the
    // intended one.
    if (event->added() && event->child()->isWidgetType())
        QMetaObject::invokeMethod(
            this, [this] { Relayout(); }, Qt::QueuedConnection);
}

void ScaledArea::Relayout() {
    // The smaller ratio wins, so the design fits both ways. For a 632 x 434 design in an area of
    // 948 x 868 the ratios are 1.5 and 2.0, giving 1.5; the scaled height is 651 and the top
    // margin (868 - 651) / 2 = 108.
    scale_ = std::max(1.0, std::min(static_cast<double>(width()) / design_.width(),
                                    static_cast<double>(height()) / design_.height()));
    std::vector<QWidget*> widgets;
    Collect(this, widgets);
    // Every widget keeps the rectangle and font it was given when the window was built; they
    // are read before any is changed, since a child takes its font from its panel.
    for (QWidget* widget : widgets) {
        // Recorded once and never refreshed, so repeated resizes scale from the design and do not
        // compound. A geometry set from outside later is overwritten by the next Relayout.
        if (!widget->property(kDesignRect).isValid())
            widget->setProperty(kDesignRect, widget->geometry());
        if (!widget->property(kDesignFont).isValid())
            widget->setProperty(kDesignFont, widget->font());
    }
    const int left = (width() - Scaled(design_.width(), scale_)) / 2;
    const int top = (height() - Scaled(design_.height(), scale_)) / 2;
    for (QWidget* widget : widgets) {
        const QRect design = widget->property(kDesignRect).toRect();
        // A widget inside a panel has coordinates relative to that panel, which has already been
        // moved by the margins, so they are added for direct children only.
        const bool inArea = widget->parentWidget() == this;
        QRect placed(Scaled(design.x(), scale_) + (inArea ? left : 0),
                     Scaled(design.y(), scale_) + (inArea ? top : 0),
                     Scaled(design.width(), scale_), Scaled(design.height(), scale_));
        if (widget->property(kWholeSquares).toBool()) {
            // Integer division rounds the width down to a multiple of 8, and the height is
            // replaced by it: a width of 450 gives a square of 448.
            const int side = std::max(8, placed.width() / 8 * 8);
            placed.setSize(QSize(side, side));
        }
        widget->setGeometry(placed);
        // A QFont has its size in points or in pixels, and the unused one reads as -1, so the
        // matching one is scaled.
        QFont font = widget->property(kDesignFont).value<QFont>();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale_);
        else if (font.pixelSize() > 0)
            font.setPixelSize(Scaled(font.pixelSize(), scale_));
        if (font != widget->font()) widget->setFont(font);
    }
}

}  // namespace qor
