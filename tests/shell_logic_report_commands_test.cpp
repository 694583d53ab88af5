// The main window's side of the reports: a refused summary leaves the clipboard alone, and
// opening a game from a report goes to the move that matched or says why it cannot.
#include <gtest/gtest.h>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/logic/report_commands.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

// Takes the place of the game details window when a search hit is opened: it accepts the form at
// once and counts the calls. A test can thus tell whether a hit led to the header details or to a
// move in the game.
class CountingDetails final : public GameDetailsEditor {
  public:
    bool Edit(Session&, GameDetailsForm&) override {
        ++shown;
        return true;
    }
    int shown = 0;
};

// The session's start directory is a scratch folder of its own, so the report commands see just
// the games a test has put there with SaveGame().
class ReportCommandsTest : public ::testing::Test {
  protected:
    ReportCommandsTest() : session(platform, view) {
        NewGame(session, false);
        RebuildLegalMoves(session);
        session.app.startDirectory = folder.path().string();
    }
    // The game is written through a platform, view and session of its own, so that the session
    // under test keeps its messages and its open game untouched. The comment goes on the last
    // move, e5.
    std::filesystem::path SaveGame(std::string_view name, std::string_view comment) {
        HeadlessPlatform writerPlatform;
        RecordingView writerView;
        Session writer(writerPlatform, writerView);
        NewGame(writer, false);
        RebuildLegalMoves(writer);
        PlayLine(writer, {"e4", "e5"});
        writer.app.currentNode->Comment = comment;
        writer.header.White = "Smith, John";
        const std::filesystem::path file = folder / name;
        // The function returns a path, and the ASSERT macros work only in functions returning
        // void, so a failed write is reported with EXPECT and the test goes on.
        EXPECT_TRUE(WriteGame(writer, file.string()));
        return file;
    }
    // The platform and view come before the session because its constructor is given both of them.
    HeadlessPlatform platform;
    RecordingView view;
    Session session;
    ScratchFolder folder;
};

TEST_F(ReportCommandsTest, ARefusedSummaryLeavesTheClipboardAndTheEmailWindowAlone) {
    std::vector<std::string> pasted;
    // The email window is set up to receive text, so an empty list afterwards shows that nothing
    // was sent, not that nobody was listening.
    platform.SetEmailWindow([&](std::string_view text) { pasted.emplace_back(text); });
    SaveGame("a.qor", "");
    // A substring search is asked for without a text or any field to search, which is what gets
    // the summary refused.
    SummaryOptions options;
    options.findSubstring = true;
    EXPECT_TRUE(SummaryCommand(session, options).refusal.has_value());
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"No Substring or fields to search in"});
    EXPECT_TRUE(pasted.empty());
    EXPECT_FALSE(platform.clipboard.has_value());
}

TEST_F(ReportCommandsTest, ASearchHitWhoseMoveIsGoneSaysNotFound) {
    const auto file = SaveGame("a.qor", "the note");
    SearchOptions options;
    options.text = "note";
    SearchOutcome outcome = SearchCommand(session, options, false);
    ASSERT_EQ(outcome.hits.size(), 1u);
    CountingDetails details;
    ASSERT_TRUE(OpenSearchHit(session, outcome.hits[0], details));
    EXPECT_EQ(session.app.currentNode->Comment.View(), "the note");

    SearchHit gone = outcome.hits[0];
    // No move of the game fits this value. The file still opens, so the call succeeds, and only
    // the message tells that the place was not found.
    gone.firstField = "99";
    ASSERT_TRUE(OpenSearchHit(session, gone, details));
    EXPECT_EQ(platform.MessageTexts().back(), "Not found");
    SearchHit header = outcome.hits[0];
    // Here the match is White's name from the header, so there is no move to go to and the details
    // are shown instead. The count of one also proves that the two earlier openings did not show
    // them.
    header.firstField = "Smith, John";
    ASSERT_TRUE(OpenSearchHit(session, header, details));
    EXPECT_EQ(details.shown, 1);
}

TEST_F(ReportCommandsTest, AnAgesRowThatCannotBeLoadedSaysSo) {
    EXPECT_FALSE(OpenAgesGame(session, folder / "missing.qor"));
    EXPECT_EQ(platform.MessageTexts().back(), "Couldn't load file");
    EXPECT_TRUE(OpenAgesGame(session, SaveGame("b.qor", "")));
    EXPECT_EQ(session.app.gameFileName.View(), (folder / "b.qor").string());
}

}  // namespace
}  // namespace qor
