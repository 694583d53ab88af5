// The opponent's reply copied from an e-mail and brought in with Import > Clipboard: added to
// the open game, received today, instead of replacing it with a bare copy.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class OpponentsReply : public WindowTest {
  protected:
    // The language dialog the import shows first, accepted as it stands.
    void AcceptLanguageDialog() {
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
    }
};

TEST_F(OpponentsReply, IsAddedToTheOpenGameAndTheGameKeepsItsFile) {
    NewGame();
    Drag("e2", "e4");
    Drag("e7", "e5");
    Drag("g1", "f3");
    const std::filesystem::path file = folder.Path() / "Smith.qor";
    platform.QueueSaveFile(file);
    window->RunCommand(Command::SaveAs);
    const std::string white = GetSession().header.White.Str();

    platform.clipboard = "Dear Smith,\r\n\r\n2... Nc6\r\n\r\nBest wishes";
    platform.QueueAnswer(Answer::Yes);
    AcceptLanguageDialog();
    window->RunCommand(Command::ImportFromClipboard);
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text, "The clipboard continues this game. Add 2... Nc6 to it?");
    EXPECT_EQ(CurrentLongMove(), "Nb8-c6");
    EXPECT_EQ(GetSession().app.currentNode->IsGameMove, 1);
    EXPECT_EQ(GetSession().app.currentNode->Received.Str(), "7 Mar ");
    EXPECT_EQ(GetSession().app.gameFileName.Str(), file.string()) << "still the game's own file";
    EXPECT_EQ(GetSession().header.White.Str(), white);
    EXPECT_EQ(window->windowTitle().toStdString(), "QOR Chess : " + file.string());
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Added 2... Nc6, received today"});
    QApplication::processEvents();
    EXPECT_TRUE(Board()->hasFocus()) << "ready for the answer to be typed";
    // F3 keeps it in the game's file.
    Press(Qt::Key_F3);
    EXPECT_FALSE(GetSession().app.modified);
}

}  // namespace
}  // namespace qor::testing
