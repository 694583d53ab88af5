// The engine analysis panel: a window beside the main window (Tools > Engine analysis) that
// shows what EngineAnalysis gives it: the engine's status, up to three lines, Start/Stop,
// "Add line as variation" and the engine settings. The engine's output is read when its
// descriptor says there is some and on a short timer, so the board never waits for it.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "shell/logic/engine_analysis.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSocketNotifier;
class QSpinBox;
class QTimer;

namespace qor {

class TEnginePanel final : public QDialog {
    Q_OBJECT
  public:
    TEnginePanel(QWidget* parent, Session& session);
    ~TEnginePanel() override;

    EngineAnalysis& Analysis() { return analysis_; }
    // Told after a line went into the game, so that the window shows the changed tree.
    void OnLineAdded(std::function<void()> afterAdd) { afterAdd_ = std::move(afterAdd); }
    // Reads the engine and shows its state; the timer and the notifier call it.
    void Refresh();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void StartClick();
    void AddLineClick();
    void SettingChanged();
    void WatchOutput();

    Session& session_;
    EngineAnalysis analysis_;
    QLabel* status_;
    QListWidget* lines_;
    QPushButton* start_;
    QPushButton* addLine_;
    std::vector<EngineLineRow> shown_;  // the lines as the list shows them
    QLineEdit* path_;
    QSpinBox* threads_;
    QSpinBox* hash_;
    QSpinBox* lineCount_;
    QCheckBox* finishedServerGames_;
    QTimer* timer_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int watched_ = -1;
    std::function<void()> afterAdd_;
};

// Shows the window's one engine panel, made on first use.
TEnginePanel& ShowEnginePanel(QWidget* window, Session& session);

}  // namespace qor
