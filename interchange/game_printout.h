// The printed game: a header block with the game details (beside the board diagram when it is
// wanted), the game comment and the game line in three columns of 36 move pairs per page.
// Every position is worked out from the page height, so the layout scales with the paper; a
// game of more than 108 move pairs goes on in a further document, which carries moves only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "interchange/game_text.h"
#include "platform/platform.h"

namespace qor {

inline constexpr std::string_view kPrintTitlePrefix = "RIDUZURE - ";
inline constexpr std::size_t kPrintTitleWidth = 75;
inline constexpr std::size_t kPrintCommentLineWidth = 85;
// The players and the event in the header block: as wide as the event was before texts grew
// long; longer ones end with the mark "…".
inline constexpr std::size_t kPrintHeaderValueWidth = 64;
inline constexpr int kPrintPairsPerColumn = 36;
inline constexpr int kPrintColumnsPerDocument = 3;
inline const FontChoice kPrintPresetFont{"System", 12, true, false};
// The font is made smaller, down to this size, until every printed line fits the page.
inline constexpr int kPrintSmallestFont = 5;

// The texts the printout needs that its caller works out.
struct PrintoutTexts {
    std::string ecoCode;      // the classification's code; empty when none
    std::string resultToken;  // ResultToken of the header's result
    std::string timeText;     // PrintTimeText of the days totals
    // A move as shown: short or long algebraic, in the user's move language.
    std::function<std::string(const MoveNode&)> moveText;
};

struct PrintoutOptions {
    bool diagram = false;
    Bitmap board;  // the board as shown on the screen; stretched into the diagram square
    FontChoice font = kPrintPresetFont;
};

// The measures of the layout, all from the page height.
struct PrintoutMeasures {
    int unit = 0;   // U: half of A
    int board = 0;  // A: page height x 2 / 11, the side of the board picture
};
PrintoutMeasures MeasuresOf(int pageHeight);

// "White = " + White's total + ", Black = " + Black's total when days taken were recorded,
// otherwise "*".
std::string PrintTimeText(const DaysTotalsResult& totals);

// The start date, then " to " + the adjudication date when that is filled or a blank when it
// is not; a blank when neither date is filled.
std::string PrintDateText(const GameHeader& header);

// The current move: its number, ". ", "... " for Black's, its text and " (variation)" off the
// game line; "." at the start. Then "  (ECO: " + code + ")".
std::string PrintAfterText(const GameText& game, const PrintoutTexts& texts);

// "RIDUZURE - " + my reference, cut to 75 characters.
std::string PrintTitle(const GameHeader& header);

// Draws the game on the printer: one document, or more for a long game. False when the
// printer would not begin a document (nothing more is drawn then).
bool PrintGame(PrinterCanvas& printer, const GameText& game, const PrintoutTexts& texts,
               const PrintoutOptions& options);

}  // namespace qor
