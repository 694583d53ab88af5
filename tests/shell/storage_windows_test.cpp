// The compression and restore windows driven through their controls: the grid's rows with
// the totals row, and the restore list's selection with its total. The logic behind them has
// its own tests; these check that the windows show it and pass the clicks on.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <fstream>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/compress_form.h"
#include "shell/restore_form.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// A game line of `plies` moves, each with a comment, saved to the file.
void WriteGameLine(const fs::path& file, int plies, int seed = 0) {
    // The game is built in a session and platform of its own, so the window under test and its
    // recorded messages are untouched.
    HeadlessPlatform platform;
    Session writer(platform);
    NewGame(writer, false);
    RebuildLegalMoves(writer);
    // The loop also ends early when a side has no legal move, so a line can be shorter than
    // `plies`; this also keeps the modulo below from dividing by zero.
    for (int i = 0; i < plies && !writer.app.legalMoves.longList.empty(); ++i) {
        const auto& list = writer.app.legalMoves.longList;
        // The pick is repeatable: with 20 legal moves, i = 3 and seed 0, 21 % 20 takes entry 1. At
        // i = 0 the index comes from the seed alone, so different small seeds part at the first
        // move.
        AddOrFollowMove(writer, list[static_cast<std::size_t>(i * 7 + seed) % list.size()]);
        writer.app.currentNode->Comment = "Received 12 Mar 99, sent 14 Mar 99";
        // The list still describes the position before the move just added, so it has to be
        // rebuilt before the next turn picks from it.
        RebuildLegalMoves(writer);
    }
    // A failed ASSERT leaves this helper but not the calling test, which carries on and fails
    // later on the missing file.
    ASSERT_TRUE(WriteGame(writer, file.string()));
}

// The main window owns both forms and they are looked up by object name, so a lookup gives null
// when no such child exists. The tests that go deepest into a form assert the pointer first.
class StorageWindows : public WindowTest {
  protected:
    TCompressForm* Compress() { return window->findChild<TCompressForm*>("TCompressForm"); }
    TRestoreForm* Restore() { return window->findChild<TRestoreForm*>("TRestoreForm"); }

    // Clicks the line of DirList that stands for the folder.
    void ClickFolder(const fs::path& target) {
        auto* list = Compress()->findChild<QListWidget*>("DirList");
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            // The text is trimmed because a line may carry blanks around the folder's name. Only
            // the last part of the path is compared, so with two folders of the same name the
            // upper line is clicked.
            if (item->text().trimmed() == QString::fromStdString(target.filename().string())) {
                // visualItemRect gives viewport coordinates, so the click has to go to the
                // viewport and not to the list widget around it.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualItemRect(item).center());
                return;
            }
        }
        // This records a failure without ending the test, so the checks after the call still run
        // with the old folder chosen.
        ADD_FAILURE() << "no line for " << target;
    }
};

TEST_F(StorageWindows, CompressGridEndsWithItsTotalsRow) {
    const fs::path games = folder.Path() / "games";
    fs::create_directories(games);
    WriteGameLine(games / "a.qor", 80);
    // The upper-case extension is deliberate input: the count of 3 files further down holds only
    // if the extension is matched without regard to case.
    WriteGameLine(games / "b.QOR", 60);
    WriteGameLine(games / "c.qor", 1);  // too small to gain: "Ignored"

    TCompressForm* form = Compress();
    ASSERT_NE(form, nullptr);
    form->Activate();
    form->show();
    EXPECT_EQ(form->windowTitle(), "QOR Compression");
    auto* fileBox = form->findChild<QListWidget*>("FileBox");
    auto* doIt = form->findChild<QPushButton*>("DoIt");
    auto* grid = form->findChild<QTableWidget*>("CGrid");
    // Until a folder is chosen there is nothing to list or report, so both the file list and the
    // grid start hidden.
    EXPECT_FALSE(fileBox->isVisible());
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Name");
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "New/Old %");
    EXPECT_EQ(grid->columnWidth(0), 380);
    EXPECT_EQ(grid->columnWidth(3), 72);

    ClickFolder(games);
    EXPECT_TRUE(fileBox->isVisible());
    EXPECT_EQ(fileBox->count(), 3);
    EXPECT_EQ(form->findChild<QLabel*>("FCount")->text(), "3 files");

    // No wait follows, so the whole compression has to be finished when the click returns.
    QTest::mouseClick(doIt, Qt::LeftButton);
    // Three files plus the totals make four rows. This is an ASSERT because the lines below
    // dereference items up to row 3.
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(form->findChild<QPushButton*>("Abandon")->isVisible());
    EXPECT_FALSE(form->findChild<QProgressBar*>("Gauge")->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton*>("OKBtn")->isEnabled());
    // Row 2 is c.qor, so the rows follow the order of the file names, and a file that gains
    // nothing still gets a row.
    EXPECT_EQ(grid->item(2, 3)->text(), "Ignored");

    // The totals are the compressed files' sizes, the ignored one left out.
    long long old = 0;
    long long now = 0;
    // Rows 0 and 1 are a.qor and b.QOR. Column 0 holds a path that can be opened, column 1 the old
    // size and column 2 the new one.
    for (int row = 0; row < 2; ++row) {
        // Comparing with the size on disk shows that the file named in the row really was
        // replaced, not just measured.
        EXPECT_EQ(fs::file_size(fs::path(grid->item(row, 0)->text().toStdString())),
                  grid->item(row, 2)->text().toULongLong());
        old += grid->item(row, 1)->text().toLongLong();
        now += grid->item(row, 2)->text().toLongLong();
    }
    EXPECT_EQ(grid->item(3, 0)->text(), "Total (compressed files)");
    EXPECT_EQ(grid->item(3, 1)->text().toLongLong(), old);
    EXPECT_EQ(grid->item(3, 2)->text().toLongLong(), now);
    // The ratio comes from the two sums, not from averaging the rows' percentages: 450 of 1000
    // bytes gives "45.0". The width of four pads a smaller value with a blank, as in " 5.0", and
    // the cell must match that too.
    EXPECT_EQ(
        grid->item(3, 3)->text(),
        QString::asprintf("%4.1f", static_cast<double>(now) * 100.0 / static_cast<double>(old)));
    EXPECT_TRUE(platform.messages.empty());

    // Opened again, the dialog starts afresh at the start folder with an empty grid.
    form->Activate();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_TRUE(doIt->isVisible());
    EXPECT_FALSE(doIt->isEnabled());
    form->hide();
}

TEST_F(StorageWindows, CompressWindowScreenshot) {
    const fs::path games = folder.Path() / "Corr Games";
    fs::create_directories(games);
    // The five games have at most 20, 45, 70, 95 and 120 plies, and k as the seed gives them
    // different moves, so the rows of the picture differ in size.
    for (int k = 0; k < 5; ++k)
        WriteGameLine(games / ("game0" + std::to_string(k + 1) + ".qor"), 20 + 25 * k, k);
    TCompressForm* form = Compress();
    form->Activate();
    form->show();
    ClickFolder(games);
    // Pending layout and paint events are handled first, so that the grab shows the list after the
    // click.
    QApplication::processEvents();
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    // Saving an image does not create missing folders, so the folder has to exist before the first
    // save.
    QDir().mkpath(folderName);
    const QString folders = QDir(folderName).filePath("compress_window_folders.png");
    ASSERT_TRUE(form->grab().save(folders)) << folders.toStdString();
    std::printf("screenshot: %s\n", qPrintable(folders));
    QTest::mouseClick(form->findChild<QPushButton*>("DoIt"), Qt::LeftButton);
    QApplication::processEvents();
    const QString file = QDir(folderName).filePath("compress_window.png");
    ASSERT_TRUE(form->grab().save(file)) << file.toStdString();
    std::printf("screenshot: %s\n", qPrintable(file));
    form->hide();
}

TEST_F(StorageWindows, RestoreListSelectionAndItsTotal) {
    const fs::path backup = folder.Path() / "19990307.bck";
    {
        // The inner block closes the stream, which flushes it to disk before the form reads the
        // file.
        std::ofstream out(backup, std::ios::binary);
        out << "%*\\Riduzure.ini\r\nSX5\r\n"                     // 5 bytes
            << "%%\\Corr Games\\g (2).qor\r\nU-\r\n2 LEXW*\r\n"  // 4 + 9 bytes
            << "%%\\empty.qor\r\n"                               // no content: not listed
            << "%%\\notes.tra\r\nabc\r\n";                       // 5 bytes
    }
    TRestoreForm* form = Restore();
    ASSERT_NE(form, nullptr);
    // The answer is queued first because Activate asks for the backup file as it runs.
    platform.QueueOpenFile(backup);
    form->Activate();
    form->show();
    auto* list = form->findChild<QListWidget*>("ListFiles");
    auto* total = form->findChild<QLabel*>("TotalSize");
    // Four entries were written but the one without content is left out, so notes.tra has index 2.
    // The item lookups below depend on this count.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "\\Corr Games\\g (2).qor -- (13)");
    EXPECT_EQ(list->selectedItems().size(), 3);
    // The sizes count the line ends as well: 5 + 13 + 5 = 23. All files start selected.
    EXPECT_EQ(total->text(), "23 of 23 bytes selected");
    EXPECT_TRUE(form->windowTitle().startsWith("Restoring from "));
    EXPECT_TRUE(form->findChild<QPushButton*>("Restore")->isEnabled());

    // A click takes one file out of the selection, another puts it back.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(1)).center());
    // The 13 bytes of the second entry leave the sum: 23 - 13 = 10. The other two stay selected,
    // so a plain click toggles one line instead of replacing the selection.
    EXPECT_EQ(total->text(), "10 of 23 bytes selected");
    QTest::mouseClick(form->findChild<QPushButton*>("Deselect"), Qt::LeftButton);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(total->text(), "0 of 23 bytes selected");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(total->text(), "5 of 23 bytes selected");

    // Only the selected file is written.
    QTest::mouseClick(form->findChild<QPushButton*>("Restore"), Qt::LeftButton);
    // The names in the backup are relative to the working folder, so "\notes.tra" lands directly
    // in it. For the unselected game not even its folder is made.
    EXPECT_TRUE(fs::exists(folder.Path() / "notes.tra"));
    EXPECT_FALSE(fs::exists(folder.Path() / "Corr Games"));
    // The text has no singular form, so one file also gives "1 files".
    EXPECT_EQ(platform.MessageTexts().back(), "1 files restored");

    // The form stays usable after a restore, with its list still filled.
    QTest::mouseClick(form->findChild<QPushButton*>("SelectAll"), Qt::LeftButton);
    EXPECT_EQ(list->selectedItems().size(), 3);
    EXPECT_EQ(total->text(), "23 of 23 bytes selected");
    form->hide();
}

TEST_F(StorageWindows, RestoreOpenCancelledLeavesAnEmptyList) {
    TRestoreForm* form = Restore();
    // An empty optional stands for the user cancelling the file dialog.
    platform.QueueOpenFile(std::nullopt);
    form->Activate();
    // The title keeps its general wording; the form that begins with "Restoring from" appears once
    // a file has been chosen.
    EXPECT_EQ(form->windowTitle(), "Restore from BCK file");
    EXPECT_EQ(form->findChild<QListWidget*>("ListFiles")->count(), 0);
    EXPECT_FALSE(form->findChild<QPushButton*>("Restore")->isEnabled());
    EXPECT_EQ(form->findChild<QLabel*>("Title")->text(),
              QString::fromStdString("Filename (less " + GetSession().app.startDirectory.Str() +
                                     ") -- (size)"));
}

TEST_F(StorageWindows, BackupFromTheToolsMenu) {
    WriteGameLine(folder.Path() / "g1.qor", 10);
    window->Action("BackupAll")->trigger();
    const fs::path made = folder.Path() / "19990307.bck";
    EXPECT_TRUE(fs::exists(made));
    ASSERT_FALSE(platform.messages.empty());
    // rfind with position 0 tries the very start of the text and nowhere else, so this is a
    // "starts with" test. The size itself is left unchecked.
    EXPECT_EQ(platform.MessageTexts().back().rfind("Size of " + made.string() + " is ", 0), 0u);
    // The progress display must be gone again once the backup is done.
    EXPECT_FALSE(window->findChild<QWidget*>("BakRecord")->isVisible());
}

}  // namespace
}  // namespace qor::testing
