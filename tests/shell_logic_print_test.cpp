// Print Game and Print Setup of the main window on the headless platform: the diagram
// question, the printer setup, the font dialog and the texts the printout takes from the
// open game.
#include <algorithm>
#include <string>
#include <vector>

#include "shell/logic/key_map.h"
#include "shell/logic/print_commands.h"
#include "shell_logic_fixture.h"
#include "storage_test_support.h"

namespace qor {
namespace {

// The fixture prints on the headless platform's recording printer and compares its calls as text.
// PrintSetup or PrintOpenGame runs on the session, then Printed looks for one exact call and Row
// reads the header values. The recorded calls pile up over a test, so a test that prints again and
// checks the new calls clears them first.
class PrintCommands : public shell_test::ShellSession {
  protected:
    PrintCommands() {
        session.app.startDirectory = std::string(QOR_SHIPPED_DATA);
        // The coordinates in the expected calls are literals that depend on this page height.
        platform.printer.pageHeight = 6600;  // U = 600
    }

    // The whole call must match, position and text alike, so a move printed one unit lower counts
    // as not printed.
    bool Printed(const std::string& call) const {
        const auto& calls = platform.printer.calls;
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The value printed on a header row (row 0 at y = 340, 150 apart), without the diagram.
    std::string Row(int row) const {
        // Row 5 gives 340 + 150 * 5 = 1090 and so the prefix "text 1200,1090 ". The closing blank
        // keeps a longer y that begins with the same digits from matching.
        const std::string start = "text 1200," + std::to_string(340 + 150 * row) + " ";
        for (const std::string& call : platform.printer.calls)
            if (call.starts_with(start)) return call.substr(start.size());
        // This differs from the empty string, which is what a row printed with an empty value
        // gives.
        return "<none>";
    }

    const Bitmap board{2, 2, {0, 0xFFFFFF, 0xFFFFFF, 0}};
};

TEST_F(PrintCommands, PrintSetupAsksForTheDiagramThenShowsThePrinterSetup) {
    // Yes and No store the answer and go on to the printer setup; Help stores nothing and shows no
    // setup. Help is tried from both settings, so that a fixed value written to the setting would
    // be noticed.
    const struct {
        bool before;
        Answer answer;
        bool after;
        int setups;
        std::vector<int> help;
    } cases[] = {
        {false, Answer::Yes, true, 1, {}},
        {true, Answer::No, false, 1, {}},
        {true, Answer::Yes, true, 1, {}},
        {true, Answer::Help, true, 0, {kMainWindowHelpTopic}},
        {false, Answer::Help, false, 0, {kMainWindowHelpTopic}},
    };
    for (const auto& c : cases) {
        // The platform adds up what it records, so without these resets the second case would
        // already find two questions.
        platform.printerSetupsShown = 0;
        platform.helpTopics.clear();
        platform.questions.clear();
        session.settings.printBoardDiagram = c.before;
        platform.QueueAnswer(c.answer);
        PrintSetup(session);
        ASSERT_EQ(platform.questions.size(), 1u);
        EXPECT_EQ(platform.questions[0].text, "Print board diagram (as well as moves)?");
        EXPECT_EQ(platform.questions[0].buttons, Buttons::YesNoHelp);
        EXPECT_EQ(session.settings.printBoardDiagram, c.after);
        EXPECT_EQ(platform.printerSetupsShown, c.setups);
        EXPECT_EQ(platform.helpTopics, c.help);
    }
}

TEST_F(PrintCommands, TheFontDialogChoosesTheFontAndCancellingKeepsThePreset) {
    storage_test::PlayLine(session, {"e4", "c5"});
    // An empty choice stands for a cancelled dialog. It comes second on purpose: the preset must
    // return even though the printout before it used another font.
    const struct {
        std::optional<FontChoice> chosen;
        std::string font;
    } cases[] = {
        {FontChoice{"DejaVu Sans Mono", 10, false, false}, "font DejaVu Sans Mono 10"},
        {std::nullopt, "font System 12"},
    };
    for (const auto& c : cases) {
        platform.QueueFont(c.chosen);
        // Without this the second pass could find the "e4" call left by the first.
        platform.printer.calls.clear();
        ASSERT_TRUE(PrintOpenGame(session, board));
        EXPECT_TRUE(Printed(c.font)) << c.font;
        EXPECT_TRUE(Printed("text 825,1950 e4"));
    }
    platform.printer.calls.clear();
    ASSERT_TRUE(PrintOpenGame(session, board, false));
    EXPECT_TRUE(Printed("font System 12"));
}

TEST_F(PrintCommands, TheOpenGameGivesTheRowsTheirTexts) {
    session.header.MyRef = "Corr 7";
    session.header.Result = GameResult::Draw;
    storage_test::PlayLine(session, {"e4", "c5", "Nf3"});
    session.settings.shortAlgebraic = false;
    session.app.moveLanguage = MoveLanguage::Deutsch;
    ASSERT_TRUE(PrintOpenGame(session, board, false));
    EXPECT_EQ(Row(0), "Corr 7");
    EXPECT_EQ(Row(5), "*");
    EXPECT_EQ(Row(6), "1/2-1/2");
    // Long German notation: the pawn move has no letter and the knight is S. White's moves stand
    // at x = 825 and Black's at 1312, with 120 between move lines, so move 2 is at 1950 + 120 =
    // 2070.
    EXPECT_TRUE(Printed("text 1312,1950 c7-c5"));
    EXPECT_TRUE(Printed("text 825,2070 Sg1-f3"));
    EXPECT_FALSE(Printed("picture 601,301,1801,1501 2x2"));

    // Days taken recorded; the diagram with the After row and the classified opening.
    MoveNode* e4 = session.app.rootNode->FirstChild;
    // One node for each side, so White's 2 and Black's 5 can be told apart in the days row, which
    // printed "*" before.
    e4->DaysTaken = 2;
    e4->FirstChild->DaysTaken = 5;
    session.settings.printBoardDiagram = true;
    session.settings.shortAlgebraic = true;
    platform.printer.calls.clear();
    ASSERT_TRUE(PrintOpenGame(session, board, false));
    // With the diagram the values move from x = 1200 to 2700, so Row would find none and the whole
    // calls are compared. The heights stay on the same grid: 1090 is row 5 and 1390 = 340 + 150 *
    // 7 is row 7.
    EXPECT_TRUE(Printed("picture 601,301,1801,1501 2x2"));
    EXPECT_TRUE(Printed("text 2700,1090 White = 2, Black = 5"));
    EXPECT_TRUE(Printed("text 2700,1390 2. Sf3  (ECO: B27)"));
}

// A full comment line, a long event and long names: the font gets smaller until every line
// ends on the page; the moves stand without a blank before a pawn move or a check.
TEST_F(PrintCommands, EveryPrintedLineEndsOnThePage) {
    storage_test::PlayLine(session, {"e4", "e5", "Qh5", "Nc6", "Bc4", "Nf6", "Qxf7"});
    session.header.Tournament = std::string(64, 'W');
    session.header.White = std::string(24, 'M');
    session.header.Comment = std::string(200, 'W');
    ASSERT_TRUE(PrintOpenGame(session, board, false));
    const RecordingPrinter& printer = platform.printer;
    int size = 0;
    bool anyText = false;
    for (const std::string& call : printer.calls) {
        // A size holds for the texts that follow until the next font call. It is read after the
        // last blank because a font name can contain blanks itself.
        if (call.starts_with("font ")) size = std::stoi(call.substr(call.rfind(' ') + 1));
        if (!call.starts_with("text ")) continue;
        anyText = true;
        // In "text 825,1950 e4" the first comma ends x and the next blank ends y, so commas and
        // blanks inside the printed text do no harm.
        const std::size_t comma = call.find(',');
        const std::size_t blank = call.find(' ', comma);
        const int x = std::stoi(call.substr(5, comma - 5));
        const std::string text = call.substr(blank + 1);
        // Each character counts as size * 6 units wide: 64 characters at size 12 take 64 * 72 =
        // 4608 units to the right of x.
        EXPECT_LE(x + static_cast<int>(text.size()) * size * 6, printer.pageWidth) << call;
    }
    // With no text call at all the loop would have checked nothing and still passed.
    EXPECT_TRUE(anyText);
    EXPECT_LT(size, 12) << "smaller than the preset";
    EXPECT_GE(size, kPrintSmallestFont);
    EXPECT_TRUE(Printed("text 825,1950 e4"));
    // The fourth move line: 1950 + 3 * 120 = 2310.
    EXPECT_TRUE(Printed("text 825,2310 Qxf7+"));
}

}  // namespace
}  // namespace qor
