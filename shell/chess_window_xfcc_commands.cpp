/*
 * Connects the window to the correspondence servers: it creates the password store and the forms
 * that use it, and binds the commands for accounts, fetching and sending. Both password callbacks
 * end in ServerPassword, which asks the user only when the store has nothing. CreateXfccWindows
 * has to run before a bound command fires, as the handlers use what it creates without a check.
 */
#include <QInputDialog>
#include <QLineEdit>

#include "shell/chess_window.h"
#include "shell/logic/xfcc_commands.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"
#include "shell/xfcc_forms.h"
#include "storage/file_commands.h"
#include "xfcc/password_store.h"

namespace qor {

void TChess::CreateXfccWindows() {
    // The forms below take the store by reference, so it must exist first.
    passwordStore_ = std::make_unique<xfcc::PasswordStore>();
    serverAccountsForm_ = new TServerAccountsForm(this, session_, *passwordStore_);
    fetchGamesForm_ = new TFetchGamesForm(
        this, session_, [this](const ServerAccount& account) { return ServerPassword(account); },
        [this](const std::string& file) {
            // A false answer leaves the fetched file unopened and the current game in place.
            if (!OfferToSaveGame(session_)) return;
            OpenGameFile(session_, file);
            ApplyMenuState();
        });
}

std::optional<std::string> TChess::ServerPassword(const ServerAccount& account) {
    if (auto kept = passwordStore_->Lookup(account.name, account.user)) return kept;
    bool ok = false;
    const QString typed = QInputDialog::getText(
        this, "Password", FromCp1252("Password of " + account.user + " on " + account.name + ":"),
        QLineEdit::Password, QString(), &ok);
    // Cancel returns no password; an empty one confirmed with OK is stored and returned.
    if (!ok) return std::nullopt;
    const std::string password = typed.toStdString();
    passwordStore_->Store(account.name, account.user, password);
    return password;
}

void TChess::BindXfccCommands() {
    On(Command::ServerAccounts, [this] { serverAccountsForm_->Execute(); });
    On(Command::FetchMyGames, [this] {
        fetchGamesForm_->Execute();
        ApplyMenuState();
    });
    On(Command::SendMove, [this] {
        TSendMoveForm confirmation(this);
        SendMoveCommand(
            session_, *gameTexts_,
            [this](const ServerAccount& account) { return ServerPassword(account); },
            xfcc::TransportOptions{}, ProgressWork(this),
            [&confirmation](const SendDialogState& state) { return confirmation.Choose(state); });
        ApplyMenuState();
    });
}

}  // namespace qor
