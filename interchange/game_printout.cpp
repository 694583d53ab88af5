/*
 * Draws a game on a printer canvas: header block, comment and moves, placed by a unit taken from
 * the page height. PrintGame begins the document, draws the diagram and makes the font smaller
 * until LinesFit accepts it, and only then draws text. LinesFit works out the columns of the
 * header, the comment and the moves a second time, so a change of position in a drawing function
 * has to be made there too. PrintMoves may end the document and begin another, which leaves the
 * canvas without an open document when it fails.
 */
#include "interchange/game_printout.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

// The game child of a node, FirstChild looked at first; nullptr at the end of the line.
const MoveNode* GameChildOf(const MoveNode& node) {
    const MoveNode* child = node.FirstChild;
    if (child == nullptr) return nullptr;
    do {
        if (child->IsGameMove != 0) return child;
        child = child->NextSibling;
    } while (child != nullptr && child != node.FirstChild);
    return nullptr;
}

int PliesFromRoot(const MoveNode& node) {
    int plies = 0;
    for (const MoveNode* n = &node; n->Parent != nullptr; n = n->Parent)
        ++plies;
    return plies;
}

std::string Prefix(std::string_view text, std::size_t width) {
    return FitWithMark(text, width);
}

// Where the texts of the header block stand.
struct HeaderColumns {
    // Both are distances from the left edge of the page.
    int label = 0;
    int value = 0;
};

HeaderColumns HeaderColumnsOf(int u, bool diagram) {
    // Beside the diagram, whose frame ends at about 3 units: with a unit of 300 the frame ends at
    // 903, the labels start at 1050 and the values at 1350.
    if (diagram) return {14 * u / 4, 18 * u / 4};
    return {u, 2 * u};
}

int HeaderRowY(int u, int row) {
    // Rows are a quarter of a unit apart. With a unit of 300 row 0 stands at 20 + 150 = 170 and
    // row 7 at 20 + 675 = 695, above the first comment line at 800.
    return u / 15 + u * (row + 2) / 4;
}

void PrintHeader(PrinterCanvas& printer, int u, const GameText& game, const PrintoutTexts& texts,
                 bool diagram) {
    const GameHeader& header = *game.header;
    const std::array<std::pair<std::string_view, std::string>, 8> rows = {{
        {"Game:  ", header.MyRef.Str()},
        {"White: ", FitWithMark(header.White.View(), kPrintHeaderValueWidth)},
        {"Black: ", FitWithMark(header.Black.View(), kPrintHeaderValueWidth)},
        {"Event: ", FitWithMark(header.Tournament.View(), kPrintHeaderValueWidth)},
        {"Date:  ", PrintDateText(header)},
        {"Time:  ", texts.timeText},
        {"Result:", texts.resultToken},
        {"After: ", diagram ? PrintAfterText(game, texts) : std::string{}},
    }};
    const HeaderColumns columns = HeaderColumnsOf(u, diagram);
    // The last row, the current move, is printed only beside a diagram.
    const int count = diagram ? 8 : 7;
    for (int row = 0; row < count; ++row) {
        const auto& [label, value] = rows[static_cast<std::size_t>(row)];
        const int y = HeaderRowY(u, row);
        printer.Text(columns.label, y, label);
        printer.Text(columns.value, y, value);
    }
}

void PrintComment(PrinterCanvas& printer, int u, std::string_view comment) {
    for (int k = 1; k <= 3; ++k) {
        const std::size_t from = static_cast<std::size_t>(k - 1) * kPrintCommentLineWidth;
        // A comment of 200 characters gives lines from 0, 85 and 170; an empty one stops here at
        // once and draws nothing.
        if (from >= comment.size()) break;
        // The third line is the last: what does not fit there ends it with the mark.
        const std::string_view rest = comment.substr(from);
        printer.Text(u, k * u / 6 + 10 * u / 4,
                     k == 3 ? FitWithMark(rest, kPrintCommentLineWidth)
                            : std::string(rest.substr(0, kPrintCommentLineWidth)));
    }
}

// The game line in columns of move pairs. Returns false when a further document could not be
// begun.
bool PrintMoves(PrinterCanvas& printer, int u, const GameText& game, const PrintoutTexts& texts) {
    const int top = 13 * u / 4;
    int pairs = 0;
    // One column to the left of the first, because startPair adds 2 units before it draws: the
    // columns then stand at 1, 3 and 5 units.
    int x = -u;
    int y = top;
    // A White move, or a Black move that opens the line of a set-up game, starts a pair.
    auto startPair = [&]() {
        y += u / 5;
        ++pairs;
        // Pairs 1, 37 and 73 go back to the top and one column to the right. Pair 109 does so too,
        // but in a new document and from the first column again; pair 1 is excepted, as its
        // document is already begun.
        if ((pairs - 1) % kPrintPairsPerColumn == 0) {
            y = top;
            if ((pairs - 1) % (kPrintPairsPerColumn * kPrintColumnsPerDocument) == 0 &&
                pairs != 1) {
                printer.EndDocument();
                if (!printer.BeginDocument()) return false;
                x = -u;
            }
            x += 2 * u;
        }
        printer.Text(x, y, std::to_string(pairs) + ".");
        return true;
    };
    int ply = game.start.PlyCount;
    for (const MoveNode* node = GameChildOf(*game.root); node != nullptr;
         node = GameChildOf(*node), ++ply) {
        const bool white = ply % 2 == 0;
        // The second test is for a line that Black opens: its first move needs a number and the
        // dots in White's place.
        if (white || pairs == 0) {
            if (!startPair()) return false;
            if (!white) printer.Text(x + 3 * u / 8, y, "...");
        }
        const std::string text = texts.moveText(*node);
        if (white) {
            printer.Text(x + 3 * u / 8, y, text);
        } else {
            printer.Text(x + 19 * u / 16, y, text);
        }
    }
    return true;
}

// Whether every line of the printout ends within the page at the font set: the header
// values, the comment lines and the moves in their columns.
bool LinesFit(const PrinterCanvas& printer, int u, const GameText& game, const PrintoutTexts& texts,
              bool diagram) {
    // Keeps a quarter of a unit free at the right edge.
    const int right = printer.PageWidth() - u / 4;
    const GameHeader& header = *game.header;
    const HeaderColumns columns = HeaderColumnsOf(u, diagram);
    for (const std::string& value : {header.MyRef.Str(), header.White.Str(), header.Black.Str(),
                                     header.Tournament.Str(), PrintDateText(header), texts.timeText,
                                     diagram ? PrintAfterText(game, texts) : std::string{}}) {
        if (columns.value + printer.TextWidth(value) > right) return false;
    }
    const std::string_view comment = header.Comment.View();
    for (std::size_t from = 0; from < comment.size() && from < 3 * kPrintCommentLineWidth;
         from += kPrintCommentLineWidth) {
        if (u + printer.TextWidth(comment.substr(from, kPrintCommentLineWidth)) > right)
            return false;
    }
    if (game.root == nullptr) return true;
    int plies = 0;
    int widestWhite = 0;
    int widestBlack = 0;
    int ply = game.start.PlyCount;
    for (const MoveNode* node = GameChildOf(*game.root); node != nullptr;
         node = GameChildOf(*node), ++ply, ++plies) {
        int& widest = ply % 2 == 0 ? widestWhite : widestBlack;
        widest = std::max(widest, printer.TextWidth(texts.moveText(*node)));
    }
    // One more than the halved plies, as a line opened by Black can need it: two plies from
    // Black's move fill two pairs, and (2 + 1) / 2 + 1 = 2. For other lines it can be one too
    // many, which at worst asks for a smaller font.
    const int pairs = (plies + 1) / 2 + 1;
    // Rounded up, and no more than three, since a further document uses the same columns again.
    const int columnsUsed = std::min(kPrintColumnsPerDocument,
                                     (pairs + kPrintPairsPerColumn - 1) / kPrintPairsPerColumn);
    const int lastColumn = u + 2 * u * (std::max(columnsUsed, 1) - 1);
    // White's move ends before Black's begins; Black's within the page.
    return 3 * u / 8 + widestWhite < 19 * u / 16 && lastColumn + 19 * u / 16 + widestBlack <= right;
}

}  // namespace

PrintoutMeasures MeasuresOf(int pageHeight) {
    PrintoutMeasures measures;
    // A page height of 3300 gives a board of 600 and a unit of 300; the divisions round down.
    measures.board = pageHeight * 2 / 11;
    measures.unit = measures.board / 2;
    return measures;
}

std::string PrintTimeText(const DaysTotalsResult& totals) {
    if (!totals.found) return "*";
    return "White = " + std::to_string(totals.white) + ", Black = " + std::to_string(totals.black);
}

std::string PrintDateText(const GameHeader& header) {
    const std::string start = header.StartDate.Str();
    const std::string adjudicated = header.AdjDate.Str();
    if (start.empty() && adjudicated.empty()) return " ";
    return start + (adjudicated.empty() ? std::string(" ") : " to " + adjudicated);
}

std::string PrintAfterText(const GameText& game, const PrintoutTexts& texts) {
    std::string after;
    const MoveNode* current = game.current;
    if (current == nullptr || current->Parent == nullptr) {
        after = ".";
    } else {
        // The count with the current move played: 3 is White's second move, (3 + 1) / 2 = 2, and 4
        // is Black's, 5 / 2 = 2, which gets the dots.
        const int plyCount = game.start.PlyCount + PliesFromRoot(*current);
        after = std::to_string((plyCount + 1) / 2) + ". ";
        if (plyCount % 2 == 0) after += "... ";
        after += texts.moveText(*current);
        if (current->IsGameMove == 0) after += " (variation)";
    }
    return after + "  (ECO: " + texts.ecoCode + ")";
}

std::string PrintTitle(const GameHeader& header) {
    return Prefix(std::string(kPrintTitlePrefix) + header.MyRef.Str(), kPrintTitleWidth);
}

bool PrintGame(PrinterCanvas& printer, const GameText& game, const PrintoutTexts& texts,
               const PrintoutOptions& options) {
    const PrintoutMeasures measures = MeasuresOf(printer.PageHeight());
    const int u = measures.unit;
    const int a = measures.board;
    printer.SetTitle(PrintTitle(*game.header));
    if (!printer.BeginDocument()) return false;
    if (options.diagram) {
        // The picture starts one step inside the frame, so that the frame stays visible round it.
        printer.Rectangle({u, u / 2, u + a + 3, u / 2 + a + 3});
        printer.StretchPicture({u + 1, u / 2 + 1, u + 1 + a, u / 2 + 1 + a}, options.board);
    }
    // The chosen size, or smaller until every line is whole on the page.
    FontChoice font = options.font;
    // Set before the first test, because LinesFit measures with the font the canvas has at that
    // moment.
    printer.SetFont(font);
    // Stops at the smallest size even if a line is still too wide; a chosen font of that size or
    // below is used as it is.
    while (font.size > kPrintSmallestFont && !LinesFit(printer, u, game, texts, options.diagram)) {
        --font.size;
        printer.SetFont(font);
    }
    PrintHeader(printer, u, game, texts, options.diagram);
    PrintComment(printer, u, game.header->Comment.View());
    // No EndDocument on failure: PrintMoves has already ended the last document that was begun.
    if (game.root != nullptr && !PrintMoves(printer, u, game, texts)) return false;
    printer.EndDocument();
    return true;
}

}  // namespace qor
