/*
 * Holds the dialog's boxes in a form and moves them to and from one node of the game tree.
 * PrepareMoveDetails fills the form and must run before ActivateMoveDetails, which relies on its
 * node, daysTyped and myMove. Date edits pass through CountDays, which changes the form only,
 * while a typed number of days goes into the node at once. ConfirmMoveDetails stores the rest.
 */
#include "shell/logic/move_details.h"

#include <limits>

#include "core/notation.h"
#include "game/date_reading.h"
#include "game/days_totals.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "shell/logic/date_texts.h"
#include "shell/logic/move_glyphs.h"

namespace qor {

namespace {

// Item 0 is the single last move; later items stand for two more than their index, so item 1 reads
// "last 3 moves".
std::string ClipSetCaption(int movePairsItem) {
    std::string caption = "Clipboard set to last ";
    if (movePairsItem == 0) return caption + "move";
    return caption + std::to_string(movePairsItem + 2) + " moves";
}

// Negative days mean "not recorded" and leave the box empty, while 0 is a real count and shows as
// "0".
std::string DaysBoxText(int days) {
    return days < 0 ? std::string() : std::to_string(days);
}

// The totals as they will stand once OK stores the pending days; the tree is left as it was.
std::string TotalsWithPending(Session& session, const MoveDetailsForm& form) {
    // DaysTotalsText works on the tree, so the pending days are put into the node for the one
    // call. The node's days and daysPresent are then put back, so the preview leaves no mark on
    // the game.
    MoveNode& node = *form.node;
    const std::int16_t stored = node.DaysTaken;
    const bool daysPresent = session.app.daysPresent;
    node.DaysTaken = std::int16_t(form.pendingDays);
    std::string totals = DaysTotalsText(session);
    node.DaysTaken = stored;
    session.app.daysPresent = daysPresent;
    return totals;
}

// Days from the dates in the boxes, unless the user typed his own. A move of the user's own
// counts from when the opponent's came in to when it went out; until it is sent, a Received
// date alone says nothing of its days.
void CountDays(Session& session, MoveDetailsForm& form) {
    if (form.daysTyped) return;
    if (form.myMove && form.sent.find_first_not_of(' ') == std::string::npos) return;
    const std::optional<int> counted =
        CountedDays(*form.node, form.received, form.sent, session.header.StartDate.View());
    // Dates that give no count leave the box, pendingDays and the totals as they last stood.
    if (!counted) return;
    form.days = DaysBoxText(*counted);
    form.pendingDays = *counted;
    form.totals = TotalsWithPending(session, form);
}

}  // namespace

std::string_view WhichDayCaption(int dayOffset) {
    if (dayOffset < 0) return "Tomorrow";
    if (dayOffset > 0) return "Yesterday";
    return "Today";
}

// Presses the button on a scratch form, so the order of the days is laid down in WhichDayClick
// alone. Only dayOffset and lastLeft matter to that step.
std::string WhichDayFace(const MoveDetailsForm& form) {
    MoveDetailsForm pressed;
    pressed.dayOffset = form.dayOffset;
    pressed.lastLeft = form.lastLeft;
    WhichDayClick(pressed);
    return std::string(WhichDayCaption(form.dayOffset)) + "; press for " +
           std::string(WhichDayCaption(pressed.dayOffset));
}

// "  -12" gives -12. A lone sign, a blank after the digits or an empty text gives nullopt.
std::optional<int> WholeDays(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Stopping inside the loop keeps a long row of digits from overflowing value. 32768 itself
        // must pass here because -32768 is allowed; the range test below turns away the positive
        // one.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return int(value);
}

// Needs a current node, and session.position must stand at that node, since the side and the move
// number are read from its PlyCount.
MoveDetailsForm PrepareMoveDetails(Session& session) {
    MoveDetailsForm form;
    MoveNode& node = *session.app.currentNode;
    form.node = &node;
    if (&node == session.app.rootNode) {
        form.caption = "Start";
    } else {
        // PlyCount includes the move itself: 5 is odd and gives "White 3", 6 gives "Black 3".
        const int ply = session.position.PlyCount;
        form.caption = std::string(ply % 2 == 1 ? "White " : "Black ") +
                       std::to_string((ply + 1) / 2) + ": " + DisplayText(session, node);
    }
    form.comment = node.Comment.Str();
    form.received = node.Received.Str();
    form.sent = node.Sent.Str();
    form.days = DaysBoxText(node.DaysTaken);
    form.pendingDays = node.DaysTaken;
    form.glyph = MoveGlyphOf(node);
    // Stored days that do not agree with the dates count as the user's own, so CountDays will not
    // overwrite them.
    form.daysTyped = !DaysFollowDates(node, session.header.StartDate.View());
    const int ply = session.position.PlyCount;
    const PlayedAs me = session.header.IPlayed;
    form.myMove = &node != session.app.rootNode && ((me == PlayedAs::White && ply % 2 == 1) ||
                                                    (me == PlayedAs::Black && ply % 2 == 0));
    return form;
}

void ActivateMoveDetails(Session& session, MoveDetailsForm& form, GameTextClipboard& texts) {
    MoveNode& node = *form.node;
    // The label of the clipboard starts hidden; a Yes below shows it again, truthfully.
    form.clipboardSet = false;
    form.addChecked = false;
    // The question comes first because a Yes changes which moves are game moves, and the totals,
    // totalsEnabled and the "Last time:" dates below all depend on that.
    if (node.IsGameMove == 0) {
        session.platform.Sound(Beep::Question);
        if (session.platform.Confirm(kMakeGameMoveQuestion, Buttons::YesNo) == Answer::Yes) {
            MarkGameToHere(session, node);
            PutOnClipboard(session, form, texts);
        }
    }
    form.totalsEnabled = IsAtLastGameMove(node);
    form.focus = MoveDetailsFocus::Received;
    form.dayOffset = 0;
    // Until a date box has been left, WhichDay steps as from Sent, so the first press gives
    // Tomorrow.
    form.lastLeft = DateBox::Sent;

    // Two plies up is the same side's previous move: from White's third move it is White's second.
    // For Black's first move it is the root, which is no move and has no dates to show.
    const MoveNode* grandparent = node.Parent ? node.Parent->Parent : nullptr;
    form.lastTimeVisible = node.IsGameMove == 1 && grandparent != nullptr &&
                           grandparent->IsGameMove == 1 && grandparent != session.app.rootNode;
    form.previousReceived = form.lastTimeVisible ? grandparent->Received.Str() : std::string();
    form.previousSent = form.lastTimeVisible ? grandparent->Sent.Str() : std::string();

    // The totals start from the stored days; CountDays replaces them only when it obtains a count.
    form.totals = DaysTotalsText(session);
    CountDays(session, form);
    form.clipSetCaption = ClipSetCaption(texts.MovePairsItem(session));
}

void PutOnClipboard(Session& session, MoveDetailsForm& form, GameTextClipboard& texts) {
    texts.Put(session, ClipboardGameText::Correspondence, false);
    form.clipboardSet = true;
}

void LeaveDateBox(MoveDetailsForm& form, DateBox box) {
    form.lastLeft = box;
    form.dayOffset = 0;
}

void DateBoxKey(Session& session, MoveDetailsForm& form, GameTextClipboard& texts) {
    PutOnClipboard(session, form, texts);
}

// The text is kept uncut and stays in the form; the node gets it only in ConfirmMoveDetails.
void DateBoxChanged(Session& session, MoveDetailsForm& form, DateBox box, std::string_view text) {
    (box == DateBox::Received ? form.received : form.sent) = text;
    CountDays(session, form);
}

void WhichDayClick(MoveDetailsForm& form) {
    int offset = form.dayOffset + (form.lastLeft == DateBox::Received ? 1 : -1);
    // The offset wraps within -1 to 1: from Received, 1 goes to 2 and becomes -1; from Sent, -1
    // goes to -2 and becomes 1.
    if (offset == 2) offset = -1;
    if (offset == -2) offset = 1;
    form.dayOffset = offset;
}

void DateButtonClick(Session& session, MoveDetailsForm& form, GameTextClipboard& texts,
                     DateButton button) {
    Platform& platform = session.platform;
    // All four buttons use this offset, which returns to 0 at the end, so a choice of Yesterday
    // holds for one press only.
    const int offset = form.dayOffset;
    switch (button) {
        case DateButton::ReceivedPgn:
            form.received = CutTo(PgnDateText(platform, offset), 15);
            form.focus = MoveDetailsFocus::Sent;
            break;
        case DateButton::ReceivedShort:
            form.received = CutTo(ShortDateText(platform, offset), 6);
            form.focus = MoveDetailsFocus::Sent;
            break;
        case DateButton::SentPgn:
            form.sent = CutTo(PgnDateText(platform, offset), 15);
            form.focus = MoveDetailsFocus::Days;
            break;
        case DateButton::SentShort:
            form.sent = CutTo(ShortDateText(platform, offset), 6);
            form.focus = MoveDetailsFocus::Days;
            break;
    }
    CountDays(session, form);
    PutOnClipboard(session, form, texts);
    form.dayOffset = 0;
}

bool CommentKeyAccepted(Session& session, const MoveDetailsForm& form) {
    // Asked before the key is added: at 4095 characters one more fits, at 4096 it is refused.
    if (form.comment.size() < kMoveCommentWidth) return true;
    session.platform.Sound(Beep::Warning);
    return false;
}

void CommentChanged(Session& session, MoveDetailsForm& form, std::string_view text) {
    form.comment = text;
    // Set at the edit itself, whether or not the dialog is later confirmed.
    session.app.modified = true;
}

void DaysChanged(Session& session, MoveDetailsForm& form, GameTextClipboard& texts,
                 std::string_view text) {
    form.days = text;
    // Any text in the box stops the dates from counting. Emptying it lets them count again, but
    // pendingDays keeps its value until they do.
    form.daysTyped = !text.empty();
    if (text.empty()) return;
    const std::optional<int> days = WholeDays(text);
    if (!days) {
        session.platform.Sound(Beep::Warning);
        form.days.clear();
        form.pendingDays = -1;
        form.daysTyped = false;
        return;
    }
    form.pendingDays = *days;
    // The cast loses nothing, as WholeDays accepts only values that fit 16 bits. The node must
    // hold the number before the totals are taken below.
    form.node->DaysTaken = std::int16_t(*days);
    session.app.modified = true;
    session.app.daysPresent = true;
    PutOnClipboard(session, form, texts);
    Normalise(session);
    form.totals = DaysTotalsText(session);
}

std::string ConfirmMoveDetails(Session& session, MoveDetailsForm& form, GameTextClipboard& texts) {
    MoveNode& node = *form.node;
    // Compared before the fields are overwritten, and against the cut texts: an overlong text that
    // ends up the same in the field is then no change.
    const bool changed = node.Comment != CutTo(form.comment, kMoveCommentWidth) ||
                         node.Received != CutTo(form.received, 15) ||
                         node.Sent != CutTo(form.sent, 15) || node.DaysTaken != form.pendingDays;
    node.Comment = form.comment;
    node.Received = form.received;
    node.Sent = form.sent;
    node.DaysTaken = std::int16_t(form.pendingDays);
    const bool glyphChanged = PutMoveGlyph(node, form.glyph);
    // An edited date is a change of the game as much as a comment is.
    if (changed || glyphChanged) session.app.modified = true;
    // Comes after the node is filled, so that the text is made from the stored values.
    texts.Put(session, ClipboardGameText::Correspondence, form.clipboardSet && form.addChecked);
    return node.Comment.Str();
}

}  // namespace qor
