// A game of its own: its move tree, its details, where it starts, the position at the node it
// stands at and the options stored with it in its game file. Readers fill one, writers,
// reports, the library, ECO, the engine and the server code read one; the window's Session
// holds the open game as one of these beside the state that only the window needs.
//
// The type is complete in this header (its making, moving and freeing are inline), so that
// the window's state below this layer can hold it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "core/game_records.h"
#include "core/position.h"

namespace qor {

// Which side is drawn at the bottom of the board.
enum class ViewOrientation : std::uint8_t { White, Black, SideToMove, SideNotToMove };

// The other view: White and Black change places, and so do side to move and side not to move.
constexpr ViewOrientation Swapped(ViewOrientation view) {
    switch (view) {
        case ViewOrientation::White:
            return ViewOrientation::Black;
        case ViewOrientation::Black:
            return ViewOrientation::White;
        case ViewOrientation::SideToMove:
            return ViewOrientation::SideNotToMove;
        case ViewOrientation::SideNotToMove:
            return ViewOrientation::SideToMove;
    }
    return view;
}

// Language of the piece letters shown and read; stored texts are always English.
enum class MoveLanguage : std::uint8_t { English = 0, Espanol = 1, Francais = 2, Deutsch = 3 };

// The start of a game whose tree says SetUpStart: the pieces, the side to move and the en
// passant file. The castling state at the start is the root node's.
struct GameStart {
    Position board;  // only the interior of board.Board is used
    bool whiteMove = true;
    // The file of the pawn the side to move may take en passant at the start (from a FEN or
    // a game file); 0 for none, and always 0 for a board built square by square.
    int enPassantFile = 0;
};

// Owns its nodes: they are freed with the game, iteratively, so a game line of any length is
// safe. Moving a game hands its tree over and leaves the source empty, without a tree.
struct Game {
    Game() { ClearBoard(start.board); }
    ~Game() { FreeNodes(); }
    Game(Game&& other) noexcept : Game() { Swap(other); }
    Game& operator=(Game&& other) noexcept {
        if (this != &other) {
            Game taken(std::move(other));
            Swap(taken);
        }
        return *this;
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The root is the position before the first move; nullptr until a tree is made.
    MoveNode* rootNode = nullptr;
    // The node whose position `position` is.
    MoveNode* currentNode = nullptr;
    // The node most recently created by a move, or nullptr.
    MoveNode* lastAddedNode = nullptr;
    GameTree tree;
    GameHeader header;
    GameStart start;
    Position position;

    // Options stored with the game rather than in the settings file.
    ViewOrientation viewSide = ViewOrientation::White;
    MoveLanguage moveLanguage = MoveLanguage::English;
    bool internationalAsWell = false;  // the "&International (as well)" menu item
    // Days taken were recorded in the game.
    bool daysPresent = false;

    void Swap(Game& other) noexcept {
        std::swap(rootNode, other.rootNode);
        std::swap(currentNode, other.currentNode);
        std::swap(lastAddedNode, other.lastAddedNode);
        std::swap(tree, other.tree);
        std::swap(header, other.header);
        std::swap(start, other.start);
        std::swap(position, other.position);
        std::swap(viewSide, other.viewSide);
        std::swap(moveLanguage, other.moveLanguage);
        std::swap(internationalAsWell, other.internationalAsWell);
        std::swap(daysPresent, other.daysPresent);
    }

  private:
    void FreeNodes() noexcept {
        std::vector<MoveNode*> pending;
        if (rootNode != nullptr) pending.push_back(rootNode);
        while (!pending.empty()) {
            MoveNode* node = pending.back();
            pending.pop_back();
            if (MoveNode* first = node->FirstChild) {
                MoveNode* child = first;
                do {
                    pending.push_back(child);
                    child = child->NextSibling;
                } while (child != nullptr && child != first);
            }
            delete node;
        }
        rootNode = currentNode = lastAddedNode = nullptr;
    }
};

// The position at the start of the game: the set-up start or the initial position, the root's
// castling state, the start's en passant file.
Position StartPosition(const Game& game);

// The position after the moves from the root down to the node (the start for the root),
// worked out apart: the game is not changed.
Position PositionAt(const Game& game, const MoveNode& node);

// Plays the node's stored move on the position before it (its parent's), as following the
// node does.
void PlayStoredMove(Position& position, const MoveNode& node);

}  // namespace qor
