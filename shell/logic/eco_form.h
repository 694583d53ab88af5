// TECOForm without Qt: its texts, what its activation does (the table read from the start
// folder, the open game classified, the game back at its node) and its Set Clipboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "library/eco_classify.h"

namespace qor {

inline constexpr std::string_view kEcoTranspositionLabel = "(possibly by transposition)";
inline constexpr std::string_view kEcoNameLabel = "Name";
inline constexpr std::string_view kEcoSetClipboardCaption = "Set Clipboard";

// FormActivate, at every showing: the table from startDirectory and the open game
// classified. Nullopt after the message "Files ECO.DAT or ECO.LIB absent or corrupt" (the
// dialog then closes). A problem during the classification shows "Problem with ECO files?"
// and gives empty fields. The game stays at its node with its position: the classification
// replays the game on a board of its own.
std::optional<EcoClassification> EcoFormActivate(Session& session);

// BitBtn1Click: the code, " : " and the names on the clipboard as one line of text.
void EcoSetClipboard(Session& session, const EcoClassification& classification);

// The code the classification gives the open game, for texts that carry it (the PGN
// header, the printout); empty without a table or a match. Shows no message.
std::string EcoCodeOfOpenGame(const Session& session);

}  // namespace qor
