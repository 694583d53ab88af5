// A main window over a headless platform in a scratch working folder that holds the shipped
// board pictures: messages, questions and beeps are recorded instead of shown, and the game
// details dialog is answered by a script.
#pragma once

#include <gtest/gtest.h>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/headless_platform.h"
#include "shell/chess_window.h"
#include "shell/logic/game_details.h"

namespace qor::testing {

// Confirms the game details dialog, after letting a test fill in the form.
class ScriptedDetails final : public GameDetailsEditor {
  public:
    bool Edit(Session& session, GameDetailsForm& form) override {
        ++shown;
        if (fill) fill(form);
        static_cast<void>(session);
        return confirm;
    }
    std::function<void(GameDetailsForm&)> fill;
    bool confirm = true;
    int shown = 0;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Copies the 26 default pictures and the board sets of the shipped data into a folder.
void SeedWorkingFolder(const std::filesystem::path& folder);

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A new main window over the same working folder (a restart of the program).
    void StartWindow();
    // File > New, the details dialog confirmed by `details`.
    void NewGame();
    // The window's own mouse path: press on the from-square, release on the to-square.
    void Drag(std::string_view from, std::string_view to,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Click(std::string_view square, Qt::MouseButton button = Qt::LeftButton);
    // Sends a key to the widget that has the focus (the window when none has).
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // The centre of a square in board pixels, by the orientation of the last redraw.
    QPoint SquareCentre(std::string_view square) const;
    QWidget* Board() const;
    QStringList MoveListLines() const;
    QString LabelText(const char* name) const;
    std::string CurrentLongMove() const;
    Session& GetSession() { return window->GetSession(); }

    HeadlessPlatform platform;
    // The real game details dialog instead of `details`.
    bool realDetailsDialog = false;
    ScriptedDetails details;
    ScratchFolder folder;
    std::unique_ptr<TChess> window;
};

}  // namespace qor::testing
