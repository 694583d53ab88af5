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

#include "xfcc/password_store.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace qor {

// The wait cursor while the logic talks to a server.
std::function<void(bool)> WaitCursorSignal();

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

  private:
    Session& session_;
    std::function<std::optional<std::string>(const ServerAccount&)> password_;
    std::function<void(const std::string&)> openGame_;
    QComboBox* server_;
    QTableWidget* grid_;
    QPlainTextEdit* messages_;
    std::vector<std::string> files_;  // of the rows, full paths
};

}  // namespace qor
