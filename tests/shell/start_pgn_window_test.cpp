// A start with a PGN file as its argument, as the desktop makes it when the user opens such a
// file with the program: the import dialog comes up with the file's games listed.
#include <QDialog>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

class StartWithPgnFile : public WindowTest {};

TEST_F(StartWithPgnFile, TheImportDialogListsItsGames) {
    const fs::path pgn = folder.Path() / "club.pgn";
    std::ofstream(pgn, std::ios::binary)
        << "[Event \"Club\"]\r\n[White \"Anna\"]\r\n\r\n1. e4 e5 *\r\n\r\n"
        << "[Event \"Club\"]\r\n[White \"Bert\"]\r\n\r\n1. d4 d5 *\r\n";
    window.reset();
    window = std::make_unique<TChess>(platform);
    ASSERT_TRUE(window->Create(folder.Path(), {pgn.string()}));
    int listed = -1;
    bool shown = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* form = window->findChild<QDialog*>("TSelectPGNForm");
        if (form == nullptr || !form->isVisible()) return;
        shown = true;
        auto* grid = form->findChild<QTableWidget*>();
        if (grid != nullptr) listed = grid->rowCount();
        form->reject();
        timer.stop();
    });
    timer.start();
    window->show();
    for (int i = 0; i < 100 && !shown; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(shown);
    EXPECT_GE(listed, 2);
    // Nothing was opened as a game file, and no message came.
    EXPECT_TRUE(GetSession().app.gameFileName.View().empty());
    EXPECT_TRUE(platform.messages.empty()) << platform.MessageTexts().front();
}

}  // namespace
}  // namespace qor::testing
