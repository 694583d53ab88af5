// The game score beside the board: the whole tree as a reader expects to see it. The game
// line runs in bold with its move numbers; each variation stands in parentheses on a
// paragraph of its own, one indent deeper than the line it branches from, right after the
// move it replaces, and the line it interrupted goes on in a new paragraph; comments follow
// their moves. The window draws the paragraphs; here they are plain data, so that the layout
// can be checked without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

// The pane's hint, shown while hints are on.
inline constexpr std::string_view kGameScoreHint =
    "Click on a move to go to it; the arrow keys step through the score";

// After a move whose arrows or coloured squares the board draws when it is shown.
inline constexpr std::string_view kDrawnMarksSign = " \xBB";

// How moves are written: the user's choice of short or long algebraic, the move language
// and the numeric notation in parentheses ("&International (as well)").
struct ScoreNotation {
    bool shortAlgebraic = true;
    MoveLanguage language = MoveLanguage::English;
    bool internationalAsWell = false;
    bool operator==(const ScoreNotation&) const = default;
};

// A stretch of text with one look. Move numbers, brackets and blanks stand in runs of their
// own (node 0), so that a click or the highlight takes the move alone.
struct ScoreRun {
    std::string text;       // Windows-1252, without control characters
    std::int32_t node = 0;  // Id of the move this run shows; 0 for everything else
    bool bold = false;      // the game line and the result
    bool comment = false;
    bool operator==(const ScoreRun&) const = default;
};

struct ScoreParagraph {
    int indent = 0;  // 0 the game line, 1 its variations, 2 the variations of those, ...
    std::vector<ScoreRun> runs;
    bool operator==(const ScoreParagraph&) const = default;
};

struct ScorePlace {
    std::size_t paragraph = 0;
    std::size_t run = 0;
    bool operator==(const ScorePlace&) const = default;
};

struct GameScore {
    std::vector<ScoreParagraph> paragraphs;
    // The run of the current move; none at the start of the game.
    std::optional<ScorePlace> current;

    // The run that shows the move with this Id (a linear search: the window asks for two
    // places per change).
    std::optional<ScorePlace> PlaceOf(std::int32_t node) const;
};

// What the score is built from.
struct ScoreInput {
    const MoveNode* root = nullptr;
    const MoveNode* current = nullptr;
    ScoreNotation notation;
    // 1 when the game was set up with Black to move: its first move is numbered "1...".
    int startPly = 0;
    GameResult result = GameResult::Unknown;  // written after the game line unless Unknown
};

// The open game of a session.
ScoreInput ScoreInputOf(const Session& session);

// The score of the whole tree. The tree is only read; no recursion per level, so any depth
// of variations and any length of line is safe.
GameScore BuildGameScore(const ScoreInput& input);

// A fingerprint of everything the score shows except where the current move is: the shape
// of the tree, its flags, texts and comments, the notation, the numbering and the result.
// Equal fingerprints give equal paragraphs, so the pane only moves its highlight; a walk over
// the tree that allocates nothing, several times quicker than building the score.
std::uint64_t ScoreFingerprint(const ScoreInput& input);

// One move as the score writes it: the stored form in the user's notation and letters,
// without the blanks of the stored form ("Nf3+", "e8=Q", "O-O"), "#" for a check that was
// found to be mate, its move glyphs ("Nf3!?"), then the numeric code when asked for.
std::string ScoreMoveText(const MoveNode& node, const ScoreNotation& notation, bool byBlack);

// The arrow keys in the score.
enum class ScoreStep {
    Back,          // Left: the move before, along the line shown
    Forward,       // Right: the next move of the line shown (the game move where there is
                   // one), or the first continuation where the line ends in variations
    PreviousLine,  // Up: the move that this one's variation stands below (its sibling
                   // before it in score order)
    NextLine,      // Down: the first move of the next variation that replaces this move,
                   // or else of the first variation below the next move
};

// Where a step from the current node goes; nullptr when there is nowhere to go (the window
// then sounds the warning beep). Back from a first move goes to the root.
const MoveNode* ScoreStepTarget(const MoveNode& current, ScoreStep step);

// The children of a node in the order the score shows them: the continuation of the line
// first (the game child of a game move, else FirstChild), then the others in ring order.
std::vector<const MoveNode*> ChildrenInScoreOrder(const MoveNode& node);

// The node with this Id, or nullptr.
MoveNode* FindNodeById(MoveNode& root, std::int32_t id);

// A click on a move of the score: the board goes to that move (GoToNode, with the redraw and
// the refresh). False, with nothing done, when there is no game to move about in (none
// open, the set-up panel or auto play in use) or the move is not in the tree.
bool GoToScoreMove(Session& session, std::int32_t node);
// An arrow key in the score: the board goes to ScoreStepTarget of the current move. False,
// with nothing done, when there is nowhere to go or no game to move about in.
bool StepInScore(Session& session, ScoreStep step);

}  // namespace qor
