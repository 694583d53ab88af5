/*
 * Fills the list from one folder: its ancestors from the root down, then its visible subfolders.
 * ShowFolder rebuilds the lines each time and stores the full path in each item, since the text
 * holds just an indented name. A click reads that path back, shows the folder and then emits
 * FolderChosen, while a direct call to ShowFolder emits nothing.
 */
#include "shell/folder_list.h"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <system_error>
#include <vector>

#include "shell/qt_platform.h"
#include "storage/natural_order.h"

namespace qor {

namespace fs = std::filesystem;

namespace {
constexpr int kPathRole = Qt::UserRole + 1;
}  // namespace

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    setObjectName("DirList");
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The path is copied out first because ShowFolder clears the list, which deletes the
        // clicked item.
        const fs::path folder = FolderOf(item);
        ShowFolder(folder);
        emit FolderChosen(folder);
    });
}

fs::path FolderList::FolderOf(const QListWidgetItem* item) const {
    return item != nullptr ? QStringToPath(item->data(kPathRole).toString()) : fs::path();
}

void FolderList::ShowFolder(const fs::path& folder) {
    std::error_code error;
    fs::path shown = fs::absolute(folder, error).lexically_normal();
    if (error) shown = folder;
    // A trailing separator leaves an empty file name, so "/srv/games/" becomes "/srv/games";
    // otherwise the chain would hold the folder twice. The root has no relative part and is kept
    // as it is.
    if (shown.has_relative_path() && !shown.has_filename()) shown = shown.parent_path();
    folder_ = shown;

    clear();
    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [this](const fs::path& path, const QString& text, int depth, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + text, this);
        item->setData(kPathRole, PathToQString(path));
        return item;
    };

    // The chain from the root down to the folder.
    std::vector<fs::path> chain;
    // The root is its own parent, which ends the walk. "/srv/games" yields "/srv/games", "/srv"
    // and "/", turned round afterwards so that the root comes first at depth 0.
    for (fs::path step = shown;; step = step.parent_path()) {
        chain.push_back(step);
        if (step == step.parent_path() || step.empty()) break;
    }
    std::reverse(chain.begin(), chain.end());
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const fs::path& step : chain) {
        const QString name =
            step.has_filename() ? PathToQString(step.filename()) : PathToQString(step);
        current = add(step, name, depth++, open);
    }

    // Its subfolders, sorted, hidden ones left out.
    std::vector<fs::path> children;
    // A folder that can't be read ends the loop and leaves just the chain. The type test has an
    // error code of its own, so one unreadable entry is skipped without stopping the rest.
    for (fs::directory_iterator it(shown, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        std::error_code kind;
        if (it->is_directory(kind)) children.push_back(it->path());
    }
    std::sort(children.begin(), children.end(), [](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.filename().native(), b.filename().native());
    });
    // depth now equals the length of the chain, so the subfolders stand one step further in than
    // the current folder: three levels for "/srv/games", which is six spaces.
    for (const fs::path& child : children)
        add(child, PathToQString(child.filename()), depth, closed);

    if (current != nullptr) setCurrentItem(current);
}

}  // namespace qor
