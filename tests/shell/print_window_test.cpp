// File > Print Game and Print Setup from the main window's menu, and the desktop printer
// writing one printout of several documents into one PDF file.
#include <QFile>
#include <algorithm>

#include "interchange/game_printout.h"
#include "shell/qt_platform.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

using PrintWindow = WindowTest;

TEST_F(PrintWindow, PrintSetupThenPrintGameDrawsTheBoardAsShown) {
    NewGame();
    Drag("e2", "e4");
    platform.QueueAnswer(Answer::Yes);
    window->Action("PrintSetup1")->trigger();
    EXPECT_TRUE(GetSession().settings.printBoardDiagram);
    EXPECT_EQ(platform.printerSetupsShown, 1);

    platform.printer.pageHeight = 6600;
    // No font dialog comes first: a font queued for one stays unused.
    platform.QueueFont(FontChoice{"Unused", 30, false, false});
    window->Action("NewPrint1")->trigger();
    const auto& calls = platform.printer.calls;
    // The window's own 384 x 384 board stretched into the square of side A = 1200.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "picture 601,301,1801,1501 384x384"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "text 825,1950 e4"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "font System 12"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "font Unused 30"), calls.end());
    EXPECT_EQ(calls.back(), "end");
}

TEST(ShellPrinter, APrintoutOfTwoDocumentsBecomesOnePdfOfTwoPages) {
    ScratchFolder folder;
    const QString file = QString::fromStdString((folder.Path() / "two.pdf").string());
    QtPrinterCanvas printer;
    printer.SetPdfFile(file);
    {
        const PrintoutScope printout(printer);
        ASSERT_TRUE(printer.BeginDocument());
        printer.Text(100, 100, "first");
        printer.EndDocument();
        ASSERT_TRUE(printer.BeginDocument());
        printer.Text(100, 100, "second");
        printer.EndDocument();
    }
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                  bytes.count("/Type /Page>>") + bytes.count("/Type /Page "),
              2)
        << "one file with both documents as pages";
}

}  // namespace
}  // namespace qor::testing
