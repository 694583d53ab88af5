// The move details dialog TMoveDetails ("Move Details") as a model, for the current move:
// its comment, received and sent dates and days taken; the date buttons with their day
// offset; the "Last time:" dates of the same side's previous move; the days totals; and the
// correspondence text kept on the clipboard while the dialog is open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "shell/logic/game_text_clipboard.h"

namespace qor {

inline constexpr std::string_view kMakeGameMoveQuestion =
    "This is not a Game move - Shall I make it the latest Game move?";
inline constexpr std::string_view kMoveCommentHint = "Up to 4096 chars";
inline constexpr std::string_view kAddToEmailCaption = "Add Clipboard to Email Window on -->>>";
inline constexpr std::string_view kWhichDayHint = "Yesterday/Today/Tomorrow";
// As much as a move's comment holds.
inline constexpr std::size_t kMoveCommentWidth = decltype(MoveNode::Comment)::Capacity();
static_assert(kMoveCommentWidth == 4096, "the hint names the width");

enum class DateBox { Received, Sent };
enum class MoveDetailsFocus { Comment, Received, Sent, Days };

// The four date buttons by their tags.
enum class DateButton {
    ReceivedPgn = 0,    // RecPGN
    ReceivedShort = 1,  // ddmmmRec
    SentPgn = 2,        // SentPGN
    SentShort = 3,      // ddmmmSent
};

struct MoveDetailsForm {
    MoveNode* node = nullptr;
    std::string caption;
    // The boxes.
    std::string comment;
    std::string received;
    std::string sent;
    std::string days;
    int glyph = 0;  // the move glyph, 0 to 6 (kMoveGlyphChoices)
    // Totals and DaysLabel are enabled only at the last game move.
    bool totalsEnabled = false;
    std::string totals;
    // PrevRec, PrevRecTxt, PrevSent, PrevSentTxt.
    bool lastTimeVisible = false;
    std::string previousReceived;
    std::string previousSent;
    // WhichDay: -1 tomorrow, 0 today, 1 yesterday.
    int dayOffset = 0;
    DateBox lastLeft = DateBox::Sent;
    // ClipSet and Add are shown once the clipboard has been set.
    bool clipboardSet = false;
    bool addChecked = false;
    std::string clipSetCaption;
    // What OK stores as the days taken.
    int pendingDays = -1;
    // The days were typed (or stored) as a number of the user's own: the dates no longer
    // count them.
    bool daysTyped = false;
    // The move is the user's own by "I played": its days count only once it has been sent.
    bool myMove = false;
    MoveDetailsFocus focus = MoveDetailsFocus::Received;
};

// "Tomorrow" for -1, "Today" for 0, "Yesterday" for 1.
std::string_view WhichDayCaption(int dayOffset);
// The face of WhichDay: the day the date buttons fill in now and the one a press gives,
// "Today; press for Yesterday".
std::string WhichDayFace(const MoveDetailsForm& form);

// Before the dialog opens: the caption ("Start" for the root, else "White " or "Black ", the
// move number, ": " and the move as displayed) and the node's texts in the boxes (days empty
// when not recorded).
MoveDetailsForm PrepareMoveDetails(Session& session);

// Activation: a variation move brings the question whether to make it the latest game move
// (Yes marks the game to it and puts the game text on the clipboard); then the totals, the
// "Last time:" dates, the day offset and the clipboard label are set up, the focus in
// Received.
void ActivateMoveDetails(Session& session, MoveDetailsForm& form, GameTextClipboard& texts);

// The correspondence text goes on the clipboard (not into the e-mail window); ClipSet and
// Add are shown.
void PutOnClipboard(Session& session, MoveDetailsForm& form, GameTextClipboard& texts);

// Leaving a date box makes it the last-left one and brings the day offset back to today.
void LeaveDateBox(MoveDetailsForm& form, DateBox box);
// Each key pressed in a date box refreshes the clipboard.
void DateBoxKey(Session& session, MoveDetailsForm& form, GameTextClipboard& texts);
// The text of a date box after an edit. Unless the user typed the days, Days shows the days
// counted from the dates (the move's Received date and its Sent date, read by the game's date
// reader), which OK stores, and the totals count them.
void DateBoxChanged(Session& session, MoveDetailsForm& form, DateBox box, std::string_view text);
// WhichDay steps the offset: from Received Today, Yesterday, Tomorrow, Today; from Sent
// Today, Tomorrow, Yesterday, Today.
void WhichDayClick(MoveDetailsForm& form);
// A date button fills its box with today (less the offset) in PGN or short form, moves the
// focus on, counts the days as an edit of the box does, refreshes the clipboard and brings
// the offset back to today.
void DateButtonClick(Session& session, MoveDetailsForm& form, GameTextClipboard& texts,
                     DateButton button);

// A key typed into the comment while it already holds kMoveCommentWidth characters: the
// beep, and false
// (the key is not taken).
bool CommentKeyAccepted(Session& session, const MoveDetailsForm& form);
// Every change of the comment marks the game modified.
void CommentChanged(Session& session, MoveDetailsForm& form, std::string_view text);

// Every change of Days. Empty: nothing, but the dates count the days again. Not a whole number: the
// beep, the box is emptied and OK will store "not recorded". A number takes effect at once, whether
// or not the dialog is confirmed: the node's days, modified and daysPresent, the clipboard,
// Normalise, the totals.
void DaysChanged(Session& session, MoveDetailsForm& form, GameTextClipboard& texts,
                 std::string_view text);

// OK: the boxes into the node (cut to their widths), the days from the pending value; the
// game is marked modified when any of them changed. The correspondence text goes on the
// clipboard, and into the e-mail window too when Add is checked. Returns the comment for the
// main window's comment box.
std::string ConfirmMoveDetails(Session& session, MoveDetailsForm& form, GameTextClipboard& texts);

// A days text as the program takes it: optional blanks, an optional sign and digits, within
// the range of the days field. nullopt otherwise.
std::optional<int> WholeDays(std::string_view text);

}  // namespace qor
