// A game of a reference collection opened read-only from the opening tree's game list: read
// from its PGN by offset into a game of its own, standing at the position the tree showed,
// to be stepped through and, if the user wants it, copied into a game file of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "interchange/separate_game.h"
#include "reference/reference_index.h"

namespace qor {

class ReferenceGame {
  public:
    // The game of the text, at the text's ply (its end when the ply is not known). Fails, with
    // the reason in `outcome`, when the text holds no game that can be read.
    static std::unique_ptr<ReferenceGame> Open(const reference::GameText& text,
                                               reference::Outcome& outcome);

    Session& GameSession() { return game_.session; }
    const Session& GameSession() const { return game_.session; }
    // The half-move the game stands at now, and its number of half-moves (the game line).
    int Ply() const { return ply_; }
    int Plies() const { return plies_; }
    // The PGN text as the collection holds it.
    const std::string& Text() const { return text_; }
    // "Olsen, Olga - Smith, John, 1999": the window's caption.
    std::string Title() const;
    // What the import had to say (cut texts, a move it could not read).
    const std::vector<std::string>& Messages() const { return messages_; }

    // Goes to a half-move of the game line (0: the start), clamped to the game.
    void GoToPly(int ply);
    // After a click in the score: the ply of the current move.
    void FollowCurrentMove();

    // "Copy into a game file": the game, whole, written as a game file of its own.
    reference::Outcome CopyIntoGameFile(const std::filesystem::path& file);

  private:
    ReferenceGame() = default;
    SeparateGame game_;
    std::string text_;
    std::vector<std::string> messages_;
    int ply_ = 0;
    int plies_ = 0;
};

}  // namespace qor
