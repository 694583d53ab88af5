// Position set-up and the position codes: reading a FEN line into the set-up board, the
// checks that accept a set-up position, and writing the current position as FEN and GBR.
//
// The set-up board being edited is session.setUp.board; it is also the stored start of a
// set-up game, so accepting a set-up needs no copy from one board to another.
//
// Who does what. These functions hold the logic that needs no window and no game tree
// operation; the main window composes the commands from them:
//
//   File > Create (CreateClick)
//     window: offer to save; SetUpStart := false; NewGame without redraw (game/)
//     core:   PrepareSetUpState
//     window: game-open state, menus, show the panel, the Choice and SelectedImage pictures;
//             then disable delete-last-move, gameActive := true, redraw
//
//   File > Import > FEN (FEN1Click)
//     window: offer to save; SetUpStart := false; NewGame without redraw (game/)
//     core:   ImportFenFromClipboard (clipboard line, PrepareSetUpState, ReadFenLine, and on
//             success gameActive := true and a redraw)
//     window: game-open state, menus, show the panel, the pictures
//
//   OK on the set-up panel (SetUpOKClick)
//     window: enable the File menu items
//     core:   CheckSetUp (messages, amended castling boxes, the resulting CastlingState)
//     window: refused: hide the panel, set-up mode stays on. Accepted: leave set-up mode,
//             SetUpStart := true, NewGame with redraw using the CastlingState as the root's,
//             refresh, game details, modified := true
//
// The command-line tool reads a FEN from its arguments with PrepareSetUpState and ReadFenLine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/position.h"
#include "core/session.h"

namespace qor {

// ---- Reading a FEN -------------------------------------------------------------------------

enum class FenOutcome {
    Read,  // the set-up board and boxes now hold the position
    // "Invalid FEN : " + line: a character that is no piece letter, digit 1-8, "/" or blank;
    // a pawn on the first or last rank; a side field other than "w" or "b"
    InvalidFen,
    // "Missing/excess pieces": not 64 squares, or a second king of one colour
    MissingExcessPieces,
    NoClipboardText,  // "Clipboard setting?"
};

// What a FEN line says, before anything is put on the set-up board: the board part, the
// side to move, the castling letters and the en-passant field; the two counters are not
// read.
struct FenReading {
    FenOutcome outcome = FenOutcome::InvalidFen;
    // Squares in reading order: rank 8 from a to h, then rank 7, and so on.
    std::array<PieceCode, 64> squares{};
    int squareCount = 0;  // squares the board part gives, however many
    bool whiteKing = false;
    bool blackKing = false;
    bool whiteMove = true;
    bool whiteOO = false;
    bool whiteOOO = false;
    bool blackOO = false;
    bool blackOOO = false;
    // The file of the en-passant field when that capture is possible on the board, else 0.
    int enPassantFile = 0;
};

// Reads a line without touching any state. Any text is safe: a board part with more than
// 64 squares is counted but never stored past the 64th.
FenReading ParseFen(std::string_view line);

// The board part alone (up to the first blank), checked only for its characters and its 64
// squares: a board that no game can reach, such as one with two white kings, is read too.
FenReading ParseFenBoard(std::string_view line);

// The first line of the clipboard text (ended by CR or LF), cut to 255 characters; nullopt
// when the clipboard holds no text.
std::optional<std::string> FenLineFromClipboard(Session& session);

// The parts of entering set-up mode that are plain state: CastlingState := 0, White to move,
// the castling boxes cleared, gameFileName emptied, lastAddedNode := none, set-up mode on,
// SetUpStart := true, the set-up board emptied, no en-passant file, no active item and no
// king placed.
void PrepareSetUpState(Session& session);

// Puts the position of a FEN line on the set-up board: the squares, both kings-placed flags,
// White to move unless the side field is "b", and each castling box checked exactly when
// its letter occurs after the side field, and the en-passant file. A refused line shows its message
// and changes nothing.
FenOutcome ReadFenLine(Session& session, std::string_view line);

// File > Import > FEN without its window and game-tree steps (see the top of this file).
FenOutcome ImportFenFromClipboard(Session& session);

// ---- Accepting a set-up position -----------------------------------------------------------

enum class SetUpVerdict {
    Accepted,
    NeedsAKing,      // "Needs a King"
    KingCanBeTaken,  // "King can be taken": the side not to move is in check
};

struct SetUpCheck {
    SetUpVerdict verdict = SetUpVerdict::NeedsAKing;
    std::uint32_t castlingState = 0;  // the root's CastlingState when accepted
};

// The checks of the OK button: both kings, the side not to move not in check, then the
// castling boxes amended to what the position supports ("NB Castling checks amended" when a
// checked box had to be cleared) and turned into lost-right bits. An en-passant file from a
// FEN is dropped when the board edited since no longer allows the capture.
SetUpCheck CheckSetUp(Session& session);

// ---- Writing the position ------------------------------------------------------------------

// The FEN of the current position, with the piece letters of the game's move language and
// the en-passant target taken from the current node's move.
std::string MakeFen(const Session& session);
// The FEN of any position, with the piece letters of a language; lastMove (nullptr at the
// start) gives the en-passant target and, through its ancestors, the half-move clock.
std::string FenOf(const Position& position, MoveLanguage language, const MoveNode* lastMove);

// The GBR code ("4888.88" for the initial position); with fullNotation also the king squares,
// the piece and pawn squares and the piece counts ("e1e8 0000.10 .e2 2/1").
std::string GbrText(const Position& position, bool fullNotation);

}  // namespace qor
