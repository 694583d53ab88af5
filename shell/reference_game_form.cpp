/*
 * Shows one game with its board, its score and buttons to step through it, and copies it to a game
 * file on request. The form owns the ReferenceGame, and the board, the score pane and the
 * half-move label all follow that game's position. The step buttons move the game by half-move
 * number, while the score pane moves the session and then has the game follow. Both ways end in
 * ShowPosition, which brings the three views in line.
 */
#include "shell/reference_game_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/board_image.h"
#include "shell/game_score_pane.h"
#include "shell/logic/board_display.h"
#include "shell/logic/game_score.h"
#include "shell/text_codec.h"

namespace qor {

TReferenceGameForm::TReferenceGameForm(QWidget* parent, Platform& platform,
                                       std::unique_ptr<ReferenceGame> game,
                                       const BoardPictures& pictures, VectorPieces& vector)
    : QDialog(parent), platform_(platform), game_(std::move(game)) {
    setObjectName("TReferenceGameForm");
    // Closing the form deletes it, so it has to be created with new, and a pointer to it is not
    // valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Read through game_, as the parameter game is empty once it has been moved from.
    setWindowTitle(FromCp1252(game_->Title() + " (read-only)"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    board_ = new BoardImage(this, pictures, vector);
    board_->setObjectName("ReferenceBoard");
    board_->setFixedSize(384, 384);
    left->addWidget(board_);
    where_ = new QLabel(this);
    where_->setObjectName("PlyLabel");
    left->addWidget(where_);
    auto* steps = new QHBoxLayout;
    // Makes one step button. The target is worked out at the click and not here, so it starts from
    // the current half-move: at 5, Back asks for 4 and Forward for 6. Nothing is limited at the
    // ends: Back at 0 asks for -1, which ReferenceGame::GoToPly has to cope with.
    const auto step = [this, steps](const char* name, const QString& text, auto target) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, [this, target] { GoToPly(target(*game_)); });
        steps->addWidget(button);
    };
    step("StartButton", "|<", [](ReferenceGame&) { return 0; });
    step("BackButton", "<", [](ReferenceGame& g) { return g.Ply() - 1; });
    step("ForwardButton", ">", [](ReferenceGame& g) { return g.Ply() + 1; });
    step("EndButton", ">|", [](ReferenceGame& g) { return g.Plies(); });
    left->addLayout(steps);
    // What the reading had to say: a move it could not read, a text it had to cut.
    if (!game_->Messages().empty()) {
        QStringList messages;
        for (const std::string& message : game_->Messages())
            messages << FromCp1252(message);
        auto* notes = new QLabel(messages.join('\n'), this);
        notes->setObjectName("ImportMessages");
        notes->setWordWrap(true);
        // As wide as the board, so that a long message wraps instead of widening the left column.
        notes->setMaximumWidth(384);
        left->addWidget(notes);
    }
    auto* copy = new QPushButton("&Copy into a game file", this);
    copy->setObjectName("CopyIntoGameFile");
    connect(copy, &QPushButton::clicked, this, &TReferenceGameForm::CopyIntoGameFile);
    left->addWidget(copy);
    auto* close = new QPushButton("Cl&ose", this);
    close->setObjectName("CloseButton");
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    left->addWidget(close);
    left->addStretch(1);
    layout->addLayout(left);

    score_ = new GameScorePane(this, game_->GameSession());
    score_->setObjectName("ReferenceScore");
    // The session moves first, then game_ follows it, and only then is the position shown, because
    // ShowPosition takes the half-move number from game_.
    score_->onMoveChosen = [this](std::int32_t node) {
        GoToScoreMove(game_->GameSession(), node);
        game_->FollowCurrentMove();
        ShowPosition();
    };
    score_->onStep = [this](ScoreStep direction) {
        StepInScore(game_->GameSession(), direction);
        game_->FollowCurrentMove();
        ShowPosition();
    };
    layout->addWidget(score_, 1);
    resize(760, 460);
    ShowPosition();
}

// The score reads the game's session: it goes before the game does.
TReferenceGameForm::~TReferenceGameForm() {
    // Members are destroyed before QDialog deletes its child widgets, so without this line game_
    // would go first. Deleting a child also takes it off its parent's list, so it is not deleted
    // twice.
    delete score_;
}

void TReferenceGameForm::GoToPly(int ply) {
    game_->GoToPly(ply);
    ShowPosition();
}

void TReferenceGameForm::ShowPosition() {
    // Without a display the board keeps its last picture; the label and the score are updated all
    // the same.
    if (const std::optional<BoardDisplay> display = ComputeBoardDisplay(game_->GameSession()))
        board_->SetDisplay(*display);
    where_->setText(QString("Half-move %1 of %2").arg(game_->Ply()).arg(game_->Plies()));
    score_->ScheduleUpdate();
}

void TReferenceGameForm::CopyIntoGameFile() {
    FileDialogOptions options;
    options.title = "Copy into a game file";
    options.filter = "Game files (*.qor)|*.qor";
    options.defaultExtension = "qor";
    const std::optional<std::filesystem::path> file = platform_.SaveFileDialog(options);
    if (!file) return;
    const reference::Outcome outcome = game_->CopyIntoGameFile(*file);
    // On failure the reasons are shown one by one, and the message of success below is not
    // reached.
    if (!outcome.ok) {
        for (const std::string& reason : outcome.reasons)
            platform_.ShowMessage(reason, MessageKind::Error);
        return;
    }
    platform_.ShowMessage("Copied into " + file->string());
}

}  // namespace qor
