// The listings over the ordered tree: the game with its variations (plain text or HTML) and
// the game line in international numeric notation.
#include <cstdio>
#include <string>
#include <vector>

#include "core/notation.h"
#include "core/position_codes.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/text_lines.h"
#include "interchange/variation_order.h"

namespace qor {

namespace {

// Ends inside the open value attribute: Format adds the move's text, closes the quote and writes
// the FEN parameter and the closing tag.
constexpr std::string_view kAppletOpening =
    "<applet code=\"gameMove.class\" width=100 height=20 align=top><param name=Text value=\"";

int DepthOf(const MoveNode& node) {
    int depth = 0;
    for (const MoveNode* at = &node; at->Parent != nullptr; at = at->Parent)
        ++depth;
    return depth;
}

std::string DisplayMove(const MoveNode& node, const TextOptions& options, bool html) {
    std::string move(options.shortAlgebraic ? node.ShortMove.View() : node.LongMove.View());
    if (options.language != MoveLanguage::English) {
        for (char& c : move)
            c = DisplayLetter(options.language, c);
    }
    // The stored texts come from a file; on a page they are text, never markup.
    if (!move.empty() && move.front() == ' ') move.erase(0, 1);
    // Added after the translation, so that DisplayLetter sees only the move, and before the
    // escaping, so that a page gets the glyphs as text too.
    move += MoveGlyphText(node.Marks);
    return html ? HtmlEscaped(move) : move;
}

// The text of GameDetails for the top of a listing.
TextLines HeaderLines(const GameText& game, const TextOptions& options, bool html) {
    // A copy, so that the caller's options stay as they are. GameDetails gives no moves; in HTML
    // it leaves the body of the page open for them, and in plain text it already carries a known
    // result.
    TextOptions header = options;
    header.pgn = false;
    header.html = html;
    header.comments = true;
    TextLines lines;
    lines.AddText(RenderGameText(game, TextStyle::GameDetails, header));
    return lines;
}

// Writes the tree as one running text. Walk settles the order of the nodes, Format adds each node
// to line_, and Flush moves line_ to out_. Format depends on that order: ply_, inGameText_ and
// boardAt_ hold what the nodes before have left behind, so a node cannot be formatted twice or out
// of turn.
class VariationListing {
  public:
    VariationListing(GameText& game, const TextOptions& options, const VariationOptions& variations,
                     bool html)
        : game_(game),
          options_(options),
          variations_(variations),
          html_(html),
          board_(game.start),
          boardAt_(game.root),
          out_(HeaderLines(game, options, html)) {}

    std::string Render() {
        if (html_) out_.Add("<br><strong>");
        if (game_.root->FirstChild != nullptr) Walk(*game_.root->FirstChild);
        Flush();
        if (html_) {
            // A variation has closed the bold, so it is opened again for the closing tag below to
            // match.
            if (!inGameText_) out_.Add("<strong>");
            out_.Add("<br>" + std::string(ResultToken(game_.header->Result)) +
                     "</strong></body></html>");
        }
        return out_.Text();
    }

  private:
    // The board before the node's move, played from the start along the node's path.
    void SetBoardBefore(const MoveNode& node) {
        std::vector<const MoveNode*> path;
        // The root has no move and is left out. The path comes out last move first, hence the
        // replay from its far end.
        for (const MoveNode* at = node.Parent; at != nullptr && at->Parent != nullptr;
             at = at->Parent)
            path.push_back(at);
        board_ = game_.start;
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            ApplyMove(board_, DecodeLongMoveIn(board_, "  " + (*it)->LongMove.Str()), (*it)->Id);
    }

    // A node, then: below a variation its own line; with siblings, each other child of the
    // parent (round the ring from the next sibling); below a game move the next game move.
    void Walk(MoveNode& start) {
        // The depth of each node goes with it: counting it up to the root for every node
        // would take time in the square of the depth.
        struct Visit {
            MoveNode* node;
            bool withSiblings;
            int depth;
        };
        // The last one pushed comes first. For a game move with the alternatives a and b the
        // pushes are the next game move, b, a: so a comes out with all that is below it, then b,
        // and then the game goes on.
        std::vector<Visit> pending{{&start, true, DepthOf(start)}};
        while (!pending.empty()) {
            const Visit visit = pending.back();
            pending.pop_back();
            MoveNode& node = *visit.node;
            Format(node, visit.depth);
            // Pushed in reverse order of their turn.
            if (node.IsGameMove && node.FirstChild != nullptr)
                pending.push_back({node.FirstChild, true, visit.depth + 1});
            if (visit.withSiblings) {
                std::vector<MoveNode*> others;
                // The siblings may close in a ring or end in nullptr. They are pushed with
                // withSiblings false, or each would push the others again.
                for (MoveNode* s = node.NextSibling; s != nullptr && s != &node; s = s->NextSibling)
                    others.push_back(s);
                for (auto it = others.rbegin(); it != others.rend(); ++it)
                    pending.push_back({*it, false, visit.depth});
            }
            if (!node.IsGameMove && node.FirstChild != nullptr)
                pending.push_back({node.FirstChild, true, visit.depth + 1});
        }
    }

    void Format(MoveNode& node, int depth) {
        const MoveNode& parent = *node.Parent;
        const bool hasSiblings = node.NextSibling != nullptr && node.NextSibling != &node;
        std::string number;
        if (!node.IsGameMove && parent.IsGameMove && parent.FirstChild == &node) {
            // Moves beyond the last game move.
            Flush();
            line_ = html_ && inGameText_ ? "</strong><br>" : "";
            // With siblings the branch for variation moves opens the bracket; without them it is
            // opened here, to match the one written at the end of the line.
            line_ += hasSiblings ? " " : " (";
            inGameText_ = false;
        }
        if (node.IsGameMove) {
            Flush();
            // The side is read before ply_ is raised and the number after: ply_ 1 is White's and
            // gives 2 / 2 = 1, ply_ 2 is Black's and gives 3 / 2 = 1, ply_ 3 gives 4 / 2 = 2.
            const bool white = ply_ % 2 == 1;
            ++ply_;
            const std::string moveNumber = std::to_string(ply_ / 2);
            if (html_) {
                // Eight game moves in a row share a paragraph; the ninth sets the count back to 1
                // and begins a new one.
                if (paragraph_ < 8) {
                    ++paragraph_;
                } else {
                    paragraph_ = 1;
                    out_.Add("<p>");
                }
                if (!inGameText_) {
                    line_ += "<strong><br>";
                    paragraph_ = 0;
                }
                if (variations_.appletCalls) {
                    Flush();
                    line_ = kAppletOpening;
                    Flush();
                }
            }
            if (white || !inGameText_) line_ += moveNumber + (html_ ? " " : ".  ");
            // Plain text puts dots before each Black game move, a page only where the game text
            // resumes after a variation and the number is repeated.
            if (!white && !(html_ && inGameText_)) line_ += "... ";
            inGameText_ = true;
            line_ += " " + DisplayMove(node, options_, html_);
            if (html_ && variations_.appletCalls) {
                // A game move below a variation move is not where the board stands: its
                // position comes from its own path.
                if (boardAt_ != node.Parent) SetBoardBefore(node);
                ApplyMove(board_, DecodeLongMoveIn(board_, "  " + node.LongMove.Str()), node.Id);
                boardAt_ = &node;
                line_ += "\"><param name=FEN value=\"" + FenOf(board_, options_.language, &node) +
                         "\"></applet>";
                Flush();
            }
            if (!white && !html_) line_ += "; ";
        } else {
            if (html_ && inGameText_) {
                line_ += "</strong><br>";
                paragraph_ = 0;
            }
            inGameText_ = false;
            if (hasSiblings) line_ += " (";
            // Taken from the depth, since ply_ counts game moves only: depth 3 gives 3 / 2 + 1 =
            // 2. Even depths, Black's in this count, get no number.
            if ((variations_.variationNumbers || html_) && depth % 2 == 1)
                number = std::to_string(depth / 2 + 1) + " ";
            line_ += " " + number + DisplayMove(node, options_, html_);
        }

        const bool showComment =
            !node.Comment.empty() && ((variations_.gameComments && node.IsGameMove) || html_ ||
                                      variations_.variationComments);
        if (showComment) {
            // The bold of a game move is closed before the cite element and opened again after it,
            // so that the tags stay nested.
            if (html_) line_ += node.IsGameMove ? "</strong><cite>" : "<cite>";
            line_ += " {" + (html_ ? HtmlEscaped(node.Comment) : node.Comment.Str()) + "}";
            if (html_) line_ += node.IsGameMove ? "</cite><strong>" : "</cite>";
        }
        if (line_.size() > 200) Flush();

        if (!node.IsGameMove && node.FirstChild == nullptr) {
            // A leaf closes its own line, then the enclosing lines that end with it. An only child
            // below a variation move has opened no bracket and is passed over; a last sibling
            // there also ends the line its parent stands in. For p with the children a and b the
            // text is "( p ( a ) ( b ) )": a closes one bracket, b two.
            line_ += " )";
            const MoveNode* at = &node;
            while (!at->IsGameMove && at->Parent != nullptr) {
                const MoveNode& p = *at->Parent;
                const MoveNode* last = p.FirstChild;
                while (last->NextSibling != nullptr && last->NextSibling != p.FirstChild)
                    last = last->NextSibling;
                if (at == last && last != p.FirstChild && !p.IsGameMove) {
                    line_ += " )";
                    at = &p;
                } else if (last == p.FirstChild) {
                    at = &p;
                } else {
                    break;
                }
            }
        }
    }

    // " +" and " =" lose their blank, runs of blanks become one.
    void Flush() {
        std::string text;
        text.reserve(line_.size());
        for (std::size_t i = 0; i < line_.size(); ++i) {
            const char c = line_[i];
            if (c == ' ') {
                std::size_t j = i;
                while (j < line_.size() && line_[j] == ' ')
                    ++j;
                const char next = j < line_.size() ? line_[j] : '\0';
                if (next != '+' && next != '=') text += ' ';
                i = j - 1;
                continue;
            }
            text += c;
        }
        out_.Add(text);
        line_.clear();
    }

    GameText& game_;
    const TextOptions& options_;
    const VariationOptions& variations_;
    const bool html_;
    Position board_;
    const MoveNode* boardAt_;  // the node whose position board_ holds
    TextLines out_;
    std::string line_;
    // Counts game moves as if White began, whatever the start position.
    int ply_ = 1;
    bool inGameText_ = true;
    int paragraph_ = 0;
};

}  // namespace

// Reorders the children in the tree it is given. That has to happen before the walk, since Format
// takes a variation move in first place below a game move for the end of the game line.
std::string RenderMovesWithVariations(GameText& game, const TextOptions& options,
                                      const VariationOptions& variations, bool html) {
    // The alternatives in the order the score pane and the PGN give them.
    PutContinuationsFirst(*game.root);
    return VariationListing(game, options, variations, html).Render();
}

std::string RenderInternationalNotation(GameText& game, const TextOptions& options) {
    TextOptions header = options;
    header.internationalAsWell = true;
    TextLines out = HeaderLines(game, header, false);
    OrderVariations(*game.root);

    std::string pending;
    int pairs = 0;
    int played = 0;
    int ply = 0;
    for (const MoveNode* node = NextGameChild(*game.root); node != nullptr;
         node = NextGameChild(*node), ++played) {
        ++ply;
        if (ply % 2 == 1) {
            // A pair is written when the next one begins, so the first call gets an empty text and
            // the last pair waits for the Add after the loop.
            out.Add(pending);
            ++pairs;
            char number[16];
            std::snprintf(number, sizeof number, "%3d.", pairs);
            pending = number;
        }
        // The pairs count the first move as White's, but the digits need the side that really
        // moved: with PlyCount 1 the first move is Black's.
        const bool byBlack = (game.start.PlyCount + played) % 2 == 1;
        pending += "  " + InternationalDigits(node->LongMove.View(), byBlack) + "  ";
    }
    if (played > 0) out.Add(pending);
    return out.Text();
}

}  // namespace qor
