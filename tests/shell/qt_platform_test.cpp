// The desktop platform's parts that work without a person: help pages, the printer as a PDF
// file, the clipboard.
#include "shell/qt_platform.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "support/window_fixture.h"

namespace qor {
namespace {

std::filesystem::path ShippedHelp() {
    return std::filesystem::path(QOR_SHIPPED_DATA) / "help";
}

TEST(ShellHelp, EveryTopicTheProgramOpensHasItsPage) {
    QtPlatform platform({ShippedHelp()});
    for (int topic : {1, 15, 18, 25, 28, 40, 41, 44}) {
        const QString page = platform.HelpPage(topic);
        EXPECT_TRUE(page.endsWith(QString("/%1.html").arg(topic))) << topic;
    }
    EXPECT_TRUE(platform.HelpPage(99).endsWith("/index.html")) << "unknown topics show contents";
}

TEST(ShellHelp, TheHelpWindowOpensAtTheTopic) {
    QtPlatform platform({ShippedHelp()});
    platform.ShowHelp(1);
    ASSERT_NE(platform.Help(), nullptr);
    EXPECT_TRUE(platform.Help()->isVisible());
    EXPECT_TRUE(platform.Help()->CurrentPage().endsWith("/1.html"));
    EXPECT_TRUE(platform.Help()->PageText().contains("Entering moves"));
    platform.Help()->close();
}

TEST(ShellPrinter, ADocumentWithoutAPrinterBecomesAPdfFile) {
    testing::ScratchFolder folder;
    QtPlatform platform({});
    auto& printer = static_cast<QtPrinterCanvas&>(platform.Printer());
    const QString file = QString::fromStdString((folder.Path() / "game.pdf").string());
    printer.SetPdfFile(file);
    printer.SetTitle("QOR Chess");
    ASSERT_TRUE(printer.BeginDocument());
    EXPECT_GT(printer.PageHeight(), 1000);
    printer.SetFont({"DejaVu Sans", 12, true, false});
    EXPECT_GT(printer.TextWidth("1. e4 e5"), printer.TextWidth("e4"));
    EXPECT_GT(printer.TextHeight("e4"), 0);
    printer.Text(100, 100,
                 "1. e4 c5 2. Nf3 \xAB Fran\xE7"
                 "ais \xBB");
    printer.Rectangle({100, 200, 500, 600});
    printer.StretchPicture({100, 700, 500, 1100}, Bitmap{2, 1, {0xFFFFFF, 0x000000}});
    printer.NewPage();
    printer.Text(100, 100, "page 2");
    printer.EndDocument();
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST(ShellClipboard, TextsTravelAsWindows1252) {
    QtPlatform platform({});
    platform.SetClipboardText("Mat\xE9riel \x80");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Matériel €"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Español"));
    EXPECT_EQ(platform.ClipboardText(), std::optional<std::string>("Espa\xF1ol"));
}

}  // namespace
}  // namespace qor
