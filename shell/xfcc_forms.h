// The correspondence-server windows: the server accounts (name, address, user name, and the
// password handed to the password store, never shown again) and "Fetch my games" with the
// list of the games fetched and what was done with each.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "shell/logic/xfcc_commands.h"

#include "xfcc/password_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qor {

// Runs a server exchange off the window's thread under a progress note ("ServerProgress")
// with Cancel; the window repaints and answers meanwhile, and the call returns when the job
// has ended (at once after Cancel, as the transport gives up within a second).
ServerWork ProgressWork(QWidget* parent);

// The confirmation of Send move: what will be sent, in words, with a box for a message to
// the opponent and the choices a server allows (offer a draw with the move, accept the
// opponent's offer when the server shows one, claim a draw, resign). OK is offered only
// for a choice that can be sent.
class TSendMoveForm final : public QDialog {
    Q_OBJECT
  public:
    explicit TSendMoveForm(QWidget* parent);
    std::optional<xfcc::SendChoice> Choose(const SendDialogState& state);
    // Shows the dialog filled from the state, without running it (the tests, screenshots).
    void Prepare(const SendDialogState& state);
    xfcc::SendChoice Choice() const;
    void UpdateQuestion();

  private:
    SendDialogState state_;
    QLabel* question_;
    QLabel* opponentMessage_;
    QLineEdit* message_;
    QCheckBox* offerDraw_;
    QCheckBox* acceptDraw_;
    QCheckBox* claimDraw_;
    QCheckBox* resign_;
    QPushButton* ok_;
};

class TServerAccountsForm final : public QDialog {
    Q_OBJECT
  public:
    TServerAccountsForm(QWidget* parent, Session& session, const xfcc::PasswordStore& store);
    // Tools > Server accounts: the accounts of the settings, edited; OK keeps them.
    void Execute();
    // The grid filled from the settings, the password box and the notes empty.
    void Load();
    // Keep password: the password box's text for the chosen row's account, into the store.
    void KeepPassword();
    // OK: the accounts checked (a name each, no name twice, an http or https address, a user
    // name) and kept in the settings; a problem is shown in the dialog, which stays open.
    void accept() override;

  private:
    void AddRow(const QString& name, const QString& url, const QString& user);

    Session& session_;
    const xfcc::PasswordStore& store_;
    QTableWidget* grid_;
    QLineEdit* password_;
    QLabel* passwordState_;
    QLabel* problem_;
};

class TFetchGamesForm final : public QDialog {
    Q_OBJECT
  public:
    // openGame opens a fetched game file in the main window.
    TFetchGamesForm(QWidget* parent, Session& session,
                    std::function<std::optional<std::string>(const ServerAccount&)> password,
                    std::function<void(const std::string&)> openGame);
    // Tools > Fetch my games.
    void Execute();
    void Load();
    void Fetch();
    // The rows again in the order the sort box names (my time left, time per move left).
    void ShowRows();
    // The runner of the exchange (the progress note; the tests may give their own).
    void SetWork(ServerWork work) { work_ = std::move(work); }

  private:
    Session& session_;
    ServerWork work_;
    QComboBox* sort_;
    std::vector<xfcc::FetchRow> rows_;
    std::filesystem::path folder_;
    std::function<std::optional<std::string>(const ServerAccount&)> password_;
    std::function<void(const std::string&)> openGame_;
    QComboBox* server_;
    QTableWidget* grid_;
    QPlainTextEdit* messages_;
    std::vector<std::string> files_;  // of the rows, full paths
};

}  // namespace qor
