// An up-down button: two small arrow buttons one above the other, each reporting its click.
#pragma once

#include <QWidget>

class QToolButton;

namespace qor {

class SpinButton final : public QWidget {
    Q_OBJECT
  public:
    SpinButton(QWidget* parent, const char* name);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

  signals:
    void UpClicked();
    void DownClicked();

  private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace qor
