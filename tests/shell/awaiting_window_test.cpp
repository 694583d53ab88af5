// The window of games awaiting a move, through its controls: both tables filled from the
// games below the start folder, Enter on a row opens the game at its last move, and files
// that cannot be read are named.
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/awaiting_form.h"
#include "shell/logic/commands.h"
#include "shell/logic/settings_file.h"
#include "storage/game_file.h"
#include "storage/server_game_record.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// A game of mine as White after the given long forms; the last move carries the dates.
void WriteGame(const fs::path& file, std::initializer_list<std::string_view> moves,
               std::string_view received, std::string_view sent, std::string_view opponent) {
    HeadlessPlatform platform;
    Session writer(platform);
    NewGame(writer, false);
    RebuildLegalMoves(writer);
    for (std::string_view move : moves) {
        // A move is matched by the end of a list entry. A pawn move is given with a leading blank
        // where a piece has its letter, so " e2-e4" cannot match a piece going from e2 to e4.
        for (const std::string& entry : writer.app.legalMoves.longList) {
            if (std::string_view(entry).ends_with(move)) {
                AddOrFollowMove(writer, entry);
                break;
            }
        }
        // The list holds the moves of the position before the one just played, so it is built
        // again before the next move is looked up.
        RebuildLegalMoves(writer);
    }
    writer.app.currentNode->Received = received;
    writer.app.currentNode->Sent = sent;
    writer.header.White = "Me";
    writer.header.Black = opponent;
    writer.header.Tournament = "Email Cup";
    // With me as White, an even number of moves leaves the turn to me and an odd number leaves it
    // to the opponent. This decides the table: two moves put late.qor under MyMove, one puts
    // sent.qor under TheirMove.
    writer.header.IPlayed = PlayedAs::White;
    fs::create_directories(file.parent_path());
    // ASSERT_TRUE leaves only this helper; the calling test records the failure and goes on.
    ASSERT_TRUE(qor::WriteGame(writer, file.string()));
}

void SaveScreenshot(QWidget* widget, const char* name) {
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    const QString file = QDir(folderName).filePath(name);
    ASSERT_TRUE(widget->grab().save(file)) << file.toStdString();
}

class AwaitingWindow : public WindowTest {
  protected:
    // Looked up at each call instead of being kept, so the form found is that of the current
    // window, also after StartWindow has run again.
    TAwaitingForm* Form() { return window->findChild<TAwaitingForm*>("TAwaitingForm"); }
    QTableWidget* Table(const char* name) { return Form()->findChild<QTableWidget*>(name); }
};

TEST_F(AwaitingWindow, ListsBothSidesAndEnterOpensTheGameAtItsLastMove) {
    // A fixed date makes the waits countable: 1999.03.01 is 19 days back, 1999.03.18 two days and
    // 1999.03.10 ten.
    platform.clock.date = {1999, 3, 20};
    WriteGame(folder.Path() / "games" / "late.qor", {" e2-e4", " e7-e5"}, "1999.03.01", "",
              "M\xfcller");
    WriteGame(folder.Path() / "games" / "fresh.qor", {" d2-d4", " d7-d5"}, "1999.03.18", "",
              "Smith");
    WriteGame(folder.Path() / "games" / "sent.qor", {" c2-c4"}, "", "1999.03.10", "Jones");
    // Lies beside the good games, to show that one unreadable file is reported without keeping the
    // others out of the tables.
    std::ofstream(folder.Path() / "games" / "bad.qor") << "garbage\r\n";
    ASSERT_NE(Form(), nullptr);
    // The files are written after the window has started, so the form has to look over the folder
    // again.
    Form()->Refresh();

    QTableWidget* mine = Table("MyMove");
    // late.qor comes before fresh.qor, as 19 days of waiting are more than 2.
    ASSERT_EQ(mine->rowCount(), 2);
    EXPECT_EQ(mine->item(0, 0)->text(), "19");
    // The header was given the single byte FC for the umlaut; the table has to show it as the
    // Unicode letter.
    EXPECT_EQ(mine->item(0, 2)->text(), QString::fromUtf8("M\u00fcller"));
    EXPECT_EQ(mine->item(0, 3)->text(), "Email Cup");
    EXPECT_EQ(mine->item(0, 4)->text(), "1... e5");
    EXPECT_EQ(mine->item(0, 5)->text(), "games/late.qor");
    EXPECT_EQ(mine->item(1, 2)->text(), "Smith");
    QTableWidget* theirs = Table("TheirMove");
    ASSERT_EQ(theirs->rowCount(), 1);
    // For the opponent's move the days count from the sent date, 10 to 20 March, since this game
    // has no received date.
    EXPECT_EQ(theirs->item(0, 0)->text(), "10");
    EXPECT_EQ(theirs->item(0, 4)->text(), "1. c4");
    auto* unreadable = Form()->findChild<QLabel*>("Unreadable");
    EXPECT_FALSE(unreadable->isHidden());
    EXPECT_EQ(unreadable->text(), "Could not read: bad.qor");

    Form()->show();
    // Row 1 is fresh.qor. Choosing a row other than the first shows that Enter goes by the current
    // row.
    mine->setCurrentCell(1, 0);
    QTest::keyClick(mine, Qt::Key_Return);
    EXPECT_FALSE(Form()->isVisible());
    EXPECT_EQ(GetSession().app.gameFileName.View(),
              (folder.Path() / "games" / "fresh.qor").string());
    EXPECT_TRUE(GetSession().app.gameActive);
    // The second of the two moves is current, so the game opened at its end and not at the
    // starting position.
    EXPECT_EQ(CurrentLongMove(), " d7-d5");
}

TEST_F(AwaitingWindow, TheInfoMenuItemShowsTheLongFormWhenShortAlgebraicIsOff) {
    // The knight move has its piece letter where the pawn move has a blank.
    WriteGame(folder.Path() / "a.qor", {" e2-e4", "Ng8-f6"}, "", "", "Smith");
    QAction* item = window->ActionOf(Command::AwaitingMyMove);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "A&waiting my move");
    // Changed directly in the session, so the table shows the long form only after the Refresh
    // below.
    GetSession().settings.shortAlgebraic = false;
    Form()->Refresh();
    ASSERT_EQ(Table("MyMove")->rowCount(), 1);
    EXPECT_EQ(Table("MyMove")->item(0, 4)->text(), "1... Ng8-f6");
    EXPECT_TRUE(Form()->findChild<QLabel*>("Unreadable")->isHidden());
}

// The user's games kept elsewhere: the folder of the open game is looked over, a folder
// chosen in the window is kept in the settings file for the next start.
TEST_F(AwaitingWindow, LooksOverTheFolderOfTheUsersGamesAndKeepsTheOneChosen) {
    const fs::path elsewhere = folder.Path() / "elsewhere";
    const fs::path other = folder.Path() / "other";
    WriteGame(elsewhere / "open.qor", {" e2-e4", " e7-e5"}, "", "", "Smith");
    WriteGame(elsewhere / "second.qor", {" d2-d4", " d7-d5"}, "", "", "Jones");
    WriteGame(other / "third.qor", {" c2-c4", " c7-c5"}, "", "", "Brown");
    // Not below the start folder's own games: the start folder would list all three.
    platform.QueueOpenFile(elsewhere / "open.qor");
    window->RunCommand(Command::OpenGame);
    Form()->Refresh();
    EXPECT_EQ(Form()->findChild<QLabel*>("AwaitingFolder")->text().toStdString(),
              elsewhere.string());
    EXPECT_EQ(Table("MyMove")->rowCount(), 2) << "the games beside the open one";

    // Queued before the click, because the form asks for the folder while it handles the click.
    platform.QueueFolder(other);
    QTest::mouseClick(Form()->findChild<QPushButton*>("ChooseFolder"), Qt::LeftButton);
    // No Refresh is called: choosing the folder has to refill the table itself, from the two games
    // of elsewhere to the one of other.
    ASSERT_EQ(Table("MyMove")->rowCount(), 1);
    EXPECT_EQ(Table("MyMove")->item(0, 2)->text(), "Brown");
    EXPECT_EQ(GetSession().settings.awaitingFolder, other.string());

    // Kept over a restart, whatever game is open then.
    ASSERT_TRUE(WriteSettingsFile(GetSession()));
    // The choice can reach the new start only through the settings file written just before.
    StartWindow();
    EXPECT_EQ(GetSession().settings.awaitingFolder, other.string());
    Form()->Refresh();
    EXPECT_EQ(Table("MyMove")->rowCount(), 1);
}

TEST_F(AwaitingWindow, ServerGamesShowBothClocksAndComeByMyTimeLeft) {
    platform.clock.date = {2027, 1, 4};
    const fs::path games = folder.Path() / "ICCF";
    WriteGame(games / "101.qor", {" e2-e4", " e7-e5"}, "2027.01.01", "", "Otto");
    WriteGame(games / "102.qor", {" d2-d4", " d7-d5"}, "2027.01.03", "", "Anna");
    WriteGame(folder.Path() / "games" / "email.qor", {" c2-c4", " c7-c5"}, "2026.12.01", "",
              "Smith");
    // The records differ only in id, my remaining days and message, so the order of the server
    // games rests on my time alone.
    auto record = [](const char* id, long days, const char* message) {
        ServerGameRecord r;
        r.server = "ICCF";
        r.gameId = id;
        // The same date as the clock, so no day has passed since the fetch and 3 days left are
        // shown as 3d.
        r.fetched = Date{2027, 1, 4};
        r.myTurn = true;
        r.hasWhite = true;
        // Clocks are held in minutes: 3 days are 4320, and the opponent's 25 days are 36000, shown
        // as 25d.
        r.myMinutes = days * 24 * 60;
        r.opponentMinutes = 25L * 24 * 60;
        r.timeControl = "10/50d";
        r.blackElo = 2180;
        r.message = message;
        r.plies = 2;
        return r;
    };
    // Each record is written under the path of its game file, which ties the clocks to the row of
    // that game.
    ASSERT_TRUE(WriteServerRecord(games / "101.qor", record("101", 33, "")));
    ASSERT_TRUE(WriteServerRecord(games / "102.qor", record("102", 3, "Hello, draw?")));
    ASSERT_NE(Form(), nullptr);
    Form()->Refresh();
    QTableWidget* mine = Table("MyMove");
    ASSERT_EQ(mine->rowCount(), 3);
    EXPECT_EQ(mine->item(0, 2)->text(), "Anna");  // 3 days left, marked
    EXPECT_EQ(mine->item(0, 6)->text(), "3d !");
    EXPECT_EQ(mine->item(0, 6)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(mine->item(0, 7)->text(), "25d");
    EXPECT_EQ(mine->item(0, 8)->text(), "10/50d");
    EXPECT_EQ(mine->item(0, 9)->text(), "2180");
    EXPECT_EQ(mine->item(0, 10)->text(), "Hello, draw?");
    EXPECT_EQ(mine->item(1, 2)->text(), "Otto");
    EXPECT_EQ(mine->item(2, 2)->text(), "Smith");  // no server clock: after them
    EXPECT_EQ(mine->item(2, 6)->text(), "");
    Form()->resize(1100, 420);
    SaveScreenshot(Form(), "awaiting-server-clocks.png");

    // Now the days since the received date decide: Smith has waited 34, Otto 3 and Anna 1, the
    // reverse of the order by time left. The change of index has to sort the table without a
    // Refresh.
    Form()->findChild<QComboBox*>("Sort")->setCurrentIndex(2);  // the longest wait first
    EXPECT_EQ(mine->item(0, 2)->text(), "Smith");
    EXPECT_EQ(mine->item(1, 2)->text(), "Otto");
}

}  // namespace
}  // namespace qor::testing
