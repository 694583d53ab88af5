#include "shell/qor_application.h"

#include <cstdlib>

#include "core/fatal_error.h"
#include "shell/chess_window.h"

namespace qor {

bool QorApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const FatalError& error) {
        Stop(error.BoxText());
    } catch (const std::exception& error) {
        // Not one of ours, but the same rule: a state that must not occur ends the run.
        Stop(FatalError(error.what()).BoxText());
    }
    return false;
}

void QorApplication::Stop(const std::string& boxText) {
    if (platform != nullptr) platform->Confirm(boxText, Buttons::Yes, MessageKind::Error);
    if (window != nullptr) window->ReleaseResources();
    if (end) {
        end();
        return;
    }
    // At once: no settings file, no questions; every game file was written whole or not at
    // all.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace qor
