/*
 * Fills a modal window with the opening classification of the open game. The constructor lays out
 * empty read-only fields; Activate then asks EcoFormActivate for a result, keeps it in
 * classification_ and copies its parts into the fields and the window title. The clipboard button
 * works from that kept copy, not from the fields. Execute shows the window only when Activate
 * succeeds.
 */
#include "shell/eco_form.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/logic/eco_form.h"
#include "shell/logic/key_map.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

QLineEdit* ReadOnlyField(QWidget* parent, const char* name, int width) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setMinimumWidth(width);
    return field;
}

}  // namespace

TECOForm::TECOForm(QWidget* parent, Session& session)
    : QDialog(parent), session_(session), ecoText_(ReadOnlyField(this, "ECOText", 60)) {
    setObjectName("TECOForm");
    setWindowTitle(FromCp1252(kEcoCaption));
    setModal(true);

    auto* title = new QLabel(FromCp1252(kEcoCaption), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* transposition = new QLabel(FromCp1252(kEcoTranspositionLabel), this);
    auto* nameLabel = new QLabel(FromCp1252(kEcoNameLabel), this);
    const char* names[] = {"Var1", "Var2", "Var3"};
    // Filled here because the fields need the constructed dialog as parent; until then names_
    // holds null pointers.
    for (std::size_t i = 0; i < names_.size(); ++i)
        names_[i] = ReadOnlyField(this, names[i], 300);

    auto* setClipboard = new QPushButton(FromCp1252(kEcoSetClipboardCaption), this);
    setClipboard->setObjectName("BitBtn1");
    // With auto-default off on this button and Help, Enter goes to Close, the default button, even
    // while one of them has the focus.
    setClipboard->setAutoDefault(false);
    connect(setClipboard, &QPushButton::clicked, this,
            [this] { EcoSetClipboard(session_, classification_); });
    auto* help = new QPushButton("Help", this);
    help->setObjectName("HelpBtn");
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [this] { session_.platform.ShowHelp(kMainWindowHelpTopic); });
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseBtn");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(title, 0, 0);
    grid->addWidget(ecoText_, 0, 1, Qt::AlignLeft);
    grid->addWidget(transposition, 1, 1);
    grid->addWidget(nameLabel, 2, 0);
    // The names go down column 1 from row 2: index 0 sits beside nameLabel, index 2 lands in row
    // 4.
    for (std::size_t i = 0; i < names_.size(); ++i)
        grid->addWidget(names_[i], 2 + static_cast<int>(i), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(setClipboard);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

bool TECOForm::Activate() {
    // Clearing comes before classifying, so when the table cannot be read the fields are blank and
    // the caption is the plain one, with nothing left from the game shown before.
    ecoText_->clear();
    for (QLineEdit* name : names_)
        name->clear();
    setWindowTitle(FromCp1252(kEcoCaption));
    const auto classification = EcoFormActivate(session_);
    if (!classification) return false;
    classification_ = *classification;
    ecoText_->setText(FromCp1252(classification_.code));
    for (std::size_t i = 0; i < names_.size(); ++i)
        names_[i]->setText(FromCp1252(classification_.names[i]));
    setWindowTitle(FromCp1252(classification_.caption));
    return true;
}

void TECOForm::Execute() {
    if (Activate()) exec();
}

}  // namespace qor
