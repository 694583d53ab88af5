#include "shell/qor_application.h"

#include <cstdlib>

#include "core/fatal_error.h"
#include "shell/chess_window.h"
#include "storage/recovery_file.h"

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
    // The game in progress is written before anything else, so that not even a program killed
    // at the error box takes the work since the last save with it.
    RecoverySave recovery;
    if (window != nullptr) recovery = SaveRecoveryCopy(window->GetSession());
    if (platform != nullptr) {
        platform->Confirm(boxText, Buttons::Yes, MessageKind::Error);
        if (recovery.needed)
            platform->ShowMessage(recovery.message,
                                  recovery.file ? MessageKind::Information : MessageKind::Warning);
    }
    if (window != nullptr) window->ReleaseResources();
    if (end) {
        end();
        return;
    }
    // At once: no settings file, no questions; every game file was written whole or not at
    // all, and the game in progress went into its recovery file.
    std::_Exit(EXIT_FAILURE);
}

}  // namespace qor
