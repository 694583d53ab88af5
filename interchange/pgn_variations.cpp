#include "interchange/pgn_variations.h"

#include <algorithm>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/move_token_reader.h"
#include "interchange/pgn_import.h"

namespace qor {

namespace {

// As the game line's comments: what a comment holds and one more, so that a cut is seen.
constexpr std::size_t kCollectedCommentWidth = kLongTextWidth + 1;
// Nine digits fit a long of 32 bits, so the sum built from them cannot overflow.
constexpr std::size_t kNumberDigits = 9;
constexpr std::string_view kKeptAsComment = " - variation kept as comment";
// Variations inside variations are read to this depth; deeper ones, which no game needs,
// stay comment text, so that no text can exhaust the stack or the time.
constexpr int kDeepestVariation = 64;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsBracket(char c) {
    return c == '$' || c == '{' || c == '(' || c == '[' || c == '}' || c == ')' || c == ']';
}

void Collect(std::string& comment, char c) {
    if (comment.size() < kCollectedCommentWidth) comment += c;
}

// The siblings form a ring, so the search stops on coming back to the first child; a parent
// without children gives null.
MoveNode* ChildWithLongForm(const MoveNode& parent, std::string_view longForm) {
    MoveNode* const first = parent.FirstChild;
    MoveNode* child = first;
    while (child != nullptr) {
        if (child->LongMove == longForm) return child;
        child = child->NextSibling;
        if (child == first) break;
    }
    return nullptr;
}

// The ring keeps the order of the text: a new alternative goes last, after the older ones.
void MoveToRingEnd(MoveNode& node) {
    // The node is unlinked from its neighbours and linked in again between the last sibling and
    // the first: A, N, B, C becomes A, B, C, N. FirstChild does not change, and a node that is
    // already first or last stays where it is.
    MoveNode& parent = *node.Parent;
    MoveNode* const first = parent.FirstChild;
    if (&node == first || node.NextSibling == first) return;
    MoveNode* before = first;
    while (before->NextSibling != &node)
        before = before->NextSibling;
    before->NextSibling = node.NextSibling;
    MoveNode* last = node.NextSibling;
    while (last->NextSibling != first)
        last = last->NextSibling;
    last->NextSibling = &node;
    node.NextSibling = first;
}

// Adds text to the node's comment; a comment that outgrows its field is cut, and the cut
// named among the messages.
void AppendComment(MoveNode& node, const std::string& text, std::vector<std::string>& messages) {
    if (text.empty()) return;
    std::string comment = node.Comment.Str();
    if (!comment.empty() && comment.back() != ' ' && text.front() != ' ') comment += ' ';
    comment += text;
    constexpr std::size_t kWidth = decltype(node.Comment)::Capacity();
    if (comment.size() > kWidth) {
        std::string_view move = node.LongMove.View();
        if (move.starts_with(' ')) move.remove_prefix(1);
        messages.push_back("A comment in a variation (at " + std::string(move) + ") cut to " +
                           std::to_string(kWidth) + " characters");
    }
    node.Comment = comment;
}

// Follows the child that already stands for the move.
void FollowChild(Session& session, MoveNode& child, const Move& move) {
    // The move is played first, because the castling state stored in the child is that of the
    // position after it.
    ApplyMove(session, move);
    child.CastlingState = static_cast<std::uint8_t>(session.position.CastlingState);
    session.app.currentNode = &child;
}

}  // namespace

// Expects begin just after the opening parenthesis, hence the depth of 1. Parentheses inside
// braces do not count: in "d4 {a) b} (c4) d5)" the last one is found. When a brace or the
// parenthesis is never closed, the result is the size of the text.
std::size_t ClosingParenthesis(std::string_view text, std::size_t begin) {
    int depth = 1;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) return text.size();
            i = close;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return text.size();
}

// Flattens a variation to plain text within the comment width: the brackets and "$" go, what stood
// between them stays. "1.d4 {good} $1 d5" becomes "1.d4 good 1 d5".
std::string FoldedVariationText(std::string_view inner) {
    std::string folded;
    bool inBrace = false;
    for (char c : inner) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
        if (inBrace) {
            // Brackets inside as well: a comment never holds one, so the text reads back.
            if (c == '}') {
                inBrace = false;
            } else if (!IsBracket(c)) {
                Collect(folded, c);
            }
            continue;
        }
        if (c == '{') {
            inBrace = true;
            continue;
        }
        if (IsBracket(c)) continue;
        Collect(folded, c);
    }
    return folded;
}

void AddGameMoveNode(Session& session, const Move& move, std::string_view longForm,
                     std::string_view shortForm) {
    MoveNode& parent = *session.app.currentNode;
    if (parent.FirstChild == nullptr) {
        AddNewMoveNode(session, move, longForm, shortForm);
        return;
    }
    // A variation that repeats the game move and goes on from it leaves children here before the
    // game's next move is read. If one of them is that move, it is reused instead of doubled.
    MoveNode* node = ChildWithLongForm(parent, longForm);
    if (node != nullptr) {
        FollowChild(session, *node, move);
    } else {
        node = &AddNewMoveNode(session, move, longForm, shortForm);
    }
    // The game line stays first in every ring, and only its own nodes are game moves.
    node->IsGameMove = parent.IsGameMove;
    // Moving FirstChild only turns the ring to start at the game's node; the order around it
    // stays.
    if (node->IsGameMove) parent.FirstChild = node;
}

VariationBuilder::VariationBuilder(Session& session, std::string_view text,
                                   const ImportOptions& options, long moveNumberOffset,
                                   MoveClocks& clocks, std::vector<std::string>& messages)
    : session_(session),
      text_(text),
      options_(options),
      moveNumberOffset_(moveNumberOffset),
      clocks_(clocks),
      messages_(messages) {}

// Reading past the end gives a zero character, which is no digit, dot or blank, so the scanning
// loops stop there without a bounds test of their own. Line breaks and tabs read as blanks.
char VariationBuilder::At(std::size_t i) const {
    if (i >= text_.size()) return '\0';
    const char c = text_[i];
    return static_cast<unsigned char>(c) < 32 ? ' ' : c;
}

// Call it with the session standing after the replaced move and with before as the position ahead
// of it. The spans are offsets into the text of the builder, and comment receives the variations
// that could not be read.
void VariationBuilder::Build(MoveNode& replaced, const Position& before,
                             const std::vector<VariationSpan>& spans, std::string& comment) {
    std::vector<MoveNode*> created;
    BuildInto(replaced, before, spans, comment, created);
}

void VariationBuilder::BuildInto(MoveNode& replaced, const Position& before,
                                 const std::vector<VariationSpan>& spans, std::string& comment,
                                 std::vector<MoveNode*>& created) {
    MoveNode* const current = session_.app.currentNode;
    MoveNode* const lastAdded = session_.app.lastAddedNode;
    const Position after = session_.position;
    // Texts of the variations that do not fit, inserted from the last so that the earlier
    // places stay right.
    std::vector<std::pair<std::size_t, std::string>> kept;
    for (const VariationSpan& span : spans) {
        std::string message;
        std::vector<MoveNode*> own;
        bool fits = false;
        if (replaced.Parent == nullptr) {
            // ReadLine passes a node without a parent for variations that stand before its first
            // move; they end up as text by this path.
            message = "No move for the variation to replace";
        } else if (depth_ == kDeepestVariation) {
            message = "Variations nested too deeply";
        } else {
            // Counts the lines now being read inside one another: 64 levels are read and the 65th
            // is kept as text.
            ++depth_;
            fits = ReadLine(*replaced.Parent, before, span, own, message);
            --depth_;
        }
        if (fits) {
            // Handed up to the enclosing line, so that its nodes and those of its nested
            // variations are removed together if it fails later.
            created.insert(created.end(), own.begin(), own.end());
        } else {
            Remove(own, replaced.Parent != nullptr ? *replaced.Parent : replaced);
            messages_.push_back(message + std::string(kKeptAsComment));
            kept.emplace_back(std::min(span.commentAt, comment.size()),
                              FoldedVariationText(text_.substr(span.begin, span.end - span.begin)));
        }
    }
    // With texts kept for places 4 and 10, inserting at 10 first leaves 4 valid. Two for the same
    // place also come out in the order of the text.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        // Set apart by blanks from the comment text around it.
        std::string text = it->second;
        const std::size_t at = it->first;
        if (at > 0 && comment[at - 1] != ' ') text.insert(0, " ");
        if (at < comment.size() && comment[at] != ' ') text += ' ';
        comment.insert(at, text);
    }
    if (comment.size() > kCollectedCommentWidth) comment.resize(kCollectedCommentWidth);
    session_.app.currentNode = current;
    // The last move added stays the game's: the variations are no moves of the game.
    session_.app.lastAddedNode = lastAdded;
    session_.position = after;
}

void VariationBuilder::Remove(std::vector<MoveNode*>& created, MoveNode& anchor) {
    // The current node may be one of those about to be removed, so it is moved off them first.
    session_.app.currentNode = &anchor;
    // Every node made later lies below an earlier one or beside it, never above: freed from
    // the last, each is a leaf by then.
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        // Done while the node still exists, since the clocks refer to it by its address.
        clocks_.Forget(**it);
        RemoveSubtree(session_, **it);
    }
    created.clear();
}

bool VariationBuilder::SkipToToken(std::size_t& pos, std::size_t end, std::string& comment,
                                   std::vector<VariationSpan>& nested, MoveTimes& times) const {
    char closer = '\0';
    while (pos < end) {
        const char c = At(pos++);
        if (closer == '\0') {
            if (c == '$' || c == '!' || c == '?') {
                pos = ReadGlyph(text_.substr(0, end), pos - 1, times.marks, messages_);
            } else if (c == '{') {
                closer = '}';
                // Two comments between the same moves are read as one, their words apart.
                if (!comment.empty() && comment.back() != ' ') Collect(comment, ' ');
            } else if (c == '[') {
                closer = ']';
            } else if (c == '(') {
                const std::size_t close = std::min(ClosingParenthesis(text_, pos), end);
                nested.push_back({pos, close, comment.size()});
                pos = std::min(close + 1, end);
            } else if (IsDigit(c) || IsLetter(c)) {
                --pos;
                return true;
            }
            continue;
        }
        if (c == closer) {
            closer = '\0';
            continue;
        }
        if (c == '[' && closer == '}' && At(pos) == '%') {
            if (const auto next = ReadCommentCommand(text_.substr(0, end), pos - 1, times)) {
                pos = AfterCommand(text_.substr(0, end), *next, comment);
                continue;
            }
        }
        // A comment in braces is text, kept word for word with its brackets.
        if (closer != '}' && IsBracket(c)) continue;
        Collect(comment, c);
    }
    return false;
}

bool VariationBuilder::ReadLine(MoveNode& anchor, const Position& before, const VariationSpan& span,
                                std::vector<MoveNode*>& created, std::string& message) {
    Session& s = session_;
    s.app.currentNode = &anchor;
    s.position = before;
    const std::string_view text = text_.substr(0, span.end);
    MoveNode* last = nullptr;  // the move of this line read last
    bool lastCreated = false;
    Position beforeLast;
    std::string leading;  // a comment before the first move goes to the first move
    MoveMarks leadingMarks;
    std::size_t pos = span.begin;
    std::string comment;
    std::vector<VariationSpan> nested;
    MoveTimes times;
    while (true) {
        comment.clear();
        nested.clear();
        times = {};
        const bool token = SkipToToken(pos, span.end, comment, nested, times);
        if (last == nullptr) {
            if (!nested.empty()) {
                // Nothing to replace yet: what they hold stays comment text.
                MoveNode none;
                BuildInto(none, before, nested, comment, created);
            }
            leading += comment;
            leadingMarks = times.marks;
        } else {
            if (!nested.empty()) BuildInto(*last, beforeLast, nested, comment, created);
            if (lastCreated) {
                if (!leading.empty()) {
                    // Set apart from the comment after the move it stood before.
                    if (!comment.empty() && comment.front() != ' ' && leading.back() != ' ')
                        leading += ' ';
                    comment.insert(0, leading);
                    leading.clear();
                }
                // Text that deeper lines following this move left on it comes after.
                std::string own = last->Comment.Str();
                last->Comment = "";
                AppendComment(*last, comment, messages_);
                AppendComment(*last, own, messages_);
                clocks_.Apply(*last, times);
            } else {
                // A move that was there before keeps its comment; what this line says of it
                // comes after.
                AppendComment(*last, comment, messages_);
            }
            // Marks written before the line's first move are that move's, as its comment.
            AddMarks(*last, leadingMarks);
            leadingMarks = {};
            AddMarks(*last, times.marks);
        }
        if (!token) return true;

        const bool castlingWithZeros = At(pos) == '0' && At(pos + 1) == '-';
        if (s.position.SideToMove() == Colour::White && IsDigit(At(pos)) && !castlingWithZeros) {
            std::size_t digitsEnd = pos;
            while (IsDigit(At(digitsEnd)))
                ++digitsEnd;
            long number = -1;
            if (digitsEnd - pos <= kNumberDigits) {
                number = 0;
                for (std::size_t i = pos; i < digitsEnd; ++i)
                    number = number * 10 + (At(i) - '0');
            }
            if (number != (s.position.PlyCount + moveNumberOffset_) / 2 + 1) {
                message = "Move numbers out of sync";
                return false;
            }
            pos = digitsEnd;
            while (At(pos) == '.')
                ++pos;
        } else if (!castlingWithZeros) {
            while (IsDigit(At(pos)))
                ++pos;
            while (At(pos) == '.')
                ++pos;
        }
        std::size_t after = pos;
        while (At(after) == ' ')
            ++after;
        if (after >= span.end || At(after) == '*') return true;  // a number or mark closing it

        const MoveTokenText read = ReadMoveToken(text, pos);
        pos = std::min(read.next, span.end);
        MoveChoice moves(s.position);
        const TokenOutcome match =
            MatchMoveToken(moves, read.token, read.suffix, options_.language, options_.yahoo);
        if (!match.Found()) {
            message = match.Message();
            return false;
        }
        const LegalMove& legal = moves.At(match.index);
        const std::string longForm = LongForm(legal);
        beforeLast = s.position;
        MoveNode& parent = *s.app.currentNode;
        if (MoveNode* existing = ChildWithLongForm(parent, longForm)) {
            FollowChild(s, *existing, legal.move);
            last = existing;
            lastCreated = false;
        } else {
            MoveNode& node =
                AddNewMoveNode(s, legal.move, longForm, ShortFormAmong(moves, match.index));
            node.IsGameMove = 0;
            MoveToRingEnd(node);
            created.push_back(&node);
            last = &node;
            lastCreated = true;
        }
    }
}

}  // namespace qor
