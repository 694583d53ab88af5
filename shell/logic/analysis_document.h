// The analysis document Tdoc ("Game & Analysis"): the whole game tree as a table of seven
// columns, the game line move by move, each move followed by the variations that branch from
// it; the rows from the first move beyond the end of the game line on are drawn red. A
// double click jumps to a row's move; selected cells are copied as tab-separated lines.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kDocumentCaption = "Game & Analysis";
inline constexpr std::string_view kDocumentHint = "Double click to jump there";
inline constexpr int kDocumentHelpTopic = 18;
inline constexpr std::string_view kLostRowMove = " lost row move?";
inline constexpr int kNoRowBeyondGame = 999999;
inline constexpr int kDocumentColumns = 7;

// The check boxes "Dates", "Comments", "Variations", "International" and "Elapsed days";
// they keep their state while the program runs.
struct DocumentOptions {
    bool dates = false;
    bool comments = true;
    bool variations = true;
    bool international = false;
    bool elapsedDays = false;
};

using DocumentRow = std::array<std::string, kDocumentColumns>;

struct AnalysisDocument {
    std::vector<DocumentRow> rows;
    std::array<int, kDocumentColumns> columnWidths{};
    // Rows from here on are beyond the end of the game line.
    int firstRowBeyondGame = kNoRowBeyondGame;
    // The row of the move shown on the board (its cell in column 4 is selected, the row is
    // scrolled to the top); none when that move has no row.
    std::optional<int> currentRow;
    // The node of each row (DocRow of a node holds the same while it fits its 16 bits).
    std::vector<MoveNode*> rowNodes;
};

// Builds the rows from the tree as it stands (DocRow of each node is set: its row, or -1),
// with `target` as the current row's move.
AnalysisDocument BuildAnalysisDocument(Session& session, const DocumentOptions& options,
                                       const MoveNode* target);

// FormActivate: orders the tree as the game listings do (OrderVariations: game moves first,
// shorter variations before longer ones; the order stays in the game without marking it
// modified), takes "International" from the menu item, and builds the
// document with the current move as target (its nearest game move when variations are not
// shown).
AnalysisDocument OpenAnalysisDocument(Session& session, DocumentOptions& options);
// A check box changed: the document again (International also sets the menu item and marks
// the game modified, as the option is stored with the game).
AnalysisDocument RebuildAnalysisDocument(Session& session, const DocumentOptions& options);
void InternationalOptionChanged(Session& session, DocumentOptions& options, bool checked);

// Red from the first row beyond the game line on, black before it.
bool RowIsBeyondGame(const AnalysisDocument& document, int row);

// DocGridDblClick: the node shown in that row, or (with the message row + " lost row move?")
// the root; the board goes there after the window has closed.
MoveNode& NodeOfRow(Session& session, const AnalysisDocument& document, int row);
void JumpToRow(Session& session, const AnalysisDocument& document, int row);

// The cells of rows top..bottom (all seven columns), joined by TAB, one CR LF ended line per
// row.
std::string SelectedCellsText(const AnalysisDocument& document, int top, int bottom);
// "Selection to Clipboard": that text on the clipboard and into the e-mail window.
void CopyCells(Session& session, const AnalysisDocument& document, int top, int bottom);

}  // namespace qor
