// Naming the opening of a game: its game line is replayed and the position after every game
// move looked up in the ECO table, so that a transposition is recognised too; the deepest
// classified position wins, and its entry and those above it give the code and the names.
// The replay stops where the table says no later position can be in it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/game_records.h"
#include "core/position.h"
#include "core/session.h"
#include "interchange/game_text.h"
#include "library/eco_table.h"

namespace qor {

inline constexpr std::string_view kEcoCaption = "ECO Classification";
inline constexpr std::string_view kEcoProblem = "Problem with ECO files?";
// A name is never longer than this, its abbreviations written out.
inline constexpr std::size_t kEcoNameWidth = 40;

struct EcoClassification {
    bool matched = false;
    std::string code;                  // ECOText: "B20", or empty
    std::array<std::string, 3> names;  // Var1, Var2, Var3: opening, variation, sub-variation
    // The dialog's caption: kEcoCaption, or "After " + the move that reached the position.
    std::string caption{kEcoCaption};
    // kEcoProblem when the game could not be replayed or named; empty otherwise.
    std::string message;
};

// Follows a game line one position at a time, for a walk that plays the line for other work
// too, and classifies it as ClassifyOpening does.
class OpeningTracker {
  public:
    explicit OpeningTracker(const EcoTable& table) : table_(&table) {}
    // A new game line; nothing matched yet.
    void Reset();
    // False once no later position of the line can be in the table.
    bool Open() const { return open_; }
    // The position after the game move of the node, the moves before it given in order.
    void After(const MoveNode& node, const Position& position);
    // The line could not be played: the classification is kEcoProblem's.
    void Failed();
    // The classification of the positions seen so far.
    EcoClassification Result() const;

  private:
    const EcoTable* table_;
    bool open_ = true;
    bool failed_ = false;
    const EcoEntry* matched_ = nullptr;
    // The caption is put together once, for the deepest match only.
    const MoveNode* matchedNode_ = nullptr;
    int matchedPlyCount_ = 0;
};

// The ECO tag of the texts from an OpeningTracker, for renderers that play the game line.
class EcoLineNamer final : public OpeningNamer {
  public:
    explicit EcoLineNamer(const EcoTable& table) : tracker_(table) {}
    void Start() override { tracker_.Reset(); }
    bool WantsMore() const override { return tracker_.Open(); }
    void After(const MoveNode& node, const Position& position) override {
        tracker_.After(node, position);
    }
    void Failed() override { tracker_.Failed(); }
    std::string Code() const override;

  private:
    OpeningTracker tracker_;
};

// Classifies the game whose tree hangs from root and starts from start (the initial
// position, or a set-up start, which its moves are replayed from). Only the game line is
// followed and only its game moves are compared; nothing of the game is changed.
EcoClassification ClassifyOpening(const EcoTable& table, const MoveNode& root,
                                  const Position& start);

// The code of a game's opening for the ECO tag of its texts: its game line from its start
// position, the game itself untouched. Empty without a match or when the game cannot be
// replayed.
std::string EcoCodeOfGame(const EcoTable& table, const Game& game);

// The names of the table's text written out: "#" and a capital letter of the table
// (#A Attack, #D Defence, ...) becomes its word; another "#" stays. Cut to kEcoNameWidth.
std::string ExpandEcoAbbreviations(std::string_view text);

// Var1, then ", " + Var2 and ", " + Var3 where they are not empty.
std::string EcoNamesText(const EcoClassification& classification);

// What Set Clipboard copies: the code, " : " and the names.
std::string EcoClipboardText(const EcoClassification& classification);

}  // namespace qor
