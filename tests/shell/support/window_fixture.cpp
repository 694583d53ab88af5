/*
 * Gives a test its own main window, drives it with simulated mouse and key events, and reads it
 * back through the session or child widgets found by object name. SetUp fills the scratch folder
 * before it starts the window there; TearDown closes the window without a save question. Platform,
 * details and folder belong to the fixture, so they outlive a window that StartWindow replaces.
 */
#include "support/window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <random>

#include "shell/logic/board_display.h"

namespace qor::testing {

ScratchFolder::ScratchFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("qor_shell_test_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    // The error_code form reports a failed removal without throwing; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void SeedWorkingFolder(const std::filesystem::path& folder) {
    const std::filesystem::path shipped = QOR_SHIPPED_DATA;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (name == "help") continue;
        std::filesystem::copy(entry.path(), folder / name,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
}

void WindowTest::SetUp() {
    SeedWorkingFolder(folder.Path());
    platform.defaultAnswer = Answer::No;
    StartWindow();
}

void WindowTest::TearDown() {
    if (window) {
        // Leave without questions: the tests that look at the exit ask for themselves.
        window->GetSession().app.modified = false;
        window->close();
        window.reset();
    }
}

void WindowTest::StartWindow() {
    if (window) {
        // Unlike TearDown, this leaves the modified flag as it is, so closing over a changed game
        // can bring up the save question.
        window->close();
        window.reset();
    }
    window = std::make_unique<TChess>(platform);
    // SetUp has already made a window by the time a test body runs, so a test that sets
    // realDetailsDialog there must call StartWindow again.
    window->SetGameDetailsEditor(realDetailsDialog ? nullptr : &details);
    ASSERT_TRUE(window->Create(folder.Path(), {}));
    window->show();
    // On a real X server the window is active only once the server says so.
    window->activateWindow();
    // A window that is not active within two seconds is no failure here; the test goes on.
    static_cast<void>(QTest::qWaitForWindowActive(window.get(), 2000));
    QApplication::processEvents();
}

void WindowTest::NewGame() {
    window->RunCommand(Command::NewGame);
}

QWidget* WindowTest::Board() const {
    return window->findChild<QWidget*>("BoardImage");
}

QPoint WindowTest::SquareCentre(std::string_view square) const {
    // Expects a lower-case file letter and a rank digit: "e4" gives {5, 4}, as 'e' - 'a' + 1 = 5
    // and '4' - '0' = 4.
    const Square s{square[0] - 'a' + 1, square[1] - '0'};
    const Pixel corner = SquareToPixel(s, window->GetSession().app.whiteAtBottom);
    return {corner.x + kSquareSize / 2, corner.y + kSquareSize / 2};
}

void WindowTest::Drag(std::string_view from, std::string_view to, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(Board(), Qt::LeftButton, Qt::NoModifier, SquareCentre(from));
    QTest::mouseMove(Board(), SquareCentre(to));
    QTest::mouseRelease(Board(), Qt::LeftButton, modifiers, SquareCentre(to));
}

void WindowTest::Click(std::string_view square, Qt::MouseButton button) {
    QTest::mousePress(Board(), button, Qt::NoModifier, SquareCentre(square));
    QTest::mouseRelease(Board(), button, Qt::NoModifier, SquareCentre(square));
}

void WindowTest::Press(int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    // When the focus is in another window, the key goes to the main window instead.
    if (target == nullptr || target->window() != window.get()) target = window.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

QStringList WindowTest::MoveListLines() const {
    QStringList lines;
    const auto* list = window->findChild<QListWidget*>("ValidBox");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

QString WindowTest::LabelText(const char* name) const {
    return window->findChild<QLabel*>(name)->text();
}

std::string WindowTest::CurrentLongMove() const {
    const MoveNode* node = window->GetSession().app.currentNode;
    // No current node gives an empty string, distinct from the start node's "Start node".
    return node != nullptr ? node->LongMove.Str() : std::string();
}

}  // namespace qor::testing
