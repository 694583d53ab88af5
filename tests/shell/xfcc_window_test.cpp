// The server accounts dialog and the Fetch my games window driven through their controls:
// accounts are checked before they are kept, the password goes to the store and nowhere
// else, and the fetch window lists the games of the chosen server.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "../support/played_moves.h"
#include "../support/xfcc_mock_server.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/logic/commands.h"
#include "shell/logic/settings_file.h"
#include "shell/xfcc_forms.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"
#include "xfcc/server_line.h"

namespace qor::testing {
namespace {

// Reads the bytes unchanged, so that the \r\n at the end of a settings line can be searched for. A
// file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test an accounts dialog built on the window's session and a password store inside the
// scratch folder. Tests of the fetch and send windows mostly build their own form and take only
// the session and the folder from here.
class XfccWindows : public WindowTest {
  protected:
    void SetUp() override {
        // The base class comes first, because the lines below already use its folder and the
        // session.
        WindowTest::SetUp();
        store = std::make_unique<xfcc::PasswordStore>(
            xfcc::PasswordStore::Options{folder.Path() / "data", false});
        form = std::make_unique<TServerAccountsForm>(nullptr, GetSession(), *store);
        grid = form->findChild<QTableWidget*>("AccountsGrid");
    }
    // Writes one account into the grid as a user would type it. The row is added first when it is
    // missing, since an item can only be set in an existing cell. The grid takes over the new
    // items and drops the old ones, so a row can be filled again and again.
    void Fill(int row, const char* name, const char* url, const char* user) {
        if (grid->rowCount() <= row) grid->setRowCount(row + 1);
        grid->setItem(row, 0, new QTableWidgetItem(name));
        grid->setItem(row, 1, new QTableWidgetItem(url));
        grid->setItem(row, 2, new QTableWidgetItem(user));
    }
    QString Problem() const { return form->findChild<QLabel*>("Problem")->text(); }

    // Declared before the form and so destroyed after it, because the form was given a reference
    // to this store.
    std::unique_ptr<xfcc::PasswordStore> store;
    std::unique_ptr<TServerAccountsForm> form;
    // Owned by the form; the pointer is only good while the form exists.
    QTableWidget* grid = nullptr;
};

TEST_F(XfccWindows, AccountsAreCheckedThenKeptInTheSettings) {
    form->Load();
    struct Case {
        const char* name;
        const char* url;
        const char* user;
        const char* problem;
    };
    // Each case breaks one rule and leaves the other fields acceptable, so the message can be tied
    // to that field. All of them reuse row 0.
    for (const Case& c : {Case{"", "https://a/", "me", "Every account needs a name."},
                          Case{"ICCF", "www.iccf.com", "me", "must begin with http"},
                          Case{"ICCF", "https://a/", "", "ICCF needs a user name."}}) {
        Fill(0, c.name, c.url, c.user);
        // accept is called directly, as the dialog's confirmation would do. With a problem found,
        // nothing reaches the settings, not even in part.
        form->accept();
        EXPECT_TRUE(Problem().contains(c.problem)) << Problem().toStdString();
        EXPECT_TRUE(GetSession().settings.serverAccounts.empty());
    }
    // The blanks around the name are cut before names are compared: " ICCF " clashes with "ICCF"
    // in the next row.
    Fill(0, " ICCF ", "https://www.iccf.com/XfccBasic.asmx", "me");
    Fill(1, "ICCF", "https://b/", "you");
    form->accept();
    EXPECT_TRUE(Problem().contains("Two accounts are named ICCF.")) << Problem().toStdString();

    // Only the second row is changed. The first still reads " ICCF " in the grid, and the expected
    // list shows it kept as "ICCF".
    Fill(1, "LSS", "http://lss/xfcc", "you");
    form->accept();
    const std::vector<ServerAccount> expected{{"ICCF", "https://www.iccf.com/XfccBasic.asmx", "me"},
                                              {"LSS", "http://lss/xfcc", "you"}};
    EXPECT_EQ(GetSession().settings.serverAccounts, expected);
    // Loading fills the grid from the settings again, so two rows mean that both accounts were
    // really kept.
    form->Load();
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(XfccWindows, ThePasswordGoesToTheStoreAndNowhereElse) {
    GetSession().settings.serverAccounts = {{"ICCF", "https://a/", "me"}};
    form->Load();
    // The current row decides whose password is being kept, so it is chosen before the password is
    // entered.
    grid->setCurrentCell(0, 0);
    form->findChild<QLineEdit*>("Password")->setText("Secret-123");
    form->KeepPassword();
    // The store is asked with the account name and the user name together, the pair the password
    // was kept under.
    EXPECT_EQ(store->Lookup("ICCF", "me"), "Secret-123");
    EXPECT_TRUE(form->findChild<QLineEdit*>("Password")->text().isEmpty());
    const QString note = form->findChild<QLabel*>("PasswordState")->text();
    EXPECT_TRUE(note.startsWith("Password of ICCF kept in")) << note.toStdString();
    EXPECT_FALSE(note.contains("Secret-123"));
    // The accounts are confirmed before the settings are written, so the file is checked in the
    // state it has after normal use of the dialog.
    form->accept();
    ASSERT_TRUE(WriteSettingsFile(GetSession()));
    const std::string settings = FileText(SettingsFilePath(GetSession().app));
    // An account is one line with tabs between its parts: the word Xfcc, the name, the address and
    // the user. There is no field for a password.
    EXPECT_NE(settings.find("Xfcc\tICCF\thttps://a/\tme\r\n"), std::string::npos);
    // Only the first part of the password is searched for, so a shortened or cut copy would be
    // found as well.
    EXPECT_EQ(settings.find("Secret"), std::string::npos);
    for (const RecordedMessage& message : platform.messages)
        EXPECT_EQ(message.text.find("Secret"), std::string::npos);
}

TEST_F(XfccWindows, FetchWindowOffersTheServersAndSaysWhenThereAreNone) {
    // This is the fetch window that belongs to the main window, found by its object name, and not
    // one built by the test.
    auto* fetch = window->findChild<TFetchGamesForm*>("TFetchGamesForm");
    ASSERT_NE(fetch, nullptr);
    // No accounts are set yet, so the message has to point to the menu where they are entered.
    fetch->Load();
    EXPECT_TRUE(fetch->findChild<QPlainTextEdit*>("Messages")
                    ->toPlainText()
                    .contains("Tools > Server accounts"));
    GetSession().settings.serverAccounts = {{"ICCF", "https://a/", "me"},
                                            {"LSS", "http://b/", "me"}};
    // The accounts are read from the settings at each Load, so the same window shows the two
    // servers added since the first call.
    fetch->Load();
    auto* servers = fetch->findChild<QComboBox*>("Server");
    ASSERT_EQ(servers->count(), 2);
    // The servers are listed in the order of the settings, so index 1 is the second account.
    EXPECT_EQ(servers->itemText(1), "LSS");
}

TEST_F(XfccWindows, FetchListsTheGamesAndADoubleClickOpensOne) {
    // The server is declared before the form, so it is still running when the form is destroyed at
    // the end of the test.
    test_support::XfccMockServer server;
    std::string reason;
    if (!server.Start(folder.Path() / "server", false, reason))
        GTEST_FAIL() << "the mock server did not start: " << reason;
    server.SetScenario(R"({"password": "pw", "games": [{"id": "5", "white": "Me",
        "black": "Otto", "myTurn": true, "hasWhite": true, "daysPlayer": 3, "moves": "1.e4"}]})");
    GetSession().settings.serverAccounts = {{"ICCF", server.Url(), "me"}};
    // The callbacks below write to this list and to the counter by reference, so both are declared
    // before the form that holds the callbacks.
    std::vector<std::string> opened;
    int asked = 0;
    // The callbacks stand in for the password question and for opening a game, so the test needs
    // no modal window and can see what the form asked for.
    TFetchGamesForm fetch(
        nullptr, GetSession(),
        [&asked](const ServerAccount&) {
            ++asked;
            return std::optional<std::string>("pw");
        },
        [&opened](const std::string& file) { opened.push_back(file); });
    fetch.Load();
    fetch.Fetch();
    // One fetch from one server asks for the password once.
    EXPECT_EQ(asked, 1);
    auto* games = fetch.findChild<QTableWidget*>("GamesGrid");
    ASSERT_EQ(games->rowCount(), 1);
    // The file name is made from the server's game id: "5" gives 5.qor.
    EXPECT_EQ(games->item(0, 1)->text(), "5.qor");
    EXPECT_EQ(games->item(0, 3)->text(), "my move");
    EXPECT_EQ(games->item(0, 4)->text(), "3d !");  // less than 5 days left
    // The signal is emitted directly, so the test does not depend on where the cell is drawn on
    // the screen.
    emit games->cellDoubleClicked(0, 0);
    // Games are kept under the start directory in a folder named after the account.
    const std::filesystem::path file =
        std::filesystem::path(GetSession().app.startDirectory.Str()) / "ICCF" / "5.qor";
    EXPECT_EQ(opened, std::vector<std::string>{file.string()});
    // The callback only notes the name, so the file must have been written by the fetch window
    // itself.
    EXPECT_TRUE(std::filesystem::exists(file));

    // A server that fails leaves the list empty and says why.
    server.SetScenario(R"({"mode": "raw", "status": 503, "raw": "busy"})");
    // The same form is used again, which shows that the row of the earlier fetch does not remain
    // after a failure.
    fetch.Fetch();
    EXPECT_EQ(games->rowCount(), 0);
    EXPECT_TRUE(fetch.findChild<QPlainTextEdit*>("Messages")
                    ->toPlainText()
                    .contains("ICCF: the server answered HTTP 503"));
}

// Saves a picture of the widget to the folder set by the build, creating the folder when needed.
// grab renders the widget itself, so it does not have to be on the screen.
void SaveScreenshot(QWidget* widget, const char* name) {
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    const QString file = QDir(folderName).filePath(name);
    ASSERT_TRUE(widget->grab().save(file)) << file.toStdString();
}

// Game 7 of the account ICCF at the url, which I play as White, after 1. e4 e5 2. Nf3.
void StartServerGame(Session& s, const std::string& url) {
    // Replaces all accounts by this one. The name ICCF here and in MyRef have to agree, since the
    // reference is what ties the game to an account.
    s.settings.serverAccounts = {{"ICCF", url, "me"}};
    qor::NewGame(s, false);
    s.app.gameActive = true;
    // The reference names the account and the server's game number, which the questions in the
    // dialog show as "ICCF, game 7".
    s.header.MyRef = "xfcc:ICCF:7";
    s.header.IPlayed = PlayedAs::White;
    // The list of legal moves is brought up to date before the moves are played. The last one,
    // Nf3, is White's, so it is my own move that waits to be sent.
    RebuildLegalMoves(s);
    test_support::PlayMoves(s, {"e4", "e5", "Nf3"});
}

// Supplies what the confirmation shows. The move and the opponent's message are fixed texts, while
// the question comes from the real planning code.
SendDialogState StateFor(Session& session, bool drawOffered) {
    SendDialogState state;
    state.move = "2. Nf3";
    state.drawOffered = drawOffered;
    state.opponentMessage = "Hello!";
    // Called with the current choices, it plans the sending from the session's game and accounts.
    // The session is held by reference, so it has to outlive the state.
    state.preview = [&session](const xfcc::SendChoice& choice) {
        return xfcc::PlanSend(session.game, session.settings.serverAccounts, choice);
    };
    return state;
}

TEST_F(XfccWindows, TheSendConfirmationNamesEachChoiceInWords) {
    Session& s = GetSession();
    // The send button is never clicked in this test, so the address only has to make the account
    // complete.
    StartServerGame(s, "http://127.0.0.1:1/");
    TSendMoveForm confirmation(nullptr);
    confirmation.Prepare(StateFor(s, false));
    auto* question = confirmation.findChild<QLabel*>("Question");
    auto* send = confirmation.findChild<QPushButton*>("SendButton");
    auto* accept = confirmation.findChild<QCheckBox*>("AcceptDraw");
    EXPECT_EQ(question->text(), "Send to ICCF, game 7: move 2. Nf3?");
    EXPECT_TRUE(send->isEnabled());
    EXPECT_FALSE(accept->isEnabled());  // the server shows no offer
    EXPECT_TRUE(confirmation.findChild<QLabel*>("OpponentMessage")->text().contains("Hello!"));

    // The question is rebuilt as soon as a choice changes, without any further call to the form.
    confirmation.findChild<QCheckBox*>("OfferDraw")->setChecked(true);
    confirmation.findChild<QLineEdit*>("Message")->setText(QString::fromUtf8("Gr\u00fc\u00dfe"));
    EXPECT_EQ(question->text(),
              QString::fromUtf8("Send to ICCF, game 7: move 2. Nf3, offering a draw, with the "
                                "message \"Gr\u00fc\u00dfe\"?"));
    EXPECT_EQ(confirmation.Choice().message,
              "Gr\xFC\xDF"
              "e");
    // The draw offer is still ticked here. The two exclude each other, so the dialog explains this
    // and blocks sending until one of them is taken back.
    confirmation.findChild<QCheckBox*>("Resign")->setChecked(true);
    EXPECT_TRUE(question->text().startsWith("A resignation goes alone"));
    EXPECT_FALSE(send->isEnabled());
    confirmation.findChild<QCheckBox*>("OfferDraw")->setChecked(false);
    EXPECT_TRUE(question->text().startsWith("Resign ICCF, game 7 (no move is sent)"));
    EXPECT_TRUE(send->isEnabled());

    // Preparing the same form again starts over: the resignation ticked above no longer counts,
    // and the draw can be accepted because the state now carries an offer.
    confirmation.Prepare(StateFor(s, true));
    EXPECT_TRUE(accept->isEnabled());
    accept->setChecked(true);
    EXPECT_EQ(question->text(), "Accept the draw offered in ICCF, game 7 (no move is sent)?");
    EXPECT_TRUE(confirmation.Choice().acceptDraw);

    // Accepting is taken back before a draw is offered, so that the picture shows a choice that
    // can be sent.
    accept->setChecked(false);
    confirmation.findChild<QCheckBox*>("OfferDraw")->setChecked(true);
    confirmation.findChild<QLineEdit*>("Message")->setText("Thank you for the game so far");
    SaveScreenshot(&confirmation, "xfcc-send-confirmation.png");
}

TEST_F(XfccWindows, SendMoveFromTheMenuAsksSendsAndSavesTheGame) {
    test_support::XfccMockServer server;
    std::string reason;
    if (!server.Start(folder.Path() / "server", false, reason))
        GTEST_FAIL() << "the mock server did not start: " << reason;
    // The server knows the game only up to 1...e5, while the local game already has 2. Nf3. That
    // difference is the move to be sent.
    server.SetScenario(R"({"password": "pw", "games": [{"id": "7", "white": "Me",
        "black": "Otto", "myTurn": true, "hasWhite": true, "moves": "1.e4 e5"}]})");
    // The window's password store in the scratch folder, holding the account's password.
    const std::string dataHome = (folder.Path() / "data").string();
    // Set before the window is started, because DefaultDataFolder, used below as well, then leads
    // to the scratch folder and not to the user's own data.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    // Without the session bus address the store does not turn to a password service of the desktop
    // on which the tests run.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Kept under the same account and user names that StartServerGame sets, so the window finds
    // the password and has no need to ask.
    ASSERT_TRUE(xfcc::PasswordStore({xfcc::DefaultDataFolder(), false}).Store("ICCF", "me", "pw"));
    StartWindow();
    // Taken after StartWindow, so that it refers to the session of the window now running.
    Session& s = GetSession();
    StartServerGame(s, server.Url());
    const std::filesystem::path file = folder.Path() / "ICCF" / "7.qor";
    std::filesystem::create_directories(file.parent_path());
    // The game gets its file before it is sent. The saving after the send is checked in this same
    // file.
    ASSERT_TRUE(WriteGame(s, file.string()));

    QString asked;
    // Armed before the command, which does not return while the confirmation is open. The shot
    // then fires from the event loop of that window.
    QTimer::singleShot(200, [&asked] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* confirmation = qobject_cast<TSendMoveForm*>(widget);
                confirmation != nullptr && confirmation->isVisible()) {
                confirmation->findChild<QCheckBox*>("OfferDraw")->setChecked(true);
                confirmation->findChild<QLineEdit*>("Message")->setText("Your move");
                // The question is read before the click, because the click ends the dialog.
                asked = confirmation->findChild<QLabel*>("Question")->text();
                confirmation->findChild<QPushButton*>("SendButton")->click();
            }
    });
    window->RunCommand(Command::SendMove);
    // Taken away again so that tests running later in this process do not use the scratch folder.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(asked,
              "Send to ICCF, game 7: move 2. Nf3, offering a draw, with the message "
              "\"Your move\"?");
    const std::string log = server.RequestLog();
    EXPECT_NE(log.find("<offerDraw>true</offerDraw>"), std::string::npos) << log;
    // In the request the password would stand right before a closing tag, as "pw<", so its absence
    // shows that the log holds no password.
    EXPECT_EQ(log.find("pw<"), std::string::npos);
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().text, "Sent with a draw offer (and the message)");
    EXPECT_FALSE(s.app.modified);  // saved at once
    const std::string saved = FileText(file);
    // The message to the opponent is kept in the saved game as well as sent.
    EXPECT_NE(saved.find("Message: Your move"), std::string::npos);
}

TEST_F(XfccWindows, AStalledServerLeavesTheWindowResponsiveAndCancelEndsTheWait) {
    test_support::XfccMockServer server;
    std::string reason;
    if (!server.Start(folder.Path() / "server", false, reason))
        GTEST_FAIL() << "the mock server did not start: " << reason;
    // The server holds back its answer for 20 seconds, far longer than the limit checked below, so
    // only the cancel can end the wait in time.
    server.SetScenario(R"({"mode": "stall", "seconds": 20})");
    GetSession().settings.serverAccounts = {{"ICCF", server.Url(), "me"}};
    TFetchGamesForm fetch(
        nullptr, GetSession(),
        [](const ServerAccount&) { return std::optional<std::string>("pw"); },
        [](const std::string&) {});
    fetch.Load();

    // While the fetch waits, the window's own timers run and the progress note is up.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // At one tick every 20 ms about 30 would fit into the 600 ms before the cancel. Asking for
    // more than 10 leaves room for a slow machine but still fails if the event loop is blocked.
    ticker.start(20);
    bool noteShown = false;
    QString note;
    // Fires while Fetch is still waiting, finds the progress note among the top-level windows and
    // presses its button. Everything captured by reference is a local that outlives the call to
    // Fetch.
    QTimer::singleShot(600, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                progress != nullptr && progress->objectName() == "ServerProgress" &&
                progress->isVisible()) {
                noteShown = true;
                note = progress->labelText();
                if (auto* cancel = progress->findChild<QPushButton*>()) cancel->click();
            }
    });
    QElapsedTimer clock;
    clock.start();
    // Returns only when the wait is over, so the time measured around it is the whole wait
    // including the cancel.
    fetch.Fetch();
    const qint64 waited = clock.elapsed();
    EXPECT_TRUE(noteShown);
    EXPECT_EQ(note, "Fetching the games of ICCF...");
    EXPECT_GT(ticks, 10);
    EXPECT_LT(waited, 8000);
    EXPECT_TRUE(fetch.findChild<QPlainTextEdit*>("Messages")->toPlainText().contains("cancelled"))
        << fetch.findChild<QPlainTextEdit*>("Messages")->toPlainText().toStdString();
}

TEST_F(XfccWindows, FetchListShowsBothClocksSortsByTimeLeftAndFitsItsColumns) {
    test_support::XfccMockServer server;
    std::string reason;
    if (!server.Start(folder.Path() / "server", false, reason))
        GTEST_FAIL() << "the mock server did not start: " << reason;
    // The games arrive in the order 1, 2, 3, which is neither of the two sort orders checked
    // below, so an unsorted list cannot pass.
    server.SetScenario(R"({"password": "pw", "games": [
      {"id": "1", "white": "Me", "black": "Slow", "myTurn": true, "hasWhite": true,
       "daysPlayer": 10, "daysOpponent": 9, "timeControl": "10/50d", "blackElo": 2101,
       "moves": "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7 6.Re1 b5 7.Bb3 d6 8.c3 O-O 9.h3"},
      {"id": "2", "white": "Fast", "black": "Me", "myTurn": true, "hasWhite": false,
       "daysPlayer": 12, "hoursPlayer": 23, "minutesPlayer": 59, "daysOpponent": 40,
       "timeControl": "10/50d", "whiteElo": 1999, "moves": "1.d4", "message": "Good luck"},
      {"id": "3", "white": "Late", "black": "Me", "myTurn": true, "hasWhite": false,
       "daysPlayer": 3, "daysOpponent": 21, "timeControl": "10/50d", "whiteElo": 2420,
       "moves": "1.c4", "drawOffered": true, "message": "Draw?"}]})");
    GetSession().settings.serverAccounts = {{"ICCF", server.Url(), "me"}};
    TFetchGamesForm fetch(
        nullptr, GetSession(),
        [](const ServerAccount&) { return std::optional<std::string>("pw"); },
        [](const std::string&) {});
    fetch.SetWork({});
    fetch.Load();
    fetch.Fetch();
    auto* games = fetch.findChild<QTableWidget*>("GamesGrid");
    ASSERT_EQ(games->rowCount(), 3);
    // My time left: 3d (marked), 10d, then 12d 23h 59m.
    EXPECT_EQ(games->item(0, 0)->text(), "3");
    EXPECT_EQ(games->item(0, 4)->text(), "3d !");
    // The short time is marked by colour as well as by the "!" in its text.
    EXPECT_EQ(games->item(0, 4)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(games->item(0, 9)->text(), "new game, draw offered");
    EXPECT_EQ(games->item(1, 0)->text(), "1");
    EXPECT_EQ(games->item(1, 4)->text(), "10d");
    // Hours and minutes appear because the server gives them for this game. Game 1 gives days
    // alone and shows just "10d".
    EXPECT_EQ(games->item(2, 4)->text(), "12d 23h 59m");
    EXPECT_EQ(games->item(2, 5)->text(), "40d");
    EXPECT_EQ(games->item(2, 6)->text(), "10/50d");
    EXPECT_EQ(games->item(2, 7)->text(), "1999");  // the opponent's rating
    EXPECT_EQ(games->item(2, 8)->text(), "Good luck");
    // Per move: game 1 has one move to make before the control (10 days for it), game 2 ten
    // (1.3 days each).
    fetch.findChild<QComboBox*>("Sort")->setCurrentIndex(1);
    EXPECT_EQ(games->item(0, 0)->text(), "3");
    EXPECT_EQ(games->item(1, 0)->text(), "2");
    EXPECT_EQ(games->item(2, 0)->text(), "1");
    // Every row is measured because the longest text, "12d 23h 59m", changes its row with the
    // order.
    for (int row = 0; row < games->rowCount(); ++row) {
        const QTableWidgetItem* cell = games->item(row, 4);
        EXPECT_GE(games->columnWidth(4),
                  QFontMetrics(games->font()).horizontalAdvance(cell->text()))
            << cell->text().toStdString();
    }
    // The size matters only for the picture; the column widths were checked before it.
    fetch.resize(1180, 360);
    SaveScreenshot(&fetch, "xfcc-fetch-list.png");
}

}  // namespace
}  // namespace qor::testing
