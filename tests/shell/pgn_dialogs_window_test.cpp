// The two PGN dialogs driven through their controls. TSelectPGNForm (Import > PGN file(s)):
// the listing, a click that imports one game, a range imported into a new folder, the
// search. TDirPGNForm (Export > Directory to PGN): the list preselected from the header
// lines, the two filters, Select All, Write with its file and its failure. The logic behind
// them has its own tests; these check that the windows show it and pass the clicks on.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "interchange/pgn_import.h"
#include "shell/dir_pgn_form.h"
#include "shell/panel_forms.h"
#include "shell/select_pgn_form.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// Tests two PGN dialogs through their own controls: one lists the games of a PGN file and imports
// one or a range of them, the other exports the games of a folder to one PGN file. Both work on
// files written into the fixture's temporary folder, and results are checked in the widgets, in
// the session, in the recorded messages and in the files produced. Modal windows block the call
// that opens them, so what is to happen inside them is put on a zero timer beforehand, and file
// choices are queued on the platform. Text is written and read in binary, so line ends stay as
// they are.
void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// A file that cannot be opened gives an empty string, so a missing export shows up as a failed
// search in the text.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Steps on by one character after a hit, so overlapping hits count too: \"aa\" is found twice in
// \"aaa\". The tags counted here cannot overlap.
std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + 1))
        ++count;
    return count;
}

// Three games, their Event tags on lines 1, 8 and 15.
constexpr std::string_view kThreeGames =
    "[Event \"Club Cup\"]\r\n[White \"Adams\"]\r\n[Black \"Brown\"]\r\n[Result \"1-0\"]\r\n\r\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\r\n\r\n"
    "[Event \"Open\"]\r\n[White \"Carter\"]\r\n[Black \"Davis\"]\r\n[Result \"*\"]\r\n\r\n"
    "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 *\r\n\r\n"
    "[Event \"Club Cup\"]\r\n[White \"Evans\"]\r\n[Black \"Adams\"]\r\n[Result \"0-1\"]\r\n\r\n"
    "1. f3 e5 2. g4 Qh4# 0-1\r\n\r\n";

// Holds what both dialogs' tests need: finding the forms by name, and running the import with its
// modal windows. The export fixture further down builds on it.
class PgnDialogs : public WindowTest {
  protected:
    TSelectPGNForm* SelectForm() { return window->findChild<TSelectPGNForm*>("TSelectPGNForm"); }
    TDirPGNForm* DirForm() { return window->findChild<TDirPGNForm*>("TDirPGNForm"); }

    // The move language dialog is answered as it stands whenever it is shown next.
    void DismissLanguageDialog() {
        // Call this before the click that starts an import: the timer fires inside the dialog's
        // own event loop. If no language dialog came up, the visibility check makes a late timer
        // harmless. The window is the timer's context, so the timer is dropped if the window goes
        // first.
        QTimer::singleShot(0, window.get(), [this] {
            auto* lingo = window->findChild<TLingoSelect*>("TLingoSelect");
            if (lingo->isVisible()) lingo->reject();
        });
    }

    // Import > PGN file(s) with the file chosen; `whileShown` acts on the listing form, which
    // is closed afterwards should it still be open.
    void ImportFrom(const fs::path& file, const std::function<void(TSelectPGNForm*)>& whileShown) {
        // The file choice comes before the listing, so it is queued ahead of the trigger.
        platform.QueueOpenFile(file);
        // Capturing by reference works because the timer runs during trigger() or, at the latest,
        // in processEvents() below, while this call's arguments still exist.
        QTimer::singleShot(0, window.get(), [&] {
            TSelectPGNForm* form = SelectForm();
            EXPECT_TRUE(form->isVisible());
            whileShown(form);
            // Without this, a callback that leaves the form open would keep trigger() from
            // returning.
            if (form->isVisible()) form->reject();
        });
        window->Action("ImportfromPGNfile")->trigger();
        // Runs timers that are still pending, so that none of them reaches into the next step of
        // the test.
        QApplication::processEvents();
    }

    // The main line of the open game as text. Follows FirstChild from the root, so other
    // variations are left out, and drops one leading space from a move. A space follows each move,
    // the last one included: \" e4\" and \"c5\" give \"e4 c5 \".
    std::string GameLine() {
        std::string line;
        for (const MoveNode* node = GetSession().app.rootNode->FirstChild; node != nullptr;
             node = node->FirstChild)
            line += std::string(node->ShortMove.View().substr(
                        node->ShortMove.View().starts_with(' ') ? 1 : 0)) +
                    " ";
        return line;
    }

    fs::path WritePgn() {
        const fs::path file = folder.Path() / "three.pgn";
        WriteText(file, kThreeGames);
        return file;
    }
};

TEST_F(PgnDialogs, SelectPgnListsTheGamesAndAClickImportsOne) {
    const fs::path file = WritePgn();
    ImportFrom(file, [&](TSelectPGNForm* form) {
        EXPECT_EQ(form->windowTitle(), "3 games in three.pgn");
        auto* grid = form->findChild<QTableWidget*>("Choice");
        // One title row and three games, so game n stands in row n.
        ASSERT_EQ(grid->rowCount(), 4);
        EXPECT_EQ(grid->item(0, 0)->text(), "#");
        EXPECT_EQ(grid->item(0, 2)->text(), "  Details");
        EXPECT_EQ(grid->item(2, 0)->text(), "2");
        // The line of the PGN on which the second game's Event tag stands.
        EXPECT_EQ(grid->item(2, 1)->text(), "8");
        EXPECT_EQ(grid->item(2, 2)->text(), "Open : Carter : Davis : *");
        EXPECT_EQ(form->findChild<QLineEdit*>("Edit1")->text(), "1");
        EXPECT_EQ(form->findChild<QLineEdit*>("Edit2")->text(), "3");
        EXPECT_TRUE(form->findChild<QCheckBox*>("ExLib")->isChecked());
        EXPECT_TRUE(form->findChild<QRadioButton*>("RadioTop")->isChecked());
        // The title row imports nothing.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(0, 1)).center());
        EXPECT_TRUE(form->isVisible());
        // Set just before the click that imports, because the language dialog opens within that
        // click.
        DismissLanguageDialog();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(2, 1)).center());
        // A successful import closes the listing by itself, so ImportFrom has nothing left to
        // reject.
        EXPECT_FALSE(form->isVisible());
    });
    const Session& session = GetSession();
    EXPECT_TRUE(session.app.gameActive);
    // Row 2 was clicked, and these are the moves of the second game.
    EXPECT_EQ(GameLine(), "e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3 a6 ");
    EXPECT_EQ(session.header.White, "Carter");
    // ExLib was ticked when the form opened and was left so; the range test below unticks it and
    // expects 0.
    EXPECT_EQ(session.header.ExcludedFromLibrary, 1);
    EXPECT_TRUE(window->windowTitle().contains("Open : Carter : Davis"))
        << qPrintable(window->windowTitle());
    // The game's text went to the clipboard and the e-mail window, ready to be saved.
    ASSERT_FALSE(platform.clipboardHistory.empty());
    EXPECT_TRUE(platform.clipboardHistory.back().starts_with("[Event \"Open\"]"));
    EXPECT_NE(window->Email().Text().find("1. e4 c5 2. Nf3"), std::string::npos)
        << window->Email().Text();
    EXPECT_TRUE(window->Action("SaveClipboard")->isEnabled());
}

TEST_F(PgnDialogs, SelectPgnImportsARangeIntoANewFolder) {
    const fs::path file = WritePgn();
    ImportFrom(file, [&](TSelectPGNForm* form) {
        // From 3 to 2 runs backwards. The range is refused with a message, the form stays open for
        // a correction, and no folder is left behind. The language timer set here may still be
        // pending at the next click.
        form->findChild<QLineEdit*>("Edit1")->setText("3");
        form->findChild<QLineEdit*>("Edit2")->setText("2");
        form->findChild<QLineEdit*>("DirName")->setText("Cup games");
        DismissLanguageDialog();
        QTest::mouseClick(form->findChild<QPushButton*>("ImportAll"), Qt::LeftButton);
        EXPECT_EQ(platform.MessageTexts().back(), "Invalid range of Game numbers");
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(fs::exists(folder.Path() / "Cup games"));

        form->findChild<QLineEdit*>("Edit1")->setText("2");
        form->findChild<QLineEdit*>("Edit2")->setText("3");
        form->findChild<QCheckBox*>("ExLib")->setChecked(false);
        DismissLanguageDialog();
        QTest::mouseClick(form->findChild<QPushButton*>("ImportAll"), Qt::LeftButton);
        EXPECT_FALSE(form->isVisible());
    });
    const fs::path target = folder.Path() / "Cup games";
    EXPECT_EQ(platform.MessageTexts().back(), "2 of 2 games imported into " + target.string());
    // The files are named after the game's number in the PGN and not counted from 1: games 2 and 3
    // become 0002.qor and 0003.qor.
    EXPECT_FALSE(fs::exists(target / "0001.qor"));
    for (const char* name : {"0002.qor", "0003.qor"}) {
        SCOPED_TRACE(name);
        // A session of its own for reading back, so the game open in the window is not disturbed.
        HeadlessPlatform reader;
        Session game(reader);
        game.app.gameFileName = (target / name).string();
        ASSERT_TRUE(LoadGame(game, false));
        EXPECT_EQ(game.header.ExcludedFromLibrary, 0);
    }

    // A folder that is there already is refused and nothing is imported.
    ImportFrom(file, [&](TSelectPGNForm* form) {
        form->findChild<QLineEdit*>("DirName")->setText("Cup games");
        DismissLanguageDialog();
        QTest::mouseClick(form->findChild<QPushButton*>("ImportAll"), Qt::LeftButton);
        // After a refusal the form stays open, and ImportFrom closes it.
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_EQ(platform.MessageTexts().back(),
              "Could not create a new subdir/folder " + target.string() + " : Already exists?");
    EXPECT_FALSE(fs::exists(target / "0001.qor"));
}

TEST_F(PgnDialogs, SelectPgnSearchGoesOnFromTheLastHitAndSaysWhenNothingIsLeft) {
    const fs::path file = WritePgn();
    ImportFrom(file, [&](TSelectPGNForm* form) {
        auto* grid = form->findChild<QTableWidget*>("Choice");
        auto* latest = form->findChild<QRadioButton*>("RadioLatest");
        // The Search button asks for the text; case is ignored.
        QTimer::singleShot(0, form, [form] {
            auto* query = form->findChild<QInputDialog*>();
            ASSERT_NE(query, nullptr);
            EXPECT_EQ(query->labelText(), "Text Required");
            query->setTextValue("club cup");
            query->accept();
        });
        QTest::mouseClick(form->findChild<QPushButton*>("Search"), Qt::LeftButton);
        // \"club cup\" finds \"Club Cup\" in the details of the first game.
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->currentColumn(), 2);
        // A hit switches the starting point to the latest one, so the next search goes on from
        // there.
        EXPECT_TRUE(latest->isChecked());

        form->Search("CLUB CUP");
        // Row 2 holds the game from \"Open\" and is passed over; the third game is the next hit.
        EXPECT_EQ(grid->currentRow(), 3);
        // Counted beforehand to show that the failed search adds exactly one message.
        const std::size_t messages = platform.messages.size();
        form->Search("club cup");
        ASSERT_EQ(platform.messages.size(), messages + 1);
        EXPECT_EQ(platform.messages.back().text, "Not found");
        // After a search without a hit the cursor is back in the top left cell.
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(grid->currentColumn(), 0);
        // The numbers and line numbers are searched too.
        form->findChild<QRadioButton*>("RadioTop")->setChecked(true);
        form->Search("15");
        // 15 is the line of the third Event tag, so the hit is in the line column and not in the
        // details.
        EXPECT_EQ(grid->currentRow(), 3);
        EXPECT_EQ(grid->currentColumn(), 1);
    });
    EXPECT_FALSE(GetSession().app.gameActive) << "searching imports nothing";
}

// ---- TDirPGNForm ---------------------------------------------------------------------------

struct ExportedGame {
    // Name of the file in the games folder, and also the end of the comment stored in the game.
    const char* name;
    // Moves without a result. The result comes from the next field and need not fit them: c ends
    // in mate but is stored as a draw.
    std::string_view moves;
    // Unknown is what the Completed filter leaves unselected: b and d.
    GameResult result;
    // Neither is what the MyGames filter leaves unselected: b.
    PlayedAs played;
};

// Header letters: a Ww, b U-, c Db, d Uw; a is the Najdorf.
const ExportedGame kFolderGames[] = {
    {"a.qor", "1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Be3 e5 7. Nb3",
     GameResult::WhiteWin, PlayedAs::White},
    {"b.qor", "1. d4 d5", GameResult::Unknown, PlayedAs::Neither},
    {"c.qor", "1. f3 e5 2. g4 Qh4#", GameResult::Draw, PlayedAs::Black},
    {"d.qor", "1. c4", GameResult::Unknown, PlayedAs::White},
};

// Adds a folder of four saved games and the export form, already open on that folder.
class DirPgnDialog : public PgnDialogs {
  protected:
    void SetUp() override {
        PgnDialogs::SetUp();
        games = folder.Path() / "games";
        fs::create_directories(games);
        for (const ExportedGame& game : kFolderGames) {
            // The import supplies the moves; the header fields the filters and the Site tag depend
            // on are set by hand before the game is saved.
            ImportOutcome imported = ImportMoveText(game.moves, {});
            Session& session = imported.game->session;
            session.header.Result = game.result;
            session.header.IPlayed = game.played;
            session.header.Comment = std::string("note of ") + game.name;
            ASSERT_TRUE(WriteGame(session, (games / game.name).string()));
        }
        // Has to be set before Activate, which takes the folder to list from the session.
        GetSession().app.gamesDirectory = games.string();
        form = DirForm();
        ASSERT_NE(form, nullptr);
        form->Activate();
        form->show();
        fileList = form->findChild<QListWidget*>("FileList");
    }
    // The form is hidden before the base class takes the window down.
    void TearDown() override {
        form->hide();
        PgnDialogs::TearDown();
    }

    // Each line of FileList: its name, "+" when selected.
    QString Lines() const {
        QStringList lines;
        for (int i = 0; i < fileList->count(); ++i)
            lines << fileList->item(i)->text() + (fileList->item(i)->isSelected() ? "+" : "");
        return lines.join(' ');
    }
    // Clicks near the left edge at half height, where the tick box is. The middle of a wide widget
    // may lie beyond its label, and a click there would not toggle it.
    void Click(const char* box) {
        auto* widget = form->findChild<QWidget*>(box);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
    }

    fs::path games;
    // Found among the window's children, so the window owns it; the same holds for the list inside
    // the form.
    TDirPGNForm* form = nullptr;
    QListWidget* fileList = nullptr;
};

TEST_F(DirPgnDialog, ListPreselectedByTheFiltersAndSelectAll) {
    EXPECT_EQ(form->windowTitle(),
              "Export Selected files (*.QOR) in PGN Format from Selected directory");
    EXPECT_EQ(form->findChild<QLabel*>("Nowat")->text(), QString::fromStdString(games.string()));
    EXPECT_EQ(fileList->toolTip(), "Select files (Shift=multiple, Ctrl=single)");
    EXPECT_TRUE(form->findChild<QCheckBox*>("NoComment")->isChecked());
    // With neither filter ticked, the four files start out selected.
    EXPECT_EQ(Lines(), "a.qor+ b.qor+ c.qor+ d.qor+");
    struct Step {
        const char* click;
        const char* lines;
    };
    // Each click toggles its box and rebuilds the list from the header lines.
    for (const Step& step : {Step{"MyGames", "a.qor+ b.qor c.qor+ d.qor+"},
                             Step{"Completed", "a.qor+ b.qor c.qor+ d.qor"},
                             Step{"MyGames", "a.qor+ b.qor c.qor+ d.qor"},
                             Step{"Completed", "a.qor+ b.qor+ c.qor+ d.qor+"},
                             Step{"Completed", "a.qor+ b.qor c.qor+ d.qor"},
                             Step{"MyGames", "a.qor+ b.qor c.qor+ d.qor"}}) {
        SCOPED_TRACE(step.click);
        Click(step.click);
        EXPECT_EQ(Lines(), step.lines);
    }
    // With both ticked, Select All selects every file anyway.
    EXPECT_TRUE(form->findChild<QCheckBox*>("MyGames")->isChecked());
    EXPECT_TRUE(form->findChild<QCheckBox*>("Completed")->isChecked());
    // Select All overrides the filters for the selection but leaves their boxes ticked.
    QTest::mouseClick(form->findChild<QPushButton*>("ResetSelected"), Qt::LeftButton);
    EXPECT_EQ(Lines(), "a.qor+ b.qor+ c.qor+ d.qor+");

    // Another folder in DirListBox: its list, with the same filters.
    const fs::path other = games / "empty";
    // The new folder has no games, so an empty list shows that the files of the previous folder
    // are gone.
    fs::create_directories(other);
    form->ChooseFolder(other);
    EXPECT_EQ(fileList->count(), 0);
    EXPECT_EQ(form->findChild<QLabel*>("Nowat")->text(), QString::fromStdString(other.string()));
    // Writing it gives an empty file.
    const fs::path output = folder.Path() / "empty.pgn";
    platform.QueueSaveFile(output);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(fs::file_size(output), 0u);
    // Writing an empty selection counts as a success: an empty file and no message.
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DirPgnDialog, WriteAsksForTheFileAndWritesTheSelectedGamesWithTheirEcoCodes) {
    Click("Completed");
    ASSERT_EQ(Lines(), "a.qor+ b.qor c.qor+ d.qor");
    // A Ctrl-click adds d to the selection by hand.
    QTest::mouseClick(fileList->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      fileList->visualItemRect(fileList->item(3)).center());
    ASSERT_EQ(Lines(), "a.qor+ b.qor c.qor+ d.qor+");

    const fs::path output = folder.Path() / "export.pgn";
    // No value stands for a cancelled dialog: nothing is written, but the options it was shown
    // with are still recorded and checked next.
    platform.QueueSaveFile(std::nullopt);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(output));
    ASSERT_FALSE(platform.dialogsShown.empty());
    const FileDialogOptions& shown = platform.dialogsShown.back();
    EXPECT_EQ(shown.title, "Write to");
    EXPECT_EQ(shown.filter, "PGN|*.PGN");
    EXPECT_EQ(shown.defaultExtension, "pgn");
    EXPECT_EQ(shown.initialFolder, games);

    platform.QueueSaveFile(output);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    // The streamed text is evaluated only if the check fails, and then there is a first message to
    // show.
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
    const std::string written = ReadText(output);
    // One Event tag for each of the selected games a, c and d.
    EXPECT_EQ(Count(written, "[Event "), 3u);
    // While NoComment is ticked the Site tag holds a question mark instead of the game comment.
    EXPECT_EQ(Count(written, "[Site \"?\"]"), 3u);
    EXPECT_EQ(Count(written, "note of"), 0u);
    // The Najdorf by its code, from the table in the start folder; the others somewhere.
    EXPECT_NE(written.find("[ECO \"B90\"]"), std::string::npos) << written;
    EXPECT_EQ(written.find("1.d4 d5"), std::string::npos) << "b is not selected";
    ASSERT_NE(written.find("1.c4"), std::string::npos);
    // The games are written in the order of the list, a, c, d, although d was selected last.
    EXPECT_LT(written.find("7.Nb3"), written.find("2.g4 Qh4"));
    EXPECT_LT(written.find("2.g4 Qh4"), written.find("1.c4"));

    // With comments no longer suppressed the Site tag carries the game comment.
    Click("NoComment");
    platform.QueueSaveFile(output);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    const std::string again = ReadText(output);
    EXPECT_NE(again.find("[Site \"note of a.qor\"]"), std::string::npos) << again;
    // The same file was chosen again, and three games, not six, show that it was replaced and not
    // appended to.
    EXPECT_EQ(Count(again, "[Event "), 3u);
}

TEST_F(DirPgnDialog, TheVariationsBoxWritesTheVariationsToo) {
    ImportOptions options;
    // Without this option the test could not tell whether the brackets were lost on import or on
    // export.
    options.variations = true;
    ImportOutcome imported = ImportMoveText("1. e4 (1. d4 d5 (1... Nf6)) e5 *", options);
    ASSERT_TRUE(WriteGame(imported.game->session, (games / "e.qor").string()));
    // Reads the folder again, since e.qor was written after SetUp had listed it.
    form->Activate();
    QTest::mouseClick(form->findChild<QPushButton*>("ResetSelected"), Qt::LeftButton);
    auto* box = form->findChild<QCheckBox*>("Variations");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), "Write variations in brackets");

    const fs::path output = folder.Path() / "export.pgn";
    platform.QueueSaveFile(output);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    // With the box unticked, the main line is written alone.
    EXPECT_NE(ReadText(output).find("1.e4 e5 *"), std::string::npos);

    Click("Variations");
    platform.QueueSaveFile(output);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    const std::string written = ReadText(output);
    // The nested variation keeps its brackets, and after the closing bracket Black's move gets its
    // number again, as 1...e5.
    EXPECT_NE(written.find("1.e4 (1.d4 d5 (1...Nf6)) 1...e5 *"), std::string::npos) << written;
    // The games without variations are written as before.
    EXPECT_NE(written.find("1.d4 d5 *"), std::string::npos) << written;
}

TEST_F(DirPgnDialog, AFailedWriteSaysSoAndAFileThatDoesNotLoadIsNamed) {
    // The parent folder does not exist, so opening the file fails with a reason the system names;
    // the message must pass that reason on.
    const fs::path unwritable = folder.Path() / "no such folder" / "export.pgn";
    platform.QueueSaveFile(unwritable);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages.back().text,
              "Cannot write " + unwritable.string() + "\n" +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());
    EXPECT_EQ(platform.messages.back().kind, MessageKind::Error);
    EXPECT_FALSE(fs::exists(unwritable));
    // After a failure the form can be used again.
    EXPECT_TRUE(form->isEnabled());

    // The name gets past the *.QOR filter, but the content cannot be loaded.
    WriteText(games / "broken.qor", "not a game\r\n");
    form->Activate();
    const fs::path output = folder.Path() / "export.pgn";
    QTest::mouseClick(form->findChild<QPushButton*>("ResetSelected"), Qt::LeftButton);
    platform.QueueSaveFile(output);
    QTest::mouseClick(form->findChild<QPushButton*>("WritePGN"), Qt::LeftButton);
    // The message names the file that failed, so the user knows which game is absent from the
    // export.
    EXPECT_EQ(platform.messages.back().text,
              "Cannot restore from this file - absent or corrupt?\nbroken.qor");
    // One bad file does not stop the export: a, b, c and d are still written.
    EXPECT_EQ(Count(ReadText(output), "[Event "), 4u);
}

TEST_F(DirPgnDialog, TheMenuItemShowsTheFormAndTheOpenGameStays) {
    // SetUp has shown the form already; it is hidden so that the menu item has to bring it up.
    form->hide();
    NewGame();
    Drag("e2", "e4");
    bool shown = false;
    // Runs while the form is open, notes that it is visible and closes it, which lets trigger()
    // return.
    QTimer::singleShot(0, window.get(), [&] {
        shown = form->isVisible();
        QTest::mouseClick(form->findChild<QPushButton*>("CloseBtn"), Qt::LeftButton);
    });
    window->Action("DirectorytoPGN1")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form->isVisible());
    // Opening and closing the export leaves the move just played as the current one.
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
    form->show();
}

TEST_F(DirPgnDialog, Screenshot) {
    // With MyGames ticked, b is unselected, so the picture shows both selected and unselected
    // lines.
    Click("MyGames");
    QApplication::processEvents();
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    const QString file = QDir(folderName).filePath("directory_to_pgn.png");
    ASSERT_TRUE(form->grab().save(file)) << file.toStdString();
}

}  // namespace
}  // namespace qor::testing
