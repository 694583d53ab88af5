// Bringing a server's games into the game files of its folder, and planning a move to send:
// what is added, what is stamped, what is kept and what is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/game_tree.h"
#include "interchange/separate_game.h"
#include "shell/logic/settings_file.h"
#include "storage/game_file.h"
#include "storage_test_support.h"
#include "support/played_moves.h"
#include "xfcc/fetch_games.h"
#include "xfcc/send_move.h"
#include "xfcc/server_line.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using test_support::PlayMoves;

class XfccFetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qor-xfcc-fetch-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        options_.startFolder = folder_;
        options_.receivedStamp = "22 Dec";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    static xfcc::ServerGame Game(std::string id, std::string moves, bool hasWhite = true) {
        xfcc::ServerGame game;
        game.id = std::move(id);
        game.white = "Me, Myself";
        game.black = "Opponent, Otto";
        game.event = "WS/123";
        game.site = "ICCF";
        game.hasWhite = hasWhite;
        game.moves = std::move(moves);
        return game;
    }

    // A game file in the server's folder with the given reference and moves; `extra` may add
    // variations and comments.
    std::filesystem::path WriteLocal(const std::string& name, const std::string& reference,
                                     std::initializer_list<std::string_view> moves,
                                     const std::function<void(Session&)>& extra = {}) {
        SeparateGame game;
        game.session.header.MyRef = reference;
        game.session.header.IPlayed = PlayedAs::White;
        RebuildLegalMoves(game.session);
        PlayMoves(game.session, moves);
        if (extra) extra(game.session);
        const std::filesystem::path file = xfcc::ServerFolder(folder_, account_.name) / name;
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(WriteGame(game.session, file.string()));
        return file;
    }

    static std::unique_ptr<SeparateGame> Load(const std::filesystem::path& file) {
        auto game = std::make_unique<SeparateGame>();
        game->session.app.refreshSuspended = false;
        game->session.app.gameFileName = file.string();
        EXPECT_TRUE(LoadGame(game->session, false)) << file;
        return game;
    }

    static std::vector<std::string> Line(const Session& session) {
        std::vector<std::string> moves;
        for (const MoveNode* node : xfcc::GameLineNodes(session))
            moves.push_back(xfcc::SanOf(*node));
        return moves;
    }

    std::filesystem::path folder_;
    xfcc::FetchOptions options_;
    xfcc::Account account_{"ICCF", "http://127.0.0.1:1/", "me"};
};

TEST_F(XfccFetchTest, NewServerGameGetsAFileWithTheServersHeaderAndMoves) {
    xfcc::ServerGame game = Game("4711", "1.e4 e5 2.Nf3 Nc6 *");
    game.daysPlayer = 12;
    game.hoursPlayer = 1;
    game.myTurn = true;
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, {game}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(outcome.rows[0].file, "4711.qor");
    EXPECT_EQ(outcome.rows[0].state, "new game");
    EXPECT_EQ(outcome.rows[0].timeLeft, "12 days 1 hour");

    auto local = Load(folder_ / "ICCF" / "4711.qor");
    const GameHeader& header = local->session.header;
    EXPECT_EQ(header.MyRef.Str(), "xfcc:ICCF:4711");
    EXPECT_EQ(header.White.Str(), "Me, Myself");
    EXPECT_EQ(header.Black.Str(), "Opponent, Otto");
    EXPECT_EQ(header.Tournament.Str(), "WS/123  ICCF");
    EXPECT_EQ(header.IPlayed, PlayedAs::White);
    EXPECT_EQ(Line(local->session), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"}));
    // Only the opponent's moves are stamped as received.
    const auto nodes = xfcc::GameLineNodes(local->session);
    EXPECT_EQ(nodes[0]->Received.Str(), "");
    EXPECT_EQ(nodes[1]->Received.Str(), "22 Dec");
    EXPECT_EQ(nodes[3]->Received.Str(), "22 Dec");
}

TEST_F(XfccFetchTest, NewGamesAreFiledAsPlayedWithTheColourTheServerGives) {
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {Game("1", "1.e4", true), Game("2", "1.d4", false)}, options_);
    ASSERT_EQ(outcome.rows.size(), 2u);
    EXPECT_EQ(Load(folder_ / "ICCF" / "1.qor")->session.header.IPlayed, PlayedAs::White);
    EXPECT_EQ(Load(folder_ / "ICCF" / "2.qor")->session.header.IPlayed, PlayedAs::Black);
}

TEST_F(XfccFetchTest, NewMovesExtendTheGameLineAndKeepVariationsAndComments) {
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4", "e5"}, [](Session& s) {
        s.app.currentNode->Comment = "as expected";
        // A variation prepared for the opponent's second move, and my reply to it.
        PlayMoves(s, {"Nf3"});
        GoToNode(s, *s.app.currentNode->Parent, false);
        RebuildLegalMoves(s);
        PlayMoves(s, {"Nc3"});
        s.app.currentNode->Comment = "the Vienna";
        DemoteSubtree(*s.app.rootNode->FirstChild->FirstChild->FirstChild);
        DemoteSubtree(*s.app.rootNode->FirstChild->FirstChild->FirstChild->NextSibling);
    });
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {Game("9", "1.e4 e5 2.Nf3 Nc6")}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].state, "2 moves added");
    EXPECT_EQ(outcome.rows[0].file, "mine.qor");

    auto local = Load(file);
    EXPECT_EQ(Line(local->session), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"}));
    const auto nodes = xfcc::GameLineNodes(local->session);
    EXPECT_EQ(nodes[1]->Comment.Str(), "as expected");
    // The variation is still there, as a variation.
    int variations = 0;
    WalkPostOrder(local->session.app.rootNode, [&](MoveNode& node) {
        if (!node.IsGameMove && node.Parent != nullptr) {
            ++variations;
            EXPECT_EQ(node.Comment.Str(), "the Vienna");
        }
    });
    EXPECT_EQ(variations, 1);
    EXPECT_EQ(nodes[3]->Received.Str(), "22 Dec");
    EXPECT_EQ(nodes[2]->Received.Str(), "");
}

TEST_F(XfccFetchTest, ServerLineThatContradictsTheLocalOneLeavesTheFileAlone) {
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4", "e5", "Nf3"});
    const std::string before = ReadBytes(file);
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {Game("9", "1.e4 e5 2.Bc4 Nc6")}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].state, "differs");
    EXPECT_EQ(outcome.gamesFailed, 1);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_NE(outcome.messages[0].find("mine.qor"), std::string::npos) << outcome.messages[0];
    EXPECT_NE(outcome.messages[0].find("2. Nf3"), std::string::npos) << outcome.messages[0];
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(XfccFetchTest, LocalMovesBeyondTheServerAreKeptAndUnchangedGamesAreNotRewritten) {
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4", "e5", "Nf3"});
    const std::string before = ReadBytes(file);
    xfcc::ServerGame game = Game("9", "1.e4 e5");
    game.myTurn = true;
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, {game}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].state, "up to date, move to send");
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(XfccFetchTest, UnreadableServerMovesAndUnknownIdsAreTakenApart) {
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4"});
    const std::string before = ReadBytes(file);
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(
        account_, {Game("9", "1.e4 e5 2.Ke3"), Game("10", "1.d4"), Game("11", "")}, options_);
    ASSERT_EQ(outcome.rows.size(), 3u);
    EXPECT_EQ(outcome.rows[0].state, "unreadable");
    EXPECT_EQ(outcome.rows[1].state, "new game");  // another id is another game
    EXPECT_EQ(outcome.rows[2].state, "new game");  // a game not begun yet
    EXPECT_TRUE(xfcc::GameLineNodes(Load(folder_ / "ICCF" / "11.qor")->session).empty());
    EXPECT_EQ(outcome.gamesFailed, 1);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "ICCF" / "10.qor"));
}

TEST_F(XfccFetchTest, FinishedGameTakesTheServersResult) {
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4", "e5"});
    xfcc::ServerGame game = Game("9", "1.e4 e5 1-0");
    game.result = "WhiteWins";
    game.drawOffered = true;
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, {game}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].state, "result entered, finished 1-0, draw offered");
    EXPECT_EQ(Load(file)->session.header.Result, GameResult::WhiteWin);
}

TEST_F(XfccFetchTest, ServerNamesBecomeSafeFolderNames) {
    EXPECT_EQ(xfcc::ServerFolder("/s", "ICCF"), std::filesystem::path("/s/ICCF"));
    EXPECT_EQ(xfcc::ServerFolder("/s", "../up"), std::filesystem::path("/s/_.._up"));
    EXPECT_EQ(xfcc::ServerFolder("/s", ""), std::filesystem::path("/s/_"));
}

// Planning a move to send, before the server is asked.
struct PlanCase {
    const char* name;
    const char* myRef;
    PlayedAs me;
    std::vector<std::string_view> moves;
    const char* sent;
    const char* expected;  // the question, or the start of the refusal
};

class XfccPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(XfccPlanTest, ChecksTheGameBeforeAsking) {
    const PlanCase& c = GetParam();
    SeparateGame game;
    game.session.header.MyRef = c.myRef;
    game.session.header.IPlayed = c.me;
    RebuildLegalMoves(game.session);
    for (std::string_view move : c.moves)
        PlayMoves(game.session, {move});
    if (*c.sent != '\0') game.session.app.currentNode->Sent = c.sent;
    const std::vector<xfcc::Account> accounts{{"ICCF", "http://x/", "me"}};
    const xfcc::PlanOutcome outcome = xfcc::PlanSend(game.session, accounts);
    const std::string said = outcome.plan ? outcome.plan->question : outcome.refusal;
    EXPECT_EQ(said.substr(0, std::string_view(c.expected).size()), c.expected) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XfccPlanTest,
    ::testing::Values(
        PlanCase{"WhiteMove",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5", "Nf3"},
                 "",
                 "Send to ICCF, game 77: move 2. Nf3?"},
        PlanCase{"BlackMove",
                 "xfcc:ICCF:77",
                 PlayedAs::Black,
                 {"e4", "e5", "Nf3", "Nc6"},
                 "",
                 "Send to ICCF, game 77: move 2... Nc6?"},
        PlanCase{"NotFromServer",
                 "my own ref",
                 PlayedAs::White,
                 {"e4"},
                 "",
                 "This game is not from a correspondence server"},
        PlanCase{"UnknownServer",
                 "xfcc:LSS:5",
                 PlayedAs::White,
                 {"e4"},
                 "",
                 "There is no server account named LSS"},
        PlanCase{"NoMove", "xfcc:ICCF:77", PlayedAs::White, {}, "", "The game has no move"},
        PlanCase{"OpponentsMove",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5"},
                 "",
                 "The last game move (1... e5) is not yours"},
        PlanCase{"NeitherPlayer",
                 "xfcc:ICCF:77",
                 PlayedAs::Neither,
                 {"e4"},
                 "",
                 "The last game move (1. e4) is not yours"},
        PlanCase{"AlreadySent",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4"},
                 "21 Dec",
                 "The last game move (1. e4) was sent already (21 Dec)"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(XfccSendCheck, ServerMustWaitForTheMoveAfterTheSameMoves) {
    SeparateGame game;
    game.session.header.MyRef = "xfcc:ICCF:77";
    game.session.header.IPlayed = PlayedAs::White;
    RebuildLegalMoves(game.session);
    PlayMoves(game.session, {"e4", "e5", "Nf3"});
    const xfcc::PlanOutcome outcome = xfcc::PlanSend(game.session, {{"ICCF", "http://x/", "me"}});
    ASSERT_TRUE(outcome.plan);
    xfcc::ServerGame server;
    server.id = "77";
    server.myTurn = true;
    server.moves = "1.e4 e5";
    struct Case {
        const char* moves;
        bool myTurn;
        const char* id;
        const char* problem;  // empty when the move may go
    };
    for (const Case& c :
         {Case{"1.e4 e5", true, "77", ""}, Case{"1.e4 e5", false, "77", "not your turn"},
          Case{"1.e4 c5", true, "77", "do not match"}, Case{"1.e4", true, "77", "do not match"},
          Case{"1.e4 e5", true, "78", "no such game"}}) {
        server.moves = c.moves;
        server.myTurn = c.myTurn;
        server.id = c.id;
        const std::string problem = xfcc::CheckAgainstServer(game.session, *outcome.plan, {server});
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.moves;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.moves << ": " << problem;
        }
    }
}

TEST(XfccGameReference, ReadsServerAndId) {
    const auto address = xfcc::ParseGameReference("xfcc:My:Server:123");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->server, "My:Server");
    EXPECT_EQ(address->gameId, "123");
    for (const char* bad : {"", "xfcc:", "xfcc:ICCF", "xfcc:ICCF:", "xfcc::5", "XFCC:a:1"})
        EXPECT_FALSE(xfcc::ParseGameReference(bad)) << bad;
}

TEST(XfccAccountsInSettings, FollowTheRecentFilesAndReadBack) {
    Settings settings;
    settings.serverAccounts = {{"ICCF", "https://www.iccf.com/XfccBasic.asmx", "me"},
                               {"LSS", "http://lss.example/xfcc", "Me Too"}};
    const std::vector<std::string> lines = SettingsLines(settings, "");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[10], "Xfcc\tICCF\thttps://www.iccf.com/XfccBasic.asmx\tme");
    Settings read;
    FixedText<255> folder;
    std::vector<std::string> withNoise = lines;
    withNoise.insert(withNoise.begin() + 11, "something else");
    ApplySettingsLines(withNoise, read, folder);
    EXPECT_EQ(read.serverAccounts, settings.serverAccounts);
    // Beside the engine's lines, in any order.
    Settings both = settings;
    both.engine.threads = 4;
    std::vector<std::string> mixed = SettingsLines(both, "");
    ASSERT_EQ(mixed.size(), 13u);
    std::rotate(mixed.begin() + 10, mixed.begin() + 11, mixed.end());  // the engine line last
    Settings readBoth;
    ApplySettingsLines(mixed, readBoth, folder);
    EXPECT_EQ(readBoth.serverAccounts, settings.serverAccounts);
    EXPECT_EQ(readBoth.engine.threads, 4);
    // A file of an older version ends with the captions: no accounts.
    ApplySettingsLines(std::vector<std::string>(lines.begin(), lines.begin() + 10), read, folder);
    EXPECT_TRUE(read.serverAccounts.empty());
    for (const char* bad : {"Xfcc\tICCF\turl", "Xfcc\t\turl\tme", "xfcc\tICCF\turl\tme"})
        EXPECT_FALSE(ParseServerAccountLine(bad)) << bad;
    EXPECT_EQ(CleanAccountField("  a\tb\r\n "), "ab");
}

}  // namespace
}  // namespace qor
