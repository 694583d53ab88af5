// The Xfcc client against a stand-in server on a loopback port, over HTTP and HTTPS: good
// replies, broken ones, faults, a server that never answers and one that answers too much;
// then qor xfcc fetch and send end to end. Nothing local is lost and no password shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage_test_support.h"
#include "support/played_moves.h"
#include "support/qor_run.h"
#include "support/scratch_session.h"
#include "support/xfcc_mock_server.h"
#include "xfcc/password_store.h"
#include "xfcc/send_move.h"
#include "xfcc/server_line.h"
#include "xfcc/soap_request.h"
#include "xfcc/xfcc_client.h"
#include "xfcc/xfcc_reply.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using storage_test::WriteBytes;
using test_support::Qor;
using test_support::XfccMockServer;

// The same text stands in the scenarios below, which the server compares it with. It holds no
// character that XML escapes, so a plain search finds it in a request too.
constexpr const char* kPassword = "Pa55-w0rd!";

// The process id keeps test programs running side by side apart. Within one process the same name
// gives the same path again, which the clean-up relies on.
std::filesystem::path ScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("qor-xfcc-" + name + "-" + std::to_string(::getpid()));
}

// Tests edit this text in place: one inserts a field at position 1, just after the opening brace,
// and another replaces the first "myTurn": true, which has to be that of game 101.
const char* kTwoGames = R"({"password": "Pa55-w0rd!", "games": [
  {"id": "101", "white": "Me", "black": "Otto", "event": "WS/1", "site": "ICCF",
   "myTurn": true, "hasWhite": true, "daysPlayer": 20, "moves": "1.e4 e5", "result": "Ongoing"},
  {"id": "102", "white": "Anna", "black": "Me", "event": "WS/1", "myTurn": false,
   "hasWhite": false, "moves": "1.d4", "result": "Ongoing"}]})";

// Both servers are started once for a whole suite and shared by its tests, while the scenario, the
// log and the timeouts are set afresh for each test. The command tests below inherit all of this.
class XfccServerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        http_ = new XfccMockServer;
        std::string reason;
        if (!http_->Start(ScratchFolder("http"), false, reason)) startFailure_ = reason;
        https_ = new XfccMockServer;
        // The HTTPS failure is kept apart from the HTTP one, so it fails just the test that needs
        // HTTPS. That test goes by whether the text is empty, hence the filler when the server
        // gave no reason.
        if (!https_->Start(ScratchFolder("https"), true, httpsStartFailure_))
            httpsStartFailure_ = httpsStartFailure_.empty() ? "no HTTPS" : httpsStartFailure_;
    }
    static void TearDownTestSuite() {
        // The servers go before the folders they were started in are removed.
        delete http_;
        delete https_;
        std::filesystem::remove_all(ScratchFolder("http"));
        std::filesystem::remove_all(ScratchFolder("https"));
    }
    void SetUp() override {
        // GTEST_FAIL returns from SetUp at once, so a server that did not start is not handed a
        // scenario.
        if (!startFailure_.empty())
            GTEST_FAIL() << "the mock server did not start: " << startFailure_;
        // The server outlives the single test, so without these two calls a test would see the
        // scenario and the requests of the one before it.
        http_->SetScenario(kTwoGames);
        http_->ClearLog();
        options_.connectTimeoutMs = 2000;
        options_.totalTimeoutMs = 5000;
    }

    xfcc::Account Account(const XfccMockServer& server) const {
        // The account's name, ICCF, is what the error messages start with and what the commands
        // are given as their argument.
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
    // The header is looked for with its quotation marks, so this checks what was really sent and
    // not just what SoapAction returns.
    EXPECT_NE(log.find("SOAPAction: \"http://www.bennedik.com/webservices/XfccBasic/GetMyGames\""),
              std::string::npos)
        << log;
}

TEST_F(XfccServerTest, GetsTheGamesOverHttpsWithATrustedCertificateOnly) {
    if (!httpsStartFailure_.empty())
        GTEST_FAIL() << "the HTTPS mock server did not start: " << httpsStartFailure_;
    https_->SetScenario(kTwoGames);
    // A copy is changed, so that options_ stays without the certificate for the second call.
    // Server, scenario and password are the same in both calls, which leaves the certificate as
    // the one difference between success and failure.
    xfcc::TransportOptions trusted = options_;
    trusted.caFile = https_->Certificate().string();
    const xfcc::GamesReply reply = xfcc::GetMyGames(Account(*https_), kPassword, trusted);
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.games.size(), 2u);

    const xfcc::GamesReply untrusted = xfcc::GetMyGames(Account(*https_), kPassword, options_);
    // A failed handshake must yield no games as well as an error in words.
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
    // A status other than success is reported even when the body is unreadable, and a SOAP fault
    // in the body adds its own text: compare "plain 500" with "wrong password". In "moved" the
    // redirect is not followed; its target is named so that the user can change the address, and
    // the password is not passed on to another host.
    const std::vector<Case> cases{
        {"malformed", R"({"mode": "raw", "raw": "<soap:Envelope><soap:Body><GetMy"})",
         "ICCF: the server's reply is not well-formed XML"},
        {"plain 500", R"({"mode": "raw", "status": 500, "raw": "Internal error"})",
         "ICCF: the server answered HTTP 500"},
        {"a 300 is no answer either", R"({"mode": "raw", "status": 300, "raw": "Choose"})",
         "ICCF: the server answered HTTP 300"},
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
        // The limit is 1,048,576 bytes, and the huge scenario asks for 3000 kilobytes, so the
        // reply is well beyond it.
        options.maxReplyBytes = 1u << 20;
        // The stalled case lasts until this limit runs out, so it is far shorter than the 5000 ms
        // of SetUp.
        options.totalTimeoutMs = 400;
        const xfcc::GamesReply reply = xfcc::GetMyGames(Account(*http_), kPassword, options);
        EXPECT_TRUE(reply.games.empty()) << c.name;
        EXPECT_EQ(reply.error.substr(0, std::string_view(c.error).size()), c.error)
            << c.name << ": " << reply.error;
        // The message is built from the server's reply and the address, and neither may bring the
        // password into what the user reads.
        EXPECT_EQ(reply.error.find(kPassword), std::string::npos) << c.name;
    }
}

TEST_F(XfccServerTest, ClosedPortCannotBeReached) {
    // Port 1 on the loopback address stands for a server that is down. The second account has a
    // scheme the client does not speak, which must give its own message and not the one about
    // reaching the server.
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
        // The test's name is part of the folder, so files one test leaves behind cannot turn up in
        // another.
        start_ = ScratchFolder(std::string("start-") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(start_);
        std::filesystem::create_directories(start_);
        // Kept so that TearDown can leave the folder before deleting it. The commands run with the
        // start folder as the current one, where they find the settings file.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(start_);
        Settings settings;
        settings.serverAccounts.push_back({"ICCF", http_->Url(), "me"});
        // The account line is separated by tabs: the word Xfcc, the account's name, the address
        // and the user. No password is written here, so ExpectNoPassword can demand that the file
        // never holds one.
        std::string ini = "SYEa`\r\nFFFFFFFF\r\n";
        for (int k = 1; k <= 8; ++k)
            ini += "&" + std::to_string(k) + " File " + std::to_string(k) + "\r\n";
        ini += "Xfcc\tICCF\t" + http_->Url() + "\tme\r\n";
        WriteBytes(start_ / "RIDUZURE.INI", ini);
        // The environment supplies the password, so the commands have nothing to ask for. One test
        // takes this variable away again to see what happens without it.
        setenv("QOR_XFCC_PASSWORD", kPassword, 1);
        // Data goes below the start folder instead of the user's own, and without the bus address
        // the session's bus is not offered to the commands. The tests then do not depend on what
        // the developer's machine has stored.
        setenv("XDG_DATA_HOME", (start_ / "data").c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        // This runs even if SetUp gave up early. The path is then still empty, and changing to an
        // empty path would throw.
        if (!previous_.empty()) std::filesystem::current_path(previous_);
        unsetenv("QOR_XFCC_PASSWORD");
        unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(start_);
    }

    // Looks in all the places a password could show: both outputs of the command, the settings
    // file and the server's log. The requests do carry the password, so the last check also needs
    // the mock server to keep it out of its log.
    void ExpectNoPassword(const test_support::QorRun& run) const {
        EXPECT_EQ(run.out.find(kPassword), std::string::npos);
        EXPECT_EQ(run.err.find(kPassword), std::string::npos);
        EXPECT_EQ(ReadBytes(start_ / "RIDUZURE.INI").find(kPassword), std::string::npos);
        EXPECT_EQ(http_->RequestLog().find(kPassword), std::string::npos);
    }

    // Reads a game back from disk, so that tests judge what was saved and not what a command still
    // had in memory. A failed load is reported but the session is returned all the same.
    static std::unique_ptr<test_support::ScratchSession> Load(const std::filesystem::path& file) {
        auto game = std::make_unique<test_support::ScratchSession>();
        game->session.app.refreshSuspended = false;
        game->session.app.gameFileName = file.string();
        EXPECT_TRUE(LoadGame(game->session, false)) << file;
        return game;
    }

    // Writes a game that belongs to game 101 of the account ICCF, tied to it by MyRef, with me as
    // White. The moves alternate from White's first: with e4, e5 and Nf3 against a server that has
    // 1.e4 e5, the last one is mine and still to be sent. The file is mine.qor on every call, so a
    // new call replaces the game before.
    std::filesystem::path WriteMine(std::initializer_list<std::string_view> moves) {
        test_support::ScratchSession game;
        game.session.header.MyRef = "xfcc:ICCF:101";
        game.session.header.IPlayed = PlayedAs::White;
        // The legal moves are built for the starting position before the first move is played.
        RebuildLegalMoves(game.session);
        test_support::PlayMoves(game.session, moves);
        const std::filesystem::path file = start_ / "ICCF" / "mine.qor";
        // No fetch has run yet in these tests, so the account's folder may not exist.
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
    // The columns are tab separated, and a value the server did not give stays as an empty column:
    // game 102 has no days, so two tabs follow the side to move. The whole text is compared
    // because scripts may split it by position.
    EXPECT_EQ(run.out,
              "101\t101.qor\tMe - Otto\tmy move\t20 days\tnew game\t\t\t\t\n"
              "102\t102.qor\tAnna - Me\topponent's move\t\tnew game\t\t\t\t\n");
    EXPECT_TRUE(std::filesystem::exists(start_ / "ICCF" / "101.qor"));
    ExpectNoPassword(run);

    // A second fetch finds the files by their reference and has nothing to add.
    const auto again = Qor({"xfcc", "fetch", "ICCF"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("101\t101.qor\tMe - Otto\tmy move\t20 days\tup to date\t"),
              std::string::npos)
        << again.out;
}

TEST_F(XfccCommandTest, FetchFromAFailingServerLeavesTheFilesAsTheyWere) {
    const auto file = WriteMine({"e4"});
    const std::string before = ReadBytes(file);
    // An error status, a refused password and unreadable XML take different paths through the
    // client, yet all must end with exit status 2 and the file unchanged byte for byte.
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
    // The scenario must be in place before the command starts, and the lambda, called on the spot,
    // keeps the two steps together. The timeout is given in seconds, so 0.3 is shorter than the
    // stall.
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
    // Status 1 means that some games went wrong while the fetch itself worked; a fetch that fails
    // as a whole gives 2, as in the test above.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ICCF game 101: the server's game differs from the game line of "
                           "mine.qor at 1. d4"),
              std::string::npos)
        << run.err;
    // Mine starts with d4 where the server has e4, so game 101 is left alone and reported, while
    // 102 is still written.
    EXPECT_NE(run.out.find("102\t102.qor"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(XfccCommandTest, SendAsksFirstThenSendsAndStampsTheMove) {
    const auto file = WriteMine({"e4", "e5", "Nf3"});
    const std::string before = ReadBytes(file);
    const auto asked = Qor({"xfcc", "send", file.string()});
    // Without --yes the command has no terminal to ask on, so it prints the question and stops
    // with status 2.
    EXPECT_EQ(asked.status, 2);
    EXPECT_EQ(asked.out, "Send to ICCF, game 101: move 2. Nf3?\n");
    EXPECT_NE(asked.err.find("Not sent"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
    // The name is searched with its opening bracket, so what counts is the element in a request
    // body. Looking up the games on the server is allowed at this point; sending is not.
    EXPECT_EQ(http_->RequestLog().find("<MakeAMove"), std::string::npos);

    const auto sent = Qor({"xfcc", "send", file.string(), "--yes"});
    EXPECT_EQ(sent.status, 0) << sent.err;
    EXPECT_EQ(sent.out, "Send to ICCF, game 101: move 2. Nf3?\nSent\n");
    const std::string log = http_->RequestLog();
    EXPECT_NE(log.find("<gameId>101</gameId>"), std::string::npos) << log;
    // The server's line ends after Black's first move, so Nf3 is move 2 and is sent with that
    // number, not as the third half-move.
    EXPECT_NE(log.find("<movecount>2</movecount>"), std::string::npos);
    EXPECT_NE(log.find("<myMove>Nf3</myMove>"), std::string::npos);
    test_support::ScratchSession game;
    game.session.app.refreshSuspended = false;
    game.session.app.gameFileName = file.string();
    ASSERT_TRUE(LoadGame(game.session, false));
    // The last node of the game line is the move just sent. Its stamp must be in the file, since
    // the next command is a run of its own and has only the file to go by.
    EXPECT_FALSE(xfcc::GameLineNodes(game.session.game).back()->Sent.View().empty());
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
    // The message gives the meaning first and the server's own code in brackets. Surprise is a
    // code without a text, so the name appears twice.
    for (const Case& c :
         {Case{"InvalidMove", "the server refused the move as illegal (InvalidMove)"},
          Case{"InvalidGameID", "the server knows no game of that id (InvalidGameID)"},
          Case{"InvalidMoveNumber",
               "the move number does not match the server's game (InvalidMoveNumber)"},
          Case{"Surprise", "the server answered Surprise (Surprise)"}}) {
        std::string scenario = kTwoGames;
        // Position 1 lies just after the opening brace, so the text becomes {"move_result":
        // "InvalidMove", "password": ... and stays valid JSON thanks to the trailing comma.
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
    // The text replaced is 14 characters long: 8 for the quoted name, 2 for the colon and blank, 4
    // for true. The first match is game 101.
    waiting.replace(waiting.find("\"myTurn\": true"), 14, "\"myTurn\": false");
    http_->SetScenario(waiting);
    // The refused moves above have left MakeAMove requests in the log, which would defeat the
    // search below.
    http_->ClearLog();
    const auto early = Qor({"xfcc", "send", file.string(), "--yes"});
    EXPECT_EQ(early.status, 2);
    EXPECT_NE(early.err.find("it is not your turn on the server"), std::string::npos) << early.err;
    EXPECT_EQ(http_->RequestLog().find("<MakeAMove"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
}

// The scenario of one game, 101, where I play White and am to move after the given moves.
std::string OneGame(const std::string& moves, const std::string& extra = "") {
    // The extra text is put right after the closing quote of the moves, inside the game's object,
    // so it has to start with a comma, as in , "drawOffered": true. The result starts with a
    // brace, which lets other tests insert fields for the whole scenario at position 1.
    return R"({"password": "Pa55-w0rd!", "games": [{"id": "101", "white": "Me", "black": "Otto",
        "myTurn": true, "hasWhite": true, "moves": ")" +
           moves + "\"" + extra + "}]}";
}

// The value a flag of MakeAMove was sent with, as the server's log has it.
std::string Sent(const std::string& log, const std::string& flag) {
    // Takes the first match, so the log must be cleared before the request of interest. For
    // <offerDraw>true</offerDraw> the value starts 9 + 2 characters on, past the name and its two
    // brackets, and ends at the next bracket. An element that is there but empty gives "", while a
    // missing one gives "(none)".
    const auto at = log.find("<" + flag + ">");
    if (at == std::string::npos) return "(none)";
    const auto from = at + flag.size() + 2;
    return log.substr(from, log.find('<', from) - from);
}

TEST_F(XfccCommandTest, EachChoiceSendsItsFlagTrueAndTheOthersFalse) {
    // The knights go out and back twice, so the starting position stands on the board for the
    // third time after the eighth half-move: at the start, after four and after eight. That gives
    // a threefold repetition to claim, with White to move.
    const std::vector<std::string_view> repeating{"Nf3", "Nf6", "Ng1", "Ng8",
                                                  "Nf3", "Nf6", "Ng1", "Ng8"};
    struct Case {
        const char* name;
        std::vector<std::string_view> moves;  // mine, the last one to send when it is mine
        std::string scenario;
        std::vector<std::string> options;
        const char* flag;  // the one sent "true", or empty
        const char* move;  // myMove
        const char* said;
        GameResult result;
    };
    // In the cases that accept, claim or resign, the last move is Black's and there is nothing of
    // mine to send, so myMove is expected empty. Plain names no flag, so all four must come out
    // false.
    const std::vector<Case> cases{
        {"Plain",
         {"e4", "e5", "Nf3"},
         OneGame("1.e4 e5"),
         {},
         "",
         "Nf3",
         "Sent",
         GameResult::Unknown},
        {"Offer",
         {"e4", "e5", "Nf3"},
         OneGame("1.e4 e5"),
         {"--offer-draw"},
         "offerDraw",
         "Nf3",
         "Sent with a draw offer",
         GameResult::Unknown},
        {"Accept",
         {"e4", "e5"},
         OneGame("1.e4 e5", R"(, "drawOffered": true)"),
         {"--accept-draw"},
         "acceptDraw",
         "",
         "Draw accepted: 1/2-1/2 entered as the result",
         GameResult::Draw},
        {"Claim",
         repeating,
         OneGame("1.Nf3 Nf6 2.Ng1 Ng8 3.Nf3 Nf6 4.Ng1 Ng8"),
         {"--claim-draw"},
         "claimDraw",
         "",
         "Draw claimed; the server decides it",
         GameResult::Unknown},
        {"Resign",
         {"e4", "e5"},
         OneGame("1.e4 e5"),
         {"--resign"},
         "resign",
         "",
         "Resigned: 0-1 entered as the result",
         GameResult::BlackWin},
    };
    for (const Case& c : cases) {
        // Called without moves for the sake of the path and the folder. The file is then written
        // again below with the moves of the case, which are in a vector and cannot be passed as an
        // initializer list.
        const auto file = WriteMine(std::initializer_list<std::string_view>{});
        {
            test_support::ScratchSession game;
            game.session.header.MyRef = "xfcc:ICCF:101";
            game.session.header.IPlayed = PlayedAs::White;
            RebuildLegalMoves(game.session);
            for (std::string_view move : c.moves)
                test_support::PlayMoves(game.session, {move});
            ASSERT_TRUE(WriteGame(game.session, file.string()));
        }
        http_->SetScenario(c.scenario);
        // Sent reads the first match in the log, which would otherwise be the request of the case
        // before.
        http_->ClearLog();
        std::vector<std::string> args{"xfcc", "send", file.string(), "--yes"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto run = Qor(args);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find(std::string(c.said) + "\n"), std::string::npos)
            << c.name << ": " << run.out;
        const std::string log = http_->RequestLog();
        // All four flags are checked in each case, so a choice that sets a second flag by mistake,
        // or leaves one out, is noticed.
        for (const char* flag : {"resign", "acceptDraw", "offerDraw", "claimDraw"})
            EXPECT_EQ(Sent(log, flag), std::string_view(flag) == c.flag ? "true" : "false")
                << c.name << " " << flag;
        EXPECT_EQ(Sent(log, "myMove"), c.move) << c.name;
        // The result is entered where my action ends the game: a draw on accepting, a win for
        // Black on resigning as White. A claim is for the server to decide, so the result stays
        // unknown until then.
        EXPECT_EQ(Load(file)->session.header.Result, c.result) << c.name;
        ExpectNoPassword(run);
    }
}

TEST_F(XfccCommandTest, MyMessageGoesWithTheMoveAndStaysAsItsComment) {
    const auto file = WriteMine({"e4", "e5", "Nf3"});
    http_->SetScenario(OneGame("1.e4 e5"));
    const auto run = Qor(
        {"xfcc", "send", file.string(), "--yes", "--message", "Gr\xC3\xBC\xC3\x9F dich & <you>"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Send to ICCF, game 101: move 2. Nf3, with the message \"Gr\xC3\xBC\xC3\x9F dich & "
              "<you>\"?\nSent (and the message)\n");
    // The message travels as UTF-8 with its ampersand and brackets escaped for XML.
    EXPECT_NE(http_->RequestLog().find(
                  "<myMessage>Gr\xC3\xBC\xC3\x9F dich &amp; &lt;you&gt;</myMessage>"),
              std::string::npos)
        << http_->RequestLog();
    // In the file the same text has one byte per character, so the two UTF-8 bytes C3 BC become
    // FC, and nothing is escaped. The session that Load returns is a temporary, but it lives to
    // the end of the whole expression, long enough for the node to be read.
    EXPECT_EQ(xfcc::GameLineNodes(Load(file)->session.game).back()->Comment.Str(),
              "Message: Gr\xFC\xDF dich & <you>");

    // What the game file's code page lacks still reaches the opponent as typed.
    const auto other = WriteMine({"e4", "e5", "Nf3"});
    // Cleared so that the match below can come from the second message alone.
    http_->ClearLog();
    ASSERT_EQ(
        Qor({"xfcc", "send", other.string(), "--yes", "--message", "\xD0\x9F\xD1\x80\xD0\xB8"})
            .status,
        0);
    EXPECT_NE(http_->RequestLog().find("<myMessage>\xD0\x9F\xD1\x80\xD0\xB8</myMessage>"),
              std::string::npos)
        << http_->RequestLog();
}

TEST_F(XfccCommandTest, RefusalsOfTheServerChangeNothing) {
    struct Case {
        const char* name;
        std::string scenario;
        std::vector<std::string> options;
        const char* message;
    };
    // Each insert goes into a temporary string and returns a reference to it, which is copied into
    // the case before the temporary ends. The codes in brackets are what the server answers to the
    // move, and the text before them is the client's.
    const std::vector<Case> cases{
        {"OnLeave",
         OneGame("1.e4 e5").insert(1, R"("on_leave": true, )"),
         {},
         "you are on leave (YouAreOnLeave)"},
        {"LostOnTime",
         OneGame("1.e4 e5").insert(1, R"("lost_on_time": true, )"),
         {},
         "the game was lost on time (LostOnTime)"},
        {"Illegal",
         OneGame("1.e4 e5").insert(1, R"("illegal": ["Nf3"], )"),
         {"--offer-draw"},
         "the server refused the move as illegal (InvalidMove)"},
        {"Ambiguous",
         OneGame("1.e4 e5").insert(1, R"("ambiguous": ["Nf3"], )"),
         {},
         "the move is ambiguous (MoveIsAmbiguous)"},
        {"NoOffer",
         OneGame("1.e4 e5").insert(1, R"("move_result": "NoDrawWasOffered", )"),
         {},
         "no draw was offered (NoDrawWasOffered)"},
        {"Authentication",
         OneGame("1.e4 e5").insert(1, R"("move_result": "AuthenticationFailed", )"),
         {},
         "the user name or password was refused (AuthenticationFailed)"},
    };
    for (const Case& c : cases) {
        // The game is written anew for every case, so each starts from a move that has not been
        // sent.
        const auto file = WriteMine({"e4", "e5", "Nf3"});
        const std::string before = ReadBytes(file);
        http_->SetScenario(c.scenario);
        // A message goes along each time because it would become the move's comment. The
        // comparison of bytes below thus shows that neither the stamp nor the comment is written
        // after a refusal.
        std::vector<std::string> args{"xfcc", "send", file.string(), "--yes", "--message", "hi"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto run = Qor(args);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find(std::string("ICCF game 101: ") + c.message), std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << c.name;
        EXPECT_EQ(ReadBytes(file), before) << c.name;
        ExpectNoPassword(run);
    }
}

TEST_F(XfccCommandTest, AcceptAndResignAreCheckedAndAskedBeforeAnythingGoes) {
    const auto file = WriteMine({"e4", "e5"});
    const std::string before = ReadBytes(file);
    http_->SetScenario(OneGame("1.e4 e5"));
    http_->ClearLog();
    // No offer on the server: nothing to accept.
    const auto accept = Qor({"xfcc", "send", file.string(), "--yes", "--accept-draw"});
    // Giving --yes answers the question but does not skip the check: the scenario has no
    // drawOffered, so the command stops by itself.
    EXPECT_EQ(accept.status, 2);
    EXPECT_NE(accept.err.find("ICCF game 101: the server shows no draw offer to accept"),
              std::string::npos)
        << accept.err;
    // Without a terminal and without --yes, the first question is the last.
    const auto resign = Qor({"xfcc", "send", file.string(), "--resign"});
    EXPECT_EQ(resign.status, 2);
    EXPECT_EQ(resign.out, "Resign ICCF, game 101 (no move is sent)? The game is then lost.\n");
    EXPECT_NE(resign.err.find("Not sent"), std::string::npos);
    // Covers both attempts above, as the log was cleared before the first. An acceptance without
    // an offer and an unanswered resignation both end before MakeAMove.
    EXPECT_EQ(http_->RequestLog().find("<MakeAMove"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), before);
    // Options that cannot go together, or belong elsewhere.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"xfcc", "send", file.string(), "--resign", "--offer-draw"},
          std::vector<std::string>{"xfcc", "fetch", "ICCF", "--offer-draw"},
          std::vector<std::string>{"xfcc", "send", file.string(), "--fetch"},
          std::vector<std::string>{"xfcc", "send", file.string(), "--message"}}) {
        // The last list ends with --message and lacks its text, and --fetch belongs to status
        // rather than send. The exact status is left open here; it must not be 0, and something
        // must be said.
        const auto run = Qor(args);
        EXPECT_NE(run.status, 0) << args.back();
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_EQ(http_->RequestLog().find("<MakeAMove"), std::string::npos);
}

// Makes sure the mock server is strict, since the flag tests above are worth little if it would
// accept any spelling. XML Schema also allows 1 and 0 for a boolean, but this server answers them
// with ServerError.
TEST_F(XfccCommandTest, TheStandInServerTakesOnlyTrueAndFalseAsFlags) {
    xfcc::MoveRequest move;
    move.gameId = "101";
    move.moveNumber = 2;
    move.move = "Nf3";
    http_->SetScenario(OneGame("1.e4 e5"));
    for (const auto& [spelling, answer] : std::vector<std::pair<std::string, std::string>>{
             {"false", "Success"}, {"1", "ServerError"}, {"0", "ServerError"}}) {
        // MoveRequest cannot express a wrong spelling, so a regular request is built and its text
        // changed. Should the element ever be written differently, find would fail and replace
        // would throw, so the test cannot pass unnoticed.
        std::string body = xfcc::MakeAMoveRequest("me", kPassword, move);
        const std::string plain = "<offerDraw>false</offerDraw>";
        body.replace(body.find(plain), plain.size(), "<offerDraw>" + spelling + "</offerDraw>");
        const xfcc::HttpReply reply =
            xfcc::PostSoap(http_->Url(), xfcc::SoapAction("MakeAMove"), body, options_);
        EXPECT_EQ(xfcc::ParseMoveReply(reply.body).result, answer) << spelling;
    }
}

TEST_F(XfccCommandTest, StatusListsTheLastFetchWithoutAskingTheServer) {
    http_->SetScenario(R"({"password": "Pa55-w0rd!", "games": [
      {"id": "101", "white": "Me", "black": "Otto", "myTurn": true, "hasWhite": true,
       "daysPlayer": 40, "daysOpponent": 12, "hoursOpponent": 3, "timeControl": "10/50d",
       "blackElo": 2250, "moves": "1.e4 e5", "drawOffered": true, "message": "Draw?"},
      {"id": "102", "white": "Anna", "black": "Me", "myTurn": true, "hasWhite": false,
       "daysPlayer": 2, "hoursPlayer": 5, "daysOpponent": 30, "timeControl": "10/50d",
       "moves": "1.d4"},
      {"id": "103", "white": "Me", "black": "Bert", "myTurn": false, "hasWhite": true,
       "daysPlayer": 20, "moves": "1.c4"}]})");
    const auto fetched = Qor({"xfcc", "fetch", "ICCF"});
    ASSERT_EQ(fetched.status, 0) << fetched.err;
    EXPECT_NE(fetched.out.find("\t12d 3h\t10/50d\t2250\tDraw?\n"), std::string::npos)
        << fetched.out;
    http_->ClearLog();
    const auto status = Qor({"xfcc", "status", "ICCF"});
    EXPECT_EQ(status.status, 0) << status.err;
    // The order here follows the time left to me, 2, 20 and 40 days, and neither the ids nor whose
    // move it is. A question mark stands for an opponent's time the server did not give. The last
    // move shows its side: 1. d4 is White's, 1... e5 Black's.
    EXPECT_EQ(status.out,
              "102\tAnna\tmy move\t2d 5h (short)\t30d\t10/50d\t1. d4\t\t102.qor\n"
              "103\tBert\topponent's move\t20d\t?\t\t1. c4\t\t103.qor\n"
              "101\tOtto\tmy move\t40d\t12d 3h\t10/50d\t1... e5\tdraw offered to me\t101.qor\n");
    // An empty log proves that the list was made from what the fetch had stored, without any
    // request.
    EXPECT_EQ(http_->RequestLog(), "");

    // --fetch asks first: 103 has been answered meanwhile.
    http_->SetScenario(R"({"password": "Pa55-w0rd!", "games": [
      {"id": "103", "white": "Me", "black": "Bert", "myTurn": true, "hasWhite": true,
       "daysPlayer": 19, "moves": "1.c4 c5"}]})");
    const auto refreshed = Qor({"xfcc", "status", "ICCF", "--fetch"});
    EXPECT_EQ(refreshed.status, 0) << refreshed.err;
    EXPECT_NE(refreshed.out.find("103\tBert\tmy move\t19d\t?\t\t1... c5\t\t103.qor\n"),
              std::string::npos)
        << refreshed.out;
    // With --fetch the server must have been asked, and the row of 103 above shows the new reply,
    // 1... c5, and the turn passed to me.
    EXPECT_NE(http_->RequestLog().find("<GetMyGames"), std::string::npos);
    EXPECT_EQ(Qor({"xfcc", "status", "LSS"}).status, 2);
}

TEST_F(XfccCommandTest, StatusFollowsWhatWasSentBeforeTheNextFetch) {
    http_->SetScenario(OneGame("1.e4 e5", R"(, "daysPlayer": 9)"));
    ASSERT_EQ(Qor({"xfcc", "fetch", "ICCF"}).status, 0);
    const std::string file = (start_ / "ICCF" / "101.qor").string();
    {
        // The block plays my reply in the fetched file, as the user would between the fetch and
        // the send, and ends the session before the command opens the file.
        auto game = Load(file);
        RebuildLegalMoves(game->session);
        test_support::PlayMoves(game->session, {"Nf3"});
        ASSERT_TRUE(WriteGame(game->session, file));
    }
    ASSERT_EQ(Qor({"xfcc", "send", file, "--yes", "--offer-draw"}).status, 0);
    // No fetch lies between the send and this call, so the turn and my draw offer come from what
    // the send recorded. The 9 days are still those of the last fetch.
    EXPECT_EQ(Qor({"xfcc", "status", "ICCF"}).out,
              "101\tOtto\topponent's move\t9d\t?\t\t2. Nf3\tmy draw offer\t101.qor\n");

    // The server now has my move and an answer to it. After the fetch it is my turn again, the old
    // draw offer is gone from the list, and resigning marks the game as finished.
    http_->SetScenario(OneGame("1.e4 e5 2.Nf3 Nc6", R"(, "daysPlayer": 8)"));
    ASSERT_EQ(Qor({"xfcc", "fetch", "ICCF"}).status, 0);
    ASSERT_EQ(Qor({"xfcc", "send", file, "--yes", "--resign"}).status, 0);
    EXPECT_EQ(Qor({"xfcc", "status", "ICCF"}).out,
              "101\tOtto\tfinished BlackWins\t8d\t?\t\t2... Nc6\t\t101.qor\n");
}

TEST_F(XfccCommandTest, TwoFetchesAtOnceMakeOneFilePerGame) {
    // Two processes, as two windows or a window and a terminal would be.
    for (int trial = 0; trial < 8; ++trial) {
        // Each trial starts without files, since a file that exists would be found by its
        // reference and there would be no race to create it.
        std::filesystem::remove_all(start_ / "ICCF");
        std::vector<pid_t> children;
        for (int k = 0; k < 2; ++k) {
            const pid_t child = fork();
            // The child runs the command in its own copy of the process and leaves by _exit, which
            // skips destructors and exit handlers. Otherwise it would go on with the tests and
            // clear up the folder and server that the parent still uses.
            if (child == 0) {
                std::ostringstream out, err;
                _exit(cli::RunQor({"xfcc", "fetch", "ICCF"}, out, err));
            }
            children.push_back(child);
        }
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // The exit status has a meaning only if the child ended normally, so that is tested
            // first.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "trial " << trial;
        }
        // Counted after both children have ended. The scenario has two games, so a third file
        // would mean that both processes had created one for the same game.
        EXPECT_EQ(FilesWithExtension(start_ / "ICCF", ".qor").size(), 2u) << "trial " << trial;
    }
}

TEST_F(XfccCommandTest, AnalysisOfAGameWhoseServerAllowsNoEnginesIsRefused) {
    // The ban comes from the server with the fetch and must be kept with the game, as the analysis
    // is given just the file.
    http_->SetScenario(OneGame("1.e4 e5", R"(, "noEngines": true)"));
    ASSERT_EQ(Qor({"xfcc", "fetch", "ICCF"}).status, 0);
    const std::string file = (start_ / "ICCF" / "101.qor").string();
    const auto refused = Qor({"analyse", file, "--depth", "1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "Not analysed: ICCF allows no engines in game 101 while it is in progress\n");

    // Finished, it stays refused unless the settings allow engines on finished games.
    http_->SetScenario(OneGame("1.e4 e5", R"(, "noEngines": true, "result": "Draw")"));
    // Fetched again, the same file takes over the result, and the refusal changes from the game in
    // progress to the setting for finished games.
    ASSERT_EQ(Qor({"xfcc", "fetch", "ICCF"}).status, 0);
    EXPECT_NE(Qor({"analyse", file, "--depth", "1"}).err.find("finished server games"),
              std::string::npos);
    std::string ini = ReadBytes(start_ / "RIDUZURE.INI");
    ini += "EngineFinishedServerGames=1\r\n";
    WriteBytes(start_ / "RIDUZURE.INI", ini);
    // The engine does not exist, so no real analysis can start. What matters is that the command
    // gets past the refusal, and therefore the test looks for "Not analysed" and does not check
    // the status.
    setenv("QOR_ENGINE", "/nonexistent/engine", 1);
    const auto allowed = Qor({"analyse", file, "--depth", "1"});
    // Removed at once, because TearDown does not clear this variable and later tests would inherit
    // it.
    unsetenv("QOR_ENGINE");
    EXPECT_EQ(allowed.err.find("Not analysed"), std::string::npos) << allowed.err;
}

TEST_F(XfccCommandTest, WithoutAPasswordNothingIsAsked) {
    unsetenv("QOR_XFCC_PASSWORD");
    const auto run = Qor({"xfcc", "fetch", "ICCF"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("no password is kept for me"), std::string::npos) << run.err;
    // The log is empty, so the missing password is noticed before any request goes out, not after
    // a refusal by the server.
    EXPECT_EQ(http_->RequestLog(), "");
    const auto unknown = Qor({"xfcc", "fetch", "LSS"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("There is no server account named LSS"), std::string::npos);
}

// Uses the store directly and without a server, in a folder of its own that is removed before and
// after, so an earlier run that broke off cannot leave entries behind.
TEST(XfccPasswordStore, KeepsPasswordsInAFileOnlyTheUserCanRead) {
    const std::filesystem::path folder = ScratchFolder("store");
    std::filesystem::remove_all(folder);
    xfcc::PasswordStore store({folder / "data", false});
    EXPECT_FALSE(store.Lookup("ICCF", "me"));
    std::string where;
    // A tab and line breaks would upset a file of lines and fields if written as they are, so they
    // show that a password comes back exactly as it was given.
    ASSERT_TRUE(store.Store("ICCF", "me", "tab\there\r\nand more", &where));
    ASSERT_TRUE(store.Store("LSS", "me", "other"));
    EXPECT_NE(where.find(store.FilePath().string()), std::string::npos);
    EXPECT_EQ(store.Lookup("ICCF", "me"), "tab\there\r\nand more");
    EXPECT_EQ(store.Lookup("LSS", "me"), "other");
    // An entry is found by account and user together: the same user has different passwords for
    // ICCF and LSS, and another user of ICCF has none.
    EXPECT_FALSE(store.Lookup("ICCF", "you"));
    struct stat info {};
    ASSERT_EQ(::stat(store.FilePath().c_str(), &info), 0);
    // The mask drops the bits for the file type and leaves the permissions: reading and writing
    // for the owner, nothing for the group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The password of the second entry must not stand in the file as plain text.
    EXPECT_EQ(ReadBytes(store.FilePath()).find("other"), std::string::npos);
    store.Forget("ICCF", "me");
    EXPECT_FALSE(store.Lookup("ICCF", "me"));
    // Forgetting one entry rewrites what is kept, and the other account's password has to survive
    // it.
    EXPECT_EQ(store.Lookup("LSS", "me"), "other");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qor
