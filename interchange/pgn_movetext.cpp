#include "interchange/pgn_movetext.h"

#include <algorithm>
#include <vector>

#include "core/move_matching.h"
#include "core/notation.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "interchange/comment_commands.h"
#include "interchange/variation_order.h"

namespace qor {

namespace {

constexpr std::size_t kLineWidth = 60;

bool IsSanCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '=' || c == '+' || c == '#';
}

std::string PgnToken(std::string_view stored) {
    std::string move(stored);
    // Taken out before the filter, which would drop only the dots and leave "ep" behind: "exd6
    // e.p." becomes "exd6".
    if (const auto at = move.find("e.p."); at != std::string::npos) move.erase(at, 4);
    std::erase_if(move, [](char c) { return !IsSanCharacter(c); });
    return move;
}

class TreeWriter {
  public:
    TreeWriter(const TextOptions& options, const Position& start)
        : options_(options), mates_(start) {}

    // The line that starts with `node`, played at ply + 1; the alternatives of its first move
    // are listed only where that move is the main one of its parent. Each variation opened
    // is a frame of an explicit stack, so a nesting of any depth is written.
    void WriteLine(const MoveNode* node, int ply, bool withAlternatives, SentDates dates) {
        std::vector<LineFrame> stack;
        stack.push_back({node, ply, withAlternatives, dates, dates, true, nullptr});
        while (!stack.empty()) {
            LineFrame& top = stack.back();
            if (top.nextAlternative != nullptr) {
                const MoveNode* child = top.nextAlternative;
                top.nextAlternative = NextAlternative(*child, top.node);
                open_ = true;
                LineFrame inner{child,           top.ply - 1, false,  top.datesBefore,
                                top.datesBefore, true,        nullptr};
                stack.push_back(std::move(inner));  // invalidates top
                continue;
            }
            if (top.node != nullptr && top.movesWritten) {
                // Past the move and its alternatives: on along the line.
                top.withAlternatives = true;
                top.node = top.node->IsGameMove ? NextGameChild(*top.node) : top.node->FirstChild;
                top.movesWritten = false;
            }
            if (top.node == nullptr) {
                stack.pop_back();
                if (!stack.empty()) {
                    lines_.back() += ")";
                    stack.back().numberNeeded = true;
                }
                continue;
            }
            WriteMove(top);
        }
    }

    std::vector<std::string> Lines() { return std::move(lines_); }

  private:
    struct LineFrame {
        const MoveNode* node;
        int ply;  // of the move before node
        bool withAlternatives;
        SentDates dates;
        SentDates datesBefore;  // before node's move, for its alternatives
        bool numberNeeded;
        const MoveNode* nextAlternative;  // the next alternative to node to write
        bool movesWritten = false;        // node itself is written
    };

    // The sibling after `child` in its parent's ring that is not `main`; nullptr at the end.
    static const MoveNode* NextAlternative(const MoveNode& child, const MoveNode* main) {
        const MoveNode* first = child.Parent->FirstChild;
        for (const MoveNode* next = child.NextSibling; next != nullptr && next != first;
             next = next->NextSibling) {
            if (next != main) return next;
        }
        return nullptr;
    }

    void WriteMove(LineFrame& frame) {
        const MoveNode* node = frame.node;
        ++frame.ply;
        const int number = (frame.ply + 1) / 2;
        const bool white = frame.ply % 2 == 1;
        std::string move;
        if (white) {
            move = std::to_string(number) + ".";
        } else if (frame.numberNeeded) {
            move = std::to_string(number) + "...";
        }
        Token(move + mates_.Token(*node) + NagTokens(node->Marks));
        frame.datesBefore = frame.dates;
        const std::string comment = PgnCommentOf(*node, options_, frame.dates);
        frame.numberNeeded = !comment.empty();
        if (!comment.empty()) Token("{" + comment + "}");
        frame.movesWritten = true;
        frame.nextAlternative = nullptr;
        if (frame.withAlternatives) {
            const MoveNode* first = node->Parent->FirstChild;
            frame.nextAlternative = first != node ? first : NextAlternative(*first, node);
        }
    }

    void Token(const std::string& token) {
        // Only the length already reached is tested, so a long token can take a line well past the
        // width.
        if (lines_.back().size() > kLineWidth) {
            lines_.emplace_back();
        } else if (!lines_.back().empty()) {
            lines_.back() += ' ';
        }
        // The parenthesis waits for the next token so that it lands after the blank or line break,
        // directly before the move.
        if (open_) {
            lines_.back() += '(';
            open_ = false;
        }
        lines_.back() += token;
    }

    const TextOptions& options_;
    MateSigns mates_;
    std::vector<std::string> lines_{std::string()};
    bool open_ = false;  // the next token opens a variation
};

}  // namespace

std::string MateSigns::Token(const MoveNode& node) {
    std::string move = PgnMoveText(node);
    if (!move.empty() && move.back() == '+' && node.FirstChild == nullptr && IsMate(node))
        move.back() = '#';
    return move;
}

bool MateSigns::IsMate(const MoveNode& node) {
    std::vector<const MoveNode*> path;
    for (const MoveNode* at = &node; at->Parent != nullptr; at = at->Parent)
        path.push_back(at);
    budget_ -= static_cast<long>(path.size());
    if (budget_ < 0) return false;
    Position position = start_;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        ApplyMove(position, DecodeLongMoveIn(position, "  " + (*it)->LongMove.Str()), (*it)->Id);
    return MoveChoice(position).size() == 0;
}

std::string PgnMoveText(const MoveNode& node) {
    std::string move = PgnToken(node.ShortMove.View());
    return move.empty() ? PgnToken(node.LongMove.View()) : move;
}

std::optional<std::string> SentDates::Next(const MoveNode& node) {
    dates_.Received(node);
    const std::optional<Date> sent = dates_.Sent(node);
    if (!sent) return std::nullopt;
    return PgnDayText(*sent);
}

std::string PgnCommentOf(const MoveNode& node, const TextOptions& options, SentDates& dates) {
    std::string comment;
    if (options.comments) {
        comment = node.Comment.Str();
        for (char& c : comment) {
            if (c == '{') c = '(';
            if (c == '}') c = ')';
        }
        // The arrows and squares as the commands other programs read; the glyphs are
        // written as tokens after the move.
        // After the text, as "%ccsnt": a reader drops the blank before a command, so the
        // text keeps its own blanks at either end.
        if (node.Marks.DrawsAnything()) {
            MoveMarks drawn = node.Marks;
            drawn.nags = {};
            const std::string commands = MarkCommands(drawn);
            comment = comment.empty() ? commands : comment + " " + commands;
        }
    }
    if (options.ccsnt) {
        if (const std::optional<std::string> date = dates.Next(node)) {
            while (!comment.empty() && comment.back() == ' ')
                comment.pop_back();
            if (!comment.empty()) comment += ' ';
            comment += "[%ccsnt " + *date + "]";
        }
    }
    return comment;
}

std::vector<std::string> PgnMovetextWithVariations(const GameText& game,
                                                   const TextOptions& options) {
    TreeWriter writer(options, game.start);
    const MoveNode* first = NextGameChild(*game.root);
    if (first != nullptr)
        writer.WriteLine(first, game.start.PlyCount % 2, true,
                         SentDates(game.header->StartDate.View()));
    return writer.Lines();
}

}  // namespace qor
