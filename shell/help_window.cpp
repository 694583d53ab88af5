/*
 * Shows local help pages in a non-modal window around a text browser. The browser holds all the
 * state: its source is the current page, and its history serves the Back button.
 */
#include "shell/help_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qor {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    setObjectName("HelpWindow");
    setWindowTitle("QOR Chess Help");
    setModal(false);
    resize(560, 520);
    // Web links open in the desktop's own browser.
    browser_->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* contents = buttons->addButton("&Contents", QDialogButtonBox::ActionRole);
    QPushButton* back = buttons->addButton("&Back", QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    // The contents page is looked up beside the current page: from "/help/moves.html" it opens
    // "/help/index.html". ShowPage must have loaded a page first.
    connect(contents, &QPushButton::clicked, this, [this] {
        browser_->setSource(QUrl::fromLocalFile(
            QFileInfo(browser_->source().toLocalFile()).dir().filePath("index.html")));
    });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
}

void HelpWindow::ShowPage(const QString& file) {
    browser_->setSource(QUrl::fromLocalFile(file));
    show();
    // The window may already be open behind another one, where show alone would not bring it
    // forward.
    raise();
    activateWindow();
}

QString HelpWindow::CurrentPage() const {
    return browser_->source().toLocalFile();
}

QString HelpWindow::PageText() const {
    return browser_->toPlainText();
}

}  // namespace qor
