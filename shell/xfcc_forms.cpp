/*
 * Holds two modal dialogs over the server accounts in the session's settings: one edits them, the
 * other fetches games from one of them. The editor works on a copy in its grid, which Load fills
 * and accept checks and writes back, so Cancel leaves the accounts as they were; a password goes
 * to the store at once and Cancel does not take it back. The fetch dialog runs FetchGamesCommand
 * for the chosen account and keeps a list of file paths in step with its grid rows, so that a
 * double click finds the game to open.
 */
#include "shell/xfcc_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shell/logic/settings_file.h"
#include "shell/logic/xfcc_commands.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// Reads a cell in the cleaned form that accept checks and saves and that KeepPassword uses as the
// key. A cell without an item counts as empty.
std::string CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? CleanAccountField(ToCp1252(item->text())) : std::string();
}

}  // namespace

std::function<void(bool)> WaitCursorSignal() {
    // Qt keeps override cursors on a stack, so each call with true needs a later one with false,
    // or the wait cursor stays.
    return [](bool busy) {
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
}

TServerAccountsForm::TServerAccountsForm(QWidget* parent, Session& session,
                                         const xfcc::PasswordStore& store)
    : QDialog(parent), session_(session), store_(store) {
    setObjectName("TServerAccountsForm");
    setWindowTitle("Server accounts");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("Correspondence servers (Xfcc), e.g. "
                   "https://www.iccf.com/XfccBasic.asmx",
                   this));
    // The order name, address, user name is relied on by number in AddRow, KeepPassword and
    // accept.
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName("AccountsGrid");
    grid_->setHorizontalHeaderLabels({"Name", "Address", "User name"});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(1, 320);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_);

    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton("&Add", this);
    auto* remove = new QPushButton("&Remove", this);
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    layout->addLayout(rowButtons);
    connect(add, &QPushButton::clicked, this, [this] {
        // The prefix saves typing; accept drops a row that holds nothing else.
        AddRow({}, "https://", {});
        // The new row becomes the current one, which is the row that Remove and Keep password act
        // on.
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // Without a current cell the row is -1 and nothing is removed. Only the grid changes here;
        // the settings follow when accept succeeds.
        if (grid_->currentRow() >= 0) grid_->removeRow(grid_->currentRow());
    });

    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(new QLabel("Password of the chosen account:", this));
    password_ = new QLineEdit(this);
    password_->setObjectName("Password");
    password_->setEchoMode(QLineEdit::Password);
    passwordRow->addWidget(password_);
    auto* keep = new QPushButton("&Keep password", this);
    passwordRow->addWidget(keep);
    layout->addLayout(passwordRow);
    passwordState_ = new QLabel(this);
    passwordState_->setObjectName("PasswordState");
    layout->addWidget(passwordState_);
    problem_ = new QLabel(this);
    problem_->setObjectName("Problem");
    problem_->setStyleSheet("color: red");
    layout->addWidget(problem_);
    connect(keep, &QPushButton::clicked, this, &TServerAccountsForm::KeepPassword);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK runs this class's version with its checks, and the dialog stays
    // open when one fails.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 360);
}

void TServerAccountsForm::AddRow(const QString& name, const QString& url, const QString& user) {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    grid_->setItem(row, 0, new QTableWidgetItem(name));
    grid_->setItem(row, 1, new QTableWidgetItem(url));
    grid_->setItem(row, 2, new QTableWidgetItem(user));
}

void TServerAccountsForm::Load() {
    // Rows from an earlier showing must go first, because AddRow appends.
    grid_->setRowCount(0);
    for (const ServerAccount& account : session_.settings.serverAccounts)
        AddRow(FromCp1252(account.name), FromCp1252(account.url), FromCp1252(account.user));
    password_->clear();
    passwordState_->clear();
    problem_->clear();
}

void TServerAccountsForm::Execute() {
    Load();
    exec();
}

// Takes the names from the grid and not from the settings, so a password can be kept for a row
// that OK has not saved yet.
void TServerAccountsForm::KeepPassword() {
    const int row = grid_->currentRow();
    // With no row chosen both texts stay empty, and the test below answers with the hint.
    const std::string name = row >= 0 ? CellText(grid_, row, 0) : std::string();
    const std::string user = row >= 0 ? CellText(grid_, row, 2) : std::string();
    if (name.empty() || user.empty()) {
        passwordState_->setText("Choose an account with a name and a user name first.");
        return;
    }
    std::string where;
    // The password is passed on as UTF-8, while the names are Windows-1252. The store fills in
    // where, which the message shows on success.
    const bool kept = store_.Store(name, user, password_->text().toStdString(), &where);
    // The field is emptied even when the store refused, so the password has to be typed again for
    // another try.
    password_->clear();
    passwordState_->setText(kept ? FromCp1252("Password of " + name + " kept in " + where)
                                 : FromCp1252("The password could not be kept anywhere"));
}

// Gathers the rows in a list of its own and replaces the settings only after the loop, so a failed
// check changes nothing and leaves the dialog open at the row concerned.
void TServerAccountsForm::accept() {
    std::vector<ServerAccount> accounts;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        ServerAccount account{CellText(grid_, row, 0), CellText(grid_, row, 1),
                              CellText(grid_, row, 2)};
        if (account.name.empty() && account.user.empty() &&
            (account.url.empty() || account.url == "https://"))
            continue;  // a row added and left empty
        // The last test that fails sets the message: a named row with both a bad address and no
        // user name is reported for the user name.
        QString problem;
        if (account.name.empty()) problem = "Every account needs a name.";
        // Compares with the rows already taken, so the lower of two equal names is the one marked.
        // Case counts: "Club" and "club" are two names.
        for (const ServerAccount& other : accounts)
            if (other.name == account.name)
                problem = "Two accounts are named " + FromCp1252(account.name) + ".";
        if (!account.url.starts_with("http://") && !account.url.starts_with("https://"))
            problem = "The address of " + FromCp1252(account.name) +
                      " must begin with http:// or https://.";
        if (account.user.empty()) problem = FromCp1252(account.name) + " needs a user name.";
        if (!problem.isEmpty()) {
            problem_->setText(problem);
            grid_->setCurrentCell(row, 0);
            return;
        }
        accounts.push_back(std::move(account));
        // Once the list is full the loop ends, and rows further down are neither checked nor
        // saved.
        if (accounts.size() == kMaxServerAccounts) break;
    }
    session_.settings.serverAccounts = std::move(accounts);
    // Must name the base class: a plain accept() would call this method again.
    QDialog::accept();
}

// The password function may return nothing, which calls off the fetch; openGame receives the path
// of the game's file.
TFetchGamesForm::TFetchGamesForm(
    QWidget* parent, Session& session,
    std::function<std::optional<std::string>(const ServerAccount&)> password,
    std::function<void(const std::string&)> openGame)
    : QDialog(parent),
      session_(session),
      password_(std::move(password)),
      openGame_(std::move(openGame)) {
    setObjectName("TFetchGamesForm");
    setWindowTitle("Fetch my games");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Server:", this));
    server_ = new QComboBox(this);
    server_->setObjectName("Server");
    top->addWidget(server_, 1);
    auto* fetch = new QPushButton("&Fetch", this);
    fetch->setObjectName("FetchButton");
    top->addWidget(fetch);
    layout->addLayout(top);
    connect(fetch, &QPushButton::clicked, this, &TFetchGamesForm::Fetch);

    grid_ = new QTableWidget(0, 6, this);
    grid_->setObjectName("GamesGrid");
    grid_->setHorizontalHeaderLabels({"Game", "File", "Players", "To move", "Time left", "Done"});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setColumnWidth(2, 220);
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The row is used directly as the index into files_, which is right only while the grid
        // keeps the order in which Fetch filled it.
        if (row < 0 || row >= static_cast<int>(files_.size())) return;
        // Hides the dialog before the game is opened. exec returns only after this handler has
        // ended, so openGame_ still runs inside Execute.
        accept();
        openGame_(files_[row]);
    });
    layout->addWidget(new QLabel("Double-click a game to open it.", this));

    messages_ = new QPlainTextEdit(this);
    messages_->setObjectName("Messages");
    messages_->setReadOnly(true);
    messages_->setMaximumHeight(110);
    layout->addWidget(messages_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(820, 460);
}

void TFetchGamesForm::Execute() {
    Load();
    exec();
}

void TFetchGamesForm::Load() {
    server_->clear();
    // Added in the order of the settings, because Fetch uses the position in the box as the index
    // of the account.
    for (const ServerAccount& account : session_.settings.serverAccounts)
        server_->addItem(FromCp1252(account.name));
    grid_->setRowCount(0);
    files_.clear();
    messages_->setPlainText(server_->count() == 0
                                ? "No server account yet: add one in Tools > Server accounts."
                                : QString());
}

void TFetchGamesForm::Fetch() {
    const int index = server_->currentIndex();
    // An empty box gives -1, so Fetch does nothing when there is no account.
    if (index < 0 || index >= static_cast<int>(session_.settings.serverAccounts.size())) return;
    // A copy, so the name used after the command stays valid even if the account list in the
    // session changes meanwhile.
    const ServerAccount account = session_.settings.serverAccounts[index];
    const std::optional<std::string> password = password_(account);
    if (!password) return;
    const XfccFetchResult result = FetchGamesCommand(session_, account, *password,
                                                     xfcc::TransportOptions{}, WaitCursorSignal());
    // The grid is cleared only below this point, so a fetch without a password or one that did not
    // run leaves the earlier games on view.
    if (!result.ran) return;
    grid_->setRowCount(0);
    files_.clear();
    const std::filesystem::path folder =
        xfcc::ServerFolder(session_.app.startDirectory.Str(), account.name);
    for (const xfcc::FetchRow& row : result.outcome.rows) {
        const int at = grid_->rowCount();
        grid_->insertRow(at);
        const QStringList cells{
            QString::fromStdString(row.gameId),   QString::fromStdString(row.file),
            QString::fromStdString(row.players),  row.myTurn ? "my move" : "opponent's move",
            QString::fromStdString(row.timeLeft), QString::fromStdString(row.state)};
        for (int column = 0; column < cells.size(); ++column)
            grid_->setItem(at, column, new QTableWidgetItem(cells[column]));
        // One path for each inserted row, so files_[at] belongs to grid row at. A folder
        // "games/Club" and a file "12.pgn" give "games/Club/12.pgn".
        files_.push_back((folder / row.file).string());
    }
    QString text;
    for (const std::string& message : result.outcome.messages)
        text += FromCp1252(message) + "\n";
    // The summary appears only when the command left no message. Three rows give "3 games fetched
    // from", the account's name, and then a full stop or the note that the open game was read
    // again.
    if (text.isEmpty())
        text = QString::number(result.outcome.rows.size()) + " games fetched from " +
               FromCp1252(account.name) +
               (result.reloadedOpenGame ? "; the open game was read again." : ".");
    messages_->setPlainText(text);
}

}  // namespace qor
