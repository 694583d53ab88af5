// The Xfcc client against a stand-in server on a loopback port, over HTTP and HTTPS: good
// replies, broken ones, faults, a server that never answers and one that answers too much;
// then qor xfcc fetch and send end to end. Nothing local is lost and no password shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "interchange/separate_game.h"
#include "storage/game_file.h"
#include "storage_test_support.h"
#include "support/played_moves.h"
#include "support/qor_run.h"
#include "support/xfcc_mock_server.h"
#include "xfcc/password_store.h"
#include "xfcc/send_move.h"
#include "xfcc/server_line.h"
#include "xfcc/xfcc_client.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using storage_test::WriteBytes;
using test_support::Qor;
using test_support::XfccMockServer;

constexpr const char* kPassword = "Pa55-w0rd!";

std::filesystem::path ScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("qor-xfcc-" + name + "-" + std::to_string(::getpid()));
}

const char* kTwoGames = R"({"password": "Pa55-w0rd!", "games": [
  {"id": "101", "white": "Me", "black": "Otto", "event": "WS/1", "site": "ICCF",
   "myTurn": true, "hasWhite": true, "daysPlayer": 20, "moves": "1.e4 e5", "result": "Ongoing"},
  {"id": "102", "white": "Anna", "black": "Me", "event": "WS/1", "myTurn": false,
   "hasWhite": false, "moves": "1.d4", "result": "Ongoing"}]})";

class XfccServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        http_ = new XfccMockServer;
        std::string reason;
        if (!http_->Start(ScratchFolder("http"), false, reason)) startFailure_ = reason;
        https_ = new XfccMockServer;
        if (!https_->Start(ScratchFolder("https"), true, httpsStartFailure_))
            httpsStartFailure_ = httpsStartFailure_.empty() ? "no HTTPS" : httpsStartFailure_;
    }
    static void TearDownTestSuite() {
        delete http_;
        delete https_;
        std::filesystem::remove_all(ScratchFolder("http"));
        std::filesystem::remove_all(ScratchFolder("https"));
    }
    void SetUp() override {
        if (!startFailure_.empty())
            GTEST_FAIL() << "the mock server did not start: " << startFailure_;
        http_->SetScenario(kTwoGames);
        http_->ClearLog();
        options_.connectTimeoutMs = 2000;
        options_.totalTimeoutMs = 5000;
    }

    xfcc::Account Account(const XfccMockServer& server) const {
        return {"ICCF", server.Url(), "me"};
    }

    static XfccMockServer* http_;
    static XfccMockServer* https_;
    static std::string startFailure_;
    static std::string httpsStartFailure_;
    xfcc::TransportOptions options_;
};

XfccMockServer* XfccServerTest::http_ = nullptr;
XfccMockServer* XfccServerTest::https_ = nullptr;
std::string XfccServerTest::startFailure_;
std::string XfccServerTest::httpsStartFailure_;

TEST_F(XfccServerTest, GetsTheGamesOverHttp) {
    const xfcc::GamesReply reply = xfcc::GetMyGames(Account(*http_), kPassword, options_);
    EXPECT_EQ(reply.error, "");
    ASSERT_EQ(reply.games.size(), 2u);
    EXPECT_EQ(reply.games[0].id, "101");
    EXPECT_TRUE(reply.games[0].hasWhite);
    EXPECT_FALSE(reply.games[1].hasWhite);
    EXPECT_EQ(reply.games[1].moves, "1.d4");
    const std::string log = http_->RequestLog();
    EXPECT_NE(log.find("SOAPAction: \"http://www.bennedik.com/webservices/XfccBasic/GetMyGames\""),
              std::string::npos)
        << log;
}

TEST_F(XfccServerTest, GetsTheGamesOverHttpsWithATrustedCertificateOnly) {
    if (!httpsStartFailure_.empty())
        GTEST_FAIL() << "the HTTPS mock server did not start: " << httpsStartFailure_;
    https_->SetScenario(kTwoGames);
    xfcc::TransportOptions trusted = options_;
    trusted.caFile = https_->Certificate().string();
    const xfcc::GamesReply reply = xfcc::GetMyGames(Account(*https_), kPassword, trusted);
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.games.size(), 2u);

    const xfcc::GamesReply untrusted = xfcc::GetMyGames(Account(*https_), kPassword, options_);
    EXPECT_TRUE(untrusted.games.empty());
    EXPECT_NE(untrusted.error.find("the secure connection failed"), std::string::npos)
        << untrusted.error;
}

TEST_F(XfccServerTest, FaultsOfTheExchangeAreReportedInWords) {
    struct Case {
        const char* name;
        std::string scenario;
        const char* error;
    };
    const std::vector<Case> cases{
        {"malformed", R"({"mode": "raw", "raw": "<soap:Envelope><soap:Body><GetMy"})",
         "ICCF: the server's reply is not well-formed XML"},
        {"plain 500", R"({"mode": "raw", "status": 500, "raw": "Internal error"})",
         "ICCF: the server answered HTTP 500"},
        {"wrong password", R"({"password": "other"})",
         "ICCF: the server answered HTTP 500 - the server reported a fault: Authentication "
         "failed"},
        {"huge", R"({"mode": "huge", "kilobytes": 3000})",
         "ICCF: the server's reply is larger than 1 MB"},
        {"stalled", R"({"mode": "stall"})", "ICCF: the server did not answer in time"},
        {"moved", R"({"mode": "redirect", "location": "https://elsewhere.example/xfcc"})",
         "ICCF: the server answered HTTP 301 (moved to https://elsewhere.example/xfcc; change "
         "the address)"},
    };
    for (const Case& c : cases) {
        http_->SetScenario(c.scenario);
        xfcc::TransportOptions options = options_;
        options.maxReplyBytes = 1u << 20;
        options.totalTimeoutMs = 400;
        const xfcc::GamesReply reply = xfcc::GetMyGames(Account(*http_), kPassword, options);
        EXPECT_TRUE(reply.games.empty()) << c.name;
        EXPECT_EQ(reply.error.substr(0, std::string_view(c.error).size()), c.error)
            << c.name << ": " << reply.error;
        EXPECT_EQ(reply.error.find(kPassword), std::string::npos) << c.name;
    }
}

TEST_F(XfccServerTest, ClosedPortCannotBeReached) {
    const xfcc::Account nowhere{"ICCF", "http://127.0.0.1:1/xfcc", "me"};
    const xfcc::GamesReply reply = xfcc::GetMyGames(nowhere, kPassword, options_);
    EXPECT_NE(reply.error.find("could not be reached"), std::string::npos) << reply.error;
    const xfcc::Account ftp{"ICCF", "ftp://127.0.0.1/", "me"};
    EXPECT_NE(xfcc::GetMyGames(ftp, kPassword, options_).error.find("not an http or https"),
              std::string::npos);
}

// qor xfcc in a start folder of its own: the settings file with the account, the games in
// the ICCF folder below it.
class XfccCommandTest : public XfccServerTest {
  protected:
    void SetUp() override {
        XfccServerTest::SetUp();
        if (IsSkipped()) return;
        start_ = ScratchFolder(std::string("start-") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(start_);
        std::filesystem::create_directories(start_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(start_);
        Settings settings;
        settings.serverAccounts.push_back({"ICCF", http_->Url(), "me"});
        std::string ini = "SYEa`\r\nFFFFFFFF\r\n";
        for (int k = 1; k <= 8; ++k)
            ini += "&" + std::to_string(k) + " File " + std::to_string(k) + "\r\n";
        ini += "Xfcc\tICCF\t" + http_->Url() + "\tme\r\n";
        WriteBytes(start_ / "RIDUZURE.INI", ini);
        setenv("QOR_XFCC_PASSWORD", kPassword, 1);
        setenv("XDG_DATA_HOME", (start_ / "data").c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        if (!previous_.empty()) std::filesystem::current_path(previous_);
        unsetenv("QOR_XFCC_PASSWORD");
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(start_);
    }

    void ExpectNoPassword(const test_support::QorRun& run) const {
        EXPECT_EQ(run.out.find(kPassword), std::string::npos);
        EXPECT_EQ(run.err.find(kPassword), std::string::npos);
        EXPECT_EQ(ReadBytes(start_ / "RIDUZURE.INI").find(kPassword), std::string::npos);
    }

    std::filesystem::path WriteMine(std::initializer_list<std::string_view> moves) {
        SeparateGame game;
        game.session.header.MyRef = "xfcc:ICCF:101";
        game.session.header.IPlayed = PlayedAs::White;
        RebuildLegalMoves(game.session);
        test_support::PlayMoves(game.session, moves);
        const std::filesystem::path file = start_ / "ICCF" / "mine.qor";
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(WriteGame(game.session, file.string()));
        return file;
    }

    std::filesystem::path start_;
    std::filesystem::path previous_;
};

TEST_F(XfccCommandTest, FetchWritesTheGamesAndListsThem) {
    const auto run = Qor({"xfcc", "fetch", "ICCF"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "101\t101.qor\tMe - Otto\tmy move\t20 days\tnew game\n"
              "102\t102.qor\tAnna - Me\topponent's move\t\tnew game\n");
    EXPECT_TRUE(std::filesystem::exists(start_ / "ICCF" / "101.qor"));
    ExpectNoPassword(run);

    // A second fetch finds the files by their reference and has nothing to add.
    const auto again = Qor({"xfcc", "fetch", "ICCF"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("101\t101.qor\tMe - Otto\tmy move\t20 days\tup to date\n"),
              std::string::npos)
        << again.out;
}

TEST_F(XfccCommandTest, FetchFromAFailingServerLeavesTheFilesAsTheyWere) {
    const auto file = WriteMine({"e4"});
    const std::string before = ReadBytes(file);
    for (const char* scenario :
         {R"({"mode": "raw", "status": 500, "raw": "down"})", R"({"password": "other"})",
          R"({"mode": "raw", "raw": "<not xml"})"}) {
        http_->SetScenario(scenario);
        const auto run = Qor({"xfcc", "fetch", "ICCF"});
        EXPECT_EQ(run.status, 2) << scenario;
        EXPECT_NE(run.err.find("ICCF: "), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(file), before);
        ExpectNoPassword(run);
    }
    const auto stalled = [&] {
        http_->SetScenario(R"({"mode": "stall"})");
        return Qor({"xfcc", "fetch", "ICCF", "--timeout", "0.3"});
    }();
    EXPECT_EQ(stalled.status, 2);
    EXPECT_NE(stalled.err.find("did not answer in time"), std::string::npos) << stalled.err;
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(XfccCommandTest, FetchNamesAGameThatDisagreesAndGoesOnWithTheRest) {
    const auto file = WriteMine({"d4"});
    const std::string before = ReadBytes(file);
    const auto run = Qor({"xfcc", "fetch", "ICCF"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ICCF game 101: the server's game differs from the game line of "
                           "mine.qor at 1. d4"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("102\t102.qor"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(XfccCommandTest, SendAsksFirstThenSendsAndStampsTheMove) {
    const auto file = WriteMine({"e4", "e5", "Nf3"});
    const std::string before = ReadBytes(file);
    const auto asked = Qor({"xfcc", "send", file.string()});
    EXPECT_EQ(asked.status, 2);
    EXPECT_EQ(asked.out, "Send to ICCF, game 101: move 2. Nf3?\n");
    EXPECT_NE(asked.err.find("Not sent"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(http_->RequestLog().find("<MakeAMove"), std::string::npos);

    const auto sent = Qor({"xfcc", "send", file.string(), "--yes"});
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, "Send to ICCF, game 101: move 2. Nf3?\nSent\n");
    const std::string log = http_->RequestLog();
    EXPECT_NE(log.find("<gameId>101</gameId>"), std::string::npos) << log;
    EXPECT_NE(log.find("<movecount>2</movecount>"), std::string::npos);
    EXPECT_NE(log.find("<myMove>Nf3</myMove>"), std::string::npos);
    SeparateGame game;
    game.session.app.refreshSuspended = false;
    game.session.app.gameFileName = file.string();
    ASSERT_TRUE(LoadGame(game.session, false));
    EXPECT_FALSE(xfcc::GameLineNodes(game.session).back()->Sent.View().empty());
    ExpectNoPassword(sent);

    // Sent once, it is not sent again.
    const auto twice = Qor({"xfcc", "send", file.string(), "--yes"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_NE(twice.err.find("was sent already"), std::string::npos) << twice.err;
}

TEST_F(XfccCommandTest, MoveRefusedByTheServerChangesNothing) {
    const auto file = WriteMine({"e4", "e5", "Nf3"});
    const std::string before = ReadBytes(file);
    struct Case {
        const char* answer;
        const char* message;
    };
    for (const Case& c :
         {Case{"InvalidMove", "the server refused the move as illegal (InvalidMove)"},
          Case{"InvalidGameID", "the server knows no game of that id (InvalidGameID)"},
          Case{"InvalidMoveNumber",
               "the move number does not match the server's game (InvalidMoveNumber)"},
          Case{"Surprise", "the server answered Surprise (Surprise)"}}) {
        std::string scenario = kTwoGames;
        scenario.insert(1, std::string("\"move_result\": \"") + c.answer + "\", ");
        http_->SetScenario(scenario);
        const auto run = Qor({"xfcc", "send", file.string(), "--yes"});
        EXPECT_EQ(run.status, 2) << c.answer;
        EXPECT_NE(run.err.find(std::string("ICCF game 101: ") + c.message), std::string::npos)
            << run.err;
        EXPECT_EQ(ReadBytes(file), before) << c.answer;
        ExpectNoPassword(run);
    }

    // Not the player's turn on the server: asked, but never sent.
    std::string waiting = kTwoGames;
    waiting.replace(waiting.find("\"myTurn\": true"), 14, "\"myTurn\": false");
    http_->SetScenario(waiting);
    http_->ClearLog();
    const auto early = Qor({"xfcc", "send", file.string(), "--yes"});
    EXPECT_EQ(early.status, 2);
    EXPECT_NE(early.err.find("it is not your turn on the server"), std::string::npos) << early.err;
    EXPECT_EQ(http_->RequestLog().find("<MakeAMove"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(XfccCommandTest, WithoutAPasswordNothingIsAsked) {
    unsetenv("QOR_XFCC_PASSWORD");
    const auto run = Qor({"xfcc", "fetch", "ICCF"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no password is kept for me"), std::string::npos) << run.err;
    EXPECT_EQ(http_->RequestLog(), "");
    const auto unknown = Qor({"xfcc", "fetch", "LSS"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("There is no server account named LSS"), std::string::npos);
}

TEST(XfccPasswordStore, KeepsPasswordsInAFileOnlyTheUserCanRead) {
    const std::filesystem::path folder = ScratchFolder("store");
    std::filesystem::remove_all(folder);
    xfcc::PasswordStore store({folder / "data", false});
    EXPECT_FALSE(store.Lookup("ICCF", "me"));
    std::string where;
    ASSERT_TRUE(store.Store("ICCF", "me", "tab\there\r\nand more", &where));
    ASSERT_TRUE(store.Store("LSS", "me", "other"));
    EXPECT_NE(where.find(store.FilePath().string()), std::string::npos);
    EXPECT_EQ(store.Lookup("ICCF", "me"), "tab\there\r\nand more");
    EXPECT_EQ(store.Lookup("LSS", "me"), "other");
    EXPECT_FALSE(store.Lookup("ICCF", "you"));
    struct stat info {};
    ASSERT_EQ(::stat(store.FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadBytes(store.FilePath()).find("other"), std::string::npos);
    store.Forget("ICCF", "me");
    EXPECT_FALSE(store.Lookup("ICCF", "me"));
    EXPECT_EQ(store.Lookup("LSS", "me"), "other");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qor
