/*
 * Collects a chess move typed at the board and plays it when it matches one legal move.
 * TypedMoveKey sorts each key: editing keys change the TypedMove text, characters pass through
 * TypedMove::Type, and Enter hands the text to PlayTypedMove. That splits off a move number,
 * checks it against the position, reads the move and the marks behind it, and looks the move up
 * before anything in the game changes. On Enter the text is dropped only when a move was found or
 * there is no game to play it in.
 */
#include "shell/logic/typed_move.h"

#include <algorithm>
#include <optional>

#include "core/notation.h"
#include "core/refresh.h"
#include "game/comment_marks.h"
#include "interchange/move_token_reader.h"
#include "shell/logic/move_entry.h"
#include "shell/logic/move_glyphs.h"

namespace qor {

namespace {

// Plain ASCII ranges, so an accented letter is refused. The blank is left out because Type accepts
// it only after a first character.
bool IsMoveCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '=' || c == '+' || c == '#' || c == '!' || c == '?' || c == '.';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What may follow the move: check and mate signs and the annotator's marks.
bool OnlyMarks(std::string_view rest) {
    // Blanks pass too, so "Nf3 !" is accepted. An empty rest also gives npos and counts as marks
    // only.
    return rest.find_first_not_of("+#!? ") == std::string_view::npos;
}

// The move glyph typed after the move ("Nf3!?" gives 5): 0 for none, nullopt for marks that
// are none of the six.
std::optional<int> TypedGlyph(std::string_view rest) {
    // Check signs and blanks fall away first: "+!?" and "! ?" both give "!?".
    std::string marks;
    for (char c : rest) {
        if (c == '!' || c == '?') marks += c;
    }
    if (marks.empty()) return 0;
    return NagOfGlyph(marks);
}

std::string NotRecognised(std::string_view typed) {
    return "This move (" + std::string(typed) + ") not recognised";
}

}  // namespace

// Three positions do the work: at on the first non-blank, digits behind the number, dots behind
// the blanks after it. "12... Nc6" gives number 12, three dots and the move "Nc6". Without a dot
// at stays on the first digit, so "12 Nf3" is kept whole as the move.
NumberedMoveText SplitMoveNumber(std::string_view text) {
    NumberedMoveText result;
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return result;
    std::size_t digits = at;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    std::size_t dots = digits;
    while (dots < text.size() && text[dots] == ' ')
        ++dots;
    // A number counts only with its dot: "3. Bb5", "3.Bb5", "3... a6", "3. ... a6".
    if (digits > at && digits - at <= 4 && dots < text.size() && text[dots] == '.') {
        // One to four digits are certain here, so stoi can neither throw nor overflow.
        result.number = std::stoi(std::string(text.substr(at, digits - at)));
        int dotCount = 0;
        at = dots;
        // Dots and blanks are skipped in any mixture. "3. Bb5" counts one dot, "3... a6" three and
        // "3. ... a6" four, so two or more mean Black.
        while (at < text.size() && (text[at] == '.' || text[at] == ' ')) {
            if (text[at] == '.') ++dotCount;
            ++at;
        }
        result.blackToMove = dotCount >= 2;
    }
    // After a bare "3." at equals the text's size, which substr allows; the move is then empty.
    result.move = std::string(text.substr(at));
    return result;
}

std::optional<std::string> MoveNumberMismatch(const Session& session, std::string_view typed,
                                              const NumberedMoveText& split) {
    if (!split.number) return std::nullopt;
    // With 4 half-moves played the game is at move 3, White to move, and "3... a6" is refused.
    // With 5 it is still move 3, Black to move, and both "3. a6" and "3... a6" pass.
    const int ply = session.position.PlyCount;
    const int number = ply / 2 + 1;
    const bool whiteToMove = ply % 2 == 0;
    if (*split.number == number && !(split.blackToMove && whiteToMove)) return std::nullopt;
    return std::string(typed) + " : the game is at move " + std::to_string(number) + ", " +
           (whiteToMove ? "White" : "Black") + " to move";
}

bool TypedMove::Type(char character) {
    // A blank stands only within a move, after its number ("3. Bb5").
    const bool fits = IsMoveCharacter(character) || (character == ' ' && !text_.empty());
    if (!fits || text_.size() >= kTypedMoveLimit) return false;
    text_ += character;
    return true;
}

void TypedMove::Backspace() {
    // pop_back on an empty string is undefined, hence the test.
    if (!text_.empty()) text_.pop_back();
}

// Each Refused return comes after a message and before typed.Drop(), so the text is still there to
// mend. NoMove shows nothing and leaves the text to the caller.
TypedMoveResult PlayTypedMove(Session& session, TypedMove& typed, bool asVariation) {
    AppState& app = session.app;
    if (typed.Empty() || !app.gameActive || app.setUpMode || app.currentNode == nullptr)
        return TypedMoveResult::NoMove;
    const std::string text = typed.Text();
    const NumberedMoveText split = SplitMoveNumber(text);
    if (const std::optional<std::string> mismatch = MoveNumberMismatch(session, text, split)) {
        session.platform.ShowMessage(*mismatch);
        return TypedMoveResult::Refused;
    }
    const std::string& move = split.move;
    const MoveTokenText read = ReadMoveToken(move, 0);
    // substr throws when the start lies beyond the end, so the reader's position is clamped first.
    const std::string_view rest = std::string_view(move).substr(std::min(read.next, move.size()));
    const std::optional<int> glyph = TypedGlyph(rest);
    // A nullopt glyph means marks such as "!!!", unlike 0, which means no marks. Past this test
    // *glyph can be read.
    if (read.token.size() < 2 || !OnlyMarks(rest) || !glyph) {
        session.platform.ShowMessage(NotRecognised(text));
        return TypedMoveResult::Refused;
    }
    // match.index is used below as a place in longList, so the full list must stand before the
    // lookup and stay unchanged until the entry is taken.
    if (!app.legalMoves.isFullList) RebuildLegalMoves(session);
    // The option is borrowed for this one lookup and put back before the result is examined, so a
    // refusal keeps the user's setting too. "g1f3" turns it on, "Nf3" off.
    const bool yahoo = app.yahooNotation;
    app.yahooNotation = IsSquaresOnly(read.token);
    const TokenOutcome match = RecogniseMoveToken(session, read.token, read.suffix);
    app.yahooNotation = yahoo;
    if (!match.Found()) {
        // The import's messages, naming the move as it was typed.
        switch (match.verdict) {
            case TokenVerdict::NotRecognised:
                session.platform.ShowMessage(NotRecognised(text));
                break;
            case TokenVerdict::Ambiguous:
                session.platform.ShowMessage(text + " is ambiguous");
                break;
            default:
                session.platform.ShowMessage(match.Message());
                break;
        }
        return TypedMoveResult::Refused;
    }
    // A copy, because the entry's text is needed again after PlayEntry.
    const std::string entry = app.legalMoves.longList.at(match.index);
    typed.Drop();
    PlayEntry(session, entry, asVariation);
    // The glyph goes to the move played, new or followed.
    MoveNode* played = app.currentNode;
    // An entry carries two characters ahead of the move; without them, the rest can be compared
    // with LongMove.
    std::string playedForm = entry.substr(2);
    std::replace(playedForm.begin(), playedForm.end(), '#', '+');  // a mate shown as such
    // If another move is current after PlayEntry, the comparison fails and the glyph is not put on
    // the wrong move. The Parent test rules out the root.
    if (*glyph != 0 && played != nullptr && played->Parent != nullptr &&
        played->LongMove.View() == playedForm) {
        if (PutMoveGlyph(*played, *glyph)) app.modified = true;
        session.view->Redraw();
    }
    return TypedMoveResult::Played;
}

TypedKeyAction TypedMoveKey(Session& session, TypedMove& typed, Key key, Modifiers modifiers,
                            char character) {
    const bool plain = !modifiers.shift && !modifiers.ctrl && !modifiers.alt;
    const bool shiftOnly = modifiers.shift && !modifiers.ctrl && !modifiers.alt;
    switch (key) {
        case Key::Backspace:
            if (typed.Empty() || !plain) return TypedKeyAction::NotForTypedMove;
            typed.Backspace();
            return TypedKeyAction::Erased;
        case Key::Escape:
            if (typed.Empty() || !plain) return TypedKeyAction::NotForTypedMove;
            typed.Drop();
            return TypedKeyAction::Dropped;
        case Key::Enter: {
            if (typed.Empty() || !(plain || modifiers.IsCtrlOnly()))
                return TypedKeyAction::NotForTypedMove;
            const TypedMoveResult result = PlayTypedMove(session, typed, modifiers.IsCtrlOnly());
            if (result == TypedMoveResult::Played) return TypedKeyAction::Played;
            // The text is not empty here, so NoMove means there is no game to play in. Returning
            // Refused still keeps Enter from going on to the key map.
            if (result == TypedMoveResult::NoMove) typed.Drop();
            return TypedKeyAction::Refused;
        }
        // Only Key::Other leaves the switch and is judged by its character below.
        case Key::Other:
            break;
        default:
            return TypedKeyAction::NotForTypedMove;
    }
    if (!(plain || shiftOnly) || character == '\0') return TypedKeyAction::NotForTypedMove;
    // A blank or a sign that no move has starts nothing; within a move it is refused.
    if (typed.Empty() && (!IsMoveCharacter(character) || character == '.'))
        return TypedKeyAction::NotForTypedMove;
    // The key is used up even when refused: a comma within a move, or a 21st character, beeps and
    // leaves the text alone.
    if (!typed.Type(character)) {
        session.platform.Sound(Beep::Question);
        return TypedKeyAction::Refused;
    }
    return TypedKeyAction::Typed;
}

}  // namespace qor
