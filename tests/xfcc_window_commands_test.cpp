// The window's Send move and Fetch my games against the stand-in server: nothing is sent
// before the user says Yes, the sent move is stamped as F8 stamps it, a refusal changes
// nothing, and a fetch that rewrites the open game's file shows the new moves.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/xfcc_commands.h"
#include "storage/file_commands.h"
#include "storage/game_file.h"
#include "support/played_moves.h"
#include "support/scratch_session.h"
#include "support/xfcc_mock_server.h"
#include "xfcc/server_line.h"

namespace qor {
namespace {

using test_support::PlayMoves;

// The "%s" is filled by Scenario() with a text replace, not by a printf call, so exactly this
// spelling must stay in the text. The server's moves end at 1...e5, while the game built in SetUp
// goes on to 2. Nf3; that one extra half-move is what there is to send.
constexpr const char* kGames = R"({"password": "pw", "move_result": "%s", "games": [
  {"id": "7", "white": "Me", "black": "Otto", "myTurn": true, "hasWhite": true,
   "moves": "1.e4 e5"}]})";

// Swaps the two characters of the placeholder for the result word: "NotYourTurn" yields
// "move_result": "NotYourTurn". Without a placeholder in kGames, find would return npos and
// replace would throw.
std::string Scenario(const char* moveResult) {
    std::string text = kGames;
    text.replace(text.find("%s"), 2, moveResult);
    return text;
}

// Notes the state of the session at the moment the game text is requested, so a test can tell
// whether the stamp was already there.
class RecordingTexts final : public GameTextClipboard {
  public:
    // Reads the stamp from the current node, so it records the right value only if the board has
    // gone to the sent move first. The list grows with each call, while pgn keeps just the latest
    // format.
    void Put(Session& session, ClipboardGameText text, bool) override {
        stamped.push_back(session.app.currentNode->Sent.Str());
        pgn = text == ClipboardGameText::Pgn;
    }
    int MovePairsItem(const Session&) const override { return 1; }
    std::vector<std::string> stamped;
    bool pgn = false;
};

// One server serves the whole suite, while session, platform and recorder are built anew for each
// test. State left in the server or on disk therefore has to be reset in SetUp.
class XfccWindowCommandsTest : public ::testing::Test {
  protected:
    // A failed start cannot fail the tests from here by itself, so the reason is kept in skip_ and
    // SetUp reports it for each test.
    static void SetUpTestSuite() {
        server_ = new test_support::XfccMockServer;
        std::string reason;
        if (!server_->Start(Folder() / "server", false, reason)) skip_ = reason;
    }
    // The server goes first, because it was started on a directory inside the folder that is then
    // removed.
    static void TearDownTestSuite() {
        delete server_;
        std::filesystem::remove_all(Folder());
    }
    // The process id keeps test processes running at the same time out of each other's files.
    // Repeated calls in one process give the same path.
    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() /
               ("qor-xfcc-window-" + std::to_string(::getpid()));
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        if (!skip_.empty()) GTEST_FAIL() << "the mock server did not start: " << skip_;
        server_->SetScenario(Scenario("Success"));
        server_->ClearLog();
        start_ = Folder() / "start";
        // Games written by the previous test must not be found by this one. The server's own
        // directory lies beside start_, not in it, and survives the removal.
        std::filesystem::remove_all(start_);
        std::filesystem::create_directories(start_ / "ICCF");
        session_.app.startDirectory = start_.string();
        session_.settings.serverAccounts = {{"ICCF", server_->Url(), "me"}};
        InstallSaveCommand(session_);
        NewGame(session_, false);
        session_.app.gameActive = true;
        // The reference joins the account name and the game id. Both must match the account set
        // above and the "id" in the scenario, and the file below follows the same pair as
        // ICCF/7.qor.
        session_.header.MyRef = "xfcc:ICCF:7";
        session_.header.IPlayed = PlayedAs::White;
        RebuildLegalMoves(session_);
        PlayMoves(session_, {"e4", "e5", "Nf3"});
        file_ = start_ / "ICCF" / "7.qor";
        ASSERT_TRUE(WriteGame(session_, file_.string()));
        // The board stands elsewhere: the move sent is the last game move all the same.
        GoToNode(session_, *session_.app.rootNode, false);
    }

    // Looked up afresh on each call, so it follows the game line: Nf3 after SetUp, e5 once Nf3 is
    // removed, Nc6 after a fetch adds two half-moves. The line must not be empty.
    MoveNode& LastMove() { return *xfcc::GameLineNodes(session_.game).back(); }
    // Looks for the move request alone. The log may already hold the query for the game, which
    // goes out before the question, so a log with entries does not mean that a move was sent.
    bool Sent() const { return server_->RequestLog().find("<MakeAMove") != std::string::npos; }

    static test_support::XfccMockServer* server_;
    static std::string skip_;
    // Declared before session_, which is constructed with a reference to it; members are built in
    // this order and destroyed in reverse.
    HeadlessPlatform platform_;
    Session session_{platform_};
    RecordingTexts texts_;
    std::filesystem::path start_;
    std::filesystem::path file_;
    // Gives the password that the scenarios expect, without asking anybody.
    PasswordSource password_ = [](const ServerAccount&) {
        return std::optional<std::string>("pw");
    };
};

test_support::XfccMockServer* XfccWindowCommandsTest::server_ = nullptr;
std::string XfccWindowCommandsTest::skip_;

TEST_F(XfccWindowCommandsTest, NoSendsNothingAndYesSendsAndStampsAsF8) {
    platform_.QueueAnswer(Answer::No);
    EXPECT_FALSE(SendMoveCommand(session_, texts_, password_, {}));
    ASSERT_FALSE(platform_.questions.empty());
    EXPECT_EQ(platform_.questions.back().text, "Send to ICCF, game 7: move 2. Nf3?");
    EXPECT_FALSE(Sent());
    EXPECT_TRUE(LastMove().Sent.View().empty());

    // Each of the two exchanges goes through the runner; the question comes between them,
    // never while one runs.
    std::vector<std::string> notes;
    // Sampled around each job. Equal lists mean that no question came up inside an exchange, and a
    // rise of one between the entries means exactly one came between the two. With one question
    // left from the refused run, both lists would read 1, 2.
    std::vector<std::size_t> questionsBefore, questionsAfter;
    platform_.QueueAnswer(Answer::Yes);
    const ServerWork work = [&](const std::string& note, const ServerJob& job) {
        notes.push_back(note);
        questionsBefore.push_back(platform_.questions.size());
        const std::atomic<bool> cancel{false};
        job(cancel);
        questionsAfter.push_back(platform_.questions.size());
    };
    EXPECT_TRUE(SendMoveCommand(session_, texts_, password_, {}, work));
    EXPECT_EQ(notes, (std::vector<std::string>{"Asking ICCF for game 7...", "Sending to ICCF..."}));
    EXPECT_EQ(questionsBefore, questionsAfter);
    ASSERT_EQ(questionsBefore.size(), 2u);
    EXPECT_EQ(questionsBefore[1], questionsBefore[0] + 1);
    EXPECT_TRUE(Sent());
    EXPECT_FALSE(LastMove().Sent.View().empty());
    // SetUp left the board at the root, so the command itself has moved it to the sent move.
    EXPECT_EQ(session_.app.currentNode, &LastMove());
    // One entry after two commands: the run answered No produced no game text.
    ASSERT_EQ(texts_.stamped.size(), 1u);  // the game text of F8, after the stamp
    EXPECT_EQ(texts_.stamped[0], LastMove().Sent.Str());
    EXPECT_TRUE(texts_.pgn);
    // Saved as soon as the server took it, and said so.
    EXPECT_FALSE(session_.app.modified);
    EXPECT_EQ(platform_.messages.back().text, "Sent");
    // Loads the file into a separate session, so the stamp is shown to be on disk and not just in
    // memory.
    test_support::ScratchSession saved;
    saved.session.app.refreshSuspended = false;
    saved.session.app.gameFileName = file_.string();
    ASSERT_TRUE(LoadGame(saved.session, false));
    EXPECT_FALSE(xfcc::GameLineNodes(saved.session.game).back()->Sent.View().empty());
}

TEST_F(XfccWindowCommandsTest, RefusedMoveOrCancelledPasswordChangesNothing) {
    // The scenario still says myTurn is true, so the query gives no ground to stop; the refusal
    // comes as the answer to the move itself.
    server_->SetScenario(Scenario("NotYourTurn"));
    platform_.QueueAnswer(Answer::Yes);
    // Cleared beforehand, so the check after the command shows that the refused send did not mark
    // the game as changed.
    session_.app.modified = false;
    EXPECT_FALSE(SendMoveCommand(session_, texts_, password_, {}));
    EXPECT_TRUE(LastMove().Sent.View().empty());
    EXPECT_FALSE(session_.app.modified);
    ASSERT_FALSE(platform_.messages.empty());
    EXPECT_NE(platform_.messages.back().text.find("it is not your turn (NotYourTurn)"),
              std::string::npos)
        << platform_.messages.back().text;
    // The password must not leak into the text shown to the user.
    EXPECT_EQ(platform_.messages.back().text.find("pw"), std::string::npos);

    // Emptied because the refused attempt left its requests there. The log must then stay empty:
    // without a password not even the game is queried.
    server_->ClearLog();
    const PasswordSource cancelled = [](const ServerAccount&) { return std::nullopt; };
    EXPECT_FALSE(SendMoveCommand(session_, texts_, cancelled, {}));
    EXPECT_EQ(server_->RequestLog(), "");
}

TEST_F(XfccWindowCommandsTest, TheConfirmationOffersWhatTheServerAllowsAndNamesTheChoice) {
    server_->SetScenario(R"({"password": "pw", "games": [{"id": "7", "white": "Me",
        "black": "Otto", "myTurn": true, "hasWhite": true, "moves": "1.e4 e5",
        "drawOffered": true, "message": "Draw?"}]})");
    // Filled inside the chooser and checked after the command, which also proves that the chooser
    // was called.
    std::optional<SendDialogState> shown;
    std::vector<std::string> previews;
    xfcc::SendChoice choice;
    choice.offerDraw = true;
    choice.message = "Let us see";
    const SendChooser chooser = [&](const SendDialogState& state) {
        shown = state;
        // Each word sets at most one flag, and the empty one sets none, which previews the plain
        // move. A preview gives either a plan with its question or a refusal text; trying all four
        // here sends nothing, as the request log reflects the returned choice.
        for (const char* what : {"", "offer", "accept", "resign"}) {
            xfcc::SendChoice c;
            c.offerDraw = std::string_view(what) == "offer";
            c.acceptDraw = std::string_view(what) == "accept";
            c.resign = std::string_view(what) == "resign";
            const xfcc::PlanOutcome planned = state.preview(c);
            previews.push_back(planned.plan ? planned.plan->question : planned.refusal);
        }
        return std::optional<xfcc::SendChoice>(choice);
    };
    EXPECT_TRUE(SendMoveCommand(session_, texts_, password_, {}, {}, chooser));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->move, "2. Nf3");
    EXPECT_TRUE(shown->drawOffered);
    EXPECT_EQ(shown->opponentMessage, "Draw?");
    EXPECT_EQ(previews, (std::vector<std::string>{
                            "Send to ICCF, game 7: move 2. Nf3?",
                            "Send to ICCF, game 7: move 2. Nf3, offering a draw?",
                            "Accept the draw offered in ICCF, game 7 (no move is sent)?",
                            "Resign ICCF, game 7 (no move is sent)? The game is then lost."}));
    const std::string log = server_->RequestLog();
    EXPECT_NE(log.find("<offerDraw>true</offerDraw>"), std::string::npos) << log;
    EXPECT_NE(log.find("<myMessage>Let us see</myMessage>"), std::string::npos);
    // The message sent along is also kept in the game, as a comment on the sent move.
    EXPECT_EQ(LastMove().Comment.Str(), "Message: Let us see");
    EXPECT_EQ(platform_.messages.back().text, "Sent with a draw offer (and the message)");
    EXPECT_FALSE(session_.app.modified);
}

TEST_F(XfccWindowCommandsTest, AResignationIsAskedTwiceAndEntersTheResult) {
    server_->SetScenario(R"({"password": "pw", "games": [{"id": "7", "white": "Me",
        "black": "Otto", "myTurn": true, "hasWhite": true, "moves": "1.e4 e5"}]})");
    xfcc::SendChoice resign;
    resign.resign = true;
    const SendChooser chooser = [&resign](const SendDialogState&) {
        return std::optional<xfcc::SendChoice>(resign);
    };
    // The chooser has already picked resignation; this answer is for the second question, asked
    // through the platform.
    platform_.QueueAnswer(Answer::No);
    EXPECT_FALSE(SendMoveCommand(session_, texts_, password_, {}, {}, chooser));
    EXPECT_EQ(platform_.questions.back().text,
              "Really resign ICCF, game 7? This cannot be undone.");
    EXPECT_FALSE(Sent());
    EXPECT_EQ(session_.header.Result, GameResult::Unknown);

    platform_.QueueAnswer(Answer::Yes);
    EXPECT_TRUE(SendMoveCommand(session_, texts_, password_, {}, {}, chooser));
    EXPECT_NE(server_->RequestLog().find("<resign>true</resign>"), std::string::npos);
    // The request carries an empty move, although 2. Nf3 is still waiting on the board.
    EXPECT_NE(server_->RequestLog().find("<myMove></myMove>"), std::string::npos);
    // The session plays White, so resigning gives the game to Black, 0-1.
    EXPECT_EQ(session_.header.Result, GameResult::BlackWin);
    EXPECT_TRUE(LastMove().Sent.View().empty());  // my unsent move stays as it was
    EXPECT_EQ(platform_.messages.back().text, "Resigned: 0-1 entered as the result");
    test_support::ScratchSession saved;
    saved.session.app.gameFileName = file_.string();
    ASSERT_TRUE(LoadGame(saved.session, false));
    EXPECT_EQ(saved.session.header.Result, GameResult::BlackWin);
}

TEST_F(XfccWindowCommandsTest, CancelledConfirmationOrRefusedChoiceSendsNothing) {
    // An empty optional means the user closed the confirmation, as opposed to a default
    // SendChoice, which is a plain move.
    const SendChooser cancel = [](const SendDialogState&) {
        return std::optional<xfcc::SendChoice>();
    };
    EXPECT_FALSE(SendMoveCommand(session_, texts_, password_, {}, {}, cancel));
    // An acceptance when the server shows no offer.
    const SendChooser accept = [](const SendDialogState& state) {
        EXPECT_FALSE(state.drawOffered);
        xfcc::SendChoice choice;
        choice.acceptDraw = true;
        return std::optional<xfcc::SendChoice>(choice);
    };
    // The choice is checked against the server's state after the chooser returns, so an acceptance
    // with no offer is turned down before any move request.
    EXPECT_FALSE(SendMoveCommand(session_, texts_, password_, {}, {}, accept));
    EXPECT_NE(platform_.messages.back().text.find("the server shows no draw offer"),
              std::string::npos)
        << platform_.messages.back().text;
    EXPECT_FALSE(Sent());
    EXPECT_TRUE(LastMove().Sent.View().empty());
}

TEST_F(XfccWindowCommandsTest, ACancelledExchangeSendsNothingAndChangesNothing) {
    // The user cancels while the move is on its way: the transport gives up at once.
    int exchanges = 0;
    platform_.QueueAnswer(Answer::Yes);
    const ServerWork cancelSending = [&exchanges](const std::string&, const ServerJob& job) {
        // The counter makes the flag false for the first exchange, the query, and true from the
        // start for the second, the sending.
        const std::atomic<bool> cancel{++exchanges == 2};
        job(cancel);
    };
    session_.app.modified = false;
    EXPECT_FALSE(SendMoveCommand(session_, texts_, password_, {}, cancelSending));
    // Exactly two: the cancelled sending is not tried again.
    EXPECT_EQ(exchanges, 2);
    EXPECT_FALSE(Sent());
    EXPECT_TRUE(LastMove().Sent.View().empty());
    EXPECT_FALSE(session_.app.modified);
    EXPECT_NE(platform_.messages.back().text.find("cancelled"), std::string::npos)
        << platform_.messages.back().text;
    EXPECT_NE(platform_.messages.back().text.find("fetch the game to see"), std::string::npos);
}

TEST_F(XfccWindowCommandsTest, FetchReadsTheOpenGameAgainWhenItsFileChanged) {
    // The open game is one move behind the server, and saved.
    RemoveSubtree(session_, LastMove());
    ASSERT_TRUE(WriteGame(session_, file_.string()));
    server_->SetScenario(R"({"password": "pw", "games": [{"id": "7", "white": "Me",
        "black": "Otto", "myTurn": false, "hasWhite": true, "moves": "1.e4 e5 2.Nf3 Nc6"}]})");
    const XfccFetchResult fetched =
        FetchGamesCommand(session_, session_.settings.serverAccounts[0], "pw", {});
    ASSERT_EQ(fetched.outcome.rows.size(), 1u);
    // Counts half-moves: the file held e4 e5, and Nf3 and Nc6 are added, making the four nodes
    // checked below.
    EXPECT_EQ(fetched.outcome.rows[0].state, "2 moves added");
    EXPECT_TRUE(fetched.reloadedOpenGame);
    EXPECT_EQ(xfcc::GameLineNodes(session_.game).size(), 4u);

    // With unsaved changes the save question comes first; answered No, the fetch still
    // writes the file but the user's game on the board is not replaced.
    server_->SetScenario(R"({"password": "pw", "games": [{"id": "7", "white": "Me",
        "black": "Otto", "myTurn": true, "hasWhite": true, "moves": "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6"}]})");
    // The note exists just in memory, on Nc6. A reload from the file would lose it and bring the
    // line to six half-moves, so the note and the count of four together show that the board was
    // left alone.
    LastMove().Comment = "my note";
    session_.app.modified = true;
    platform_.QueueAnswer(Answer::No);
    const XfccFetchResult declined =
        FetchGamesCommand(session_, session_.settings.serverAccounts[0], "pw", {});
    EXPECT_TRUE(declined.ran);
    EXPECT_FALSE(declined.reloadedOpenGame);
    EXPECT_EQ(xfcc::GameLineNodes(session_.game).size(), 4u);
    EXPECT_EQ(LastMove().Comment.Str(), "my note");
    EXPECT_EQ(platform_.questions.back().text, "Game in progress - Save current game?");
}

}  // namespace
}  // namespace qor
