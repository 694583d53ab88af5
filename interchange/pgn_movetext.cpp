#include "interchange/pgn_movetext.h"

#include <algorithm>

#include "game/game_tree.h"
#include "interchange/comment_commands.h"
#include "interchange/variation_order.h"
#include "storage/short_form_fit.h"

namespace qor {

namespace {

constexpr std::size_t kLineWidth = 60;

bool IsSanCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '=' || c == '+' || c == '#';
}

std::string PgnToken(std::string_view stored) {
    std::string move(stored);
    if (const auto at = move.find("e.p."); at != std::string::npos) move.erase(at, 4);
    std::erase_if(move, [](char c) { return !IsSanCharacter(c); });
    return move;
}

class TreeWriter {
  public:
    explicit TreeWriter(const TextOptions& options) : options_(options) {}

    // The line that starts with `node`, played at ply + 1; its first move's alternatives are
    // listed only where that move is the main one of its parent.
    void WriteLine(const MoveNode* node, int ply, bool withAlternatives, SentDates dates) {
        bool numberNeeded = true;
        while (node != nullptr) {
            ++ply;
            const int number = (ply + 1) / 2;
            const bool white = ply % 2 == 1;
            std::string move;
            if (white) {
                move = std::to_string(number) + ".";
            } else if (numberNeeded) {
                move = std::to_string(number) + "...";
            }
            Token(move + PgnMoveText(*node));
            const SentDates datesBefore = dates;
            const std::string comment = PgnCommentOf(*node, options_, dates);
            numberNeeded = !comment.empty();
            if (!comment.empty()) Token("{" + comment + "}");
            if (withAlternatives) {
                ForEachChild(*node->Parent, [&](const MoveNode& child) {
                    if (&child == node) return;
                    open_ = true;
                    WriteLine(&child, ply - 1, false, datesBefore);
                    lines_.back() += ")";
                    numberNeeded = true;
                });
            }
            withAlternatives = true;
            node = node->IsGameMove ? NextGameChild(*node) : node->FirstChild;
        }
    }

    std::vector<std::string> Lines() { return std::move(lines_); }

  private:
    void Token(const std::string& token) {
        if (lines_.back().size() > kLineWidth) {
            lines_.emplace_back();
        } else if (!lines_.back().empty()) {
            lines_.back() += ' ';
        }
        if (open_) {
            lines_.back() += '(';
            open_ = false;
        }
        lines_.back() += token;
    }

    const TextOptions& options_;
    std::vector<std::string> lines_{std::string()};
    bool open_ = false;  // the next token opens a variation
};

}  // namespace

std::string PgnMoveText(const MoveNode& node) {
    // A short form that says another move (a game not checked by the loader) must not go
    // out as that move: the long form does.
    if (!ShortFormFits(node.ShortMove.View(), node.LongMove.View()))
        return PgnToken(node.LongMove.View());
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
    TreeWriter writer(options);
    const MoveNode* first = NextGameChild(*game.root);
    if (first != nullptr)
        writer.WriteLine(first, game.start.PlyCount % 2, true,
                         SentDates(game.header->StartDate.View()));
    return writer.Lines();
}

}  // namespace qor
