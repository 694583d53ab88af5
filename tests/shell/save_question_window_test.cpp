// The save question before a command: closed without an answer it cancels the command and
// the game stays as it was, moves and all.
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class SaveQuestion : public WindowTest {
  protected:
    // A game of one move, saved, then a second move not saved.
    void ModifiedGame() {
        NewGame();
        Drag("e2", "e4");
        saved = folder.Path() / "Kept.qor";
        platform.QueueSaveFile(saved);
        window->RunCommand(Command::SaveAs);
        Drag("e7", "e5");
        ASSERT_TRUE(GetSession().app.modified);
        platform.questions.clear();
    }
    bool BackupFileExists() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".bck") return true;
        return false;
    }
    std::filesystem::path saved;
};

TEST_F(SaveQuestion, ClosedWithoutAnAnswerItCancelsTheCommand) {
    struct Case {
        const char* what;
        Command command;
    };
    const Case cases[] = {
        {"File > New", Command::NewGame},
        {"File > Open", Command::OpenGame},
        {"File > Create", Command::SetUpPosition},
        {"File > Import > FEN", Command::ImportFen},
        {"File > Merge", Command::Merge},
        {"the first recent file", Command::OpenRecentFile},
        {"Tools > Backup", Command::BackupAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModifiedGame();
        const int detailsShown = details.shown;
        platform.QueueOpenFile(saved);  // what an Open dialog would be answered with
        platform.clipboard = "8/8/8/4k3/8/8/8/4K3 w - - 0 1";
        platform.QueueAnswer(Answer::Cancel);
        window->RunCommand(c.command, 1);
        ASSERT_EQ(platform.questions.size(), 1u);
        EXPECT_EQ(platform.questions.front().text, "Game in progress - Save current game?");
        EXPECT_EQ(CurrentLongMove(), " e7-e5") << "the unsaved move is still there";
        EXPECT_TRUE(GetSession().app.modified);
        EXPECT_FALSE(GetSession().app.setUpMode);
        EXPECT_EQ(details.shown, detailsShown);
        EXPECT_FALSE(BackupFileExists());
        EXPECT_EQ(GetSession().app.gameFileName.Str(), saved.string());
    }
}

// No lets a command replace the game; a command that keeps it open leaves it modified, so
// that Exit still asks.
TEST_F(SaveQuestion, NoKeepsTheGameModifiedUntilItIsReplaced) {
    struct Case {
        const char* what;
        Command command;
        bool openTheSavedFile;  // else the Open dialog is cancelled
        bool replaced;
        bool modifiedAfter;
        const char* currentMove;  // afterwards
    };
    const Case cases[] = {
        {"Tools > Backup keeps the game", Command::BackupAll, false, false, true, " e7-e5"},
        {"File > Open, dialog cancelled", Command::OpenGame, false, false, true, " e7-e5"},
        {"File > Open of the saved file", Command::OpenGame, true, true, false, " e2-e4"},
        // The details dialog's OK marks the new game modified.
        {"File > New", Command::NewGame, false, true, true, "Start node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModifiedGame();
        if (c.command == Command::OpenGame)
            platform.QueueOpenFile(c.openTheSavedFile ? std::optional(saved) : std::nullopt);
        platform.QueueAnswer(Answer::No);
        window->RunCommand(c.command);
        const auto saveQuestions = std::count_if(
            platform.questions.begin(), platform.questions.end(),
            [](const auto& q) { return q.text == "Game in progress - Save current game?"; });
        EXPECT_EQ(saveQuestions, 1) << "asked once";
        EXPECT_EQ(GetSession().app.modified, c.modifiedAfter);
        EXPECT_EQ(CurrentLongMove(), c.currentMove);
        if (!c.replaced) {
            // Exit asks, and Cancel keeps the program running.
            platform.QueueAnswer(Answer::Cancel);
            window->close();
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(platform.questions.back().text, "Game in progress - Save it?");
        }
    }
}

// The question offers Cancel, and Cancel keeps the game as it is.
TEST_F(SaveQuestion, TheQuestionOffersCancel) {
    ModifiedGame();
    platform.QueueAnswer(Answer::Cancel);
    window->RunCommand(Command::NewGame);
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
}

// Looking over a game changes nothing: opening another afterwards asks no question.
TEST_F(SaveQuestion, NotAskedForAGameLookedOverButNotChanged) {
    ModifiedGame();
    window->RunCommand(Command::Save);
    ASSERT_FALSE(GetSession().app.modified);
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"moving about",
         [&] {
             Press(Qt::Key_Home);
             Press(Qt::Key_PageDown);
             Press(Qt::Key_End);
             window->RunCommand(Command::StartOfGame);
             window->RunCommand(Command::EndOfGame);
         }},
        {"a piece picked and dropped back", [&] { Drag("g1", "g1"); }},
        {"an empty square clicked", [&] { Click("d5"); }},
        {"the caret put in the comment and moved",
         [&] {
             auto* memo = window->findChild<QWidget*>("CommentMemo");
             QTest::mouseClick(memo, Qt::LeftButton);
             QTest::keyClick(memo, Qt::Key_Left);
             QTest::keyClick(memo, Qt::Key_End);
         }},
        {"the game details closed with Escape",
         [&] {
             details.confirm = false;
             window->RunCommand(Command::GameDetails);
             details.confirm = true;
         }},
        {"the game details confirmed as they were",
         [&] { window->RunCommand(Command::GameDetails); }},
        {"the game score shown and hidden",
         [&] {
             window->RunCommand(Command::GameScore);
             window->RunCommand(Command::GameScore);
         }},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_FALSE(GetSession().app.modified) << step.what;
    }
    platform.questions.clear();
    platform.QueueOpenFile(saved);
    window->RunCommand(Command::OpenGame);
    EXPECT_TRUE(platform.questions.empty()) << platform.questions.front().text;
}

}  // namespace
}  // namespace qor::testing
