/*
 * Adds the opening tree pane, the collections form and the windows for single reference games. The
 * pane and the form are joined by callbacks: a move chosen in the tree is played in the session, a
 * chosen game opens in its own window, and a change to the collections reloads the tree.
 * BuildOpeningTreePane has to run before the commands are used, as they work on the dock it
 * creates.
 */
#include <QDockWidget>

#include "shell/chess_window.h"
#include "shell/game_score_pane.h"
#include "shell/logic/commands.h"
#include "shell/logic/reference_game.h"
#include "shell/logic/reference_pane.h"
#include "shell/opening_tree_pane.h"
#include "shell/reference_collections_form.h"
#include "shell/reference_game_form.h"
#include "shell/text_codec.h"

namespace qor {

// The opening tree stands in a dock on the right, as the game score does, and widens the
// window by its width when shown. It is hidden at every start.
void TChess::BuildOpeningTreePane() {
    openingTreeDock_ = new QDockWidget(this);
    openingTreeDock_->setObjectName("OpeningTreeDock");
    // Without features the dock cannot be closed, moved or floated by hand, and the empty title
    // bar widget below removes its caption.
    openingTreeDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    openingTreeDock_->setTitleBarWidget(new QWidget(openingTreeDock_));
    openingTree_ = new OpeningTreePane(openingTreeDock_, session_);
    openingTreeDock_->setWidget(openingTree_);
    addDockWidget(Qt::RightDockWidgetArea, openingTreeDock_);
    openingTreeDock_->hide();

    openingTree_->onMovePlayed = [this](reference::ReferenceMove move) {
        // A move that cannot be played only beeps, and the window state is left as it was.
        if (!PlayTreeMove(session_, move)) {
            platform_.Sound(Beep::Warning);
            return;
        }
        ApplyWindowState();
    };
    openingTree_->onGameOpened = [this](std::int64_t number) { OpenReferenceGame(number); };
}

void TChess::BindReferenceCommands() {
    On(
        Command::OpeningTree,
        [this] {
            // The command is a toggle: a hidden dock is about to be shown, so its collections are
            // loaded first.
            const bool shown = openingTreeDock_->isHidden();
            if (shown) openingTree_->ReloadCollections();
            ShowGameScoreDock(*this, *openingTreeDock_, shown);
            // Must come after the dock is shown, because the method returns at once while it is
            // hidden.
            FollowBoardInOpeningTree();
        },
        [this] { return openingTreeDock_ != nullptr && !openingTreeDock_->isHidden(); });
    On(Command::ReferenceCollections, [this] {
        // Built on first use and then kept, so the callbacks are set only once.
        if (referenceForm_ == nullptr) {
            referenceForm_ = new TReferenceCollectionsForm(
                this, platform_, std::filesystem::path(session_.app.startDirectory.View()));
            // The tree lets go of its open collection before a build starts; the other callback
            // reloads the list after a change.
            referenceForm_->onBuildStarting = [this] { openingTree_->State().Close(); };
            referenceForm_->onCollectionsChanged = [this] { openingTree_->ReloadCollections(); };
        }
        referenceForm_->show();
        referenceForm_->raise();
    });
}

void TChess::FollowBoardInOpeningTree() {
    // Redraw calls this too, so it has to cope with a pane that is not built yet.
    if (openingTree_ == nullptr || openingTreeDock_->isHidden()) return;
    openingTree_->ScheduleUpdate();
    openingTree_->setToolTip(WindowStateFor(session_).hintsOn ? FromCp1252(kOpeningTreeHint)
                                                              : QString());
}

void TChess::OpenReferenceGame(std::int64_t number) {
    const reference::GameText text =
        openingTree_->State().ReadGame(number, OpeningTreeState::PositionOf(session_));
    reference::Outcome outcome;
    std::unique_ptr<ReferenceGame> game = ReferenceGame::Open(text, outcome);
    // A text that cannot be opened gives no game, and each reason is shown as its own error
    // message.
    if (!game) {
        for (const std::string& reason : outcome.reasons)
            platform_.ShowMessage(reason, MessageKind::Error);
        return;
    }
    // Every call makes a new window that takes over the game, so several can be open side by side.
    auto* form = new TReferenceGameForm(this, platform_, std::move(game), pictures_, vectorPieces_);
    form->show();
}

}  // namespace qor
