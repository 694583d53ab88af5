/*
 * Holds the dialogs for correspondence chess servers and the runner that keeps the window alive
 * while a server job works. The send form turns its boxes into a choice and has the caller's
 * preview judge it after each change. The accounts form edits a copy of the account list in a grid
 * and writes it to the session settings only when accepted. The fetch form reads that list, runs
 * the fetch through ProgressWork and shows the rows sorted by time left, with files_ tying each
 * grid row to its game file.
 */
#include "shell/xfcc_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <thread>

#include "shell/logic/settings_file.h"
#include "shell/logic/xfcc_commands.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

// A table cell that was never given an item returns null and counts as empty. Texts leave the grid
// as cleaned Windows-1252, so the checks in accept compare them in the form in which they are
// saved.
std::string CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item != nullptr ? CleanAccountField(ToCp1252(item->text())) : std::string();
}

}  // namespace

// The returned function blocks its caller until the job has returned, while a local event loop
// keeps the window painting and the Cancel button working. It keeps the bare parent pointer, so it
// must not be called after that widget is gone.
ServerWork ProgressWork(QWidget* parent) {
    return [parent](const std::string& note, const ServerJob& job) {
        std::atomic<bool> cancel{false};
        // Minimum and maximum both 0 make the bar a busy indicator, since the job reports no
        // progress.
        QProgressDialog progress(FromCp1252(note), "Cancel", 0, 0, parent);
        progress.setObjectName("ServerProgress");
        progress.setWindowTitle("Correspondence server");
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        // Cancel only raises the flag. The job has to look at it and return by itself, and until
        // then the loop below goes on running.
        QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                         [&cancel] { cancel = true; });
        QEventLoop loop;
        // The job touches no widget: it talks to the server and writes files, nothing else.
        std::thread worker([&] {
            job(cancel);
            // The loop belongs to the calling thread, so the worker posts the quit to it instead
            // of calling it directly. A job that ends before exec has started loses nothing: the
            // posted call waits in the queue and is handled once the loop runs.
            QMetaObject::invokeMethod(
                &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
        progress.show();
        loop.exec();
        // The worker holds references to the flag, the loop and the job, so it must have ended
        // before this function returns and they go out of scope. A std::thread destroyed without a
        // join would also end the program.
        worker.join();
    };
}

// Builds the controls once; Prepare sets them for each move. Until then state_ has no preview, and
// UpdateQuestion does nothing.
TSendMoveForm::TSendMoveForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TSendMoveForm");
    setWindowTitle("Send move");
    auto* layout = new QVBoxLayout(this);
    opponentMessage_ = new QLabel(this);
    opponentMessage_->setObjectName("OpponentMessage");
    opponentMessage_->setWordWrap(true);
    layout->addWidget(opponentMessage_);
    auto* messageRow = new QHBoxLayout;
    messageRow->addWidget(new QLabel("Message to the opponent:", this));
    message_ = new QLineEdit(this);
    message_->setObjectName("Message");
    // Kept as the comment of the move with its prefix, within the comment's width.
    message_->setMaxLength(
        static_cast<int>(decltype(MoveNode::Comment)::Capacity() - xfcc::kMessagePrefix.size()));
    messageRow->addWidget(message_, 1);
    layout->addLayout(messageRow);
    offerDraw_ = new QCheckBox("&Offer a draw with the move", this);
    offerDraw_->setObjectName("OfferDraw");
    acceptDraw_ = new QCheckBox("&Accept the opponent's draw offer (no move)", this);
    acceptDraw_->setObjectName("AcceptDraw");
    claimDraw_ = new QCheckBox("&Claim a draw (third repetition or 50 moves)", this);
    claimDraw_->setObjectName("ClaimDraw");
    resign_ = new QCheckBox("&Resign the game (no move)", this);
    resign_->setObjectName("Resign");
    for (QCheckBox* box : {offerDraw_, acceptDraw_, claimDraw_, resign_}) {
        layout->addWidget(box);
        // The toggled signal also comes from setChecked, so the question follows changes made by
        // code as well as clicks.
        connect(box, &QCheckBox::toggled, this, &TSendMoveForm::UpdateQuestion);
    }
    connect(message_, &QLineEdit::textChanged, this, &TSendMoveForm::UpdateQuestion);
    question_ = new QLabel(this);
    question_->setObjectName("Question");
    question_->setWordWrap(true);
    question_->setMinimumHeight(48);
    QFont bold = question_->font();
    bold.setBold(true);
    question_->setFont(bold);
    layout->addWidget(question_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText("&Send");
    ok_->setObjectName("SendButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 300);
}

// Resets the form for one game. The state is stored first because clearing the boxes and the
// message can already trigger UpdateQuestion, which must ask the new preview and not the one of
// the previous game.
void TSendMoveForm::Prepare(const SendDialogState& state) {
    state_ = state;
    opponentMessage_->setText(state.opponentMessage.empty()
                                  ? QString("No message from the opponent.")
                                  : "The opponent's message: " + FromCp1252(state.opponentMessage));
    for (QCheckBox* box : {offerDraw_, acceptDraw_, claimDraw_, resign_})
        box->setChecked(false);
    message_->clear();
    acceptDraw_->setEnabled(state.drawOffered);
    acceptDraw_->setToolTip(state.drawOffered ? "The server shows a draw offer to you"
                                              : "The server shows no draw offer");
    // A draw offer travels with a move, so without a move the box cannot be used.
    offerDraw_->setEnabled(!state.move.empty());
    // Called explicitly because no signal comes when the boxes and the message were already clear,
    // and because the enabled state set above counts in Choice.
    UpdateQuestion();
}

// Gathers the widgets into a choice, both for the preview and for the final answer, so what is
// sent is what the question described.
xfcc::SendChoice TSendMoveForm::Choice() const {
    xfcc::SendChoice choice;
    choice.message = CleanAccountField(ToCp1252(message_->text()));
    // The message goes along in two forms: Windows-1252, where ő is folded to ö, and UTF-8, which
    // keeps the letter as typed. The second is filled only if something is left of the first after
    // cleaning.
    if (!choice.message.empty()) choice.messageUtf8 = message_->text().trimmed().toStdString();
    choice.offerDraw = offerDraw_->isChecked();
    choice.acceptDraw = acceptDraw_->isChecked() && acceptDraw_->isEnabled();
    choice.claimDraw = claimDraw_->isChecked();
    choice.resign = resign_->isChecked();
    return choice;
}

// Asks the preview whether the present choice can be sent. A plan shows its question and enables
// Send; a refusal shows its reason in red and disables Send, so a refused choice cannot be
// accepted with the button.
void TSendMoveForm::UpdateQuestion() {
    if (!state_.preview) return;
    const xfcc::PlanOutcome planned = state_.preview(Choice());
    question_->setText(FromCp1252(planned.plan ? planned.plan->question : planned.refusal));
    question_->setStyleSheet(planned.plan ? QString() : QString("color: red"));
    ok_->setEnabled(planned.plan.has_value());
}

std::optional<xfcc::SendChoice> TSendMoveForm::Choose(const SendDialogState& state) {
    Prepare(state);
    if (exec() != QDialog::Accepted) return std::nullopt;
    // The dialog is hidden by now, but its widgets still hold the values the user accepted.
    return Choice();
}

// The grid is a working copy: adding, editing and removing rows leaves the session's accounts
// alone until accept has checked them all.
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
        AddRow({}, "https://", {});
        grid_->setCurrentCell(grid_->rowCount() - 1, 0);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // With no row chosen currentRow is -1 and nothing is removed.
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
    // accept is virtual, so this connection reaches the override below, and OK closes the dialog
    // only when the accounts pass its checks.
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

// Refills the grid from the settings, which drops edits left from a cancelled run, and empties the
// password box and both message lines.
void TServerAccountsForm::Load() {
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

// Stores the password for the name and user name as they stand in the chosen row, even if that row
// is not saved yet. This happens at once and not on OK, so Cancel does not take it back.
void TServerAccountsForm::KeepPassword() {
    const int row = grid_->currentRow();
    const std::string name = row >= 0 ? CellText(grid_, row, 0) : std::string();
    const std::string user = row >= 0 ? CellText(grid_, row, 2) : std::string();
    if (name.empty() || user.empty()) {
        passwordState_->setText("Choose an account with a name and a user name first.");
        return;
    }
    std::string where;
    const bool kept = store_.Store(name, user, password_->text().toStdString(), &where);
    // The typed password is cleared whether or not it could be kept, so it does not linger in the
    // box.
    password_->clear();
    passwordState_->setText(kept ? FromCp1252("Password of " + name + " kept in " + where)
                                 : FromCp1252("The password could not be kept anywhere"));
}

// Checks the rows from top to bottom and collects them in a separate list. The first bad row is
// selected, its problem is shown and the dialog stays open with the session's accounts unchanged.
void TServerAccountsForm::accept() {
    std::vector<ServerAccount> accounts;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        ServerAccount account{CellText(grid_, row, 0), CellText(grid_, row, 1),
                              CellText(grid_, row, 2)};
        if (account.name.empty() && account.user.empty() &&
            (account.url.empty() || account.url == "https://"))
            continue;  // a row added and left empty
        QString problem;
        if (account.name.empty()) problem = "Every account needs a name.";
        // A row is compared with the rows accepted above it, so of two equal names the lower row
        // is the one reported.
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
        // Reading stops once the limit is reached; rows below that point are neither checked nor
        // saved.
        if (accounts.size() == kMaxServerAccounts) break;
    }
    session_.settings.serverAccounts = std::move(accounts);
    QDialog::accept();
}

// The two callbacks come from the caller: password supplies the password for an account, or
// nothing to stop the fetch, and openGame receives the path of the game that was double-clicked.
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

    top->addWidget(new QLabel("Sort by:", this));
    sort_ = new QComboBox(this);
    sort_->setObjectName("Sort");
    sort_->addItems({"My time left", "Time per move left"});
    top->addWidget(sort_);
    // Connected after addItems on purpose: the first item added changes the current index, and
    // ShowRows would then run before grid_ exists.
    connect(sort_, &QComboBox::currentIndexChanged, this, &TFetchGamesForm::ShowRows);

    grid_ = new QTableWidget(0, 10, this);
    grid_->setObjectName("GamesGrid");
    // The order of the headings is shared with the cell list in ShowRows, which also addresses My
    // time as column 4 and Message as column 8. A column added or moved has to be changed in all
    // these places.
    grid_->setHorizontalHeaderLabels({"Game", "File", "Players", "To move", "My time", "Their time",
                                      "Time control", "Rating", "Message", "Done"});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setWordWrap(false);
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // files_ is filled in the same order as the grid rows, so the row number is its index. The
        // grid must not be sorted by other means than ShowRows, or the wrong game would open.
        if (row < 0 || row >= static_cast<int>(files_.size())) return;
        // The dialog is closed first, so the game opens without this window in front of it.
        accept();
        openGame_(files_[row]);
    });
    layout->addWidget(new QLabel(
        "Double-click a game to open it. My time in red with \"!\": it runs out within 5 days.",
        this));

    messages_ = new QPlainTextEdit(this);
    messages_->setObjectName("Messages");
    messages_->setReadOnly(true);
    messages_->setMaximumHeight(110);
    layout->addWidget(messages_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1000, 460);
    work_ = ProgressWork(this);
}

void TFetchGamesForm::Execute() {
    Load();
    exec();
}

// Fills the server box in the order of the settings, because Fetch uses the box's index directly
// as an index into that list. Without accounts the box has no current item and the message says
// where to add one.
void TFetchGamesForm::Load() {
    server_->clear();
    for (const ServerAccount& account : session_.settings.serverAccounts)
        server_->addItem(FromCp1252(account.name));
    grid_->setRowCount(0);
    files_.clear();
    messages_->setPlainText(server_->count() == 0
                                ? "No server account yet: add one in Tools > Server accounts."
                                : QString());
}

// Runs one fetch for the chosen account. It returns quietly, leaving the listing as it is, when no
// server is chosen, no password is given or the command did not run.
void TFetchGamesForm::Fetch() {
    const int index = server_->currentIndex();
    if (index < 0 || index >= static_cast<int>(session_.settings.serverAccounts.size())) return;
    // A copy, so the account stays the same through the password callback and the fetch, whatever
    // happens to the settings list meanwhile.
    const ServerAccount account = session_.settings.serverAccounts[index];
    const std::optional<std::string> password = password_(account);
    if (!password) return;
    const XfccFetchResult result =
        FetchGamesCommand(session_, account, *password, xfcc::TransportOptions{}, work_);
    if (!result.ran) return;
    rows_ = result.outcome.rows;
    // Must be set before ShowRows, which joins it with each row's file name to make the path to
    // open.
    folder_ = xfcc::ServerFolder(session_.app.startDirectory.Str(), account.name);
    ShowRows();
    QString text;
    for (const std::string& message : result.outcome.messages)
        text += FromCp1252(message) + "\n";
    // The summary appears only when the fetch returned no messages of its own, for example "12
    // games fetched from" and the account's name.
    if (text.isEmpty())
        text = QString::number(result.outcome.rows.size()) + " games fetched from " +
               FromCp1252(account.name) +
               (result.reloadedOpenGame ? "; the open game was read again." : ".");
    messages_->setPlainText(text);
}

// Rebuilds the grid from rows_, after a fetch and whenever the sort order is changed, without
// asking the server again. The date is read once so that all the times in one listing are reckoned
// from the same day.
void TFetchGamesForm::ShowRows() {
    const Date today = session_.platform.Today();
    const bool perMove = sort_->currentIndex() == 1;
    // Pointers are sorted instead of the rows, so rows_ keeps the order of the fetch and must not
    // change while this method runs.
    std::vector<const xfcc::FetchRow*> order;
    for (const xfcc::FetchRow& row : rows_)
        order.push_back(&row);
    // A game without a known time gets the largest value and goes to the end: 300, unknown and 120
    // minutes are listed as 120, 300, unknown. The stable sort leaves games with equal times in
    // the order of rows_.
    auto key = [&](const xfcc::FetchRow* row) {
        const std::optional<long> minutes =
            perMove ? MinutesPerMoveLeft(row->record, today) : MyMinutesNow(row->record, today);
        return minutes.value_or(std::numeric_limits<long>::max());
    };
    std::stable_sort(
        order.begin(), order.end(),
        [&](const xfcc::FetchRow* a, const xfcc::FetchRow* b) { return key(a) < key(b); });
    grid_->setRowCount(0);
    files_.clear();
    for (const xfcc::FetchRow* row : order) {
        const ServerGameRecord& r = row->record;
        const int at = grid_->rowCount();
        grid_->insertRow(at);
        // The column shows the total time left under both sort orders; the time per move only
        // decides the order.
        const std::optional<long> mine = MyMinutesNow(r, today);
        const bool runsShort = TimeRunsShort(r, today);
        // The rating shown is the opponent's, so it is Black's when the user has White.
        const std::optional<int> rating = r.hasWhite ? r.blackElo : r.whiteElo;
        // The game id, players and state are read as UTF-8, while the time control and message are
        // Windows-1252 and go through FromCp1252. Missing times and ratings give empty cells, so
        // every column still has an item for the code below.
        const QStringList cells{
            QString::fromStdString(row->gameId),
            FromPathText(row->file),
            QString::fromStdString(row->players),
            row->myTurn ? "my move" : "opponent's move",
            mine ? QString::fromStdString(ClockText(mine)) + (runsShort ? " !" : "") : QString(),
            r.opponentMinutes ? QString::fromStdString(ClockText(r.opponentMinutes)) : QString(),
            FromCp1252(r.timeControl),
            rating ? QString::number(*rating) : QString(),
            FromCp1252(r.message),
            QString::fromStdString(row->state)};
        for (int column = 0; column < cells.size(); ++column)
            grid_->setItem(at, column, new QTableWidgetItem(cells[column]));
        if (runsShort) {
            grid_->item(at, 4)->setForeground(Qt::red);
            grid_->item(at, 4)->setToolTip("My time runs out within 5 days");
        }
        // Words do not wrap in the grid, so the tooltip gives the message in full when its cell is
        // too narrow.
        if (!r.message.empty()) grid_->item(at, 8)->setToolTip(FromCp1252(r.message));
        // Added once per grid row and in the same order, which is what the double-click handler
        // relies on.
        files_.push_back((folder_ / row->file).string());
    }
    // Every column as wide as its widest cell, so that no time left is cut.
    grid_->resizeColumnsToContents();
}

}  // namespace qor
