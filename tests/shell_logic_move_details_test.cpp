// The move details dialog model (caption, "Last time:" dates, day offset, date buttons, days
// typed, the variation question, the clipboard), the days totals, and the stamps F8 and F10.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "game/days_totals.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/move_details.h"
#include "shell/logic/rendered_game_texts.h"
#include "shell/logic/stamp.h"
#include "support/played_moves.h"

namespace qor {
namespace {

using test_support::AlongFirstChildren;
using test_support::PlayMoves;

// Stands for the renderers: records each request and puts a recognisable text on the
// clipboard (and into the e-mail window when asked).
class RecordingTexts final : public GameTextClipboard {
  public:
    // One record per request. The defaulted equality lets a test compare the whole list of calls
    // at once, so an extra, missing or reordered request fails it too.
    struct Call {
        ClipboardGameText text;
        bool pasteToEmail;
        std::string sentOfCurrent;  // what the current move carried when it was rendered
        bool operator==(const Call&) const = default;
    };
    void Put(Session& session, ClipboardGameText text, bool pasteToEmail) override {
        // Sent is read while the request is being served, not afterwards. A record therefore shows
        // whether the move had already been dated when its text was rendered, which the OK and
        // stamp tests depend on.
        calls.push_back({text, pasteToEmail, session.app.currentNode->Sent.Str()});
        const std::string rendered = text == ClipboardGameText::Pgn ? "pgn" : "corr";
        session.platform.SetClipboardText(rendered);
        if (pasteToEmail) session.platform.PasteIntoEmailWindow(rendered);
    }
    int MovePairsItem(const Session&) const override { return item; }
    std::vector<Call> calls;
    int item = 1;
};

// Each test gets a fresh session at the start position. Play adds moves from wherever the session
// stands, so a test makes a variation by going back with GoTo and playing a different move.
class MoveDetailsTest : public ::testing::Test {
  protected:
    MoveDetailsTest() : session(platform) {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(cli::SetUpGame(session, {std::nullopt, {}}));
    }
    MoveNode* Play(std::initializer_list<std::string_view> moves) {
        return PlayMoves(session, moves);
    }
    void GoTo(MoveNode* node) { GoToNode(session, *node, false); }
    // Goes through both steps of opening: filling the boxes, then activating. On a variation move
    // this asks a question, so a test has to queue an answer first. On a game move it already
    // sends one request to texts, which is why several tests clear the calls after it.
    MoveDetailsForm Open() {
        MoveDetailsForm form = PrepareMoveDetails(session);
        ActivateMoveDetails(session, form, texts);
        return form;
    }

    // Must stay declared before session: members are built in declaration order, and session is
    // constructed from the platform.
    HeadlessPlatform platform;  // today is 7 March 1999
    Session session;
    RecordingTexts texts;
};

TEST_F(MoveDetailsTest, TheCaptionNamesTheSideTheNumberAndTheMove) {
    EXPECT_EQ(PrepareMoveDetails(session).caption, "Start");
    Play({"e4"});
    // A pawn move is shown as stored, with the blank where a piece letter would stand.
    EXPECT_EQ(PrepareMoveDetails(session).caption, "White 1:  e4");
    // Continues after e4, so the current move is the fourth half-move, which is Black's number 2.
    Play({"e5", "Nf3", "Nc6"});
    EXPECT_EQ(PrepareMoveDetails(session).caption, "Black 2: Nc6");
    // The caption follows the settings each time the form is prepared, with no replay of the
    // moves: long notation adds the from square and German turns the knight's N into S.
    session.settings.shortAlgebraic = false;
    session.app.moveLanguage = MoveLanguage::Deutsch;
    EXPECT_EQ(PrepareMoveDetails(session).caption, "Black 2: Sb8-c6");
}

TEST_F(MoveDetailsTest, TheBoxesShowTheNodeAndDaysStayEmptyWhenNotRecorded) {
    MoveNode* e4 = Play({"e4"});
    e4->Comment = "the best";
    e4->Received = "1 Mar";
    e4->Sent = "2 Mar";
    MoveDetailsForm form = PrepareMoveDetails(session);
    EXPECT_EQ(form.comment, "the best");
    EXPECT_EQ(form.received, "1 Mar");
    EXPECT_EQ(form.sent, "2 Mar");
    EXPECT_EQ(form.days, "");
    // Minus one is the value for "not recorded". The form keeps it here while the box shows empty
    // text, so it cannot be mistaken for a recorded 0, which is a valid entry.
    EXPECT_EQ(form.pendingDays, -1);
    e4->DaysTaken = 4;
    EXPECT_EQ(PrepareMoveDetails(session).days, "4");
}

TEST_F(MoveDetailsTest, TheDayOffsetCyclesByTheLastLeftDateBox) {
    struct Row {
        DateBox left;
        std::vector<std::string_view> captions;  // after each press
    };
    // Both cycles visit the same three days but start in opposite directions: after Received the
    // first press goes back a day, after Sent it goes forward. The fourth press shows that the
    // cycle wraps round.
    const Row rows[] = {
        {DateBox::Received, {"Yesterday", "Tomorrow", "Today", "Yesterday"}},
        {DateBox::Sent, {"Tomorrow", "Yesterday", "Today", "Tomorrow"}},
    };
    Play({"e4"});
    for (const Row& row : rows) {
        // A new form for each row, so the box left in the previous row cannot decide the direction
        // of this one.
        MoveDetailsForm form = Open();
        EXPECT_EQ(WhichDayCaption(form.dayOffset), "Today");
        LeaveDateBox(form, row.left);
        std::vector<std::string_view> seen;
        for (std::size_t i = 0; i < row.captions.size(); ++i) {
            WhichDayClick(form);
            seen.push_back(WhichDayCaption(form.dayOffset));
        }
        EXPECT_EQ(seen, row.captions);
        // Leaving a date box brings it back to today.
        LeaveDateBox(form, DateBox::Sent);
        EXPECT_EQ(form.dayOffset, 0);
    }
    // A fresh dialog counts from Sent.
    MoveDetailsForm form = Open();
    WhichDayClick(form);
    EXPECT_EQ(WhichDayCaption(form.dayOffset), "Tomorrow");
}

TEST_F(MoveDetailsTest, DateButtonsFillTheirBoxWithTheOffsetDayAndMoveTheFocusOn) {
    Play({"e4"});
    struct Row {
        DateButton button;
        int presses;  // of WhichDay, with the focus last in Received
        std::string received, sent;
        MoveDetailsFocus focus;
    };
    // Two presses after Received give Yesterday and then Tomorrow, so with today at 7 March the
    // third row expects the 8th. The short layout is padded to six characters, hence the blank
    // after "6 Mar".
    const Row rows[] = {
        {DateButton::ReceivedShort, 1, "6 Mar ", "", MoveDetailsFocus::Sent},
        {DateButton::ReceivedPgn, 0, "1999.03.07", "", MoveDetailsFocus::Sent},
        {DateButton::ReceivedPgn, 2, "1999.03.08", "", MoveDetailsFocus::Sent},
        {DateButton::SentPgn, 1, "", "1999.03.06", MoveDetailsFocus::Days},
        {DateButton::SentShort, 0, "", "7 Mar ", MoveDetailsFocus::Days},
    };
    for (const Row& row : rows) {
        MoveDetailsForm form = Open();
        // Opening on a game move has already rendered once. Clearing here leaves just the request
        // made by the button.
        texts.calls.clear();
        // Received is left last in the Sent rows as well. One press followed by SentPgn gives the
        // 6th, not the 8th, because the direction comes from the box that was left and not from
        // the button pressed.
        LeaveDateBox(form, DateBox::Received);
        for (int i = 0; i < row.presses; ++i)
            WhichDayClick(form);
        DateButtonClick(session, form, texts, row.button);
        EXPECT_EQ(form.received, row.received);
        EXPECT_EQ(form.sent, row.sent);
        EXPECT_EQ(form.focus, row.focus);
        // Using the offset also spends it: the next date button would fill in today again.
        EXPECT_EQ(WhichDayCaption(form.dayOffset), "Today");
        EXPECT_TRUE(form.clipboardSet);
        // The recorded Sent is empty even in the rows that fill the Sent box. The button changes
        // the form and renders, but the node keeps its old dates until OK, so the next row also
        // opens with empty boxes.
        EXPECT_EQ(
            texts.calls,
            (std::vector<RecordingTexts::Call>{{ClipboardGameText::Correspondence, false, ""}}));
    }
    // A month with two digits in the day: "17 Mar" fills the six characters.
    platform.clock.date = {1999, 6, 17};
    MoveDetailsForm form = Open();
    DateButtonClick(session, form, texts, DateButton::SentShort);
    EXPECT_EQ(form.sent, "17 Jne");
}

TEST_F(MoveDetailsTest, LastTimeShowsTheSameSidesPreviousGameMove) {
    MoveNode* e4 = Play({"e4"});
    e4->Received = "1 Mar";
    e4->Sent = "2 Mar";
    Play({"e5"});
    MoveNode* nf3 = Play({"Nf3"});
    // Nf3 is the third half-move, and two half-moves back is e4, White's previous move, whose
    // dates are expected here.
    MoveDetailsForm form = Open();
    EXPECT_TRUE(form.lastTimeVisible);
    EXPECT_EQ(form.previousReceived, "1 Mar");
    EXPECT_EQ(form.previousSent, "2 Mar");

    // Black's first move has only the root two moves back; White's first has nothing.
    GoTo(AlongFirstChildren(session, 2));
    EXPECT_FALSE(Open().lastTimeVisible);
    GoTo(e4);
    EXPECT_FALSE(Open().lastTimeVisible);

    // A variation move shows none (after No to the question).
    GoTo(AlongFirstChildren(session, 2));
    // The move after e5 is already Nf3, so d4 becomes a second child and stays outside the game
    // line.
    MoveNode* d4 = Play({"d4"});
    ASSERT_EQ(d4->IsGameMove, 0);
    platform.QueueAnswer(Answer::No);
    // Two half-moves before d4 is e4, which does have dates. Hiding the line therefore depends on
    // d4 being a variation move, not on a lack of anything to show.
    EXPECT_FALSE(Open().lastTimeVisible);
    (void)nf3;
}

TEST_F(MoveDetailsTest, AVariationMoveAsksToBecomeTheLatestGameMove) {
    Play({"e4", "e5", "Nf3"});
    GoTo(AlongFirstChildren(session, 2));
    MoveNode* bc4 = Play({"Bc4"});
    ASSERT_EQ(bc4->IsGameMove, 0);

    platform.QueueAnswer(Answer::No);
    // After No the dialog still opens, but nothing is rendered, the clipboard mark stays off and
    // the totals are disabled.
    MoveDetailsForm refused = Open();
    EXPECT_EQ(platform.questions.back().text,
              "This is not a Game move - Shall I make it the latest Game move?");
    EXPECT_EQ(platform.questions.back().buttons, Buttons::YesNo);
    EXPECT_EQ(platform.beeps.back(), Beep::Question);
    EXPECT_EQ(bc4->IsGameMove, 0);
    EXPECT_TRUE(texts.calls.empty());
    EXPECT_FALSE(refused.clipboardSet);
    EXPECT_FALSE(refused.totalsEnabled);

    // The refusal changed nothing on the node, so the second opening asks again and needs its own
    // answer.
    platform.QueueAnswer(Answer::Yes);
    MoveDetailsForm accepted = Open();
    EXPECT_EQ(bc4->IsGameMove, 1);
    // Marking the new game line changes flags and leaves the order of siblings alone, so the walk
    // along first children still arrives at Nf3 and not at Bc4.
    EXPECT_EQ(AlongFirstChildren(session, 3)->IsGameMove, 0);  // Nf3 is a variation now
    EXPECT_EQ(texts.calls.size(), 1u);
    EXPECT_TRUE(accepted.clipboardSet);  // the "C" shows what was done
    EXPECT_TRUE(accepted.totalsEnabled);
}

TEST_F(MoveDetailsTest, TotalsAreEnabledOnlyAtTheLastGameMove) {
    Play({"e4", "e5"});
    EXPECT_TRUE(Open().totalsEnabled);
    GoTo(AlongFirstChildren(session, 1));
    // At e4 the game line goes on with e5, so the totals are disabled although e4 is a game move.
    EXPECT_FALSE(Open().totalsEnabled);
}

TEST_F(MoveDetailsTest, TheClipboardLabelNamesTheMovePairsSetting) {
    Play({"e4"});
    struct Row {
        int item;
        std::string caption;
    };
    // Item 0 means the last move alone. From item 1 on the caption counts two more than the item:
    // 1 gives 3 moves and 5 gives 7.
    for (const Row& row :
         {Row{0, "Clipboard set to last move"}, Row{1, "Clipboard set to last 3 moves"},
          Row{5, "Clipboard set to last 7 moves"}}) {
        texts.item = row.item;
        EXPECT_EQ(Open().clipSetCaption, row.caption);
    }
}

TEST_F(MoveDetailsTest, DaysTypedTakeEffectAtOnceEvenWhenTheDialogIsCancelled) {
    Play({"e4", "e5", "Nf3"});
    MoveNode* nf3 = session.app.currentNode;
    AlongFirstChildren(session, 1)->DaysTaken = 2;
    AlongFirstChildren(session, 2)->DaysTaken = 5;
    MoveDetailsForm form = Open();
    // Nf3 has no days yet and adds nothing, so White has just the 2 of e4 and Black the 5 of e5.
    EXPECT_EQ(form.totals, "Total: White = 2, Black = 5");
    // Both are reset so that the checks below see what DaysChanged does and not what playing and
    // opening did.
    session.app.modified = false;
    texts.calls.clear();

    DaysChanged(session, form, texts, "3");
    // The node is written straight away, without waiting for ConfirmMoveDetails. The totals can
    // therefore be recounted from the tree: 2 + 3 = 5 for White.
    EXPECT_EQ(nf3->DaysTaken, 3);
    EXPECT_EQ(form.pendingDays, 3);
    EXPECT_TRUE(session.app.modified);
    EXPECT_TRUE(session.app.daysPresent);
    EXPECT_EQ(form.totals, "Total: White = 5, Black = 5");
    EXPECT_EQ(texts.calls.size(), 1u);
    // Cancel copies nothing, but the days stay.
    EXPECT_EQ(nf3->DaysTaken, 3);

    // "12" typed one key at a time: "1", then "12".
    DaysChanged(session, form, texts, "1");
    DaysChanged(session, form, texts, "12");
    EXPECT_EQ(nf3->DaysTaken, 12);
    // Each keystroke replaces the node's days and the totals are counted afresh: 2 + 12 = 14.
    // Adding up the keystrokes would have counted the intermediate 1 and the earlier 3 as well.
    EXPECT_EQ(form.totals, "Total: White = 14, Black = 5");
}

// A correspondence game kept as a fetch keeps it: the opponent's move stamped on arrival,
// the reply on sending, the dates in every form the window writes.
TEST_F(MoveDetailsTest, DaysCountThemselvesFromTheDatesUnlessTyped) {
    session.header.StartDate = "01/12/2026";
    MoveNode* e4 = Play({"e4"});
    e4->Sent = "20/12/2026";
    MoveNode* e5 = Play({"e5"});
    e5->Received = "28 Dec";
    Play({"Nf3"});
    MoveDetailsForm form = Open();
    EXPECT_EQ(form.days, "");
    DateBoxChanged(session, form, DateBox::Sent, "4 Jan");
    EXPECT_EQ(form.days, "7");
    EXPECT_EQ(form.pendingDays, 7);
    EXPECT_EQ(form.totals, "Total: White = 7, Black = 0");
    // Dates that give no count leave the last count; the user's own number stays.
    DateBoxChanged(session, form, DateBox::Sent, "4 Jan 2026");  // before it was received
    EXPECT_EQ(form.days, "7");
    DaysChanged(session, form, texts, "9");
    DateBoxChanged(session, form, DateBox::Sent, "5 Jan");
    EXPECT_EQ(form.days, "9");
    // Emptied, the days follow the dates again; a date button counts as typing the date.
    DaysChanged(session, form, texts, "");
    DateBoxChanged(session, form, DateBox::Received, "3 Jan");
    EXPECT_EQ(form.days, "2");
    platform.clock.date = {2027, 1, 10};
    DateButtonClick(session, form, texts, DateButton::SentShort);
    EXPECT_EQ(form.days, "7");
    ConfirmMoveDetails(session, form, texts);
    EXPECT_EQ(session.app.currentNode->DaysTaken, 7);

    // The opponent's move counts from the Sent date of the move it answers: Black's days.
    GoTo(e5);
    form = Open();
    EXPECT_EQ(form.days, "8");
    EXPECT_EQ(form.totals, "Total: White = 7, Black = 8");
    // Stored days that differ from the dates were typed: shown as they are.
    e5->DaysTaken = 2;
    EXPECT_EQ(Open().days, "2");

    // The same move as the user's own: a Received date alone counts nothing until it is sent.
    e5->DaysTaken = -1;
    session.header.IPlayed = PlayedAs::Black;
    form = Open();
    EXPECT_EQ(form.days, "");
    DateBoxChanged(session, form, DateBox::Sent, "30 Dec");
    EXPECT_EQ(form.days, "2");  // from its own Received date, 28 Dec
}

TEST_F(MoveDetailsTest, WhichDaySaysWhatAPressWillDo) {
    Play({"e4"});
    MoveDetailsForm form = Open();
    EXPECT_EQ(WhichDayFace(form), "Today; press for Tomorrow");
    LeaveDateBox(form, DateBox::Received);
    EXPECT_EQ(WhichDayFace(form), "Today; press for Yesterday");
    WhichDayClick(form);
    EXPECT_EQ(WhichDayFace(form), "Yesterday; press for Tomorrow");
    WhichDayClick(form);
    EXPECT_EQ(WhichDayFace(form), "Tomorrow; press for Today");
}

TEST_F(MoveDetailsTest, DaysThatAreNotAWholeNumberAreRefused) {
    MoveNode* e4 = Play({"e4"});
    e4->DaysTaken = 6;
    struct Row {
        std::string_view typed;
        bool taken;
    };
    const Row rows[] = {{"-", false}, {"x", false},     {"3d", false},  {"1.5", false},
                        {"+", false}, {"99999", false}, {"-2", true},   {"+4", true},
                        {" 7", true}, {"0", true},      {"32767", true}};
    for (const Row& row : rows) {
        MoveDetailsForm form = Open();
        platform.beeps.clear();
        DaysChanged(session, form, texts, row.typed);
        if (row.taken) {
            EXPECT_TRUE(platform.beeps.empty()) << row.typed;
            EXPECT_EQ(form.days, row.typed);
            EXPECT_EQ(e4->DaysTaken, *WholeDays(row.typed)) << row.typed;
            e4->DaysTaken = 6;
            continue;
        }
        EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning}) << row.typed;
        EXPECT_EQ(form.days, "") << row.typed;
        EXPECT_EQ(form.pendingDays, -1) << row.typed;
        EXPECT_EQ(e4->DaysTaken, 6) << row.typed;  // until OK
        ConfirmMoveDetails(session, form, texts);
        EXPECT_EQ(e4->DaysTaken, -1) << row.typed;  // OK records "not recorded"
        e4->DaysTaken = 6;
    }
    // Signs and the edges of the range.
    EXPECT_EQ(WholeDays("-2"), -2);
    EXPECT_EQ(WholeDays(" +4"), 4);
    EXPECT_EQ(WholeDays("-32768"), -32768);
    EXPECT_EQ(WholeDays("32768"), std::nullopt);
    // An emptied box does nothing.
    MoveDetailsForm form = Open();
    platform.beeps.clear();
    DaysChanged(session, form, texts, "");
    EXPECT_TRUE(platform.beeps.empty());
    EXPECT_EQ(form.pendingDays, 6);
}

TEST_F(MoveDetailsTest, OkStoresTheBoxesAndCopiesTheTextIntoTheEmailWindowWhenAsked) {
    MoveNode* e4 = Play({"e4"});
    MoveDetailsForm form = Open();
    session.app.modified = false;
    form.received = "a date longer than fifteen";
    form.sent = "2 Mar";
    form.comment = std::string(5000, 'c');
    EXPECT_EQ(ConfirmMoveDetails(session, form, texts), std::string(4096, 'c'));
    EXPECT_EQ(e4->Received, "a date longer t");
    EXPECT_EQ(e4->Sent, "2 Mar");
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(texts.calls.back(),
              (RecordingTexts::Call{ClipboardGameText::Correspondence, false, "2 Mar"}));
    EXPECT_TRUE(platform.emailPastes.empty());

    // Add is offered once the clipboard was set; checked, OK pastes too.
    form = Open();
    DateBoxKey(session, form, texts);
    form.addChecked = true;
    ConfirmMoveDetails(session, form, texts);
    EXPECT_TRUE(texts.calls.back().pasteToEmail);
    EXPECT_EQ(platform.emailPastes, std::vector<std::string>{"corr"});

    // Nothing changed: the game stays unmodified.
    session.app.modified = false;
    form = Open();
    ConfirmMoveDetails(session, form, texts);
    EXPECT_FALSE(session.app.modified);
    // Each box alone is a change.
    for (std::string MoveDetailsForm::*box :
         {&MoveDetailsForm::comment, &MoveDetailsForm::received, &MoveDetailsForm::sent}) {
        session.app.modified = false;
        form = Open();
        form.*box = "changed";
        ConfirmMoveDetails(session, form, texts);
        EXPECT_TRUE(session.app.modified);
    }
}

TEST_F(MoveDetailsTest, ACommentAtItsWidthTakesNoMoreKeys) {
    Play({"e4"});
    MoveDetailsForm form = Open();
    session.app.modified = false;
    CommentChanged(session, form, std::string(4095, 'x'));
    EXPECT_TRUE(session.app.modified);
    EXPECT_TRUE(CommentKeyAccepted(session, form));
    CommentChanged(session, form, std::string(4096, 'x'));
    platform.beeps.clear();
    EXPECT_FALSE(CommentKeyAccepted(session, form));
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});
}

// ---- Days totals ---------------------------------------------------------------------------

TEST_F(MoveDetailsTest, DaysTotalsFollowTheFirstChildChainOfGameMoves) {
    // The call also sets daysPresent, so the flag has to be read after it. With no days recorded
    // both sums are 0 and the flag stays false.
    EXPECT_EQ(DaysTotalsText(session), "Total: White = 0, Black = 0");
    EXPECT_FALSE(session.app.daysPresent);
    Play({"e4", "e5", "Nf3", "Nc6", "Bb5"});
    const int days[] = {3, -1, 4, 2, -7};
    for (int i = 0; i < 5; ++i)
        AlongFirstChildren(session, i + 1)->DaysTaken = std::int16_t(days[i]);
    // White's moves carry 3, 4 and -7, Black's -1 and 2. Negative values are skipped rather than
    // subtracted, which gives 7 and 2.
    EXPECT_EQ(DaysTotalsText(session), "Total: White = 7, Black = 2");
    EXPECT_TRUE(session.app.daysPresent);

    // A game line remarked through a later sibling: counted to the branching until Normalise.
    GoTo(AlongFirstChildren(session, 2));
    MoveNode* bc4 = Play({"Bc4"});
    bc4->DaysTaken = 10;
    MarkGameToHere(session, *bc4);
    // The first child after e5 is still Nf3, now a variation, so counting stops there. White keeps
    // the 3 of e4, Black's -1 counts as nothing, and the 10 on Bc4 is not reached.
    EXPECT_EQ(DaysTotalsText(session), "Total: White = 3, Black = 0");
    // Normalising brings the game line back onto the first children, so Bc4 is reached and White
    // has 3 + 10 = 13.
    Normalise(session);
    EXPECT_EQ(DaysTotalsText(session), "Total: White = 13, Black = 0");
}

// ---- Stamps --------------------------------------------------------------------------------

TEST_F(MoveDetailsTest, StampsMakeTheMoveTheLastGameMoveAndDateItsSending) {
    struct Row {
        ClipboardGameText layout;
        bool inVariation;
    };
    for (const Row row :
         {Row{ClipboardGameText::Pgn, false}, Row{ClipboardGameText::Correspondence, false},
          Row{ClipboardGameText::Pgn, true}, Row{ClipboardGameText::Correspondence, true}}) {
        ASSERT_TRUE(cli::SetUpGame(session, {std::nullopt, {"e4", "e5", "Nf3", "Nc6"}}));
        platform.emailPastes.clear();
        platform.beeps.clear();
        texts.calls.clear();
        MoveNode* target = session.app.currentNode;
        if (row.inVariation) {
            GoTo(AlongFirstChildren(session, 2));
            target = Play({"Bc4", "Nf6"});
            ASSERT_EQ(target->IsGameMove, 0);
        }
        session.app.modified = false;
        // Leaving the game line for a variation is asked about first.
        platform.questions.clear();
        if (row.inVariation) platform.QueueAnswer(Answer::Yes);
        StampGameMove(session, texts, row.layout);
        EXPECT_EQ(platform.questions.empty(), !row.inVariation);
        platform.questions.clear();
        EXPECT_EQ(target->Sent, "7 Mar ");
        EXPECT_EQ(target->IsGameMove, 1);
        EXPECT_EQ(NextGameChild(*target), nullptr);
        EXPECT_TRUE(session.app.modified);
        // Rendered after the stamp, into the e-mail window as well.
        EXPECT_EQ(texts.calls, (std::vector<RecordingTexts::Call>{{row.layout, true, "7 Mar "}}));
        EXPECT_EQ(platform.emailPastes.size(), 1u);
        EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Default});
        // The old game line beyond the branching is a variation now.
        if (row.inVariation) {
            EXPECT_EQ(AlongFirstChildren(session, 3)->IsGameMove, 0);
        }
    }
}

TEST_F(MoveDetailsTest, TheRenderedStampsArePgnAndTheLastMovePairs) {
    ASSERT_TRUE(cli::SetUpGame(session, {std::nullopt, {"e4", "e5", "Nf3"}}));
    session.header.White = "Smith";
    session.header.Black = "Jones";
    // The real renderer takes the place of the recorder here, so the contents of the clipboard can
    // be checked.
    RenderedGameTexts rendered;
    StampGameMove(session, rendered, ClipboardGameText::Pgn);
    ASSERT_TRUE(platform.clipboard.has_value());
    // Searching backwards from position 0 can match at the very beginning only, so this tests that
    // the text starts with the Event tag.
    EXPECT_EQ(platform.clipboard->rfind("[Event \"", 0), 0u) << *platform.clipboard;
    EXPECT_NE(platform.clipboard->find("1.e4 e5 2.Nf3 *"), std::string::npos)
        << *platform.clipboard;
    EXPECT_EQ(platform.emailPastes.back(), *platform.clipboard);
    EXPECT_TRUE(session.app.saveClipboardEnabled);

    StampGameMove(session, rendered, ClipboardGameText::Correspondence);
    EXPECT_NE(platform.clipboard->find("\tSmith - Jones"), std::string::npos)
        << *platform.clipboard;
    EXPECT_NE(platform.clipboard->find("2.\tNf3"), std::string::npos) << *platform.clipboard;
    // The second stamp replaces the clipboard text instead of adding to it, so no PGN tag is left
    // from the first.
    EXPECT_EQ(platform.clipboard->find("[Event"), std::string::npos);
    EXPECT_EQ(rendered.MovePairsItem(session), session.app.correspondenceMoves);
}

TEST_F(MoveDetailsTest, AStampBeforeTheEndOfTheGameLineAsksWhatBecomesAVariation) {
    struct Row {
        const char* name;
        int plies;  // the stamped move along the game line
        std::string question;
    };
    const Row rows[] = {
        {"black move", 4,
         "Make 2... Nc6 the last game move? 3. Bb5 and the 2 moves after it become a variation."},
        {"white move", 5,
         "Make 3. Bb5 the last game move? 3... a6 and the move after it become a variation."},
        {"one before the end", 6, "Make 3... a6 the last game move? 4. Ba4 becomes a variation."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(cli::SetUpGame(session,
                                   {std::nullopt, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4"}}));
        session.settings.shortAlgebraic = true;
        MoveNode* target = AlongFirstChildren(session, row.plies);
        GoTo(target);
        platform.questions.clear();
        texts.calls.clear();
        // No, the default, keeps the game as it was.
        platform.QueueAnswer(Answer::No);
        StampGameMove(session, texts, ClipboardGameText::Pgn);
        ASSERT_EQ(platform.questions.size(), 1u);
        EXPECT_EQ(platform.questions[0].text, row.question);
        EXPECT_EQ(platform.questions[0].buttons, Buttons::YesNoDefaultNo);
        EXPECT_EQ(AlongFirstChildren(session, 7)->IsGameMove, 1);
        EXPECT_EQ(target->Sent, "");
        EXPECT_TRUE(texts.calls.empty());
        // Yes stamps it and shortens the game line.
        platform.QueueAnswer(Answer::Yes);
        StampGameMove(session, texts, ClipboardGameText::Pgn);
        EXPECT_EQ(target->Sent, "7 Mar ");
        EXPECT_EQ(NextGameChild(*target), nullptr);
        EXPECT_EQ(texts.calls.size(), 1u);
    }
    // On the last game move nothing is asked.
    platform.questions.clear();
    GoTo(AlongFirstChildren(session, 7));
    StampGameMove(session, texts, ClipboardGameText::Pgn);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(AlongFirstChildren(session, 7)->Sent, "7 Mar ");
}

TEST_F(MoveDetailsTest, StampsCountTheDaysOfTheMoveAndOfTheMoveItAnswers) {
    platform.clock.date = {2027, 1, 4};
    ASSERT_TRUE(cli::SetUpGame(session, {std::nullopt, {"e4", "e5", "Nf3", "Nc6"}}));
    AlongFirstChildren(session, 1)->Sent = "20/12/2026";
    AlongFirstChildren(session, 2)->Received = "28 Dec";
    MoveNode* nf3 = AlongFirstChildren(session, 3);
    GoTo(nf3);
    session.app.daysPresent = false;
    platform.QueueAnswer(Answer::Yes);  // 2... Nc6 becomes a variation
    StampGameMove(session, texts, ClipboardGameText::Correspondence);
    EXPECT_EQ(nf3->DaysTaken, 7);
    EXPECT_EQ(AlongFirstChildren(session, 2)->DaysTaken, 8);
    EXPECT_TRUE(session.app.daysPresent);
    EXPECT_EQ(DaysTotalsText(session), "Total: White = 7, Black = 8");

    // Days the user typed stay; without dates to count from nothing is filled in.
    nf3->DaysTaken = 3;
    platform.clock.date = {2027, 1, 5};
    StampGameMove(session, texts, ClipboardGameText::Correspondence);
    EXPECT_EQ(nf3->DaysTaken, 3);
    MoveNode* nc6 = AlongFirstChildren(session, 4);
    GoTo(nc6);
    StampGameMove(session, texts, ClipboardGameText::Correspondence);
    EXPECT_EQ(nc6->DaysTaken, -1);
}

TEST_F(MoveDetailsTest, AStampAtTheStartLeavesTheGameLineAlone) {
    Play({"e4", "e5"});
    GoToStart(session);
    session.app.modified = false;
    StampGameMove(session, texts, ClipboardGameText::Pgn);
    EXPECT_EQ(AlongFirstChildren(session, 2)->IsGameMove, 1);
    EXPECT_TRUE(texts.calls.empty());
    EXPECT_FALSE(session.app.modified);
    // At the start there is no move to date. The stamp warns and returns before it renders, marks
    // or modifies anything, so e5 remains a game move.
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});
}

}  // namespace
}  // namespace qor
