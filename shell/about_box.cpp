/*
 * Builds a small modal dialog, with the icon beside the texts and the copy button and OK below.
 * The address and the action that copies it are handed to the constructor, so the dialog itself
 * never touches the clipboard. The version label starts empty and is filled by SetVersion.
 */
#include "shell/about_box.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

TAboutBox::TAboutBox(QWidget* parent, const QString& address, std::function<void()> copyAddress)
    : QDialog(parent), version_(new QLabel(this)) {
    setObjectName("TAboutBox");
    setWindowTitle("About");
    setModal(true);
    auto* product = new QLabel("QOR Chess", this);
    product->setObjectName("ProductName");
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    product->setFont(big);
    auto* purpose =
        new QLabel("Recording, annotating and keeping\ncorrespondence chess games", this);
    auto* versionCaption = new QLabel("Version", this);
    version_->setObjectName("VersionValue");
    auto* home = new QLabel(address, this);
    home->setObjectName("Address");
    home->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = new QPushButton("Copy address to clipboard", this);
    copy->setObjectName("CopyAddress");
    // Keeps Enter for OK; a dialog's push buttons are otherwise candidates for the default button.
    copy->setAutoDefault(false);
    // Captured by value because clicks come after the constructor's parameter is gone. The
    // function must not be empty, since calling an empty one throws.
    connect(copy, &QPushButton::clicked, this, [copyAddress] { copyAddress(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* picture = new QLabel(this);
    // A dialog without an icon of its own gets the application's from windowIcon().
    picture->setPixmap(windowIcon().pixmap(64, 64));
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(purpose);
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(versionCaption);
    versionRow->addWidget(version_);
    versionRow->addStretch();
    texts->addLayout(versionRow);
    texts->addWidget(home);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(copy, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
}

void TAboutBox::SetVersion(const QString& version) {
    version_->setText(version);
}

}  // namespace qor
