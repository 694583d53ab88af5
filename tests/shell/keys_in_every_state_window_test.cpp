// Every key of the key map, with every modifier state, in every state the main window has:
// none ends the program. While a position is set up, the keys of commands that need a game
// position do nothing, as their menu items are disabled.
#include <QApplication>
#include <QTimer>
#include <functional>

#include "core/types.h"
#include "shell/qor_application.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class KeysInEveryState : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        Watch();
        // Keys may open windows of their own: each is closed as soon as it shows.
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start();
    }
    void TearDown() override {
        closer.stop();
        application()->platform = nullptr;
        application()->window = nullptr;
        application()->end = nullptr;
        WindowTest::TearDown();
    }
    // A fatal error is counted instead of ending the test program.
    void Watch() {
        application()->platform = &platform;
        application()->window = window.get();
        application()->end = [this] { ++ended; };
    }
    void Restart() {
        StartWindow();
        Watch();
    }
    void Create() {
        platform.QueueAnswer(Answer::No);  // to the save question, if a game is modified
        window->RunCommand(Command::SetUpPosition);
        ASSERT_TRUE(GetSession().app.setUpMode);
    }
    static QorApplication* application() { return static_cast<QorApplication*>(qApp); }

    QTimer closer;
    int ended = 0;
};

TEST_F(KeysInEveryState, NoKeyEndsTheProgram) {
    struct State {
        const char* what;
        std::function<void()> enter;
        bool settingUp;
    };
    const State states[] = {
        {"no game", [this] { Restart(); }, false},
        {"a new game",
         [this] {
             Restart();
             NewGame();
         },
         false},
        {"a game of four moves, at its end",
         [this] {
             Restart();
             NewGame();
             for (auto [from, to] :
                  {std::pair{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}})
                 Drag(from, to);
         },
         false},
        {"a game of two moves, back at its start",
         [this] {
             Restart();
             NewGame();
             Drag("e2", "e4");
             Drag("e7", "e5");
             window->RunCommand(Command::StartOfGame);
         },
         false},
        {"an empty set-up board, begun with no game",
         [this] {
             Restart();
             Create();
         },
         true},
        {"a set-up board with only the white king, begun over a game",
         [this] {
             Restart();
             NewGame();
             Drag("e2", "e4");
             Create();
             GetSession().setUp.board.Put(5, 1, piece::WhiteKing);
             GetSession().setUp.whiteKingPlaced = true;
             window->Redraw();
         },
         true},
        {"a set-up board left by a FEN import that failed",
         [this] {
             Restart();
             platform.clipboard = "not a position";
             window->RunCommand(Command::ImportFen);
         },
         true},
    };
    const int keys[] = {
        Qt::Key_Return, Qt::Key_Escape, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home,
        Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,     Qt::Key_F1,  Qt::Key_F2,
        Qt::Key_F3,     Qt::Key_F4,     Qt::Key_F5,     Qt::Key_F6,       Qt::Key_F7,  Qt::Key_F8,
        Qt::Key_F9,     Qt::Key_F10,    Qt::Key_F11,    Qt::Key_F12,      Qt::Key_A};
    const Qt::KeyboardModifiers modifierStates[] = {Qt::NoModifier, Qt::ShiftModifier,
                                                    Qt::ControlModifier, Qt::AltModifier,
                                                    Qt::ControlModifier | Qt::ShiftModifier};
    // The state is entered afresh for each key; the modifier states follow one another.
    for (const State& state : states) {
        for (const int key : keys) {
            state.enter();
            ASSERT_EQ(GetSession().app.setUpMode, state.settingUp) << state.what;
            const MoveNode* before = GetSession().app.currentNode;
            for (const Qt::KeyboardModifiers modifiers : modifierStates) {
                SCOPED_TRACE(std::string(state.what) + ", key " +
                             QKeySequence(key | modifiers).toString().toStdString());
                Press(key, modifiers);
                ASSERT_EQ(ended, 0) << platform.questions.back().text;
                // Only a new game (F4) ends set-up; no other key touches the position.
                if (state.settingUp && key != Qt::Key_F4) {
                    EXPECT_TRUE(GetSession().app.setUpMode) << "still setting up";
                    EXPECT_EQ(GetSession().app.currentNode, before);
                }
            }
        }
    }
}

}  // namespace
}  // namespace qor::testing
