/*
 * Holds the logic of three dialogs, writing a valid choice to the session at the click or
 * keystroke rather than on closing. Only the depth dialog can take a change back, using the value
 * saved when it opened. List indexes are cast straight to enums, so the order of the items must
 * match that of the enum values.
 */
#include "shell/logic/panel_dialogs.h"

#include <charconv>

#include "core/refresh.h"

namespace qor {

LanguageDialog OpenLanguageDialog(Session& session) {
    session.app.yahooNotation = false;
    LanguageDialog dialog;
    dialog.selected = static_cast<int>(session.app.moveLanguage);
    dialog.yahoo = false;
    return dialog;
}

bool LanguageGroupClick(Session& session, LanguageDialog& dialog, int index) {
    if (index < 0 || index >= static_cast<int>(kLanguageItems.size())) return false;
    dialog.selected = index;
    session.app.moveLanguage = static_cast<MoveLanguage>(index);
    session.app.modified = true;
    return true;
}

void YahooBoxClick(Session& session, LanguageDialog& dialog, bool checked) {
    dialog.yahoo = checked;
    session.app.yahooNotation = checked;
}

// Needed after the dialog because the click handlers only set fields and refresh nothing.
void LanguageCommandDone(Session& session) {
    RebuildLegalMoves(session);
    session.view->Redraw();
}

int ScreenPositionIndex(const Session& session) {
    return static_cast<int>(session.settings.screenPosition);
}

void ScreenPositionClick(Session& session, int index) {
    if (index < 0 || index >= static_cast<int>(kScreenPositionItems.size())) return;
    session.settings.screenPosition = static_cast<ScreenPosition>(index);
}

DepthDialog OpenDepthDialog(const Session& session) {
    DepthDialog dialog;
    dialog.depthAtShowing = session.app.libraryDepth;
    dialog.text = std::to_string(session.app.libraryDepth);
    dialog.okEnabled = true;
    return dialog;
}

void DepthTextChanged(Session& session, DepthDialog& dialog, std::string_view text) {
    dialog.text = text;
    if (text.empty()) {
        dialog.okEnabled = false;
        return;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12a" stops before the end, " 5" fails at the blank, a
    // value too large for int gives an error, and "-3" parses but is below 1.
    if (error != std::errc() || stop != end || value < 1) {
        session.platform.ShowMessage(kInvalidNumber);
        dialog.okEnabled = false;
        return;
    }
    session.app.libraryDepth = value;
    dialog.okEnabled = true;
}

// Typing 30 over 24 has already set libraryDepth to 30, so this puts 24 back.
void DepthDialogCancel(Session& session, const DepthDialog& dialog) {
    session.app.libraryDepth = dialog.depthAtShowing;
}

}  // namespace qor
