// The application object: where an event that ends in a FatalError (or any other exception
// escaping a handler) is caught, the game in progress saved to a recovery file beside its own
// (SaveRecoveryCopy), the box shown, then where the game went, and the program ended.
#pragma once

#include <QApplication>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace qor {

class TChess;

class QorApplication final : public QApplication {
  public:
    QorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    // The box is shown through this platform and this window's pictures and lists freed.
    Platform* platform = nullptr;
    TChess* window = nullptr;
    // Ends the program after the box; replaced by tests, which go on afterwards.
    std::function<void()> end;

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void Stop(const std::string& boxText);
};

}  // namespace qor
