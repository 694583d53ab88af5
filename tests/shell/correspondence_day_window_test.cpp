// A day of correspondence play in the window, as a user goes through it: the game opened, the
// opponent's move typed with its number and the reply after it, the stamps, the
// correspondence text copied, the move sent to the (stand-in) server, the games fetched and
// the game printed to PDF. The game file, the clipboard texts and the PDF's text are checked.
// It runs off screen with the other window tests and on a real X server under Xvfb.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../support/played_moves.h"
#include "../support/xfcc_mock_server.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/print_to_pdf.h"
#include "shell/xfcc_forms.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"
#include "xfcc/password_store.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game on the server after each side's moves.
std::string Scenario(const char* moves) {
    return std::string(R"({"password": "pw", "games": [{"id": "7", "white": "Me", )") +
           R"("black": "Otto", "event": "Email Cup", "myTurn": true, "hasWhite": true, )" +
           R"("moves": ")" + moves + R"("}]})";
}

class CorrespondenceDay : public WindowTest {
  protected:
    void SetUp() override {
        // The passwords live in a data folder of the test's own; no desktop keyring is asked.
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (data != nullptr) savedData_ = data;
        if (bus != nullptr) savedBus_ = bus;
        setenv("XDG_DATA_HOME", (home_.Path() / "data").c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        WindowTest::SetUp();
        std::string reason;
        if (!server_.Start(home_.Path() / "server", false, reason)) GTEST_SKIP() << reason;
        ASSERT_TRUE(xfcc::PasswordStore({home_.Path() / "data" / "qor-chess", false})
                        .Store("ICCF", "me", "pw"));
        GetSession().settings.serverAccounts = {{"ICCF", server_.Url(), "me"}};
    }
    void TearDown() override {
        WindowTest::TearDown();
        if (savedData_)
            setenv("XDG_DATA_HOME", savedData_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (savedBus_) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus_->c_str(), 1);
    }
    // Yesterday's state: 1. e4 sent to the server, the file kept in the ICCF folder.
    fs::path YesterdaysGame() {
        HeadlessPlatform quiet;
        Session writer(quiet);
        qor::NewGame(writer, false);
        RebuildLegalMoves(writer);
        test_support::PlayMoves(writer, {"e4"});
        writer.app.currentNode->Sent = "6 Mar ";
        writer.header.White = "Me";
        writer.header.Black = "Otto";
        writer.header.Tournament = "Email Cup";
        writer.header.MyRef = "xfcc:ICCF:7";
        writer.header.IPlayed = PlayedAs::White;
        writer.header.Comment = std::string(
            "A long note on the game, as a player keeps one: the opening, the plan, the time.");
        const fs::path file = fs::path(GetSession().app.startDirectory.Str()) / "ICCF" / "7.qor";
        fs::create_directories(file.parent_path());
        EXPECT_TRUE(qor::WriteGame(writer, file.string()));
        return file;
    }
    void Type(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, text);
        Press(Qt::Key_Return);
    }
    // Events handled until the condition holds or ten seconds pass.
    bool WaitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    ScratchFolder home_;
    test_support::XfccMockServer server_;
    std::optional<std::string> savedData_;
    std::optional<std::string> savedBus_;
};

TEST_F(CorrespondenceDay, FromTheOpponentsMoveToThePrintout) {
    const fs::path file = YesterdaysGame();
    server_.SetScenario(Scenario("1.e4 e5"));

    // Morning: the game opened; the opponent's move typed from the server's e-mail, with its
    // number, and the reply after it.
    platform.QueueOpenFile(file);
    window->RunCommand(Command::OpenGame);
    ASSERT_EQ(GetSession().app.gameFileName.Str(), file.string());
    Type("1... e5");
    Type("2. Nf3");
    ASSERT_EQ(CurrentLongMove(), "Ng1-f3");
    EXPECT_TRUE(platform.messages.empty()) << platform.MessageTexts().front();

    // The reply goes to the server once the user says Yes; accepted, it is stamped as F8
    // stamps it, with the game in PGN on the clipboard.
    server_.ClearLog();
    QString asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* confirmation = qobject_cast<TSendMoveForm*>(widget);
                confirmation != nullptr && confirmation->isVisible()) {
                asked = confirmation->findChild<QLabel*>("Question")->text();
                confirmation->findChild<QPushButton*>("SendButton")->click();
            }
    });
    poll.start(50);
    window->RunCommand(Command::SendMove);
    poll.stop();
    EXPECT_EQ(asked, "Send to ICCF, game 7: move 2. Nf3?");
    ASSERT_TRUE(WaitFor([&] {
        return server_.RequestLog().find("<MakeAMove") != std::string::npos;
    })) << platform.MessageTexts().back();
    EXPECT_NE(server_.RequestLog().find("Nf3"), std::string::npos) << server_.RequestLog();
    ASSERT_TRUE(WaitFor([&] { return GetSession().app.currentNode->Sent.Str() == "7 Mar "; }));
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_NE(platform.clipboard->find("[White \"Me\"]"), std::string::npos) << *platform.clipboard;
    EXPECT_NE(platform.clipboard->find("1.e4 e5 2.Nf3"), std::string::npos) << *platform.clipboard;

    // F10 for the e-mail copy to the opponent: the correspondence text, the last move pairs.
    platform.questions.clear();
    Press(Qt::Key_F10);
    EXPECT_NE(platform.clipboard->find("\tMe - Otto"), std::string::npos) << *platform.clipboard;
    EXPECT_NE(platform.clipboard->find("2.\tNf3"), std::string::npos) << *platform.clipboard;
    EXPECT_EQ(platform.clipboard->find("[Event"), std::string::npos);
    EXPECT_TRUE(platform.questions.empty()) << "a stamp on the last move asks nothing";
    if (GetSession().app.modified) Press(Qt::Key_F3);
    EXPECT_FALSE(GetSession().app.modified);

    // Evening: the opponent has answered; Fetch my games brings the move into the open game.
    server_.SetScenario(Scenario("1.e4 e5 2.Nf3 Nc6"));
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TFetchGamesForm*>(QApplication::activeModalWidget());
        if (form == nullptr) return;
        form->Fetch();
        form->accept();
    });
    window->RunCommand(Command::FetchMyGames);
    ASSERT_TRUE(WaitFor([&] { return FileText(file).find("Nb8-c6") != std::string::npos; }))
        << FileText(file);
    const std::string saved = FileText(file);
    EXPECT_NE(saved.find("Ng1-f3"), std::string::npos);
    EXPECT_NE(saved.find("7 Mar"), std::string::npos) << "the Sent stamp kept in the file";
    EXPECT_NE(saved.find("\r\n"), std::string::npos);

    // The game printed to PDF, its text read back.
    const fs::path pdf = folder.Path() / "day.pdf";
    std::ostringstream errors;
    ASSERT_EQ(PrintGameToPdf({file.string(), pdf.string()}, {folder.Path()}, errors), 0)
        << errors.str();
    const fs::path text = folder.Path() / "day.txt";
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "pdftotext is not installed";
    const std::string printed = FileText(text);
    for (const char* expected : {"Otto", "Email Cup", "Nf3", "Nc6", "the time."})
        EXPECT_NE(printed.find(expected), std::string::npos) << expected << " in\n" << printed;
}

}  // namespace
}  // namespace qor::testing
