/*
 * Runs a modal list in which a single click is the whole answer: it stores the row and closes the
 * dialog. Choose forgets the last answer, fills the list, runs the dialog and returns what is
 * stored, so leaving without a click gives nullopt and the same dialog can be shown again.
 */
#include "shell/tree_dialogs.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "shell/text_codec.h"

namespace qor {

LineChoiceDialog::LineChoiceDialog(QWidget* parent, const char* name, const QString& caption,
                                   const QString& label, const QString& listName,
                                   const QString& hint, bool fixedPitch)
    : QDialog(parent), list_(new QListWidget(this)) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    list_->setObjectName(listName);
    list_->setToolTip(hint);
    if (fixedPitch) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
        list_->setFont(font);
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(true);  // the moves run on in columns
        list_->setResizeMode(QListView::Adjust);
    }
    // Moving the selection with the arrow keys does not send itemClicked and so chooses nothing.
    // The row is stored before accept ends the exec in Choose.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        chosen_ = static_cast<std::size_t>(list_->row(item));
        accept();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(label, this));
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(fixedPitch ? 520 : 260, 320);
}

std::optional<std::size_t> LineChoiceDialog::Choose(const std::vector<std::string>& lines,
                                                    std::optional<std::size_t> selected) {
    chosen_.reset();
    list_->clear();
    for (const std::string& line : lines)
        list_->addItem(FromCp1252(line));
    // An index past the end is ignored. The selected line is only a starting point and is not
    // returned unless it is clicked.
    if (selected && *selected < lines.size()) list_->setCurrentRow(static_cast<int>(*selected));
    exec();
    return chosen_;
}

}  // namespace qor
