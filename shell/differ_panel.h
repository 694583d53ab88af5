// DifferPanel, the material difference: the pieces one side has more of, drawn into the image
// DifferTable. A click on the panel, on the table or on DifferCancel asks for it to be hidden.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <vector>

#include "platform/platform.h"
#include "shell/logic/panel_material.h"

namespace qor {

class BoardPictures;

class ClickableImage final : public QLabel {
    Q_OBJECT
  public:
    ClickableImage(QWidget* parent, const char* name);

  signals:
    void Clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TDifferPanel final : public QGroupBox {
    Q_OBJECT
  public:
    TDifferPanel(QWidget* parent, Platform& platform);
    // DifferTable: sixteen light squares in two rows of eight, and the pictures over them.
    void ShowTable(const std::vector<MaterialPicture>& table, const BoardPictures& pictures);
    QImage Table() const;

  signals:
    void HideRequested();

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    ClickableImage* table_;
};

}  // namespace qor
