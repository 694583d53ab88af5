/*
 * Binds the commands that move through the open game and edit it to handlers that pass the session
 * to the game logic. The two play commands add the line selected in validBox_. Backtracking and
 * killing a variation first build a list, let the user choose from it, and then act on the chosen
 * index; without a choice the game stays as it is.
 */
#include "shell/chess_window.h"

#include "game/navigation.h"
#include "game/navigation_editing.h"
#include "shell/logic/game_details.h"
#include "shell/logic/move_entry.h"
#include "shell/logic/window_commands.h"
#include "shell/text_codec.h"
#include "shell/tree_dialogs.h"
#include "shell/valid_box.h"

namespace qor {

void TChess::BindGameCommands() {
    On(Command::PlaySelected, [this] { PlayFromList(false); });
    On(Command::PlaySelectedAsVariation, [this] { PlayFromList(true); });
    On(Command::StartOfGame, [this] { StartOfGameCommand(session_); });
    On(Command::BackOneMove, [this] { BackMoves(session_, 1); });
    On(Command::NextGameMove, [this] {
        // Selects the first row before stepping on; an empty list has no row 0 to select.
        if (validBox_->count() > 0) validBox_->setCurrentRow(0);
        NextGameMove(session_);
    });
    On(Command::EndOfGame, [this] { EndOfGame(session_); });
    On(Command::Backtrack, [this] {
        const BacktrackList list = BuildBacktrackList(session_);
        // The index k counts within this list, so the same list goes on to BacktrackTo.
        if (const auto k = backtrack_->Choose(list.entries, BacktrackSelection(list)))
            BacktrackTo(session_, list, *k);
    });
    On(Command::StartOfVariation, [this] { StartOfVariation(session_); });
    On(Command::MarkGameToHere, [this] { MarkGameToHereCommand(session_); });
    On(Command::GameToVariation, [this] { GameToVariation(session_); });
    On(Command::KillVariation, [this] {
        const std::vector<std::string> lines = KillVariation(session_);
        if (!lines.empty())
            if (const auto k = killVar_->Choose(lines, std::nullopt))
                RemoveVariation(session_, lines[*k]);
    });
    On(Command::DeleteLastMove, [this] { DeleteLastMove(session_); });
    On(Command::GameDetails, [this] { GameDetailsCommand(session_, *detailsEditor_); });
}

void TChess::PlayFromList(bool asVariation) {
    // The box holds Unicode text, while the game logic takes Windows-1252 bytes.
    PlaySelected(session_, ToCp1252(validBox_->SelectedLine()), asVariation);
}

}  // namespace qor
