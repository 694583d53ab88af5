// A folder list in the manner of a directory list box: the chain of folders from the root
// down to the current one, then the current folder's subfolders, each line indented by its
// depth. Clicking a line makes that folder the current one. It lists what is on disk and
// reports the choice; what the choice means is for its owner.
#pragma once

#include <QListWidget>
#include <filesystem>

namespace qor {

class FolderList final : public QListWidget {
    Q_OBJECT
  public:
    explicit FolderList(QWidget* parent);

    // Shows the folder (its ancestors and subfolders) without reporting a choice.
    void ShowFolder(const std::filesystem::path& folder);
    const std::filesystem::path& Folder() const { return folder_; }
    // The folder a line stands for.
    std::filesystem::path FolderOf(const QListWidgetItem* item) const;

  signals:
    // A line was clicked: that folder is now the current one.
    void FolderChosen(const std::filesystem::path& folder);

  private:
    std::filesystem::path folder_;
};

}  // namespace qor
