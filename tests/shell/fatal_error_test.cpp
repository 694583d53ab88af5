// A FatalError raised inside an event handler reaches the application object, which shows
// "Error : " + text + "?" with the single Yes button, frees the window's pictures and ends
// the program (here: tells the test instead of ending).
#include <QApplication>
#include <QTest>

#include "game/game_tree.h"
#include "shell/qor_application.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class ShellFatalError : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        application()->platform = &platform;
        application()->window = window.get();
        application()->end = [this] { ++ended; };
    }
    void TearDown() override {
        application()->platform = nullptr;
        application()->window = nullptr;
        application()->end = nullptr;
        WindowTest::TearDown();
    }
    static QorApplication* application() { return static_cast<QorApplication*>(qApp); }
    int ended = 0;
};

TEST_F(ShellFatalError, ABoardValueOutOfRangeStopsAtTheEventBoundary) {
    NewGame();
    // A square holding no piece code: the redraw after the next move cannot draw it.
    GetSession().position.Put(4, 5, 14);
    Drag("e2", "e4");
    ASSERT_EQ(ended, 1);
    ASSERT_FALSE(platform.questions.empty());
    EXPECT_EQ(platform.questions.back().text, "Error : Unrecognised piece?");
    EXPECT_EQ(platform.questions.back().buttons, Buttons::Yes);
    EXPECT_FALSE(window->Pictures().Loaded()) << "the pictures were freed";
}

// Mended: the program ended and the moves made since the last save were gone with it.
TEST_F(ShellFatalError, TheGameInProgressIsSavedBesideItsFileFirst) {
    NewGame();
    const std::filesystem::path file = folder.Path() / "game.qor";
    GetSession().app.gameFileName = file.string();
    Drag("d2", "d4");
    Drag("e7", "e5");
    GetSession().position.Put(4, 6, 14);
    Drag("g1", "f3");  // the move is made, then the redraw stops on the square
    ASSERT_EQ(ended, 1);
    const std::filesystem::path recovered = folder.Path() / "game (recovered).qor";
    ASSERT_TRUE(std::filesystem::exists(recovered));
    ASSERT_FALSE(platform.questions.empty());
    EXPECT_EQ(platform.questions.back().text, "Error : Unrecognised piece?");
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().text,
              "The game in progress has been saved to " + recovered.string() + ".");

    HeadlessPlatform readerPlatform;
    Session reader(readerPlatform);
    qor::NewGame(reader, false);
    reader.app.gameFileName = recovered.string();
    ASSERT_TRUE(LoadGame(reader, false));
    EXPECT_EQ(reader.tree.NodeCount, 4);
}

}  // namespace
}  // namespace qor::testing
