// Three small modal dialogs of the main window: the move language (TLingoSelect), the
// screen position (TScrnPosnForm) and the analysis depth for library creation (TDepthForm).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

// ---- Move language -------------------------------------------------------------------------

inline constexpr std::string_view kLingoCaption = "Select language for moves";
inline constexpr std::string_view kLingoGroupCaption = "Language";
inline constexpr std::array<std::string_view, 4> kLanguageItems = {"English", "Espa\xf1ol",
                                                                   "Fran\xe7"
                                                                   "ais",
                                                                   "Deutsch"};
inline constexpr std::string_view kYahooCaption = "Yahoo notation?";
inline constexpr std::string_view kImportVariationsCaption = "Variations as variations";

struct LanguageDialog {
    int selected = 0;    // the item of Group that is checked: the game's move language
    bool yahoo = false;  // YahooBox
};

// Each showing: YahooBox cleared, and with it the Yahoo option; Group on the move language.
LanguageDialog OpenLanguageDialog(Session& session);

// A click on a language: it becomes the move language and the game is modified (the language
// is stored with it). The dialog closes at once. An index outside 0..3 does nothing; false.
bool LanguageGroupClick(Session& session, LanguageDialog& dialog, int index);

// A click on YahooBox: the Yahoo option takes its state.
void YahooBoxClick(Session& session, LanguageDialog& dialog, bool checked);

// View > Language after the dialog: the move list rebuilt and the board redrawn, so that every
// move text shows in the chosen language.
void LanguageCommandDone(Session& session);

// ---- Screen position -----------------------------------------------------------------------

inline constexpr std::string_view kScreenPositionCaption = "Screen Position";
inline constexpr std::array<std::string_view, 3> kScreenPositionItems = {"Left", "Right", "Centre"};

// On showing: the item of Radio for the ScreenPosition setting.
int ScreenPositionIndex(const Session& session);
// A click: ScreenPosition := the item. The window moves itself at once (ScreenLeft of
// app_lifecycle.h). An index outside 0..2 does nothing.
void ScreenPositionClick(Session& session, int index);

// ---- Analysis depth ------------------------------------------------------------------------

inline constexpr std::string_view kDepthCaption = "Choose Analysis Depth in Half Moves";
inline constexpr std::string_view kInvalidNumber = "Invalid number";

struct DepthDialog {
    std::string text;       // the edit Choose
    bool okEnabled = true;  // BitBtn1
    int depthAtShowing = 24;
};

// On showing: Choose holds libraryDepth.
DepthDialog OpenDepthDialog(const Session& session);

// Every change of Choose. Empty: OK disabled. A whole number of at least 1 becomes
// libraryDepth and enables OK; anything else shows "Invalid number" and disables OK, and
// libraryDepth keeps its last valid value.
void DepthTextChanged(Session& session, DepthDialog& dialog, std::string_view text);

// The cancel button: libraryDepth goes back to its value when the dialog was shown. (OK keeps
// the value; library creation goes on only after OK.)
void DepthDialogCancel(Session& session, const DepthDialog& dialog);

}  // namespace qor
