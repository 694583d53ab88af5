/*
 * Lets the user pick a folder, narrow down and mark its games, and write the marked ones to one
 * output. User changes go into dialog_ first; where they can alter the list, ShowList rebuilds it
 * from dialog_.Items(), so the widgets are never the source of the selection. A row number in
 * fileList_ is used as the index for dialog_.Select, which ties both to the same order. Activate
 * has to fill the form before exec shows it.
 */
#include "shell/dir_pgn_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "shell/folder_list.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

QPushButton* Button(QWidget* parent, const char* name, std::string_view caption) {
    auto* button = new QPushButton(FromCp1252(caption), parent);
    button->setObjectName(name);
    // Keeps Enter, pressed elsewhere in the form, from triggering one of these buttons.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* Box(QWidget* parent, const char* name, std::string_view caption) {
    auto* box = new QCheckBox(FromCp1252(caption), parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

TDirPGNForm::TDirPGNForm(QWidget* parent, Session& session) : QDialog(parent), dialog_(session) {
    setObjectName("TDirPGNForm");
    setWindowTitle(FromCp1252(kDirPgnCaption));
    setModal(true);

    dirListBox_ = new FolderList(this);
    dirListBox_->setObjectName("DirListBox");
    dirListBox_->setMinimumSize(300, 260);
    connect(dirListBox_, &FolderList::FolderChosen, this,
            [this](const std::filesystem::path& folder) { ChooseFolder(folder); });
    nowat_ = new QLabel(this);
    nowat_->setObjectName("Nowat");
    nowat_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    fileList_ = new QListWidget(this);
    fileList_->setObjectName("FileList");
    fileList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList_->setToolTip(FromCp1252(kDirPgnFileHint));
    fileList_->setMinimumSize(220, 260);
    // The signal does not say which rows changed, so the state of each row is reported again.
    connect(fileList_, &QListWidget::itemSelectionChanged, this, [this] {
        for (int row = 0; row < fileList_->count(); ++row)
            dialog_.Select(static_cast<std::size_t>(row), fileList_->item(row)->isSelected());
    });

    myGames_ = Box(this, "MyGames", kMyGamesCaption);
    // A changed filter can alter which items are listed or marked, so the list is rebuilt from
    // dialog_ afterwards.
    connect(myGames_, &QCheckBox::toggled, this, [this](bool on) {
        dialog_.SetMyGamesOnly(on);
        ShowList();
    });
    completed_ = Box(this, "Completed", kCompletedCaption);
    connect(completed_, &QCheckBox::toggled, this, [this](bool on) {
        dialog_.SetCompletedOnly(on);
        ShowList();
    });
    noComment_ = Box(this, "NoComment", kNoCommentCaption);
    // Set before the connect, so that taking over the value from dialog_ does not send it back as
    // a change. The same holds for the next two boxes; none of the three rebuilds the list.
    noComment_->setChecked(dialog_.SuppressComment());
    connect(noComment_, &QCheckBox::toggled, this,
            [this](bool on) { dialog_.SetSuppressComment(on); });
    variations_ = Box(this, "Variations", kVariationsCaption);
    variations_->setChecked(dialog_.Variations());
    connect(variations_, &QCheckBox::toggled, this, [this](bool on) { dialog_.SetVariations(on); });
    noMoveComments_ = Box(this, "NoMoveComments", kNoMoveCommentsCaption);
    noMoveComments_->setChecked(dialog_.LeaveOutMoveComments());
    connect(noMoveComments_, &QCheckBox::toggled, this,
            [this](bool on) { dialog_.SetLeaveOutMoveComments(on); });

    resetSelected_ = Button(this, "ResetSelected", kSelectAllCaption);
    connect(resetSelected_, &QPushButton::clicked, this, [this] {
        // The selection is made in dialog_ and then redrawn, instead of being set on the rows
        // directly.
        dialog_.SelectAll();
        ShowList();
    });
    writePgn_ = Button(this, "WritePGN", kWritePgnCaption);
    connect(writePgn_, &QPushButton::clicked, this, &TDirPGNForm::WritePgn);
    auto* close = Button(this, "CloseBtn", "Close");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The list stands in a group whose caption says how to select.
    auto* fileGroup = new QGroupBox(FromCp1252(kDirPgnFileHint), this);
    fileGroup->setObjectName("FileGroup");
    auto* fileLayout = new QVBoxLayout(fileGroup);
    fileLayout->setContentsMargins(4, 4, 4, 4);
    // Adding the list to this layout makes the group its parent in place of the form.
    fileLayout->addWidget(fileList_);
    auto* lists = new QHBoxLayout;
    lists->addWidget(dirListBox_, 3);
    lists->addWidget(fileGroup, 2);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(myGames_);
    boxes->addWidget(completed_);
    boxes->addWidget(noComment_);
    boxes->addWidget(variations_);
    boxes->addWidget(noMoveComments_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetSelected_);
    buttons->addWidget(writePgn_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nowat_);
    layout->addLayout(lists);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
}

void TDirPGNForm::Execute() {
    Activate();
    exec();
}

void TDirPGNForm::Activate() {
    // dialog_ settles the folder first; the folder list and the file list are then both filled
    // from it.
    dialog_.Activate();
    dirListBox_->ShowFolder(dialog_.Folder());
    ShowList();
}

void TDirPGNForm::ChooseFolder(const std::filesystem::path& folder) {
    dialog_.ChooseFolder(folder);
    // When the choice came from the folder list, it may already show this folder and is left
    // alone. A call from elsewhere moves it along.
    if (dirListBox_->Folder() != folder) dirListBox_->ShowFolder(folder);
    ShowList();
}

void TDirPGNForm::ShowList() {
    nowat_->setText(FromPathText(dialog_.Folder().string()));
    // The list's own selection signals would hand the half-built selection back.
    const QSignalBlocker blocker(fileList_);
    fileList_->clear();
    for (const ExportListItem& item : dialog_.Items()) {
        // Passing the list to the constructor appends the item at once. That has to come before
        // setSelected, which has no effect on an item outside a list.
        auto* line = new QListWidgetItem(FromPathText(item.name), fileList_);
        line->setSelected(item.selected);
    }
}

void TDirPGNForm::WritePgn() {
    // The output is asked for while the form still takes input; without one, nothing is written
    // and the form stays as it was.
    const std::optional<std::filesystem::path> output = dialog_.ChooseOutput();
    if (!output) return;
    // Hiding a modal dialog would end it: it stays in view, closed to clicks, while it writes.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // WriteTo blocks the event loop, so pending events run now to let the disabled form and the
    // wait cursor appear.
    QApplication::processEvents();
    dialog_.WriteTo(*output);
    // Override cursors form a stack, and this removes the one pushed above. Without it the wait
    // cursor would stay for the whole application.
    QApplication::restoreOverrideCursor();
    setEnabled(true);
}

}  // namespace qor
