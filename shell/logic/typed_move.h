// A move typed on the board: the keys collect its text, Backspace takes back the last
// character, Escape drops it and Enter plays it. The text is read as the move-text import
// reads a move (short or long form, in the game's move language: Nf3, g1f3, Ng1-f3, O-O, e8=Q,
// Sf3 in German), after an optional move number ("3. Bb5", "3.Bb5", "3... a6", "3. ... a6")
// that must fit the position, and played as choosing it in the move list would, Ctrl+Enter making a
// new move a variation; an ambiguous or unknown move gets the import's messages and the text stays
// to be mended.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "shell/logic/key_map.h"

namespace qor {

inline constexpr std::size_t kTypedMoveLimit = 20;  // "12. ... exd8=Q+!?"

// A written move with the number a player may put before it.
struct NumberedMoveText {
    std::optional<int> number;  // "3" of "3. Bb5"; none when no number with a dot leads
    bool blackToMove = false;   // written "3... a6" or "3. ... a6"
    std::string move;           // the move and its marks: "Bb5+", "a6"
};
NumberedMoveText SplitMoveNumber(std::string_view text);

// The message for a number that does not fit the position ("5. Bb5 : the game is at move 3,
// White to move"), or nothing. "3." may stand before either side's move; "3..." only before
// Black's.
std::optional<std::string> MoveNumberMismatch(const Session& session, std::string_view typed,
                                              const NumberedMoveText& split);

class TypedMove {
  public:
    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }
    // Adds a character that can stand in a written move (letters, digits, "-", "=", "+",
    // "#", "!", "?", ".", and a blank after the first character). False, the text unchanged, for
    // any other or when the text is full.
    bool Type(char character);
    void Backspace();
    void Drop() { text_.clear(); }

  private:
    std::string text_;
};

enum class TypedMoveResult {
    Played,   // the move was played; the text is dropped
    Refused,  // the program's message was shown; the text stays
    NoMove,   // nothing typed, or no game to play it in
};

// Enter on a typed move. Reads it from the full list of legal moves (a list narrowed by a
// picked piece is rebuilt first): squares alone (g1f3, e1g1) are read as the Yahoo option
// reads them, the piece letter of any other form in the game's move language.
TypedMoveResult PlayTypedMove(Session& session, TypedMove& typed, bool asVariation);

enum class TypedKeyAction {
    NotForTypedMove,  // the key goes to the key map as before
    Typed,            // a character added
    Erased,           // Backspace took one back
    Dropped,          // Escape dropped the text
    Played,           // Enter played the move
    Refused,          // Enter: the move was not played (message shown), or a character that
                      // cannot stand in a move, or the text is full (question beep)
};

// A key pressed while the board has the focus, `character` being the text it types (0 for
// none). Letters count with no modifier or Shift alone; Backspace, Escape and Enter only while
// there is a text (otherwise the key map has them: Enter plays the selected move-list line).
// Ctrl+Enter plays a new move as a variation. Sounds the question beep for a refused
// character; keys with Ctrl or Alt, function and navigation keys are not for the typed move.
TypedKeyAction TypedMoveKey(Session& session, TypedMove& typed, Key key, Modifiers modifiers,
                            char character);

}  // namespace qor
