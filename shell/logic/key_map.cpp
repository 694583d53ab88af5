#include "shell/logic/key_map.h"

#include <array>

#include "shell/logic/set_up_panel.h"

namespace qor {

namespace {

struct KeyRow {
    Key key;
    Command plain;
    Command withShift;  // None: the key does nothing with Shift alone
    Command withCtrl;   // None: the key does nothing with Ctrl alone
    GameNeed need;
};

constexpr Command kNo = Command::None;

// The map of FormKeyDown. Shift alone reaches only F2, F5, F6, F9 and F10, Ctrl alone only
// Enter and F2: exactly the rows that name a command in those columns.
constexpr std::array kKeyMap = {
    KeyRow{Key::Enter, Command::PlaySelected, kNo, Command::PlaySelectedAsVariation,
           GameNeed::None},
    KeyRow{Key::PageUp, Command::BackOneMove, kNo, kNo, GameNeed::Game},
    KeyRow{Key::PageDown, Command::NextGameMove, kNo, kNo, GameNeed::Game},
    KeyRow{Key::End, Command::EndOfGame, kNo, kNo, GameNeed::Game},
    KeyRow{Key::Home, Command::StartOfGame, kNo, kNo, GameNeed::Game},
    KeyRow{Key::F2, Command::OpenGame, Command::OpenNextNumbered, Command::OpenLatestReversed,
           GameNeed::None},
    KeyRow{Key::F3, Command::SaveWithSignal, kNo, kNo, GameNeed::GameNotAutoPlay},
    KeyRow{Key::F4, Command::NewGame, kNo, kNo, GameNeed::None},
    KeyRow{Key::F5, Command::ShortcutTexts, Command::Eco, kNo, GameNeed::Game},
    KeyRow{Key::F6, Command::EmailWindowFromKey, Command::SignatureFile, kNo, GameNeed::Game},
    KeyRow{Key::F7, Command::LastFewToggle, kNo, kNo, GameNeed::Game},
    KeyRow{Key::F8, Command::StampGamePgn, kNo, kNo, GameNeed::Game},
    KeyRow{Key::F9, Command::ToggleHints, Command::DeleteLastMove, kNo, GameNeed::Game},
    KeyRow{Key::F10, Command::StampGameCorrespondence, Command::CorrespondenceMovesCount, kNo,
           GameNeed::Game},
    KeyRow{Key::F11, Command::GameDetails, kNo, kNo, GameNeed::Game},
    KeyRow{Key::F12, Command::MoveDetails, kNo, kNo, GameNeed::Game},
};

const KeyRow* RowOf(Key key) {
    for (const KeyRow& row : kKeyMap) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

bool IsArrow(Key key) {
    return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down;
}

// Keys that reach the map while the comment box has the focus.
bool ReachesMapFromComment(Key key) {
    return key == Key::PageUp || key == Key::PageDown ||
           (static_cast<int>(key) >= static_cast<int>(Key::F2) &&
            static_cast<int>(key) <= static_cast<int>(Key::F12));
}

enum class ModifierState { Plain, AltOnly, CtrlOnly, ShiftOnly };

ModifierState Classify(Modifiers m) {
    if (m.alt && !m.ctrl && !m.shift) return ModifierState::AltOnly;
    if (m.ctrl && !m.alt && !m.shift) return ModifierState::CtrlOnly;
    if (m.shift && !m.alt && !m.ctrl) return ModifierState::ShiftOnly;
    return ModifierState::Plain;
}

}  // namespace

Command MappedCommand(Key key, Modifiers modifiers) {
    const KeyRow* row = RowOf(key);
    if (row == nullptr) return Command::None;
    switch (Classify(modifiers)) {
        case ModifierState::AltOnly:
            return Command::None;
        case ModifierState::CtrlOnly:
            return row->withCtrl;
        case ModifierState::ShiftOnly:
            return row->withShift;
        case ModifierState::Plain:
            return row->plain;
    }
    return Command::None;
}

KeyDecision DecideKey(const Session& session, Key key, Modifiers modifiers, bool commentFocused) {
    KeyDecision decision;
    if (commentFocused && !ReachesMapFromComment(key)) return decision;  // to the comment

    const Command command = MappedCommand(key, modifiers);
    if (command == Command::None) {
        // Only an unmapped key in the plain state asks the question beep; modifier states
        // that allow few keys, the arrows and Alt pass the key on silently.
        if (Classify(modifiers) == ModifierState::Plain && !IsArrow(key)) {
            decision.disposition = KeyDisposition::QuestionBeepPassOn;
        }
        return decision;
    }

    decision.disposition = KeyDisposition::Consumed;
    if (!NeedMet(session, RowOf(key)->need)) return decision;
    // The half-built position of the set-up panel is no game position to move about in.
    if (session.app.setUpMode && !AvailableWhileSettingUp(command)) return decision;
    if (!IsAvailable(command)) {
        decision.notAvailable = true;
        return decision;
    }
    decision.command = command;
    return decision;
}

void SoundKeyBeep(Session& session, const KeyDecision& decision) {
    if (decision.disposition == KeyDisposition::QuestionBeepPassOn) {
        session.platform.Sound(Beep::Question);
    } else if (decision.notAvailable) {
        session.platform.Sound(Beep::Warning);
    }
}

}  // namespace qor
