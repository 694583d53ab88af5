// The desktop platform's parts that work without a person: help pages, the printer as a PDF
// file, the clipboard, the answers of the question box.
#include "shell/qt_platform.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <functional>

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
        // The slash before the number matters: without it, 41.html would also pass for topic 1.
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
    // The cast is not checked at run time: it holds only while QtPlatform::Printer returns a
    // QtPrinterCanvas.
    auto& printer = static_cast<QtPrinterCanvas&>(platform.Printer());
    const QString file = QString::fromStdString((folder.Path() / "game.pdf").string());
    printer.SetPdfFile(file);
    printer.SetTitle("QOR Chess");
    ASSERT_TRUE(printer.BeginDocument());
    EXPECT_GT(printer.PageHeight(), 1000);
    printer.SetFont({"DejaVu Sans", 12, true, false});
    EXPECT_GT(printer.TextWidth("1. e4 e5"), printer.TextWidth("e4"));
    EXPECT_GT(printer.TextHeight("e4"), 0);
    // The bytes are Windows-1252: 0xAB and 0xBB are the guillemets, 0xE7 is ç. The literal is
    // split after \xE7 because a hex escape takes in every hex digit that follows, and the a of
    // "ais" is one.
    printer.Text(100, 100,
                 "1. e4 c5 2. Nf3 \xAB Fran\xE7"
                 "ais \xBB");
    printer.Rectangle({100, 200, 500, 600});
    printer.StretchPicture({100, 700, 500, 1100}, Bitmap{2, 1, {0xFFFFFF, 0x000000}});
    printer.NewPage();
    printer.Text(100, 100, "page 2");
    printer.EndDocument();
    // Read back only after EndDocument, since a PDF is complete only once its writer has ended.
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST(ShellClipboard, TextsTravelAsWindows1252) {
    QtPlatform platform({});
    // Byte 0x80 tells Windows-1252 from Latin-1: it is the euro sign in the first and a control
    // character in the second, while 0xE9 is é in both.
    platform.SetClipboardText("Mat\xE9riel \x80");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Matériel €"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Español"));
    EXPECT_EQ(platform.ClipboardText(), std::optional<std::string>("Espa\xF1ol"));
}

TEST(ShellClipboard, AnHtmlPageGoesAsHtmlAndAsText) {
    QtPlatform platform({});
    platform.SetClipboardHtml("<html><head><title>Caf\xE9</title></head></html>");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasHtml());
    EXPECT_EQ(data->html(), QString::fromUtf8("<html><head><title>Café</title></head></html>"));
    // The plain text is the markup itself, tags included, so a target that takes only text still
    // gets the whole page.
    EXPECT_EQ(data->text(), data->html());
}

// Escape or the close button gives no answer: Cancel, never No, so that a closed save
// question cancels its command.
TEST(ShellQuestions, ABoxClosedWithoutAnAnswerAnswersCancel) {
    const auto escape = [](QMessageBox* box) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &key);
    };
    const auto close = [](QMessageBox* box) { box->close(); };
    const auto clickNo = [](QMessageBox* box) { box->button(QMessageBox::No)->click(); };
    struct Case {
        const char* what;
        Buttons buttons;
        std::function<void(QMessageBox*)> act;
        Answer answer;
    };
    // Left to itself, a Qt message box with just Yes and No takes No as its escape button, which
    // would make the first two rows answer No. With OK alone, Escape counts as OK, because there
    // is no other button to choose.
    const Case cases[] = {
        {"Yes/No, Escape", Buttons::YesNo, escape, Answer::Cancel},
        {"Yes/No, closed", Buttons::YesNo, close, Answer::Cancel},
        {"Yes/No, No clicked", Buttons::YesNo, clickNo, Answer::No},
        {"Yes/No/Cancel, Escape", Buttons::YesNoCancel, escape, Answer::Cancel},
        {"OK alone, Escape", Buttons::Ok, escape, Answer::Ok},
    };
    QtPlatform platform({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList shown;
        // Confirm blocks until the box is answered, so the timer must be set before the call; it
        // fires inside the box's own event loop. Capturing by reference works because shown and c
        // outlive the call.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // The list from buttons() can include hidden ones, so only those visible in the box
            // are counted. This must come before act, which closes the box.
            for (QAbstractButton* button : box->buttons())
                if (button->isVisibleTo(box)) shown << button->text();
            c.act(box);
        });
        EXPECT_EQ(platform.Confirm("Game in progress - Save current game?", c.buttons,
                                   MessageKind::Confirmation),
                  c.answer);
        if (c.buttons == Buttons::YesNo) {
            EXPECT_EQ(shown.size(), 2) << "only Yes and No are shown";
        }
    }
}

}  // namespace
}  // namespace qor
