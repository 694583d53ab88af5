// The help window: our own help pages, one HTML page per topic number, shown beside the
// program (not modal) at the topic that F1 or a Help item asks for.
#pragma once

#include <QDialog>

class QTextBrowser;

namespace qor {

class HelpWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent);
    // Shows the page file; its links lead to the other pages of the same folder.
    void ShowPage(const QString& file);
    QString CurrentPage() const;
    QString PageText() const;

  private:
    QTextBrowser* browser_;
};

}  // namespace qor
