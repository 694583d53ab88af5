// The game details dialog TNewGameEntry as a model: what its boxes show when it opens
// (with the "Reverse opponents?" question while reuseDetails is set), what OK copies into
// the GameHeader and what Cancel puts back; the header of a new game; F11.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kReverseOpponentsQuestion = "Reverse opponents?";

// The boxes of the dialog. Widths: those of the header's fields, tournament 12292, white and
// black 4096, startDate 15, adjDate 15, myRef 64, comment 4096 (the edit boxes carry them as
// limits).
struct GameDetailsForm {
    std::string tournament;
    std::string white;
    std::string black;
    std::string startDate;
    std::string adjDate;
    std::string myRef;
    std::string comment;
    std::optional<GameResult> result;  // nullopt: no radio button selected
    std::optional<PlayedAs> iPlayed;
    bool excluded = true;
    // Not boxes: what the dialog remembers.
    bool reversed = false;
    bool rememberedReuse = false;  // reuseDetails at activation, for Cancel
};

// Activation: remembers reuseDetails; when it is set asks "Reverse opponents?" (Yes/No).
// Yes swaps White and Black, puts "?" in My Reference, swaps "I played" (Neither stays)
// and empties the comment; No (or no question) shows the header's values. Tournament,
// dates, result and the exclusion always show the header's. reuseDetails := not reversed.
GameDetailsForm OpenGameDetails(Session& session);

// OK: modified when a box differs from the header or the game has no file yet; every box
// into the header, cut to its width; result and "I played" when
// selected; the exclusion from the check box.
void ConfirmGameDetails(Session& session, const GameDetailsForm& form);

// Cancel: reuseDetails back to its remembered value; nothing else changes.
void CancelGameDetails(Session& session, const GameDetailsForm& form);

// The comment memo's change rule: CR, LF and FF become blanks.
std::string CleanDetailsComment(std::string_view text);

// The buttons: "PGN" puts PgnDateText(0), "ddmmmyy" ShortDateText(0) into the start date.
void PgnDateButton(Session& session, GameDetailsForm& form);
void DmyDateButton(Session& session, GameDetailsForm& form);

// The modal dialog itself, implemented by the window (and by tests): shows the form, lets
// the user edit it (the buttons call PgnDateButton/DmyDateButton), and returns true for OK.
class GameDetailsEditor {
  public:
    virtual ~GameDetailsEditor() = default;
    virtual bool Edit(Session& session, GameDetailsForm& form) = 0;
};

// The whole dialog: OpenGameDetails, the editor, then Confirm or Cancel. Returns true on OK.
bool RunGameDetails(Session& session, GameDetailsEditor& editor);

// Edit > Game details and F11: the dialog with reuseDetails set to SetUpStart for its run
// and restored afterwards, so only a set-up game asks "Reverse opponents?".
bool GameDetailsCommand(Session& session, GameDetailsEditor& editor);

// The header of a new game: comment and MyRef empty, result unknown; unless reuseDetails,
// also White, Black, Tournament, StartDate, AdjDate empty and "I played" neither.
void ResetHeaderForNewGame(Session& session);

}  // namespace qor
