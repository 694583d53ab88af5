// TAboutBox: the program's name, the version text and the home-page address with a button
// that copies it.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;

namespace qor {

class TAboutBox final : public QDialog {
    Q_OBJECT
  public:
    TAboutBox(QWidget* parent, const QString& address, std::function<void()> copyAddress);
    void SetVersion(const QString& version);

  private:
    QLabel* version_;
};

}  // namespace qor
