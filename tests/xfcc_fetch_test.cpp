// Bringing a server's games into the game files of its folder, and planning a move to send:
// what is added, what is stamped, what is kept and what is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/refresh.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "shell/logic/settings_file.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage_test_support.h"
#include "support/played_moves.h"
#include "support/scratch_session.h"
#include "xfcc/draw_claim.h"
#include "xfcc/fetch_games.h"
#include "xfcc/folder_lock.h"
#include "xfcc/send_move.h"
#include "xfcc/server_line.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using test_support::PlayMoves;

// Runs fetches against real game files in a scratch folder. A test builds server games in memory
// with Game, may plant a local file with WriteLocal, hands the games to xfcc::BringInGames, and
// then checks both the outcome's rows and messages and the files left on disk. Files are read back
// with Load, so the checks see what was written and not what a session still holds in memory. A
// server game and a local file belong together through the reference in the file's header, "xfcc:"
// then account name then game id, so the file's own name is free.
class XfccFetchTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the test's name, so tests running side by side do
    // not share files. It is emptied first, because a leftover file with a matching reference
    // would turn a "new game" into an update. The received stamp is a fixed text, which keeps the
    // expected values independent of the day of the run.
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

    // A server game with a fixed header, in which "me" is White unless hasWhite is false. The
    // tests rely on the fields left unset here: without myTurn, for instance, a row's state
    // carries no "move to send".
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
        // The reference must read "xfcc:ICCF:<id>" for a fetch to pair the file with the server's
        // game <id>. This side always plays White here, so a test that needs a local file with
        // Black must set that in `extra`.
        test_support::ScratchSession game;
        game.session.header.MyRef = reference;
        game.session.header.IPlayed = PlayedAs::White;
        RebuildLegalMoves(game.session);
        PlayMoves(game.session, moves);
        // Runs after the moves are played and before the file is written, so the current node is
        // the last of `moves` and whatever `extra` changes ends up in the file.
        if (extra) extra(game.session);
        // The folder comes from the same function that turns an account name into a folder name,
        // so the file lies where the tests expect the fetch to look, in "ICCF" under the scratch
        // folder.
        const std::filesystem::path file = xfcc::ServerFolder(folder_, account_.name) / name;
        std::filesystem::create_directories(file.parent_path());
        EXPECT_TRUE(WriteGame(game.session, file.string()));
        return file;
    }

    // Opens the file in a session of its own. A failed load is reported with EXPECT, since ASSERT
    // needs a function returning void; the session is returned all the same and the caller's
    // checks then run on it.
    static std::unique_ptr<test_support::ScratchSession> Load(const std::filesystem::path& file) {
        auto game = std::make_unique<test_support::ScratchSession>();
        game->session.app.refreshSuspended = false;
        game->session.app.gameFileName = file.string();
        EXPECT_TRUE(LoadGame(game->session, false)) << file;
        return game;
    }

    // The SAN texts of the game line alone. Variations do not show up here, so a test that cares
    // about them has to walk the tree.
    static std::vector<std::string> Line(const Session& session) {
        std::vector<std::string> moves;
        for (const MoveNode* node : xfcc::GameLineNodes(session.game))
            moves.push_back(xfcc::SanOf(*node));
        return moves;
    }

    std::filesystem::path folder_;
    xfcc::FetchOptions options_;
    // The name does double duty: it is the middle part of the reference and the source of the
    // folder name. Changing it means changing the "xfcc:ICCF:" references and the "ICCF" paths in
    // the tests too.
    xfcc::Account account_{"ICCF", "http://127.0.0.1:1/", "me"};
};

// With no local file for id 4711 the fetch writes one named after the id. The two clock fields are
// joined into one text with singular and plural forms: 12 and 1 give "12 days 1 hour". Event and
// site are joined by two spaces in the tournament field.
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
    const auto nodes = xfcc::GameLineNodes(local->session.game);
    // The account plays White, so nodes 0 and 2 are its own moves and nodes 1 and 3 the
    // opponent's. An own move keeps an empty stamp.
    EXPECT_EQ(nodes[0]->Received.Str(), "");
    EXPECT_EQ(nodes[1]->Received.Str(), "22 Dec");
    EXPECT_EQ(nodes[3]->Received.Str(), "22 Dec");
}

// Both games come in one call, so the colour has to be taken from the game at hand and not from
// the account.
TEST_F(XfccFetchTest, NewGamesAreFiledAsPlayedWithTheColourTheServerGives) {
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {Game("1", "1.e4", true), Game("2", "1.d4", false)}, options_);
    ASSERT_EQ(outcome.rows.size(), 2u);
    EXPECT_EQ(Load(folder_ / "ICCF" / "1.qor")->session.header.IPlayed, PlayedAs::White);
    EXPECT_EQ(Load(folder_ / "ICCF" / "2.qor")->session.header.IPlayed, PlayedAs::Black);
}

TEST_F(XfccFetchTest, NewMovesExtendTheGameLineAndKeepVariationsAndComments) {
    // The callback starts with e5 as the current node, comments it, and then adds Nf3 and Nc3 as
    // two alternatives for White's second move. Demoting both leaves a game line of two plies, e4
    // e5, with two variations hanging below it.
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4", "e5"}, [](Session& s) {
        s.app.currentNode->Comment = "as expected";
        // A variation prepared for the opponent's second move, and my reply to it.
        PlayMoves(s, {"Nf3"});
        // Steps back from Nf3 to e5, so that Nc3 becomes a sibling of Nf3 and not a continuation
        // of it.
        GoToNode(s, *s.app.currentNode->Parent, false);
        RebuildLegalMoves(s);
        PlayMoves(s, {"Nc3"});
        s.app.currentNode->Comment = "the Vienna";
        // The path from the root runs e4, e5, first alternative; the next line reaches the second
        // one through NextSibling. Both calls are needed, since a second move left in the game
        // line would make the file longer than e4 e5 before the fetch.
        DemoteSubtree(*s.app.rootNode->FirstChild->FirstChild->FirstChild);
        DemoteSubtree(*s.app.rootNode->FirstChild->FirstChild->FirstChild->NextSibling);
    });
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {Game("9", "1.e4 e5 2.Nf3 Nc6")}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    // Counts growth of the game line, from 2 plies to 4. Nf3 is counted although the file already
    // held it, because it was a variation until now.
    EXPECT_EQ(outcome.rows[0].state, "2 moves added");
    EXPECT_EQ(outcome.rows[0].file, "mine.qor");

    auto local = Load(file);
    EXPECT_EQ(Line(local->session), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6"}));
    const auto nodes = xfcc::GameLineNodes(local->session.game);
    EXPECT_EQ(nodes[1]->Comment.Str(), "as expected");
    // The variation is still there, as a variation.
    int variations = 0;
    // Nodes outside the game line are counted, leaving out the root, which has no parent and is no
    // move. One is expected: Nc3. Had the fetch added a second Nf3 beside the prepared one instead
    // of taking that into the game line, the count would be 2 and the comment check would fail as
    // well.
    WalkPostOrder(local->session.app.rootNode, [&](MoveNode& node) {
        if (!node.IsGameMove && node.Parent != nullptr) {
            ++variations;
            EXPECT_EQ(node.Comment.Str(), "the Vienna");
        }
    });
    EXPECT_EQ(variations, 1);
    // Nc6 is the opponent's and new, so it is stamped; Nf3 is my own and is not, though it entered
    // the game line in the same fetch.
    EXPECT_EQ(nodes[3]->Received.Str(), "22 Dec");
    EXPECT_EQ(nodes[2]->Received.Str(), "");
}

// The server's glyphs come with the moves new to the file; a move already there keeps its
// own.
TEST_F(XfccFetchTest, NewMovesBringTheirGlyphs) {
    // The file holds e5 with glyph 2, while the server marks the same move "!?", which is $5 in
    // PGN. Since e5 is not new, $2 has to survive. Nf3 and Nc6 are new and take the server's
    // marks.
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4", "e5"},
                                 [](Session& s) { s.app.currentNode->Marks.AddNag(2); });
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {Game("9", "1.e4 e5!? 2.Nf3 $1 Nc6?! $14 *")}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].state, "2 moves added");
    auto local = Load(file);
    const auto nodes = xfcc::GameLineNodes(local->session.game);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(NagTokens(nodes[1]->Marks), " $2");
    EXPECT_EQ(NagTokens(nodes[2]->Marks), " $1");
    // Both notations end up in one list: the suffix "?!" is read as $6 and the written $14 follows
    // it. NagTokens puts a blank before every number, hence the leading space.
    EXPECT_EQ(NagTokens(nodes[3]->Marks), " $6 $14");
}

// The lines part at the third ply, Nf3 in the file against Bc4 from the server. The fetch does not
// pick a side: it counts the game as failed and names the file and the local move in a message.
// The bytes are compared, so even a rewrite with altered content that still loads would show.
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

// The server has two plies and the file three, which is no contradiction, as the shorter line is
// the start of the longer one. Nf3 is a move waiting to be sent; with myTurn set, the state says
// so.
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

// One bad game must not stop the others. Ke3 is out of the king's reach from e1, so game 9 is
// refused whole: the readable 1... e5 is not added either, as the unchanged bytes show. Games 10
// and 11 in the same call still get their files, the latter without a move.
TEST_F(XfccFetchTest, UnreadableServerMovesAndUnknownIdsAreTakenApart) {
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4"});
    const std::string before = ReadBytes(file);
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(
        account_, {Game("9", "1.e4 e5 2.Ke3"), Game("10", "1.d4"), Game("11", "")}, options_);
    ASSERT_EQ(outcome.rows.size(), 3u);
    EXPECT_EQ(outcome.rows[0].state, "unreadable");
    EXPECT_EQ(outcome.rows[1].state, "new game");  // another id is another game
    EXPECT_EQ(outcome.rows[2].state, "new game");  // a game not begun yet
    EXPECT_TRUE(xfcc::GameLineNodes(Load(folder_ / "ICCF" / "11.qor")->session.game).empty());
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
    // The state is put together from parts joined by commas: what was changed in the file, then
    // the standing of the game, then the offer.
    EXPECT_EQ(outcome.rows[0].state, "result entered, finished 1-0, draw offered");
    EXPECT_EQ(Load(file)->session.header.Result, GameResult::WhiteWin);
}

// The move text here carries no result sign, so the header's result must come from the server's
// result field. "Ongoing" maps to Unknown.
TEST_F(XfccFetchTest, EachServerResultBecomesTheGamesResult) {
    const std::pair<const char*, GameResult> cases[] = {{"WhiteWins", GameResult::WhiteWin},
                                                        {"BlackWins", GameResult::BlackWin},
                                                        {"Draw", GameResult::Draw},
                                                        {"Ongoing", GameResult::Unknown}};
    // A fresh id per case gives each result a file of its own. The id is raised inside the path
    // built for Load, after the fetch has used it, so both refer to the same number.
    int id = 1;
    for (const auto& [result, expected] : cases) {
        xfcc::ServerGame game = Game(std::to_string(id), "1.e4 e5");
        game.result = result;
        xfcc::BringInGames(account_, {game}, options_);
        EXPECT_EQ(Load(folder_ / "ICCF" / (std::to_string(id++) + ".qor"))->session.header.Result,
                  expected)
            << result;
    }
}

// The tournament is the event with the site, named once when they are the same; ids that
// make the same file name get files of their own.
TEST_F(XfccFetchTest, NewFilesNameTheEventOnceAndNeverShareAName) {
    // The slash cannot stand in a file name and becomes an underscore, so "a/b" and "a_b" both ask
    // for a_b.qor. The one that comes second gets "-2" before the extension. The games stay two,
    // because their references differ.
    xfcc::ServerGame same = Game("a/b", "1.e4");
    same.site = same.event;
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {same, Game("a_b", "1.d4")}, options_);
    ASSERT_EQ(outcome.rows.size(), 2u);
    EXPECT_EQ(outcome.rows[0].file, "a_b.qor");
    EXPECT_EQ(outcome.rows[1].file, "a_b-2.qor");
    EXPECT_EQ(Load(folder_ / "ICCF" / "a_b.qor")->session.header.Tournament.Str(), "WS/123");
    EXPECT_EQ(Line(Load(folder_ / "ICCF" / "a_b-2.qor")->session), std::vector<std::string>{"d4"});
}

// Moves are compared without their check and mate signs, and an en passant capture reads as
// plain SAN.
TEST_F(XfccFetchTest, MatesAndEnPassantCompareAndGoOutAsTheServerWritesThem) {
    // The file holds six plies and the server seven, ending in mate. The new move is written
    // "Qxf7#" by the server and must be found among the legal moves for the line to grow to seven.
    const auto file =
        WriteLocal("mine.qor", "xfcc:ICCF:5", {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6"});
    const xfcc::FetchOutcome outcome =
        xfcc::BringInGames(account_, {Game("5", "1.e4 e5 2.Bc4 Nc6 3.Qh5 Nf6 4.Qxf7#")}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    // Just the first 12 characters are compared, the length of "1 move added", so whatever follows
    // in the state is left open.
    EXPECT_EQ(outcome.rows[0].state.substr(0, 12), "1 move added");
    EXPECT_EQ(Line(Load(file)->session).size(), 7u);

    const auto passant = WriteLocal("ep.qor", "xfcc:ICCF:6", {"e4", "Nf6", "e5", "d5", "exd6"});
    EXPECT_EQ(Line(Load(passant)->session).back(), "exd6");
}

// The message belongs to the opponent's last move known to the server, here 1... e5 at index 1,
// and not to the last move of the file, which is my unsent Nf3 at index 2. It is put behind my own
// comment with the word "Message:" between them.
TEST_F(XfccFetchTest, OpponentsMessageIsKeptAfterMyCommentOnceOnly) {
    const auto file = WriteLocal("mine.qor", "xfcc:ICCF:9", {"e4", "e5", "Nf3"}, [](Session& s) {
        xfcc::GameLineNodes(s.game)[1]->Comment = "expected";
    });
    // My move is not sent yet; the message came with the opponent's 1... e5.
    xfcc::ServerGame game = Game("9", "1.e4 e5");
    game.myTurn = true;
    game.message = "Hello,\r\ndraw? \xC3\xA9";  // UTF-8 with a line break
    // The second round brings the same message again. The text is recognised in the comment, so
    // nothing is appended and the state falls back to "up to date". The carriage return and the
    // line feed each become a blank, which gives the two spaces after "Hello,", and the two UTF-8
    // bytes become the single byte E9.
    for (int fetch = 0; fetch < 2; ++fetch) {
        const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, {game}, options_);
        ASSERT_EQ(outcome.rows.size(), 1u);
        EXPECT_EQ(outcome.rows[0].state,
                  fetch == 0 ? "message added, move to send" : "up to date, move to send");
        EXPECT_EQ(outcome.rows[0].record.message, "Hello,  draw? \xE9");
        auto local = Load(file);
        const auto nodes = xfcc::GameLineNodes(local->session.game);
        EXPECT_EQ(nodes[1]->Comment.Str(), "expected Message: Hello,  draw? \xE9");
        EXPECT_EQ(nodes[2]->Comment.Str(), "");
    }

    // With a new move the new message goes with it; a long one is cut to the comment's width.
    game.moves = "1.e4 e5 2.Nf3 Nc6";
    // Taken from the comment field's own type, so the test follows if the field's width changes.
    // The message is 100 characters longer than the field and has to be cut.
    constexpr std::size_t kWidth = decltype(MoveNode::Comment)::Capacity();
    game.message = std::string(kWidth + 100, 'x');
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, {game}, options_);
    // Nf3 was already in the file, so of the two plies after e5 just Nc6 is new.
    EXPECT_EQ(outcome.rows[0].state, "1 move added");
    auto local = Load(file);
    const auto nodes = xfcc::GameLineNodes(local->session.game);
    // "Message: " takes 9 characters, which leaves the width less 9 for the text; the comment is
    // then exactly full. The next check shows that the earlier message on e5 is neither replaced
    // nor moved.
    EXPECT_EQ(nodes[3]->Comment.Str(), "Message: " + std::string(kWidth - 9, 'x'));
    EXPECT_EQ(nodes[1]->Comment.Str(), "expected Message: Hello,  draw? \xE9");
}

TEST(XfccCommentWithMessage, AppendsOnceWithinTheWidth) {
    struct Case {
        const char* name;
        const char* comment;
        const char* message;
        std::size_t width;
        const char* expected;
    };
    // Blanks at the end of a comment give way to a single separator, as AfterMine shows. In Cut
    // the full text "abc Message: hello" has 18 characters; at width 12 there is room for 3 + 1 +
    // 8, so "abc Message:" remains. Feeding that shortened text in again must return it unchanged,
    // or repeated fetches would keep altering the file.
    for (const Case& c : {
             Case{"Empty", "", "hi", 128, "Message: hi"},
             Case{"AfterMine", "good move  ", "hi", 128, "good move Message: hi"},
             Case{"AlreadyThere", "good move Message: hi", "hi", 128, "good move Message: hi"},
             Case{"NoMessage", "mine", "", 128, "mine"},
             Case{"Cut", "abc", "hello", 12, "abc Message:"},
             Case{"CutBeforeKeptTheStart", "abc Message:", "hello", 12, "abc Message:"},
         })
        EXPECT_EQ(xfcc::CommentWithMessage(c.comment, c.message, c.width), c.expected) << c.name;
}

// The status goes into a record file with the game file's base name, 33.xfcc beside 33.qor. The
// account plays Black here, so the opponent is the game's White player. Clocks are kept in
// minutes: 4 days 2 hours is 4 * 1440 + 120 = 5880, and the opponent's 30 days are 43200. noBooks
// is not set on the server game, which shows that the three flags are carried separately.
TEST_F(XfccFetchTest, ServerStatusIsKeptBesideTheGameFile) {
    xfcc::ServerGame game = Game("33", "1.d4 Nf6 2.c4", false);
    game.myTurn = true;
    game.daysPlayer = 4;
    game.hoursPlayer = 2;
    game.daysOpponent = 30;
    game.timeControl = "10/50d";
    game.whiteElo = 2301;
    game.blackElo = 2240;
    game.eventDate = "2026-11-01";
    game.gameLink = "https://example.org/33";
    game.noEngines = true;
    game.noDatabases = true;
    game.drawOffered = true;
    options_.today = Date{2027, 1, 4};
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, {game}, options_);
    ASSERT_EQ(outcome.rows.size(), 1u);
    // The function is given the game file's path, not the record's, and returns an empty optional
    // when there is no record to give, so the ASSERT must come before the fields are read.
    const std::optional<ServerGameRecord> kept = ReadServerRecord(folder_ / "ICCF" / "33.qor");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, outcome.rows[0].record);
    EXPECT_EQ(kept->server, "ICCF");
    EXPECT_EQ(kept->opponent, "Me, Myself");  // I play Black here
    EXPECT_EQ(kept->fetched, (Date{2027, 1, 4}));
    EXPECT_EQ(kept->myMinutes, 4 * 24 * 60 + 120);
    EXPECT_EQ(kept->opponentMinutes, 30 * 24 * 60);
    EXPECT_EQ(kept->timeControl, "10/50d");
    EXPECT_EQ(kept->whiteElo, 2301);
    EXPECT_EQ(kept->blackElo, 2240);
    EXPECT_EQ(kept->link, "https://example.org/33");
    EXPECT_TRUE(kept->noEngines);
    EXPECT_FALSE(kept->noBooks);
    EXPECT_TRUE(kept->noDatabases);
    EXPECT_TRUE(kept->drawOffered);
    EXPECT_EQ(kept->lastMove, "2. c4");
    EXPECT_EQ(kept->plies, 3);
    // What fits the game file's header goes there too.
    EXPECT_EQ(Load(folder_ / "ICCF" / "33.qor")->session.header.StartDate.Str(), "2026-11-01");

    // The same again rewrites nothing.
    const std::filesystem::path recordFile = folder_ / "ICCF" / "33.xfcc";
    // The record's time is set two days back. A rewrite, even with the same content, would bring
    // it to the present, so an unchanged time means the file was not touched.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(recordFile, old);
    xfcc::BringInGames(account_, {game}, options_);
    EXPECT_EQ(std::filesystem::last_write_time(recordFile), old);

    // My own draw offer stands until the opponent has moved.
    ServerGameRecord offered = *kept;
    // myDrawOffer is something the record knows and the server game built here does not;
    // drawOffered is a separate field. A fetch therefore has to read the old record and carry the
    // flag over, or the first fetch after my offer would lose it.
    offered.myDrawOffer = true;
    offered.myTurn = false;
    ASSERT_TRUE(WriteServerRecord(folder_ / "ICCF" / "33.qor", offered));
    game.myTurn = false;
    xfcc::BringInGames(account_, {game}, options_);
    EXPECT_TRUE(ReadServerRecord(folder_ / "ICCF" / "33.qor")->myDrawOffer);
    game.moves = "1.d4 Nf6 2.c4 e6";  // answered with a move

    // The position has moved on and it is my turn again, so the flag is dropped from the record.
    game.myTurn = true;
    xfcc::BringInGames(account_, {game}, options_);
    EXPECT_FALSE(ReadServerRecord(folder_ / "ICCF" / "33.qor")->myDrawOffer);
}

// The reply is refused as a whole before a file is written: in the first case game 6 is listed
// once and still gets no file. There are no rows, a single message, and `failed` is set, unlike a
// problem with one game, which is counted in gamesFailed.
TEST_F(XfccFetchTest, AReplyThatRepeatsAnIdIsRefusedNamingIt) {
    struct Case {
        const char* name;
        std::vector<std::string> ids;
        const char* message;
    };
    for (const Case& c : {
             // In the second case below the line feed is stored as a blank, so both ids would give
             // the reference "xfcc:ICCF:a b". The message shows the control character as a visible
             // \n so that the two can be told apart.
             Case{"Twice",
                  {"5", "6", "5"},
                  "ICCF: the server's reply lists the game 5 more than once"},
             // Stored alike in the game file's reference, so one file would stand for both.
             Case{"AlikeWhenStored",
                  {"a\nb", "a b"},
                  "ICCF: the server's reply lists the game a b and the game a\\nb, which a game "
                  "file cannot tell apart"},
         }) {
        std::vector<xfcc::ServerGame> games;
        for (const std::string& id : c.ids)
            games.push_back(Game(id, "1.e4"));
        const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, games, options_);
        EXPECT_TRUE(outcome.failed) << c.name;
        ASSERT_EQ(outcome.messages.size(), 1u) << c.name;
        EXPECT_EQ(outcome.messages[0].substr(0, std::string_view(c.message).size()), c.message)
            << outcome.messages[0];
        EXPECT_NE(outcome.messages[0].find("nothing was brought in"), std::string::npos);
        EXPECT_TRUE(outcome.rows.empty());
        EXPECT_TRUE(FilesWithExtension(folder_ / "ICCF", ".qor").empty()) << c.name;
    }
}

// The file's reference holds the id with a blank in place of the line feed. The search has to
// compare ids in that stored form; comparing with the raw id would miss the file and add another
// on every fetch, three by the end instead of one.
TEST_F(XfccFetchTest, AnIdWithAControlCharacterIsFoundAgain) {
    const xfcc::ServerGame game = Game("a\nb", "1.e4");
    for (int fetch = 0; fetch < 3; ++fetch) {
        const xfcc::FetchOutcome outcome = xfcc::BringInGames(account_, {game}, options_);
        ASSERT_EQ(outcome.rows.size(), 1u);
        EXPECT_EQ(outcome.rows[0].state, fetch == 0 ? "new game" : "up to date");
    }
    EXPECT_EQ(FilesWithExtension(folder_ / "ICCF", ".qor").size(), 1u);
}

TEST_F(XfccFetchTest, AFetchWaitsForAnotherIntoTheSameFolder) {
    std::filesystem::create_directories(folder_ / "ICCF");
    // `first` stays in scope while `second` tries, so the folder is still held when the latter
    // gives up. A lock that fails does not throw: callers must ask Held and can take the reason
    // from Problem.
    const xfcc::FolderLock first(folder_ / "ICCF", 0);
    ASSERT_TRUE(first.Held()) << first.Problem();
    const xfcc::FolderLock second(folder_ / "ICCF", 50);
    EXPECT_FALSE(second.Held());
    EXPECT_NE(second.Problem().find("another fetch into"), std::string::npos) << second.Problem();
    // A link planted as the lock file is not followed.
    std::filesystem::create_directories(folder_ / "LSS");
    // The link's target does not exist. Opening the lock through the link would create
    // "elsewhere", so its absence afterwards proves that the link was not followed, besides the
    // lock not being held.
    std::filesystem::create_symlink(folder_ / "elsewhere",
                                    folder_ / "LSS" / xfcc::FolderLock::kFileName);
    const xfcc::FolderLock linked(folder_ / "LSS", 0);
    EXPECT_FALSE(linked.Held());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "elsewhere"));
}

// The name must stay a single step below the start folder. In "../up" the slash becomes an
// underscore and another is put in front, so no part reads as "..". An empty name becomes "_", as
// otherwise the games would land in the start folder itself.
TEST_F(XfccFetchTest, ServerNamesBecomeSafeFolderNames) {
    EXPECT_EQ(xfcc::ServerFolder("/s", "ICCF"), std::filesystem::path("/s/ICCF"));
    EXPECT_EQ(xfcc::ServerFolder("/s", "../up"), std::filesystem::path("/s/_.._up"));
    EXPECT_EQ(xfcc::ServerFolder("/s", ""), std::filesystem::path("/s/_"));
}

// What goes with the move: "offer", "accept", "claim", "resign", joined by "+".
xfcc::SendChoice With(std::string_view what, const char* message = "") {
    // The words are searched for as substrings, so their order and the sign between them do not
    // matter: "resign+offer" sets both flags. That allows combinations PlanSend has to refuse.
    xfcc::SendChoice choice;
    choice.offerDraw = what.find("offer") != std::string_view::npos;
    choice.acceptDraw = what.find("accept") != std::string_view::npos;
    choice.claimDraw = what.find("claim") != std::string_view::npos;
    choice.resign = what.find("resign") != std::string_view::npos;
    choice.message = message;
    return choice;
}

// Planning a move to send, before the server is asked.
struct PlanCase {
    // Serves as the test's name in the suite as well, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* myRef;
    PlayedAs me;
    std::vector<std::string_view> moves;
    // The stamp put on the last move played; an empty text leaves the move unsent.
    const char* sent;
    const char* expected;  // the question, or the start of the refusal
    xfcc::SendChoice choice = {};
    GameResult result = GameResult::Unknown;
};

class XfccPlanTest : public ::testing::TestWithParam<PlanCase> {};

// Each case builds a game, plans a send and compares the start of the answer, whichever kind it
// is. A refusal ends the test there; for a plan the request is checked against the choice too. No
// server is involved, as PlanSend works from the game, the accounts and the choice.
TEST_P(XfccPlanTest, ChecksTheGameBeforeAsking) {
    const PlanCase& c = GetParam();
    test_support::ScratchSession game;
    game.session.header.MyRef = c.myRef;
    game.session.header.IPlayed = c.me;
    RebuildLegalMoves(game.session);
    // PlayMoves takes a braced list, which a vector cannot be turned into, so the moves are passed
    // one at a time.
    for (std::string_view move : c.moves)
        PlayMoves(game.session, {move});
    if (*c.sent != '\0') game.session.app.currentNode->Sent = c.sent;
    game.session.header.Result = c.result;
    const std::vector<xfcc::Account> accounts{{"ICCF", "http://x/", "me"}};
    const MoveNode* before = game.session.app.currentNode;
    const xfcc::PlanOutcome outcome = xfcc::PlanSend(game.session.game, accounts, c.choice);
    const std::string said = outcome.plan ? outcome.plan->question : outcome.refusal;
    // Just as many characters as the case gives are compared, so a case may state the beginning of
    // a long text and leave the rest open.
    EXPECT_EQ(said.substr(0, std::string_view(c.expected).size()), c.expected) << said;
    EXPECT_EQ(game.session.app.currentNode, before);  // a claim's check puts the board back
    if (!outcome.plan) return;
    // The request carries exactly the flags chosen; a resignation, an acceptance and a claim
    // without a move of mine waiting carry no move.
    const xfcc::MoveRequest& request = outcome.plan->request;
    EXPECT_EQ(request.offerDraw, c.choice.offerDraw);
    EXPECT_EQ(request.acceptDraw, c.choice.acceptDraw);
    EXPECT_EQ(request.claimDraw, c.choice.claimDraw);
    EXPECT_EQ(request.resign, c.choice.resign);
    // The plan's node and the request's move go together: either both are there or neither is.
    // Code that stamps the move as sent can rely on the node being null when no move went out.
    EXPECT_EQ(request.move.empty(), outcome.plan->node == nullptr);
    // A resignation cannot be taken back, so it is the one choice that brings a second question.
    EXPECT_EQ(outcome.plan->secondQuestion.empty(), !c.choice.resign);
}

// The repetition cases count the starting position as its first occurrence. Nf3 Nf6 Ng1 Ng8 brings
// it back once, and the same four plies again make it the third. For White the last move is the
// opponent's, so the claim goes without a move; for Black the final Ng8 is unsent and goes with
// the claim. After six plies the position has occurred just twice, at plies 2 and 6, and the claim
// is refused.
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
                 "\"I played\" is neither White nor Black in this game"},
        PlanCase{"AlreadySent",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4"},
                 "21 Dec",
                 "The last game move (1. e4) was sent already (21 Dec)"},
        PlanCase{"OfferWithTheMoveAndAMessage",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5", "Nf3"},
                 "",
                 "Send to ICCF, game 77: move 2. Nf3, offering a draw, with the message "
                 "\"Peace?\"?",
                 With("offer", "Peace?")},
        PlanCase{"OfferWithoutAMove",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5"},
                 "",
                 "The last game move (1... e5) is not yours; a draw is offered with a move of "
                 "yours",
                 With("offer")},
        PlanCase{"ResignWithoutAMove",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5"},
                 "",
                 "Resign ICCF, game 77 (no move is sent)? The game is then lost.",
                 With("resign")},
        PlanCase{"ResignLeavesAnUnsentMoveAside",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5", "Nf3"},
                 "",
                 "Resign ICCF, game 77 (no move is sent)",
                 With("resign")},
        PlanCase{"ResignWhenItIsTheirMove",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4"},
                 "21 Dec",
                 "It is not your move in this game",
                 With("resign")},
        PlanCase{"AcceptWithoutAMove",
                 "xfcc:ICCF:77",
                 PlayedAs::Black,
                 {"e4", "e5", "Nf3"},
                 "",
                 "Accept the draw offered in ICCF, game 77 (no move is sent)?",
                 With("accept")},
        PlanCase{"ClaimWithoutGround",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5", "Nf3"},
                 "",
                 "No draw can be claimed after 2. Nf3",
                 With("claim")},
        PlanCase{"ClaimTheThirdRepetitionOnTheBoard",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"},
                 "",
                 "Claim a draw in ICCF, game 77 (the same position for the third time; no "
                 "move is sent)?",
                 With("claim")},
        PlanCase{"ClaimWithTheRepeatingMove",
                 "xfcc:ICCF:77",
                 PlayedAs::Black,
                 {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"},
                 "",
                 "Send to ICCF, game 77: move 4... Ng8, claiming a draw (the same position "
                 "for the third time)?",
                 With("claim")},
        PlanCase{"ClaimAfterOnlyTwoRepetitions",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6"},
                 "",
                 "No draw can be claimed in this position",
                 With("claim")},
        PlanCase{"ResignAndOffer",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5", "Nf3"},
                 "",
                 "A resignation goes alone",
                 With("resign+offer")},
        PlanCase{"OfferAndClaim",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5", "Nf3"},
                 "",
                 "Choose one",
                 With("offer+claim")},
        PlanCase{"FinishedGame",
                 "xfcc:ICCF:77",
                 PlayedAs::White,
                 {"e4", "e5", "Nf3"},
                 "",
                 "The game is finished (a draw)",
                 With("resign"),
                 GameResult::Draw}),
    [](const auto& c) { return std::string(c.param.name); });

// Before a planned move goes out, the server's line must equal the local line without that move:
// with Nf3 planned it has to be exactly e4 e5. A different reply and a line that lacks e5 are both
// refused as not matching, and a missing id or a turn that is not mine has its own text. An empty
// result lets the move go.
TEST(XfccSendCheck, ServerMustWaitForTheMoveAfterTheSameMoves) {
    test_support::ScratchSession game;
    game.session.header.MyRef = "xfcc:ICCF:77";
    game.session.header.IPlayed = PlayedAs::White;
    RebuildLegalMoves(game.session);
    PlayMoves(game.session, {"e4", "e5", "Nf3"});
    const xfcc::PlanOutcome outcome =
        xfcc::PlanSend(game.session.game, {{"ICCF", "http://x/", "me"}});
    // The plan is dereferenced in the loop, so the test has to stop here if PlanSend refused.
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
        const std::string problem =
            xfcc::CheckAgainstServer(game.session.game, *outcome.plan, {server});
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.moves;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.moves << ": " << problem;
        }
    }
}

// The clock counts half-moves since the last pawn move or capture, so 50 moves by each side are
// 100. The pawn moves e4 and e5 leave it at 0, and knight moves alone raise it from there.
TEST(XfccDrawClaim, FiftyMovesWithoutAPawnMoveOrCapture) {
    test_support::ScratchSession game;
    RebuildLegalMoves(game.session);
    PlayMoves(game.session, {"e4", "e5"});
    // The knights' walk repeats positions as well; the count of 50 moves is checked first
    // and named.
    for (int round = 0; round < 12; ++round)
        PlayMoves(game.session, {"Nf3", "Nf6", "Ng1", "Ng8"});
    // The clock stands at 12 * 4 = 48, so repetition is the ground that exists at this point.
    ASSERT_TRUE(xfcc::DrawClaimGround(game.session.game));
    PlayMoves(game.session, {"Nc3", "Nc6", "Nb1", "Nb8"});
    PlayMoves(game.session, {"Nf3"});
    // 48 from the loop, 4 from the queen's knights and 1 for Nf3.
    EXPECT_EQ(HalfMoveClockAt(game.session.app.currentNode), 53);
    for (int round = 0; round < 11; ++round)
        PlayMoves(game.session, {"Nc6", "Ng1", "Nb8", "Nf3"});
    // The loop above adds 11 * 4 = 44 to make 97, and these three bring the clock to 100, the
    // first value at which the fifty-move ground holds.
    PlayMoves(game.session, {"Nc6", "Ng1", "Nb8"});
    EXPECT_GE(HalfMoveClockAt(game.session.app.currentNode), 100);
    EXPECT_EQ(xfcc::DrawClaimGround(game.session.game),
              "50 moves without a pawn move or a capture");
}

TEST(XfccGameReference, ReadsServerAndId) {
    // The name ends at the last colon and not at the first one after the prefix, so a server name
    // may contain colons: "My:Server" and "123" come out here. The price is that an id with a
    // colon would be split in the wrong place.
    const auto address = xfcc::ParseGameReference("xfcc:My:Server:123");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->server, "My:Server");
    EXPECT_EQ(address->gameId, "123");
    // Neither the server nor the id may be empty, both separators are needed, and the prefix is
    // matched with its case.
    for (const char* bad : {"", "xfcc:", "xfcc:ICCF", "xfcc:ICCF:", "xfcc::5", "XFCC:a:1"})
        EXPECT_FALSE(xfcc::ParseGameReference(bad)) << bad;
}

TEST(XfccAccountsInSettings, FollowTheRecentFilesAndReadBack) {
    Settings settings;
    settings.serverAccounts = {{"ICCF", "https://www.iccf.com/XfccBasic.asmx", "me"},
                               {"LSS", "http://lss.example/xfcc", "Me Too"}};
    const std::vector<std::string> lines = SettingsLines(settings, "");
    // Ten lines come before the accounts, so these are at indexes 10 and 11. Tests below cut and
    // insert at these positions and have to change if a fixed line is added.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[10], "Xfcc\tICCF\thttps://www.iccf.com/XfccBasic.asmx\tme");
    Settings read;
    FixedText<255> folder;
    std::vector<std::string> withNoise = lines;
    // Placed between the two accounts: a line that is not recognised is passed over and does not
    // end the reading of those after it.
    withNoise.insert(withNoise.begin() + 11, "something else");
    ApplySettingsLines(withNoise, read, folder);
    EXPECT_EQ(read.serverAccounts, settings.serverAccounts);
    // Beside the engine's lines, in any order.
    Settings both = settings;
    both.engine.threads = 4;
    std::vector<std::string> mixed = SettingsLines(both, "");
    // A thread count of 4 adds an engine line at index 10, ahead of the accounts. The rotation
    // moves that line behind them, so reading has to go by a line's tag and not by its position.
    ASSERT_EQ(mixed.size(), 13u);
    std::rotate(mixed.begin() + 10, mixed.begin() + 11, mixed.end());  // the engine line last
    Settings readBoth;
    ApplySettingsLines(mixed, readBoth, folder);
    EXPECT_EQ(readBoth.serverAccounts, settings.serverAccounts);
    EXPECT_EQ(readBoth.engine.threads, 4);
    // A file of an older version ends with the captions: no accounts.
    ApplySettingsLines(std::vector<std::string>(lines.begin(), lines.begin() + 10), read, folder);
    // `read` held two accounts before this call, so applying lines replaces the list and does not
    // add to it.
    EXPECT_TRUE(read.serverAccounts.empty());
    // The first has three fields where four are needed, the second an empty name, and the third a
    // tag in the wrong case.
    for (const char* bad : {"Xfcc\tICCF\turl", "Xfcc\t\turl\tme", "xfcc\tICCF\turl\tme"})
        EXPECT_FALSE(ParseServerAccountLine(bad)) << bad;
    // A tab separates the fields and a line break ends the line, so neither may survive inside a
    // field. They are removed, not replaced by a blank, and the outer blanks go too.
    EXPECT_EQ(CleanAccountField("  a\tb\r\n "), "ab");
}

}  // namespace
}  // namespace qor
