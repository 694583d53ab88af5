// The text editor window: its control and the editor's rules stay in step through typing,
// finding and replacing, and the menus follow the text's state.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <fstream>

#include <QDialog>
#include <QLabel>
#include "shell/edit_form.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Takes one file through loading, typing, finding, replacing and saving in the editor form. The
// control holds lines that end in a plain line feed while the file has carriage returns as well,
// so the test compares both texts. The steps build on each other: the typed words are part of what
// is replaced and saved.
class EditWindow : public WindowTest {
  protected:
    TEditForm* Form() { return window->findChild<TEditForm*>("TEditForm"); }
};

TEST_F(EditWindow, TypedTextIsFoundReplacedAndSaved) {
    const std::filesystem::path file = folder.Path() / "notes.txt";
    { std::ofstream(file, std::ios::binary) << "Nf3 is good\r\nNf3 again\r\n"; }
    TEditForm* form = Form();
    ASSERT_NE(form, nullptr);
    form->show();
    ASSERT_TRUE(form->OpenFile(file));
    EXPECT_EQ(form->Txt()->toPlainText(), "Nf3 is good\nNf3 again\n");
    EXPECT_FALSE(form->Item("Save1")->isEnabled());

    form->Txt()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->Txt(), "Nf3!");
    EXPECT_TRUE(form->Editor().Modified());
    EXPECT_TRUE(form->Item("Save1")->isEnabled());

    // The search text is in lower case on purpose: finding "Nf3" shows that case is ignored.
    form->findChild<QLineEdit*>("FindText")->setText("nf3");
    form->findChild<QLineEdit*>("ReplaceText")->setText("Ng1-f3");
    // Typing left the cursor at the end, so it goes back to reach the first match.
    form->Txt()->moveCursor(QTextCursor::Start);
    form->FindNext();
    EXPECT_EQ(form->Txt()->textCursor().selectedText(), "Nf3");
    form->Replace(true);
    // Two matches come from the file and the third from the typed "Nf3!".
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"3 replacement(s)"});
    EXPECT_EQ(form->Txt()->toPlainText(), "Ng1-f3 is good\nNg1-f3 again\nNg1-f3!");
    form->Item("Save1")->trigger();
    std::ifstream in(file, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, "Ng1-f3 is good\r\nNg1-f3 again\r\nNg1-f3!");
    form->hide();
}

// The find and replace labels underline their letter instead of showing a literal "&", and
// Alt with that letter goes to their field.
TEST_F(EditWindow, TheFindLabelsShowTheirMnemonic) {
    TEditForm* form = Form();
    ASSERT_NE(form, nullptr);
    auto* dialog = form->findChild<QDialog*>("ReplaceDialog1");
    ASSERT_NE(dialog, nullptr);
    for (const auto& [label, field] :
         {std::pair{"FindLabel", "FindText"}, std::pair{"ReplaceLabel", "ReplaceText"}}) {
        auto* shown = dialog->findChild<QLabel*>(label);
        ASSERT_NE(shown, nullptr) << label;
        EXPECT_EQ(shown->buddy(), dialog->findChild<QLineEdit*>(field)) << label;
    }
}

}  // namespace
}  // namespace qor::testing
