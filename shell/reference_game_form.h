// A game of a reference collection, opened read-only from the opening tree's game list: its
// board at the position the tree showed, its score (a click goes to a move), buttons to step
// through it, and "Copy into a game file" for a game the user wants to keep.
#pragma once

#include <QDialog>
#include <memory>

#include "platform/platform.h"
#include "shell/logic/reference_game.h"

class QLabel;
class QPushButton;

namespace qor {

class BoardImage;
class BoardPictures;
class GameScorePane;
class VectorPieces;

class TReferenceGameForm final : public QDialog {
    Q_OBJECT
  public:
    TReferenceGameForm(QWidget* parent, Platform& platform, std::unique_ptr<ReferenceGame> game,
                       const BoardPictures& pictures, VectorPieces& vector);
    ~TReferenceGameForm() override;

    ReferenceGame& Game() { return *game_; }
    // Goes to a half-move of the game line and shows it.
    void GoToPly(int ply);
    // The "Copy into a game file" button: asks for the file and writes the game there.
    void CopyIntoGameFile();

  private:
    void ShowPosition();

    Platform& platform_;
    std::unique_ptr<ReferenceGame> game_;
    BoardImage* board_ = nullptr;
    GameScorePane* score_ = nullptr;
    QLabel* where_ = nullptr;
};

}  // namespace qor
