// Parenthesised variations of a game text rebuilt as variation moves of the game tree, to
// any depth, with their comments. Each variation's moves are matched against the legal moves
// like the game's; a variation that does not fit leaves the tree as it was and stands as
// comment text, as the import without variations keeps every variation, with a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/move_matching.h"
#include "core/session.h"
#include "interchange/comment_commands.h"

namespace qor {

struct ImportOptions;

// A variation met in a text: its characters between the brackets, and where it stood in the
// comment collected between the same two moves.
struct VariationSpan {
    std::size_t begin = 0;  // after the "("
    std::size_t end = 0;    // at the ")" that closes it, or the end of the text
    std::size_t commentAt = 0;
};

// The ")" closing the variation whose text starts at begin (just after its "("): nested
// parentheses counted, {comments} passed over. text.size() when it is not closed.
std::size_t ClosingParenthesis(std::string_view text, std::size_t begin);

// The variation's text as the import folds it into a comment: the brackets, "$" and line
// ends left out, the text of {comments} inside kept without brackets.
std::string FoldedVariationText(std::string_view inner);

class VariationBuilder {
  public:
    // moveNumberOffset: twice the move number before the first move of a set-up game; the
    // clocks and messages are the import's.
    VariationBuilder(Session& session, std::string_view text, const ImportOptions& options,
                     long moveNumberOffset, MoveClocks& clocks, std::vector<std::string>& messages);

    // Plays the variations as alternatives to `replaced`, the move just read, from `before`,
    // the position before it. The text of each one that does not fit goes into `comment` (the
    // comment of `replaced`) where it stood. The session's current node and position are as
    // they were afterwards.
    void Build(MoveNode& replaced, const Position& before, const std::vector<VariationSpan>& spans,
               std::string& comment);

  private:
    void BuildInto(MoveNode& replaced, const Position& before,
                   const std::vector<VariationSpan>& spans, std::string& comment,
                   std::vector<MoveNode*>& created);
    bool ReadLine(MoveNode& anchor, const Position& before, const VariationSpan& span,
                  std::vector<MoveNode*>& created, std::string& message);
    bool SkipToToken(std::size_t& pos, std::size_t end, std::string& comment,
                     std::vector<VariationSpan>& nested, MoveTimes& times) const;
    void Remove(std::vector<MoveNode*>& created, MoveNode& anchor);
    char At(std::size_t i) const;

    Session& session_;
    std::string_view text_;
    const ImportOptions& options_;
    long moveNumberOffset_;
    MoveClocks& clocks_;
    std::vector<std::string>& messages_;
    int depth_ = 0;  // of the variation being read
};

// Plays a move of the game line read from a text. Usually a new game move; when variations
// read before already hold the move, their node is followed and becomes the game move.
void AddGameMoveNode(Session& session, const Move& move, std::string_view longForm,
                     std::string_view shortForm);

}  // namespace qor
