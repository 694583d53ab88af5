// The game details dialog model with "Reverse opponents?", the header of a new game, F11 and
// the date buttons; the New command around them.
#include <gtest/gtest.h>

#include <functional>

#include "shell/logic/date_texts.h"
#include "shell/logic/game_details.h"
#include "shell/logic/window_commands.h"
#include "shell_logic_fixture.h"

namespace qor::shell_test {
namespace {

// Stands for the modal dialog: lets a test edit the form and answers OK or Cancel.
class ScriptedEditor final : public GameDetailsEditor {
  public:
    // The form is copied before the test's edit runs, so seen holds what the dialog opened with
    // and not what the test typed.
    bool Edit(Session& session, GameDetailsForm& form) override {
        ++shown;
        seen = form;
        // A test without an edit confirms or cancels the form as it stands. Calling an empty
        // std::function would throw.
        if (edit) edit(session, form);
        return ok;
    }
    std::function<void(Session&, GameDetailsForm&)> edit;
    bool ok = true;
    int shown = 0;
    GameDetailsForm seen;
};

class GameDetailsTest : public ShellSession {
  protected:
    void FillHeader() {
        GameHeader& h = session.header;
        h.White = "Anna";
        h.Black = "Bert";
        h.Tournament = "Corr Cup";
        h.StartDate = "1 Jan 99";
        h.AdjDate = "1 Jan 00";
        h.MyRef = "cup1.qor";
        h.Comment = "first round";
        h.Result = GameResult::Draw;
        h.IPlayed = PlayedAs::White;
    }
    // Counts the questions with exactly this text since the test began. The count is not reset
    // between two commands, so a later check includes the earlier questions.
    std::size_t Questions(std::string_view text) const {
        std::size_t n = 0;
        for (const RecordedQuestion& q : platform.questions)
            n += q.text == text;
        return n;
    }
    ScriptedEditor editor;
};

TEST_F(GameDetailsTest, WithoutReuseTheBoxesShowTheHeader) {
    FillHeader();
    // The reuse flag is not set in a fresh session, so the form is filled from the header without
    // a question. Opening the form then sets the flag.
    const GameDetailsForm form = OpenGameDetails(session);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(form.white, "Anna");
    EXPECT_EQ(form.black, "Bert");
    EXPECT_EQ(form.myRef, "cup1.qor");
    EXPECT_EQ(form.comment, "first round");
    EXPECT_EQ(form.iPlayed, PlayedAs::White);
    EXPECT_EQ(form.result, GameResult::Draw);
    EXPECT_TRUE(session.app.reuseDetails);  // the next new game offers to reverse
}

TEST_F(GameDetailsTest, ReversedOpponents) {
    FillHeader();
    struct Row {
        PlayedAs played, reversed;
    };
    // The header is filled once for all three rows, and each row still finds Bert as White and
    // Anna as Black. Reversing therefore swaps the names in the form and leaves the header alone
    // until the dialog is confirmed.
    for (const Row row :
         {Row{PlayedAs::White, PlayedAs::Black}, Row{PlayedAs::Black, PlayedAs::White},
          Row{PlayedAs::Neither, PlayedAs::Neither}}) {
        session.header.IPlayed = row.played;
        // Opening a reversed form clears the flag, so each row has to set it again to be asked.
        session.app.reuseDetails = true;
        platform.QueueAnswer(Answer::Yes);
        const GameDetailsForm form = OpenGameDetails(session);
        EXPECT_EQ(platform.questions.back().text, "Reverse opponents?");
        EXPECT_EQ(platform.questions.back().buttons, Buttons::YesNo);
        EXPECT_EQ(form.white, "Bert");
        EXPECT_EQ(form.black, "Anna");
        // The reference and the comment belong to the old game and are not carried over, while the
        // tournament and the dates below are.
        EXPECT_EQ(form.myRef, "?");
        EXPECT_EQ(form.comment, "");
        EXPECT_EQ(form.iPlayed, row.reversed);
        EXPECT_EQ(form.tournament, "Corr Cup");
        EXPECT_EQ(form.startDate, "1 Jan 99");
        EXPECT_EQ(form.adjDate, "1 Jan 00");
        EXPECT_FALSE(session.app.reuseDetails);
    }
}

TEST_F(GameDetailsTest, OkCopiesTheBoxesCutToTheirWidths) {
    // The boxes get more text than some header fields take: 5000 letters are cut to 4096 for a
    // player and 70 to 64 for the reference, while 70 letters fit the tournament whole.
    editor.edit = [](Session&, GameDetailsForm& form) {
        form.white = std::string(5000, 'w');
        form.tournament = std::string(70, 't');
        form.myRef = std::string(70, 'r');
        form.comment = "two\r\nlines";
        form.result = std::nullopt;  // nothing selected: the result stays
        form.iPlayed = PlayedAs::Black;
        form.excluded = false;
    };
    FillHeader();
    session.app.modified = false;
    EXPECT_TRUE(RunGameDetails(session, editor));
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(session.header.White, std::string(4096, 'w'));
    EXPECT_EQ(session.header.Tournament, std::string(70, 't'));
    EXPECT_EQ(session.header.MyRef, std::string(64, 'r'));
    // The carriage return and the line feed become one blank each, hence two blanks between the
    // words.
    EXPECT_EQ(session.header.Comment, "two  lines");
    EXPECT_EQ(session.header.Result, GameResult::Draw);
    EXPECT_EQ(session.header.IPlayed, PlayedAs::Black);
    EXPECT_EQ(session.header.ExcludedFromLibrary, 0);
}

TEST_F(GameDetailsTest, CancelChangesNothingAndRestoresReuse) {
    FillHeader();
    editor.ok = false;
    editor.edit = [](Session&, GameDetailsForm& form) { form.white = "Zed"; };
    session.app.reuseDetails = true;
    session.app.modified = false;
    // The answer makes the form show Bert as White, and the edit then types "Zed". Neither name
    // may reach the header after Cancel.
    platform.QueueAnswer(Answer::Yes);  // reverse, then cancel
    EXPECT_FALSE(RunGameDetails(session, editor));
    // Opening the reversed form cleared the flag. Cancel has to put it back, or the next dialog
    // would no longer offer to reverse.
    EXPECT_TRUE(session.app.reuseDetails);
    EXPECT_EQ(session.header.White, "Anna");
    EXPECT_FALSE(session.app.modified);
}

TEST_F(GameDetailsTest, F11AsksToReverseOnlyForASetUpGame) {
    FillHeader();
    session.app.reuseDetails = true;  // from an earlier dialog
    GameDetailsCommand(session, editor);
    // The flag alone would bring the question, as it does for a new game. The command holds it
    // back because this game did not begin from a set-up position.
    EXPECT_EQ(Questions("Reverse opponents?"), 0u);
    EXPECT_TRUE(session.app.reuseDetails);  // put back afterwards

    // The opposite case: a set-up start brings the question even with the flag off, and afterwards
    // the flag is off again as before.
    session.tree.SetUpStart = true;
    session.app.reuseDetails = false;
    platform.QueueAnswer(Answer::No);
    GameDetailsCommand(session, editor);
    EXPECT_EQ(Questions("Reverse opponents?"), 1u);
    EXPECT_FALSE(session.app.reuseDetails);
}

TEST_F(GameDetailsTest, DateButtons) {
    platform.clock.date = {1999, 6, 7};
    GameDetailsForm form;
    PgnDateButton(session, form);
    EXPECT_EQ(form.startDate, "1999.06.07");
    // Both buttons write to the same box, so the second date replaces the first.
    DmyDateButton(session, form);
    // June is written "Jne" and July "Jly" in these short dates, unlike the "Jun" of the main
    // window's caption.
    EXPECT_EQ(form.startDate, "7 Jne 99");
}

TEST(DateTexts, CountDaysBackAcrossMonthsAndYears) {
    HeadlessPlatform platform;
    // The number is the count of days to go back, and a negative one goes forward. From 1 March
    // 2000 one day back is 29 February, as 2000 is a leap year; minus one gives 2 March.
    platform.clock.date = {2000, 3, 1};
    EXPECT_EQ(PgnDateText(platform, 0), "2000.03.01");
    EXPECT_EQ(PgnDateText(platform, 1), "2000.02.29");
    EXPECT_EQ(ShortDateText(platform, 1), "29 Feb 00");
    EXPECT_EQ(ShortDateText(platform, -1), "2 Mar 00");
    platform.clock.date = {2001, 1, 1};
    EXPECT_EQ(ShortDateText(platform, 1), "31 Dec 00");
    platform.clock.date = {1999, 7, 9};
    EXPECT_EQ(ShortDateText(platform, 0), "9 Jly 99");
    // The system's form puts the day first, fills day and month to two digits and writes the year
    // in full.
    EXPECT_EQ(SystemShortDate(Date{1999, 3, 7}), "07/03/1999");
}

TEST_F(GameDetailsTest, NewGameClearsTheHeaderAndShowsTheDialog) {
    FillHeader();
    // The move makes the game one that is worth saving, so the New command asks about it first.
    // The answer queued next is for that question.
    DragMoves({{"e2", "e4"}});
    platform.QueueAnswer(Answer::No);  // do not save the game in progress
    session.app.gameFileName = "/games/old.qor";
    NewGameCommand(session, editor);

    EXPECT_EQ(editor.shown, 1);
    EXPECT_EQ(editor.seen.white, "");
    // The headless platform's clock stands at 7 March 1999 unless a test sets it.
    EXPECT_EQ(editor.seen.startDate, "07/03/1999");
    EXPECT_TRUE(editor.seen.excluded);
    EXPECT_EQ(editor.seen.result, GameResult::Unknown);
    EXPECT_EQ(editor.seen.iPlayed, PlayedAs::Neither);
    EXPECT_EQ(session.app.gameFileName, "");
    EXPECT_TRUE(session.app.gameActive);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    EXPECT_EQ(session.tree.NodeCount, 1);
    // White's first moves: sixteen by the pawns and four by the knights.
    EXPECT_EQ(session.app.legalMoves.longList.size(), 20u);
    EXPECT_EQ(view.caption, "QOR Chess : ");
    EXPECT_TRUE(session.app.modified);  // the confirmed dialog
}

TEST_F(GameDetailsTest, SecondNewGameKeepsDetailsAndOffersToReverse) {
    editor.edit = [](Session&, GameDetailsForm& form) {
        form.white = "Anna";
        form.black = "Bert";
        form.tournament = "Corr Cup";
        form.myRef = "g1";
        form.comment = "game one";
        form.iPlayed = PlayedAs::White;
        form.result = GameResult::WhiteWin;
    };
    // No reverse question yet, as the flag is off. Filling this first form turns it on, which is
    // what the second New command relies on.
    NewGameCommand(session, editor);
    EXPECT_EQ(Questions("Reverse opponents?"), 0u);
    ASSERT_TRUE(session.app.reuseDetails);

    // The second dialog is confirmed unedited, so the header checks below show what the command
    // itself offered.
    editor.edit = nullptr;
    // Answers are used in the order they are queued, so they must follow the order of the
    // questions: saving first, then reversing. The first game needs saving even without a move,
    // because its confirmed dialog marked it as modified.
    platform.QueueAnswer(Answer::No);   // do not save the first game
    platform.QueueAnswer(Answer::Yes);  // reverse the opponents
    // A different day from the first game's, so that a kept start date can be told from a new one.
    platform.clock.date = {2001, 2, 3};
    NewGameCommand(session, editor);
    EXPECT_EQ(Questions("Reverse opponents?"), 1u);
    EXPECT_EQ(session.header.White, "Bert");
    EXPECT_EQ(session.header.Black, "Anna");
    EXPECT_EQ(session.header.MyRef, "?");
    EXPECT_EQ(session.header.IPlayed, PlayedAs::Black);
    EXPECT_EQ(session.header.Tournament, "Corr Cup");
    EXPECT_EQ(session.header.StartDate, "07/03/1999");  // kept, not today
    EXPECT_EQ(session.header.Comment, "");
    // The first game's White win must not pass to a game that has yet to be played.
    EXPECT_EQ(session.header.Result, GameResult::Unknown);
    EXPECT_FALSE(session.app.reuseDetails);
}

TEST_F(GameDetailsTest, NewGameKeepsAGameWhoseSaveDidNotHappen) {
    DragMoves({{"e2", "e4"}});
    platform.QueueAnswer(Answer::Yes);  // save it: the Save As dialog is then cancelled
    // An empty file name stands for a cancelled Save As dialog.
    platform.QueueSaveFile(std::nullopt);
    const MoveNode* current = session.app.currentNode;
    NewGameCommand(session, editor);
    // The command gives up before the details dialog, with the move and its unsaved mark still in
    // place.
    EXPECT_EQ(editor.shown, 0);
    EXPECT_EQ(session.app.currentNode, current);
    EXPECT_TRUE(session.app.modified);
}

}  // namespace
}  // namespace qor::shell_test
