/*
 * Turns mouse and key events of the main window into calls on the session's logic, then shows the
 * outcome on the board. A key press reaches eventFilter first and is offered to the glyph keys,
 * then to the move being typed if the board has the focus, and last to HandleKey, which may run a
 * command. Presses on the board itself arrive through BoardPressed and BoardReleased, while
 * eventFilter handles those on the background, toolbar and labels. Right clicks in most of these
 * places lead to OpenPopup.
 */
#include "shell/chess_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

#include "shell/board_image.h"
#include "shell/comment_memo.h"
#include "shell/key_events.h"
#include "shell/last_few_box.h"
#include "shell/logic/board_highlights.h"
#include "shell/logic/key_map.h"
#include "shell/logic/menus.h"
#include "shell/logic/move_entry.h"
#include "shell/logic/set_up_panel.h"
#include "shell/logic/typed_move.h"
#include "shell/text_codec.h"
#include "shell/valid_box.h"

namespace qor {

// ---- Mouse ----------------------------------------------------------------------------------

namespace {
// Extra buttons, such as Back on some mice, count as the left one.
MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Left;
    }
}
}  // namespace

void TChess::BoardPressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // Set-up mode takes clicks before any game is open.
    if (!WindowStateFor(session_).boardEnabled) return;
    // The right button returns here, so its press does not reach BoardMouseDown and cannot pick up
    // a piece.
    if (button == Qt::RightButton) {
        OpenPopup(board_, pixel);
        return;
    }
    const PickResult pick =
        BoardMouseDown(session_, pixel.x(), pixel.y(), ButtonOf(button), MapModifiers(modifiers));
    // In set-up mode the pick only names the square; this second call is what acts on it.
    if (pick.outcome == PickOutcome::SetUpSquare)
        SetUpBoardClick(session_, pick.square.file, pick.square.rank);
    if (!pick.hint.empty()) board_->ShowNote(FromCp1252(pick.hint));
    // The picked piece and its squares are marked (or the marks cleared).
    if (pick.outcome != PickOutcome::Played && pick.outcome != PickOutcome::SetUpSquare)
        board_->SetHighlights(HighlightsFor(session_));
}

void TChess::BoardReleased(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (!WindowStateFor(session_).boardEnabled) return;
    const DropOutcome drop =
        BoardMouseUp(session_, pixel.x(), pixel.y(), ButtonOf(button), MapModifiers(modifiers));
    // A refused or off-board drop sets the marks again from the session; other outcomes leave them
    // alone here.
    if (drop == DropOutcome::NotValid || drop == DropOutcome::OffBoard)
        board_->SetHighlights(HighlightsFor(session_));
}

void TChess::OpenPopup(QWidget* control, QPoint pixel) {
    // At most one popup exists: the old menu and its actions go before the new one is built, so
    // the entries match the session as it is now.
    delete popup_.data();
    popup_ = new QMenu(this);
    popup_->setObjectName("RightMouse");
    for (const PopupItem& item : PopupMenuItems(session_)) {
        QAction* action = popup_->addAction(FromCp1252(item.caption));
        action->setObjectName(
            QString::fromLatin1(item.name.data(), static_cast<qsizetype>(item.name.size())));
        action->setEnabled(item.enabled);
        // Copied so that the lambda holds its own value: the action fires long after this loop's
        // item is gone.
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    static_cast<void>(control);
    const QRect frame = frameGeometry();
    const ScreenPoint at =
        PopupPosition(frame.left(), frame.top(), frame.height(), pixel.x(), pixel.y());
    popupPosition_ = QPoint(at.x, at.y);
    popup_->popup(popupPosition_);
}

// ---- Keys and the controls' mouse events ----------------------------------------------------

bool TChess::HandleTypedKey(QKeyEvent* event) {
    if (!session_.app.gameActive || session_.app.setUpMode) return false;
    const std::optional<Key> key = MapKey(event->key());
    if (!key) return false;
    const std::string text = ToCp1252(event->text());
    // Keys that give no text, or more than one character, are passed as a null character, so only
    // the key code and modifiers describe them.
    const char character = text.size() == 1 ? text[0] : '\0';
    const TypedKeyAction action =
        TypedMoveKey(session_, typedMove_, *key, MapModifiers(event->modifiers()), character);
    // False hands the key on to HandleKey, so keys that play no part in a typed move keep their
    // usual commands.
    if (action == TypedKeyAction::NotForTypedMove) return false;
    ShowTypedMove();
    // A finished move can change which commands are available; a partly typed one cannot, so only
    // its text is shown again.
    if (action == TypedKeyAction::Played) ApplyWindowState();
    return true;
}

void TChess::ShowTypedMove() {
    // The underscore stands as a cursor: a typed "e2" appears as "e2_". With nothing typed, an
    // empty string clears the display.
    board_->ShowTypedMove(typedMove_.Empty() ? QString()
                                             : FromCp1252(typedMove_.Text()) + QChar('_'));
}

bool TChess::HandleKey(QKeyEvent* event) {
    const std::optional<Key> key = MapKey(event->key());
    if (!key) return false;
    // Whether the comment has the focus is part of the decision, since the same key may be meant
    // as text there.
    const KeyDecision decision =
        DecideKey(session_, *key, MapModifiers(event->modifiers()), comment_->hasFocus());
    switch (decision.disposition) {
        case KeyDisposition::PassOn:
            return false;
        // The key still goes on to the focused control after the beep; F1 also opens the help
        // topic on the way.
        case KeyDisposition::QuestionBeepPassOn:
            SoundKeyBeep(session_, decision);
            if (*key == Key::F1) platform_.ShowHelp(kMainWindowHelpTopic);
            return false;
        // True is returned even when the command is not available or there is none, so the control
        // with the focus does not see the key.
        case KeyDisposition::Consumed:
            if (decision.notAvailable)
                SoundKeyBeep(session_, decision);
            else if (decision.command != Command::None)
                RunCommand(decision.command);
            return true;
    }
    return false;
}

// Returning true ends an event here. A break passes it to the base class, and a false from
// HandleKey lets the control receive the key as usual.
bool TChess::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // Every key of this window comes here first; a key passed on to the parents of
            // the focused control is seen only once.
            if (widget == nullptr || widget->window() != this || !created_) break;
            auto* key = static_cast<QKeyEvent*>(event);
            if (key == lastKey_) break;
            lastKey_ = key;
            // A move is typed on the board; letters go to the comment only while it has the
            // focus.
            if (HandleGlyphKey(key)) return true;
            if (widget == board_ && HandleTypedKey(key)) return true;
            return HandleKey(key);
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyRelease:
            // A new key press follows: it may reuse the address of the last one.
            lastKey_ = nullptr;
            break;
        case QEvent::ApplicationPaletteChange:
            // Only the application object's own event counts, so other watched objects receiving
            // it do not apply the scheme again.
            if (watched == qApp) ApplyColourScheme();
            break;
        case QEvent::WindowActivate:
            if (widget == this) {
                // FormActivate runs only on coming back from another window of this program. A
                // dialog's activation sets the flag; the main window's next activation uses and
                // clears it. Switching to another program and back then finds it false and does
                // nothing.
                if (activatedOnce_ && ownWindowWasActive_) FormActivate(false);
                ownWindowWasActive_ = false;
            } else if (widget != nullptr && widget->isWindow()) {
                ownWindowWasActive_ = true;
            }
            break;
        case QEvent::MouseButtonPress: {
            if (widget == nullptr || widget->window() != this) break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pixel = mouse->position().toPoint();
            const bool right = mouse->button() == Qt::RightButton;
            // A press here is always consumed. Only the background, not the toolbar, reacts to a
            // button other than the right one, and only while the board is enabled.
            if (widget == client_ || widget == toolbar_) {
                if (right) {
                    OpenPopup(widget, pixel);
                } else if (widget == client_ && board_->isEnabled()) {
                    BackgroundClicked(session_);
                    // The click that follows shows the last few moves by LastFew1's mark.
                    SyncLastFew();
                }
                return true;
            }
            if (widget == nextMove_ || widget == nextMove2_ || widget == idMover_ ||
                widget == movesTitle_ || widget == lastFewBox_) {
                if (right) OpenPopup(widget, pixel);
                return true;
            }
            const bool coordinate =
                std::find(fileLabels_.begin(), fileLabels_.end(), widget) != fileLabels_.end() ||
                std::find(rankLabels_.begin(), rankLabels_.end(), widget) != rankLabels_.end();
            if (coordinate) {
                // A right press on a coordinate label is consumed too, but opens no menu.
                if (!right && session_.app.gameActive) CoordinateLabelClicked(session_);
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace qor
