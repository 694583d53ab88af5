// The server accounts dialog and the Fetch my games window driven through their controls:
// accounts are checked before they are kept, the password goes to the store and nowhere
// else, and the fetch window lists the games of the chosen server.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <fstream>
#include <sstream>

#include "../support/xfcc_mock_server.h"
#include "shell/logic/settings_file.h"
#include "shell/xfcc_forms.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class XfccWindows : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        store = std::make_unique<xfcc::PasswordStore>(
            xfcc::PasswordStore::Options{folder.Path() / "data", false});
        form = std::make_unique<TServerAccountsForm>(nullptr, GetSession(), *store);
        grid = form->findChild<QTableWidget*>("AccountsGrid");
    }
    void Fill(int row, const char* name, const char* url, const char* user) {
        if (grid->rowCount() <= row) grid->setRowCount(row + 1);
        grid->setItem(row, 0, new QTableWidgetItem(name));
        grid->setItem(row, 1, new QTableWidgetItem(url));
        grid->setItem(row, 2, new QTableWidgetItem(user));
    }
    QString Problem() const { return form->findChild<QLabel*>("Problem")->text(); }

    std::unique_ptr<xfcc::PasswordStore> store;
    std::unique_ptr<TServerAccountsForm> form;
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
    for (const Case& c : {Case{"", "https://a/", "me", "Every account needs a name."},
                          Case{"ICCF", "www.iccf.com", "me", "must begin with http"},
                          Case{"ICCF", "https://a/", "", "ICCF needs a user name."}}) {
        Fill(0, c.name, c.url, c.user);
        form->accept();
        EXPECT_TRUE(Problem().contains(c.problem)) << Problem().toStdString();
        EXPECT_TRUE(GetSession().settings.serverAccounts.empty());
    }
    Fill(0, " ICCF ", "https://www.iccf.com/XfccBasic.asmx", "me");
    Fill(1, "ICCF", "https://b/", "you");
    form->accept();
    EXPECT_TRUE(Problem().contains("Two accounts are named ICCF.")) << Problem().toStdString();

    Fill(1, "LSS", "http://lss/xfcc", "you");
    form->accept();
    const std::vector<ServerAccount> expected{{"ICCF", "https://www.iccf.com/XfccBasic.asmx", "me"},
                                              {"LSS", "http://lss/xfcc", "you"}};
    EXPECT_EQ(GetSession().settings.serverAccounts, expected);
    form->Load();
    EXPECT_EQ(grid->rowCount(), 2);
}

TEST_F(XfccWindows, ThePasswordGoesToTheStoreAndNowhereElse) {
    GetSession().settings.serverAccounts = {{"ICCF", "https://a/", "me"}};
    form->Load();
    grid->setCurrentCell(0, 0);
    form->findChild<QLineEdit*>("Password")->setText("Secret-123");
    form->KeepPassword();
    EXPECT_EQ(store->Lookup("ICCF", "me"), "Secret-123");
    EXPECT_TRUE(form->findChild<QLineEdit*>("Password")->text().isEmpty());
    const QString note = form->findChild<QLabel*>("PasswordState")->text();
    EXPECT_TRUE(note.startsWith("Password of ICCF kept in")) << note.toStdString();
    EXPECT_FALSE(note.contains("Secret-123"));
    form->accept();
    ASSERT_TRUE(WriteSettingsFile(GetSession()));
    const std::string settings = FileText(SettingsFilePath(GetSession().app));
    EXPECT_NE(settings.find("Xfcc\tICCF\thttps://a/\tme\r\n"), std::string::npos);
    EXPECT_EQ(settings.find("Secret"), std::string::npos);
    for (const RecordedMessage& message : platform.messages)
        EXPECT_EQ(message.text.find("Secret"), std::string::npos);
}

TEST_F(XfccWindows, FetchWindowOffersTheServersAndSaysWhenThereAreNone) {
    auto* fetch = window->findChild<TFetchGamesForm*>("TFetchGamesForm");
    ASSERT_NE(fetch, nullptr);
    fetch->Load();
    EXPECT_TRUE(fetch->findChild<QPlainTextEdit*>("Messages")
                    ->toPlainText()
                    .contains("Tools > Server accounts"));
    GetSession().settings.serverAccounts = {{"ICCF", "https://a/", "me"},
                                            {"LSS", "http://b/", "me"}};
    fetch->Load();
    auto* servers = fetch->findChild<QComboBox*>("Server");
    ASSERT_EQ(servers->count(), 2);
    EXPECT_EQ(servers->itemText(1), "LSS");
}

TEST_F(XfccWindows, FetchListsTheGamesAndADoubleClickOpensOne) {
    test_support::XfccMockServer server;
    std::string reason;
    if (!server.Start(folder.Path() / "server", false, reason))
        GTEST_FAIL() << "the mock server did not start: " << reason;
    server.SetScenario(R"({"password": "pw", "games": [{"id": "5", "white": "Me",
        "black": "Otto", "myTurn": true, "hasWhite": true, "daysPlayer": 3, "moves": "1.e4"}]})");
    GetSession().settings.serverAccounts = {{"ICCF", server.Url(), "me"}};
    std::vector<std::string> opened;
    int asked = 0;
    TFetchGamesForm fetch(
        nullptr, GetSession(),
        [&asked](const ServerAccount&) {
            ++asked;
            return std::optional<std::string>("pw");
        },
        [&opened](const std::string& file) { opened.push_back(file); });
    fetch.Load();
    fetch.Fetch();
    EXPECT_EQ(asked, 1);
    auto* games = fetch.findChild<QTableWidget*>("GamesGrid");
    ASSERT_EQ(games->rowCount(), 1);
    EXPECT_EQ(games->item(0, 1)->text(), "5.qor");
    EXPECT_EQ(games->item(0, 3)->text(), "my move");
    EXPECT_EQ(games->item(0, 4)->text(), "3 days");
    emit games->cellDoubleClicked(0, 0);
    const std::filesystem::path file =
        std::filesystem::path(GetSession().app.startDirectory.Str()) / "ICCF" / "5.qor";
    EXPECT_EQ(opened, std::vector<std::string>{file.string()});
    EXPECT_TRUE(std::filesystem::exists(file));

    // A server that fails leaves the list empty and says why.
    server.SetScenario(R"({"mode": "raw", "status": 503, "raw": "busy"})");
    fetch.Fetch();
    EXPECT_EQ(games->rowCount(), 0);
    EXPECT_TRUE(fetch.findChild<QPlainTextEdit*>("Messages")
                    ->toPlainText()
                    .contains("ICCF: the server answered HTTP 503"));
}

}  // namespace
}  // namespace qor::testing
