// The game as text: PGN, the move lists for letters and e-mails, the last move pairs of a
// correspondence game and the game details alone. Every renderer reads a game of its own and
// returns the text (Windows-1252 bytes, each line ended by CR LF); putting it on the
// clipboard or into the e-mail window is the caller's business.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "game/days_totals.h"

namespace qor {

// What a renderer reads of a game.
struct GameText {
    MoveNode* root = nullptr;           // the tree; the variation listings reorder it
    const MoveNode* current = nullptr;  // the move on the board
    const GameHeader* header = nullptr;
    Position start;           // the position before the first move
    bool setUpStart = false;  // the game starts from a set-up position
    std::string fileName;     // as the window title shows it
};

// A game, read only: the start position is worked out, not played; no file name.
GameText GameTextOf(const Game& game);
// The open game of a session, with the file name of the window title.
GameText GameTextOf(const Session& session);

enum class TextStyle {
    Newlines,        // one move pair per line
    Semicolons,      // many moves per line
    Correspondence,  // the last move pairs only
    GameDetails,     // the header only
};

// Names a game's opening from the positions of its game line, given one by one by the
// renderer as it plays the line for its own needs, so that the game is played once for both.
class OpeningNamer {
  public:
    virtual ~OpeningNamer() = default;
    // A new game.
    virtual void Start() = 0;
    // False once no later position can change the name.
    virtual bool WantsMore() const = 0;
    // The position after the node's game move.
    virtual void After(const MoveNode& node, const Position& position) = 0;
    // The line could not be played on.
    virtual void Failed() = 0;
    // The code for the ECO tag; empty gives "?".
    virtual std::string Code() const = 0;
};

// "Just the last move"; items 1 to 5 are 3 to 7 move pairs.
inline constexpr int kJustTheLastMove = 0;
inline constexpr int kDefaultCorrespondenceMoves = 1;

struct TextOptions {
    // The user's notation; PGN always writes English short algebraic without these.
    MoveLanguage language = MoveLanguage::English;
    bool shortAlgebraic = true;
    bool internationalAsWell = false;
    bool pgn = false;
    bool html = false;
    bool comments = false;
    int correspondenceMoves = kDefaultCorrespondenceMoves;  // the ClipNum item, 0 to 5
    std::string eco;  // the ECO tag's code, classified by the caller; empty gives "?"
    // PGN only: names the ECO tag's code in place of eco, from the game line's positions
    // from the start position of the text. Null: eco stands.
    OpeningNamer* namer = nullptr;
    // PGN only: the variations of the tree too, in parentheses after the move each replaces.
    bool variations = false;
    // PGN only: "[%ccsnt yyyy.mm.dd]" in the comment of each move whose Sent date reads as a
    // date with its year (off: the text stays as the program always wrote it).
    bool ccsnt = false;
};

// The user's notation options of a session; every switch off.
TextOptions NotationOf(const Session& session);

// "1-0", "0-1", "1/2-1/2", "*".
std::string_view ResultToken(GameResult result);

// [Name "value"]: double quotes in the value become single quotes, a backslash is doubled
// (PGN's escape), an empty value is "?".
std::string PgnTagLine(std::string_view name, std::string_view value);

// The node is a game move and no child of it is.
bool IsAtLastGameMove(const MoveNode& node);

// The main renderer. In PGN the game line is numbered from the start position's move (a
// set-up game with Black to move begins "1..."), a set-up start gets its SetUp and FEN tags,
// every game ends with its termination marker and the day totals stand in a comment before
// it. With html the texts from the game are escaped.
std::string RenderGameText(const GameText& game, TextStyle style, const TextOptions& options);

// The game and its variations, one game move and the variations replacing it per line, as
// plain text or as an HTML page. Orders the tree first (OrderVariations).
struct VariationOptions {
    bool gameComments = false;       // "&& (Game) Comment?"
    bool variationNumbers = false;   // "Variation #s"
    bool variationComments = false;  // "Variation Comments"
    bool appletCalls = false;        // "Applet calls" (HTML only)
};
std::string RenderMovesWithVariations(GameText& game, const TextOptions& options,
                                      const VariationOptions& variations, bool html);

// The game line in international numeric notation, two moves to a numbered line, after the
// header. Orders the tree first.
std::string RenderInternationalNotation(GameText& game, const TextOptions& options);

// &, <, > and " as HTML character references.
std::string HtmlEscaped(std::string_view text);

// The title of a game's HTML page: its players and event ("Smith - Jones, Club Cup"), never
// where the file is; "Chess game" when the game has none of them.
std::string HtmlTitle(const GameHeader& header);

}  // namespace qor
