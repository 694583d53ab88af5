// The face of the panels that stand on the main window's grey: the light grey of the toolbar,
// so that they read as raised controls and not as holes in the window.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace qor {

inline const QColor kPanelFace(192, 192, 192);

inline void GivePanelFace(QWidget* panel) {
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kPanelFace);
    panel->setPalette(palette);
}

}  // namespace qor
