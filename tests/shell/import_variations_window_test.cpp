// The "Variations as variations" box of the import dialogs: in the language dialog of
// Import > Clipboard (and only there, not when the language is chosen from the menu) and in
// the PGN listing, whose import then keeps the variations of the text.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "shell/logic/commands.h"
#include "shell/select_pgn_form.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

using ImportVariationsWindow = WindowTest;

const char* const kGame =
    "[Event \"Lines\"]\n\n1. e4 (1. d4 d5) e5 (1... c5 {Sicilian}) 2. Nf3 *\n";

// The children of the root and of the game's first move, in ring order.
std::string Alternatives(const Session& session) {
    std::string text;
    for (const MoveNode* parent : {session.app.rootNode, session.app.rootNode->FirstChild}) {
        const MoveNode* first = parent->FirstChild;
        for (const MoveNode* child = first; child != nullptr;) {
            std::string move = child->ShortMove.Str();
            if (!move.empty() && move.front() == ' ') move.erase(0, 1);
            text += move + (child->IsGameMove ? "" : "'") + " ";
            child = child->NextSibling;
            if (child == first) break;
        }
        text += "/ ";
    }
    return text;
}

// On the language dialog the next command opens: the box's visibility, then it is ticked
// (when `tick`) and the dialog is closed.
void OnLanguageDialog(bool tick, bool& boxShown) {
    QTimer::singleShot(0, [tick, &boxShown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "TLingoSelect");
        auto* box = dialog->findChild<QCheckBox*>("VariationsBox");
        ASSERT_NE(box, nullptr);
        boxShown = box->isVisible();
        if (tick && !box->isChecked()) QTest::mouseClick(box, Qt::LeftButton);
        dialog->accept();
    });
}

TEST_F(ImportVariationsWindow, TheClipboardImportOffersTheBoxAndKeepsTheVariations) {
    platform.clipboard = kGame;
    bool shown = false;
    OnLanguageDialog(false, shown);
    window->RunCommand(Command::ImportFromClipboard);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Alternatives(GetSession()), "e4 / e5 / ");
    EXPECT_EQ(GetSession().app.rootNode->FirstChild->Comment, "1. d4 d5");

    OnLanguageDialog(true, shown);
    window->RunCommand(Command::ImportFromClipboard);
    EXPECT_EQ(Alternatives(GetSession()), "e4 d4' / e5 c5' / ");

    // Choosing the language from the menu does not offer it.
    OnLanguageDialog(false, shown);
    window->RunCommand(Command::Language);
    EXPECT_FALSE(shown);
}

TEST_F(ImportVariationsWindow, TheListingsBoxGoesWithTheGameChosen) {
    const std::filesystem::path file = folder.Path() / "lines.pgn";
    std::ofstream(file, std::ios::binary) << kGame;
    auto* form = window->findChild<TSelectPGNForm*>("TSelectPGNForm");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->Activate(file));
    auto* box = form->findChild<QCheckBox*>("VariationsBox");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    bool shown = true;
    OnLanguageDialog(false, shown);
    form->ChooseRow(1);
    EXPECT_FALSE(shown);  // the listing has its own box
    EXPECT_EQ(Alternatives(GetSession()), "e4 d4' / e5 c5' / ");
}

}  // namespace
}  // namespace qor::testing
