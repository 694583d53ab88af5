// LastFewBox, "Latest - F7": the last few moves up to the current one in the list LastFew.
// It shows the lines the logic made and reports presses (with the row's pixel) and double
// clicks.
#pragma once

#include <QGroupBox>
#include <QListWidget>
#include <string>
#include <vector>

namespace qor {

class LastFewList final : public QListWidget {
    Q_OBJECT
  public:
    explicit LastFewList(QWidget* parent);

  signals:
    void Pressed(QPoint pixel, Qt::MouseButton button);
    void DoubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TLastFewBox final : public QGroupBox {
    Q_OBJECT
  public:
    explicit TLastFewBox(QWidget* parent);
    // The lines, Windows-1252, oldest first.
    void ShowLines(const std::vector<std::string>& lines);
    LastFewList* List() const { return list_; }

  private:
    LastFewList* list_;
};

}  // namespace qor
