// Library > Reference collections: the PGN files the opening tree reads, each with the state
// of its index; Add and Remove, and Build with a progress bar and Cancel. The build runs on
// a thread of its own (shell/logic/reference_collections.h); the form polls its progress.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "platform/platform.h"
#include "shell/logic/reference_collections.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qor {

class TReferenceCollectionsForm final : public QDialog {
    Q_OBJECT
  public:
    TReferenceCollectionsForm(QWidget* parent, Platform& platform,
                              std::filesystem::path startDirectory);

    // Lists the collections again (on showing the form and after each change). Shown, the
    // form builds each index that is not up to date, one after the other.
    void Refresh();
    // Builds the chosen collection's index (the Build button); nothing while one is running.
    void BuildChosen();
    bool Building() const { return build_.Running(); }

    // The list or an index has changed: the opening tree reloads.
    std::function<void()> onCollectionsChanged;
    // Before a build replaces an index: the opening tree lets go of it.
    std::function<void()> onBuildStarting;

  protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

  private:
    void AddClicked();
    void RemoveClicked();
    void Poll();
    void ShowButtons();
    // Starts the build of the first collection whose index is not up to date, if any.
    void BuildNextThatNeedsIt();
    std::optional<std::size_t> ChosenRow() const;

    Platform& platform_;
    std::filesystem::path startDirectory_;
    std::vector<reference::Collection> collections_;
    std::vector<CollectionLine> lines_;
    bool closeWhenStopped_ = false;
    CollectionBuild build_;
    QTableWidget* table_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* buildButton_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* close_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLabel* progress_ = nullptr;
    QListWidget* report_ = nullptr;
    QTimer* poll_ = nullptr;
};

}  // namespace qor
