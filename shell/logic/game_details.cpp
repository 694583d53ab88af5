/*
 * Moves the game details between the GameHeader and a form that an editor changes. RunGameDetails
 * ties the steps together: the form is filled, the editor runs, and the result is either written
 * to the header or dropped. The flag reuseDetails runs through all of it: it decides whether the
 * reversal question is asked, is overwritten when the form opens, and later tells
 * ResetHeaderForNewGame whether to keep the players, tournament and dates.
 */
#include "shell/logic/game_details.h"

#include <algorithm>

#include "shell/logic/date_texts.h"

namespace qor {

namespace {

// A value outside the three named ones falls through the switch and comes back unchanged.
PlayedAs OtherSide(PlayedAs side) {
    switch (side) {
        case PlayedAs::White:
            return PlayedAs::Black;
        case PlayedAs::Black:
            return PlayedAs::White;
        case PlayedAs::Neither:
            return PlayedAs::Neither;
    }
    return side;
}

}  // namespace

GameDetailsForm OpenGameDetails(Session& session) {
    AppState& app = session.app;
    const GameHeader& header = session.header;
    GameDetailsForm form;
    // Must be taken before reuseDetails is overwritten at the end, or Cancel would have nothing to
    // restore.
    form.rememberedReuse = app.reuseDetails;
    // The && keeps the question from appearing at all when reuseDetails is off.
    form.reversed = app.reuseDetails && session.platform.Confirm(kReverseOpponentsQuestion,
                                                                 Buttons::YesNo) == Answer::Yes;
    // Only the form is swapped; the header keeps its order until ConfirmGameDetails runs.
    if (form.reversed) {
        form.white = header.Black.Str();
        form.black = header.White.Str();
        form.myRef.assign(1, '?');  // assign of a literal trips a false -Wrestrict in g++ 12
        form.iPlayed = OtherSide(header.IPlayed);
        form.comment.clear();
    } else {
        form.white = header.White.Str();
        form.black = header.Black.Str();
        form.myRef = header.MyRef.Str();
        form.iPlayed = header.IPlayed;
        form.comment = header.Comment.Str();
    }
    form.tournament = header.Tournament.Str();
    form.startDate = header.StartDate.Str();
    form.adjDate = header.AdjDate.Str();
    form.result = header.Result;
    form.excluded = header.ExcludedFromLibrary != 0;
    // Without a reversal this becomes true even if it was false on entry.
    app.reuseDetails = !form.reversed;
    return form;
}

void ConfirmGameDetails(Session& session, const GameDetailsForm& form) {
    GameHeader& header = session.header;
    // The comparison below uses the header after the assignments, so a text whose excess is cut
    // off and then equals the old one does not count as a change.
    const GameHeader before = header;
    // FixedText cuts each to its width.
    header.Tournament = form.tournament;
    header.White = form.white;
    header.Black = form.black;
    header.StartDate = form.startDate;
    header.AdjDate = form.adjDate;
    header.MyRef = form.myRef;
    // Cleaned before the comparison, so a header comment that held a line break counts as changed
    // even if nobody edited it.
    header.Comment = CleanDetailsComment(form.comment);
    // With nothing selected the header keeps its old value.
    if (form.result) header.Result = *form.result;
    if (form.iPlayed) header.IPlayed = *form.iPlayed;
    header.ExcludedFromLibrary = form.excluded ? 1 : 0;
    // OK on details left as they were changes nothing in a game from a file; a game not yet
    // saved counts as changed, so that its details are not lost unasked.
    const bool changed = header.Tournament != before.Tournament || header.White != before.White ||
                         header.Black != before.Black || header.StartDate != before.StartDate ||
                         header.AdjDate != before.AdjDate || header.MyRef != before.MyRef ||
                         header.Comment != before.Comment || header.Result != before.Result ||
                         header.IPlayed != before.IPlayed ||
                         header.ExcludedFromLibrary != before.ExcludedFromLibrary;
    // Only ever sets the flag; an earlier unsaved change stays marked.
    if (changed || session.app.gameFileName.empty()) session.app.modified = true;
}

void CancelGameDetails(Session& session, const GameDetailsForm& form) {
    session.app.reuseDetails = form.rememberedReuse;
}

// Replaces one for one, so the length stays the same: "a\r\nb" becomes "a", two blanks, "b".
std::string CleanDetailsComment(std::string_view text) {
    std::string result(text);
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n' || c == '\f'; },
        ' ');
    return result;
}

// Changes only the form, cut to the 15 characters of the start date; the header follows on OK.
void PgnDateButton(Session& session, GameDetailsForm& form) {
    form.startDate = CutTo(PgnDateText(session.platform, 0), 15);
}

void DmyDateButton(Session& session, GameDetailsForm& form) {
    form.startDate = CutTo(ShortDateText(session.platform, 0), 15);
}

bool RunGameDetails(Session& session, GameDetailsEditor& editor) {
    GameDetailsForm form = OpenGameDetails(session);
    if (editor.Edit(session, form)) {
        ConfirmGameDetails(session, form);
        return true;
    }
    // The header has not been written by this point, so the flag is all there is to put back.
    CancelGameDetails(session, form);
    return false;
}

bool GameDetailsCommand(Session& session, GameDetailsEditor& editor) {
    const bool saved = session.app.reuseDetails;
    session.app.reuseDetails = session.tree.SetUpStart;
    const bool confirmed = RunGameDetails(session, editor);
    // Overrides whatever opening or cancelling left in the flag, on both outcomes.
    session.app.reuseDetails = saved;
    return confirmed;
}

// The exclusion from the library is not reset in either case, so it carries over from the previous
// header.
void ResetHeaderForNewGame(Session& session) {
    GameHeader& header = session.header;
    if (!session.app.reuseDetails) {
        header.White = "";
        header.Black = "";
        header.Tournament = "";
        header.StartDate = "";
        header.AdjDate = "";
        header.IPlayed = PlayedAs::Neither;
    }
    header.MyRef = "";
    header.Comment = "";
    header.Result = GameResult::Unknown;
}

}  // namespace qor
