// File > Print Game and Print Setup: the open game's printout texts worked out (the ECO code
// from the start folder's tables, the result, the days totals, the moves as shown), the font
// dialog and the printout on the platform's printer; the diagram question before the
// system's printer setup.
#pragma once

#include <string_view>

#include "core/session.h"
#include "interchange/game_printout.h"

namespace qor {

inline constexpr std::string_view kPrintDiagramQuestion = "Print board diagram (as well as moves)?";

// The texts the printout takes from the open game and the user's notation.
PrintoutTexts PrintoutTextsOf(const Session& session);

// NewPrint1Click: the open game on the printer, with the diagram when the option is set.
// board is the board as the screen shows it. With askFont the font dialog comes first, preset
// to "System" 12 bold; cancelling it prints with that font. False when the printer would not
// begin a document.
bool PrintOpenGame(Session& session, const Bitmap& board, bool askFont = true);

// PrintSetup1Click: Yes sets the diagram option and No clears it, then the printer setup;
// Help opens the help instead and leaves both alone.
void PrintSetup(Session& session);

}  // namespace qor
