// The main window in the desktop's light and dark colour schemes: the move list, the comment
// box and the labels beside the board stay readable on their backgrounds.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <map>

#include "shell/logic/colour_scheme.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Measures contrast in the main window under two fixed palettes, with the test parameter true for
// the dark one and false for the light one. The palette belongs to the whole application, so the
// fixture saves the old one, sets its own before the base fixture starts, and puts the old one
// back after the base fixture has ended. Labels are judged by their palette colours, while the
// list and the comment box are also grabbed and judged by the pixels drawn. The second test swaps
// the palette with the window already open.
Rgb RgbOf(QColor colour) {
    return Rgb{colour.red(), colour.green(), colour.blue()};
}

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(50, 50, 52));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 238));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    dark.setColor(QPalette::Text, QColor(238, 238, 238));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return dark;
}

QPalette LightPalette() {
    QPalette light;
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    light.setColor(QPalette::Base, QColor(255, 255, 255));
    light.setColor(QPalette::Text, QColor(0, 0, 0));
    light.setColor(QPalette::Button, QColor(239, 239, 239));
    light.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    return light;
}

// The highest contrast of any pixel against the control's most common colour (its
// background): text that can be read has a high one.
double TextContrast(QWidget* control) {
    // RGB32 gives all pixels the same full alpha, so equal colours fall on one key of the map
    // below.
    const QImage image = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // The comparison is strict, so when two colours are equally common the one with the lower
    // value stays, the map being sorted by key.
    for (auto [colour, count] : counts)
        if (count > most) {
            most = count;
            background = colour;
        }
    double best = 1.0;
    for (auto [colour, count] : counts)
        best = std::max(best, ContrastRatio(RgbOf(QColor(background)), RgbOf(QColor(colour))));
    return best;
}

class ColourSchemeWindow : public WindowTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        original_ = QApplication::palette();
        // This comes before the base SetUp so that what it builds starts with the chosen palette
        // instead of receiving a palette change later.
        QApplication::setPalette(GetParam() ? DarkPalette() : LightPalette());
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        // Without this, tests that run later in the same process would inherit the dark or light
        // colours.
        QApplication::setPalette(original_);
    }
    double LabelContrast(const char* name) const {
        const auto* label = window->findChild<QLabel*>(name);
        // The background is taken from the area behind the label and not from the label's own
        // palette.
        const QColor background =
            window->findChild<QWidget*>("ClientArea")->palette().color(QPalette::Window);
        return ContrastRatio(RgbOf(label->palette().color(QPalette::WindowText)),
                             RgbOf(background));
    }

  private:
    QPalette original_;
};

TEST_P(ColourSchemeWindow, TextsStayReadable) {
    const bool dark = GetParam();
    NewGame();
    Drag("e2", "e4");
    // The box needs some text, since an empty one would give TextContrast hardly anything but
    // background to measure.
    QTest::keyClicks(window->findChild<QWidget*>("CommentMemo"), "A sound start.");
    const QColor area =
        window->findChild<QWidget*>("ClientArea")->palette().color(QPalette::Window);
    EXPECT_EQ(SchemeOfWindowColour(RgbOf(area)), dark ? ColourScheme::Dark : ColourScheme::Light)
        << "the window follows the desktop's scheme";

    auto* list = window->findChild<QListWidget*>("ValidBox");
    // An empty list would draw no moves, and the pixel check below would then say nothing about
    // them.
    ASSERT_GT(list->count(), 0);
    EXPECT_GE(ContrastRatio(RgbOf(list->palette().color(QPalette::Text)),
                            RgbOf(list->palette().color(QPalette::Base))),
              4.5);
    // The palette check above can pass while the items are painted in other colours; this one
    // looks at the drawn result.
    EXPECT_GE(TextContrast(list), 4.5) << "the move list as drawn";
    EXPECT_GE(TextContrast(window->findChild<QWidget*>("CommentMemo")), 4.5);
    for (const char* label : {"NextMove", "NextMove2", "IDMover", "MovesTitle"})
        EXPECT_GE(LabelContrast(label), 4.5) << label;
    // The coordinates are bold: the lower bound for large text.
    EXPECT_GE(LabelContrast("la"), 3.0);
    EXPECT_GE(LabelContrast("l1"), 3.0);

    // For a person to look at.
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    // The scheme is part of the name, so the second run does not overwrite the picture of the
    // first.
    const QString file =
        QDir(folderName).filePath(dark ? "main_window_dark.png" : "main_window_light.png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

TEST_P(ColourSchemeWindow, ASchemeChangedWhileRunningIsFollowed) {
    NewGame();
    // The parameter names the scheme at the start, so true goes from dark to light here, and the
    // expected values below are swapped to match.
    QApplication::setPalette(GetParam() ? LightPalette() : DarkPalette());
    const QColor area =
        window->findChild<QWidget*>("ClientArea")->palette().color(QPalette::Window);
    EXPECT_EQ(SchemeOfWindowColour(RgbOf(area)),
              GetParam() ? ColourScheme::Light : ColourScheme::Dark);
    EXPECT_GE(LabelContrast("NextMove2"), 4.5);
}

INSTANTIATE_TEST_SUITE_P(LightAndDark, ColourSchemeWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& scheme) {
                             // The parameter becomes the end of the test's name: false gives Light
                             // and true gives Dark.
                             return scheme.param ? "Dark" : "Light";
                         });

}  // namespace
}  // namespace qor::testing
