// The report windows driven through their controls: a search hit opens its game at the move
// that matched, an ages row opens its game, and the results grid shows the folder rows.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/report_forms.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// 1. e4 e5 2. Nf3 with a comment on Nf3, saved to the file.
void WriteGame(const fs::path& file, std::string_view comment, GameResult result) {
    // A separate platform and session, so that writing the file leaves the window's own game
    // alone.
    HeadlessPlatform platform;
    Session writer(platform);
    NewGame(writer, false);
    RebuildLegalMoves(writer);
    // Moves are matched by the end of the long form, where a pawn move has a blank in place of the
    // piece letter: " e2-e4" beside "Ng1-f3".
    for (std::string_view move : {" e2-e4", " e7-e5", "Ng1-f3"}) {
        for (const std::string& entry : writer.app.legalMoves.longList) {
            if (std::string_view(entry).ends_with(move)) {
                AddOrFollowMove(writer, entry);
                break;
            }
        }
        // The list holds the moves of one position, so it must be rebuilt after each move or "
        // e7-e5" would not be found after " e2-e4".
        RebuildLegalMoves(writer);
    }
    // The current node is now the last move played, Nf3, so the comment lands there.
    writer.app.currentNode->Comment = comment;
    writer.header.White = "Smith, John";
    writer.header.Result = result;
    writer.header.IPlayed = PlayedAs::White;
    // The qualifier is needed: the helper's own name hides the function in qor. A failed ASSERT
    // leaves this helper only, and the calling test goes on.
    ASSERT_TRUE(qor::WriteGame(writer, file.string()));
}

class ReportWindows : public WindowTest {
  protected:
    template <typename Form>
    Form* Find(const char* name) {
        // Gives null when no child has both this type and this name, hence the ASSERT_NE after
        // each use.
        return window->findChild<Form*>(name);
    }
};

TEST_F(ReportWindows, ASearchHitOpensTheGameAtTheMatchingMove) {
    fs::create_directories(folder.Path() / "games");
    WriteGame(folder.Path() / "games" / "a.qor", "Threatens mate", GameResult::Unknown);
    WriteGame(folder.Path() / "games" / "b.qor", "Quiet", GameResult::Draw);
    auto* form = Find<TSearchForm>("TSearchForm");
    ASSERT_NE(form, nullptr);
    form->show();
    // Lower case on purpose: the comment reads "Threatens mate", so the hit shows that case is
    // ignored.
    form->findChild<QLineEdit*>("UserText")->setText("threatens");
    form->Search();
    auto* grid = form->findChild<QTableWidget*>("DirList");
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), "a.qor");
    // b.qor is counted among the files searched although its comment does not match.
    EXPECT_EQ(form->findChild<QLabel*>("HitNumberBox")->text(), "1 hit out of 2 files");
    form->OpenRow(0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(GetSession().app.gameFileName.View(), (folder.Path() / "games" / "a.qor").string());
    // The matching comment sits on Nf3, so the game must open there.
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3");
}

TEST_F(ReportWindows, AgesListTheGamesFolderAndOpenARow) {
    const fs::path games = folder.Path() / "games";
    fs::create_directories(games);
    WriteGame(games / "old.qor", "", GameResult::WhiteWin);
    WriteGame(games / "new.qor", "", GameResult::WhiteWin);
    // Set by hand, six days apart, so that the ages do not depend on when the files were really
    // written.
    platform.fileTimes[games / "old.qor"] = {{1999, 3, 1}, 9, 0, 0};
    platform.fileTimes[games / "new.qor"] = {{1999, 3, 7}, 9, 0, 0};
    auto* form = Find<TAgesForm>("TAgesForm");
    ASSERT_NE(form, nullptr);
    form->ShowFolder(games);
    auto* table = form->findChild<QTableWidget*>("FileDetails");
    ASSERT_EQ(table->rowCount(), 2);
    // The older file comes first at the start, and names are shown without their extension.
    EXPECT_EQ(table->item(0, 0)->text(), "old");
    // The age is padded with blanks to five characters.
    EXPECT_EQ(table->item(0, 2)->text(), "    6");
    // The button of the order in force is disabled; sorting by name enables it again.
    EXPECT_FALSE(form->findChild<QPushButton*>("Sortdate")->isEnabled());
    form->Sort(AgesOrder::ByName);
    EXPECT_EQ(table->item(0, 0)->text(), "new");
    EXPECT_TRUE(form->findChild<QPushButton*>("Sortdate")->isEnabled());
    // Row 0 held old.qor before the sort, so this also checks that a row opens the game it shows
    // now.
    form->OpenRow(0);
    EXPECT_EQ(GetSession().app.gameFileName.View(), (games / "new.qor").string());
    EXPECT_TRUE(GetSession().app.gameActive);
}

TEST_F(ReportWindows, ResultsShowTheFolderRowsAndCopyThem) {
    // WriteGame marks the player as White, so a White win counts as a win for the player: 1 out of
    // 1, or 100.0%.
    WriteGame(folder.Path() / "a.qor", "", GameResult::WhiteWin);
    auto* form = Find<TResultsForm>("TResultsForm");
    ASSERT_NE(form, nullptr);
    form->Execute();
    auto* grid = form->findChild<QTableWidget*>("Grid");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 1)->text(), " +1, =0, -0, (100.0%); ?0, &0");
    EXPECT_EQ(grid->item(2, 0)->text(), "Total");
    form->CopyToClipboard();
    ASSERT_TRUE(platform.clipboard.has_value());
    // A tab separates the columns in the copied text.
    EXPECT_NE(platform.clipboard->find("Total\t +1"), std::string::npos);
    form->hide();
}

}  // namespace
}  // namespace qor::testing
