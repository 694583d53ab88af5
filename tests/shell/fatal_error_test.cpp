// A FatalError raised inside an event handler reaches the application object, which shows
// "Error : " + text + "?" with the single Yes button, frees the window's pictures and ends
// the program (here: tells the test instead of ending).
#include <QApplication>
#include <QTest>

#include "shell/qor_application.h"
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

}  // namespace
}  // namespace qor::testing
