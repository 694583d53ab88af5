/*
 * Replays a game line and keeps the last position that the ECO table matches, then turns the
 * matched entry into a code, names and a caption. OpeningTracker holds the state: Reset starts a
 * line, After takes each position in order, Failed ends it, and Result builds the texts from what
 * was kept. ClassifyOpening drives a tracker over a tree by itself, while EcoLineNamer lends one
 * to a renderer that plays the moves anyway.
 */
#include "library/eco_classify.h"

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "library/position_hash.h"

namespace qor {

namespace {

// A naming walk never takes more steps than this, whatever the parents say.
constexpr int kMaxNamingSteps = 60;

std::string_view AbbreviatedWord(char letter) {
    switch (letter) {
        case 'A':
            return "Attack";
        case 'C':
            return "Counter Attack";
        case 'D':
            return "Defence";
        case 'G':
            return "Gambit";
        case 'I':
            return "Indian";
        case 'K':
            return "King";
        case 'O':
            return "Opening";
        case 'Q':
            return "Queen";
        case 'S':
            return "System";
        case 'V':
            return "Variation";
        default:
            return {};
    }
}

bool IsCodeLetter(char c) {
    return c >= 'A' && c <= 'E';
}

// The caption after the move that led to the position of this ply count: "After 3. Bf1-b5 +",
// "After 3... ...".
std::string AfterCaption(int plyCount, const MoveNode& node) {
    // A ply count of 5 gives 6, even, so "After 3. "; a ply count of 6 gives 7, so "After 3... ".
    const int next = plyCount + 1;
    return "After " + std::to_string(next / 2) + (next % 2 == 0 ? ". " : "... ") +
           std::string(node.LongMove.View());
}

// Climbs from the matched entry through its parents. The first code and the first name found for
// each level stay, so the entry nearest the match wins and those above fill only what is still
// empty.
void Name(const EcoTable& table, const EcoEntry& matched, EcoClassification& result) {
    const EcoEntry* entry = &matched;
    for (int step = 0; step < kMaxNamingSteps && entry != nullptr; ++step) {
        std::string_view text = entry->text;
        // With the text "B201Name" the code is "B20", the level '1' and "Name" goes to names[0].
        // Without a code the level character comes first.
        if (!text.empty() && IsCodeLetter(text.front())) {
            const std::string_view code = text.substr(0, 3);
            if (result.code.empty()) result.code = code;
            text.remove_prefix(code.size());
        }
        char level = '\0';
        if (!text.empty()) {
            level = text.front();
            text.remove_prefix(1);
        }
        if (level >= '1' && level <= '3') {
            std::string& name = result.names[static_cast<std::size_t>(level - '1')];
            if (name.empty()) name = ExpandEcoAbbreviations(text);
        }
        // An identifier that no entry has gives null, which ends the climb at a top entry.
        entry = table.FindById(entry->parent);
    }
}

}  // namespace

std::string ExpandEcoAbbreviations(std::string_view text) {
    std::string expanded;
    for (std::size_t i = 0; i < text.size() && expanded.size() < kEcoNameWidth; ++i) {
        const std::string_view word =
            text[i] == '#' && i + 1 < text.size() ? AbbreviatedWord(text[i + 1]) : "";
        if (word.empty()) {
            expanded += text[i];
        } else {
            expanded += word;
            // The letter after "#" is used up with it; the loop's own step passes only the "#".
            ++i;
        }
    }
    // A word added near the end can overshoot: 38 characters and "Attack" make 44, cut back to 40.
    if (expanded.size() > kEcoNameWidth) expanded.resize(kEcoNameWidth);
    return expanded;
}

void OpeningTracker::Reset() {
    open_ = true;
    failed_ = false;
    matched_ = nullptr;
    matchedNode_ = nullptr;
    matchedPlyCount_ = 0;
}

// The tests run from cheap to costly. Once closed, the tracker ignores further positions until
// Reset, but keeps the match it has.
void OpeningTracker::After(const MoveNode& node, const Position& position) {
    if (!open_) return;
    if (!table_->MayStillMatch(position)) {
        open_ = false;
        return;
    }
    // Few positions of a game have a key of the table: the strong hash only for those.
    const LibraryKey key = ComputeLibraryKey(position);
    if (!table_->MayHaveKey(key)) return;
    if (const EcoEntry* found = table_->Match(key, PositionHash(position))) {
        matched_ = found;
        // Only pointers are kept, so the node and the table must still exist when Result is
        // called.
        matchedNode_ = &node;
        matchedPlyCount_ = position.PlyCount;
    }
}

void OpeningTracker::Failed() {
    open_ = false;
    failed_ = true;
}

EcoClassification OpeningTracker::Result() const {
    EcoClassification result;
    // A failure outweighs an earlier match: the result then has the message but no code, names or
    // caption of a move.
    if (failed_) {
        result.message = kEcoProblem;
    } else if (matched_ != nullptr) {
        result.matched = true;
        result.caption = AfterCaption(matchedPlyCount_, *matchedNode_);
        Name(*table_, *matched_, result);
    }
    return result;
}

std::string EcoLineNamer::Code() const {
    return tracker_.Result().code;
}

// The start position itself is not looked up, so a game without moves gets no match.
EcoClassification ClassifyOpening(const EcoTable& table, const MoveNode& root,
                                  const Position& start) {
    OpeningTracker tracker(table);
    try {
        Position position = start;
        std::string entry = "  ";
        // The walk ends as soon as the tracker closes, so a move beyond that point that cannot be
        // played does not spoil the classification.
        for (const MoveNode* node = NextGameChild(root); node != nullptr && tracker.Open();
             node = NextGameChild(*node)) {
            // Keeps the two leading blanks and drops the previous move's text.
            entry.resize(2);
            entry += node->LongMove.View();
            ApplyMove(position, DecodeLongMoveIn(position, entry), node->Id);
            tracker.After(*node, position);
        }
    } catch (const FatalError&) {
        tracker.Failed();
    }
    return tracker.Result();
}

std::string EcoNamesText(const EcoClassification& classification) {
    std::string text = classification.names[0];
    for (std::size_t level = 1; level < classification.names.size(); ++level) {
        if (!classification.names[level].empty()) text += ", " + classification.names[level];
    }
    return text;
}

// Without a match the code and the names are empty and only " : " is left.
std::string EcoClipboardText(const EcoClassification& classification) {
    return classification.code + " : " + EcoNamesText(classification);
}

std::string EcoCodeOfGame(const EcoTable& table, const Game& game) {
    if (game.rootNode == nullptr) return {};
    return ClassifyOpening(table, *game.rootNode, StartPosition(game)).code;
}

}  // namespace qor
