/*
 * Turns the game tree into a table of text rows and serves the actions on that table: colouring,
 * jumping to a move and copying cells. Opening orders the tree, picks the target move and runs a
 * builder that walks the tree depth first, appending a row for each move it shows. A running count
 * of half-moves decides numbers and sides, so rows must be made in the order of the walk. Rows and
 * node pointers are appended together, which lets a row number lead back to its move.
 */
#include "shell/logic/analysis_document.h"

#include <algorithm>
#include <limits>

#include "core/notation.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "interchange/variation_order.h"

namespace qor {

namespace {

// Branch digits a variation row shows at most.
constexpr int kMostPathDigits = 40;

char BranchDigit(int index) {
    if (index >= 0 && index <= 9) return char('0' + index);
    if (index >= 10 && index <= 35) return char('a' + index - 10);
    return '?';
}

const MoveNode* TargetOf(const Session& session, const DocumentOptions& options) {
    const MoveNode* node = session.app.currentNode;
    if (!options.variations) {
        // Variation moves get no row in this mode, so the search climbs to the game move they
        // branch from. If it ends at null, currentRow stays empty.
        while (node != nullptr && node->IsGameMove == 0)
            node = node->Parent;
    }
    return node;
}

class DocumentBuilder {
  public:
    DocumentBuilder(Session& session, const DocumentOptions& options, const MoveNode* target)
        : session_(session), options_(options), target_(target) {}

    AnalysisDocument Build() {
        const int count = CountNodes(session_);
        document_.rows.reserve(std::size_t(count));
        document_.rowNodes.reserve(std::size_t(count));
        // Half-moves played before the first row. A set-up position with Black to move starts at
        // 1, so the first game move becomes count 2, which is Black's move 1.
        halfMoves_ = session_.tree.SetUpStart && !session_.setUp.whiteMove ? 1 : 0;
        SetWidths();
        Walk(session_.app.rootNode->FirstChild);
        return std::move(document_);
    }

  private:
    void SetWidths() {
        auto& w = document_.columnWidths;
        w[0] = options_.dates ? 100 : 0;
        w[1] = options_.dates ? 100 : 0;
        w[2] = options_.elapsedDays ? 60 : 0;
        w[3] = 36;
        w[4] = 192;
        w[5] = options_.international ? 48 : 0;
        w[6] = options_.comments || options_.variations ? 800 : 0;
    }

    // Each game move is followed by its alternatives with their continuations, then by the
    // next game move; each variation move by its own continuation, then by its alternatives.
    // An explicit stack, so that a game line of any length is safe.
    void Walk(MoveNode* first) {
        struct Step {
            MoveNode* node;  // nullptr: one more half-move (the game line ends, variations go on)
            bool withSiblings;
            int depth = 1;  // of a variation move: the variation moves from it up to the game
        };
        if (first == nullptr) return;
        std::vector<Step> pending{{first, true, 1}};
        while (!pending.empty()) {
            const Step step = pending.back();
            pending.pop_back();
            // This marker runs after the alternatives of the last game move and before the
            // variations that continue from it. Those start one half-move later than the
            // alternatives, while their depth begins at 1 again.
            if (step.node == nullptr) {
                ++halfMoves_;
                continue;
            }
            MoveNode& node = *step.node;
            AddRow(node, step.depth);
            // Pushed in reverse of the order in which they run.
            if (node.IsGameMove == 1 && node.FirstChild != nullptr) {
                pending.push_back({node.FirstChild, true, 1});
                if (node.FirstChild->IsGameMove == 0) pending.push_back({nullptr, false});
            }
            if (step.withSiblings) {
                std::vector<MoveNode*> later;
                // The siblings are pushed with withSiblings off, because this loop already gathers
                // all that follow; otherwise later ones would get several rows. The test against
                // the node itself ends a circular chain.
                for (MoveNode* s = node.NextSibling; s != nullptr && s != &node; s = s->NextSibling)
                    later.push_back(s);
                for (auto it = later.rbegin(); it != later.rend(); ++it)
                    pending.push_back({*it, false, step.depth});
            }
            if (node.IsGameMove == 0 && node.FirstChild != nullptr)
                pending.push_back({node.FirstChild, true, step.depth + 1});
        }
    }

    void AddRow(MoveNode& node, int depth) {
        if (node.IsGameMove == 0 && !options_.variations) return;
        const int row = int(document_.rows.size());
        if (&node == target_) document_.currentRow = row;
        // DocRow has 16 bits, so a row above 32767 is stored as -1 and can be mapped only through
        // rowNodes.
        node.DocRow = row <= std::numeric_limits<std::int16_t>::max() ? std::int16_t(row) : -1;
        DocumentRow cells;
        if (node.IsGameMove == 1) {
            GameMoveCells(node, cells);
        } else {
            VariationCells(node, row, depth, cells);
        }
        document_.rows.push_back(std::move(cells));
        document_.rowNodes.push_back(&node);
    }

    void GameMoveCells(const MoveNode& node, DocumentRow& cells) {
        if (options_.international) {
            // The column is shown with the menu item on; the code is asked for either way.
            const bool was = session_.app.internationalAsWell;
            session_.app.internationalAsWell = true;
            const std::string code = International(session_, node.LongMove, halfMoves_ % 2 == 1);
            session_.app.internationalAsWell = was;
            // The first character is dropped before the cut to six. The empty test is needed
            // because substr(1) on an empty string throws.
            cells[5] = CutTo(code.empty() ? code : code.substr(1), 6);
        }
        if (options_.dates) {
            cells[0] = node.Received.Str();
            cells[1] = node.Sent.Str();
        }
        // From here the count includes this move: 1 and 2 are White's and Black's move 1, and 3 is
        // White's move 2. The code above needs the count without it.
        ++halfMoves_;
        const bool black = halfMoves_ % 2 == 0;
        const long number = (halfMoves_ + 1) / 2;
        if (black) {
            cells[4] = "    " + DisplayText(session_, node) + MoveGlyphText(node.Marks);
        } else {
            cells[3] = std::to_string(number) + ".";
            cells[4] = DisplayText(session_, node) + MoveGlyphText(node.Marks);
        }
        if (options_.elapsedDays) {
            const int days = node.DaysTaken < 0 ? 0 : node.DaysTaken;
            // Each side has its own running total. A negative DaysTaken adds nothing: 3, -1 and 2
            // for White show as "3 / 3", "- / 3" and "2 / 5".
            long& total = dayTotals_[black ? 1 : 0];
            total += days;
            cells[2] = (node.DaysTaken < 0 ? std::string("-") : std::to_string(days)) + " / " +
                       std::to_string(total);
        }
        if (options_.comments) cells[6] = node.Comment.Str();
    }

    void VariationCells(const MoveNode& node, int row, int depth, DocumentRow& cells) {
        // When the first child of a game move is a variation, no game move follows, as game moves
        // are ordered first. The row is recorded once and marks where the game line ends.
        if (document_.firstRowBeyondGame == kNoRowBeyondGame && node.Parent != nullptr &&
            node.Parent->IsGameMove == 1 && node.Parent->FirstChild == &node)
            document_.firstRowBeyondGame = row;
        // The branch digits from the game line down; a deep variation shows its last ones
        // after "...", so that a row costs the same at any depth.
        std::string digits;
        const MoveNode* n = &node;
        for (int level = 0; n != nullptr && n->IsGameMove == 0 && level < kMostPathDigits;
             n = n->Parent, ++level)
            digits += BranchDigit(n->BranchIndex);
        std::reverse(digits.begin(), digits.end());
        if (depth > kMostPathDigits) digits.insert(0, "...");
        cells[4] = "?" + digits + " ";
        // The count covers the game moves up to the branch point, so an even sum is White's. After
        // White's move 1 the count is 1: an alternative to it has depth 1 and sum 2, shown as w1,
        // and the reply has sum 3, shown as b1.
        const long h = depth + halfMoves_;
        cells[3] = (h % 2 == 1 ? "b" : "w") + std::to_string(h / 2);
        cells[6] = (depth > 12 ? std::string("...") : std::string(std::size_t(depth), '_')) +
                   DisplayText(session_, node) + MoveGlyphText(node.Marks) + "     " +
                   node.Comment.Str();
    }

    Session& session_;
    const DocumentOptions& options_;
    const MoveNode* target_;
    AnalysisDocument document_;
    long halfMoves_ = 0;
    long dayTotals_[2] = {0, 0};
};

}  // namespace

AnalysisDocument BuildAnalysisDocument(Session& session, const DocumentOptions& options,
                                       const MoveNode* target) {
    return DocumentBuilder(session, options, target).Build();
}

// The ordering has to come before the build, because the walk looks at the first child alone to
// tell whether the game line goes on.
AnalysisDocument OpenAnalysisDocument(Session& session, DocumentOptions& options) {
    // The listings share this order; it stays in the game, unmarked as a change.
    OrderVariations(*session.app.rootNode);
    options.international = session.app.internationalAsWell;
    return BuildAnalysisDocument(session, options, TargetOf(session, options));
}

AnalysisDocument RebuildAnalysisDocument(Session& session, const DocumentOptions& options) {
    return BuildAnalysisDocument(session, options, TargetOf(session, options));
}

// Builds nothing itself: the table shows the change only after a rebuild with the same options.
void InternationalOptionChanged(Session& session, DocumentOptions& options, bool checked) {
    options.international = checked;
    session.app.internationalAsWell = checked;
    session.app.modified = true;
}

bool RowIsBeyondGame(const AnalysisDocument& document, int row) {
    return row >= document.firstRowBeyondGame;
}

// The rows refer to nodes by plain pointers, so a document must not be used once nodes it lists
// have been deleted.
MoveNode& NodeOfRow(Session& session, const AnalysisDocument& document, int row) {
    if (row >= 0 && std::size_t(row) < document.rowNodes.size()) return *document.rowNodes[row];
    session.platform.ShowMessage(std::to_string(row) + std::string(kLostRowMove));
    return *session.app.rootNode;
}

void JumpToRow(Session& session, const AnalysisDocument& document, int row) {
    GoToNode(session, NodeOfRow(session, document, row), true);
}

std::string SelectedCellsText(const AnalysisDocument& document, int top, int bottom) {
    std::string text;
    // The range is cut to the rows that exist. An empty document gives -1 here, so the text stays
    // empty.
    const int last = std::min(bottom, int(document.rows.size()) - 1);
    for (int row = std::max(top, 0); row <= last; ++row) {
        const DocumentRow& cells = document.rows[std::size_t(row)];
        for (int column = 0; column < kDocumentColumns; ++column) {
            if (column > 0) text += '\t';
            text += cells[std::size_t(column)];
        }
        text += "\r\n";
    }
    return text;
}

void CopyCells(Session& session, const AnalysisDocument& document, int top, int bottom) {
    const std::string text = SelectedCellsText(document, top, bottom);
    session.platform.SetClipboardText(text);
    session.platform.PasteIntoEmailWindow(text);
}

}  // namespace qor
