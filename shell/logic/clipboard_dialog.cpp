/*
 * Carries out what each button of the clipboard dialog does. ClipboardButtonClick chooses a
 * renderer, feeds it from the session and the option boxes, and returns whether the dialog closes.
 * Text exports end in CopyTextToClipboard, which sets saveClipboardEnabled and beeps; the bitmap
 * and HTML copies bypass it and therefore handle that flag and the beep themselves. The boxes are
 * a working copy: OpenClipboardDialog fills them from the settings, and changes reach the settings
 * again through CloseClipboardDialog.
 */
#include "shell/logic/clipboard_dialog.h"

#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/board_diagrams.h"
#include "interchange/game_text.h"
#include "interchange/save_clipboard.h"
#include "shell/logic/eco_form.h"
#include "storage/text_file.h"

namespace qor {

namespace {

// Starts from the session's notation and adds the values that do not depend on the button. The pgn
// and comments fields are left to CopyGameText, since they differ from one button to the next.
TextOptions OptionsFor(const Session& session) {
    TextOptions options = NotationOf(session);
    options.correspondenceMoves = session.app.correspondenceMoves;
    options.eco = EcoCodeOfOpenGame(session);
    return options;
}

void CopyGameText(Session& session, TextStyle style, bool pgn, bool comments,
                  const ClipboardTargets& targets) {
    TextOptions options = OptionsFor(session);
    options.pgn = pgn;
    options.comments = comments;
    CopyTextToClipboard(session, RenderGameText(GameTextOf(session), style, options), true,
                        targets);
}

// The result says whether the dialog closes, not whether a copy was made: false when the file
// choice was cancelled, true after a copy and also after the error message for a bad table.
bool CopyFigurine(Session& session, bool border, const ClipboardTargets& targets) {
    FileDialogOptions choice;
    choice.title = std::string(kTranslationFileTitle);
    choice.filter = std::string(kTranslationFileFilter);
    choice.defaultExtension = "tra";
    choice.initialFolder = PathFromName(session.app.startDirectory.View());
    choice.initialName = "*.tra";
    const auto file = session.platform.OpenFileDialog(choice);
    if (!file) return false;
    const auto bytes = ReadWholeFile(*file);
    // A file that cannot be read and a file that does not parse both leave the table empty, so the
    // one message below covers both.
    const auto table = bytes ? ReadTranslationTable(*bytes) : std::nullopt;
    if (!table) {
        session.platform.ShowMessage(kTranslationFileFailed, MessageKind::Error);
        return true;
    }
    FigurineOptions options;
    options.border = border;
    options.blackAtBottom = session.app.viewSide != ViewOrientation::White;
    options.reversedKnights = session.settings.reversedKnights;
    CopyTextToClipboard(session, FigurineDiagram(session.position, *table, options), true, targets);
    return true;
}

bool BoardImageClick(Session& session, const ClipboardDialog& dialog,
                     const ClipboardTargets& targets) {
    switch (dialog.format) {
        case BoardImageFormat::Bitmap:
            if (targets.boardPicture) session.platform.SetClipboardBitmap(targets.boardPicture());
            // CommandEnabled reads this flag, so after a picture copy Save Clipboard is refused
            // until a text copy sets it again.
            session.app.saveClipboardEnabled = false;
            session.platform.Sound(Beep::Default);
            return true;
        case BoardImageFormat::Text:
            CopyTextToClipboard(session, TextDiagram(session.position, session.app.moveLanguage),
                                true, targets);
            return true;
        case BoardImageFormat::Figurine:
            return CopyFigurine(session, true, targets);
        case BoardImageFormat::FigurineNoBorder:
            return CopyFigurine(session, false, targets);
    }
    // All four formats return inside the switch; this line answers only for a value outside the
    // enumeration.
    return true;
}

// Follows the game moves down from the root and ignores where the board stands. A game without
// moves gives the root itself. The root must exist, because it is dereferenced at once.
MoveNode* LastGameMove(const Session& session) {
    MoveNode* node = session.app.rootNode;
    while (MoveNode* next = NextGameChild(*node))
        node = next;
    return node;
}

}  // namespace

void OpenClipboardDialog(const Session& session, ClipboardDialog& dialog) {
    dialog.boxes = BoxesFromCharacters(session.settings.clipboardOptions);
    // Drops the code shown by an earlier GBR click. The chosen board format is not touched, so it
    // stays as the dialog object holds it.
    dialog.gbrShown.clear();
}

void CloseClipboardDialog(Session& session, const ClipboardDialog& dialog) {
    session.settings.clipboardOptions = CharactersFromBoxes(dialog.boxes);
}

void CopyTextToClipboard(Session& session, std::string_view text, bool toEmail,
                         const ClipboardTargets& targets) {
    session.platform.SetClipboardText(text);
    // Calling an empty std::function throws, so the target is tested even when the button asks for
    // the e-mail window.
    if (toEmail && targets.pasteToEmail) targets.pasteToEmail(text);
    session.app.saveClipboardEnabled = true;
    session.platform.Sound(Beep::Default);
}

bool ClipboardButtonClick(Session& session, ClipboardDialog& dialog, ClipboardButton button,
                          const ClipboardTargets& targets) {
    const ClipboardBoxes& boxes = dialog.boxes;
    switch (button) {
        case ClipboardButton::BoardImage:
            return BoardImageClick(session, dialog, targets);
        case ClipboardButton::Fen:
            CopyTextToClipboard(session, MakeFen(session) + "\r\n", true, targets);
            return true;
        case ClipboardButton::Gbr: {
            const std::string code = GbrText(session.position, boxes.fullGbr);
            // The code is not passed to the e-mail window, and the dialog stays open so that the
            // text in gbrShown can be read.
            CopyTextToClipboard(session, code, false, targets);
            dialog.gbrShown = "Clipboard = " + code;
            return false;
        }
        case ClipboardButton::Pgn:
            CopyGameText(session, TextStyle::Newlines, true, boxes.pgnComment, targets);
            return true;
        case ClipboardButton::Newlines:
            CopyGameText(session, TextStyle::Newlines, false, boxes.newlinesComment, targets);
            return true;
        case ClipboardButton::Semicolons:
            CopyGameText(session, TextStyle::Semicolons, false, boxes.semicolonsComment, targets);
            return true;
        case ClipboardButton::Correspondence:
            // A missing current node is refused in the same way as a position before the last game
            // move; the test comes first because the node is dereferenced next.
            if (session.app.currentNode == nullptr || !IsAtLastGameMove(*session.app.currentNode)) {
                session.platform.ShowMessage(kNotAtLastMove, MessageKind::Error);
                return false;
            }
            CopyGameText(session, TextStyle::Correspondence, false, false, targets);
            return true;
        case ClipboardButton::GameDetails:
            CopyGameText(session, TextStyle::GameDetails, false, true, targets);
            return true;
        case ClipboardButton::International: {
            GameText game = GameTextOf(session);
            CopyTextToClipboard(session, RenderInternationalNotation(game, OptionsFor(session)),
                                true, targets);
            return true;
        }
        case ClipboardButton::WithVariations:
        case ClipboardButton::Html: {
            const bool html = button == ClipboardButton::Html;
            VariationOptions variations;
            variations.gameComments = boxes.variationGameComment;
            variations.variationNumbers = boxes.variationNumbers;
            variations.variationComments = boxes.variationComments;
            variations.appletCalls = boxes.appletCalls;
            GameText game = GameTextOf(session);
            const std::string text =
                RenderMovesWithVariations(game, OptionsFor(session), variations, html);
            // The applet calls follow the game on the board; it stays at the last game move.
            if (html && boxes.appletCalls) GoToNode(session, *LastGameMove(session), false);
            if (html) {
                // As a page for the programs that paste one, and as its source.
                session.platform.SetClipboardHtml(text);
                // SetClipboardHtml replaces the call to CopyTextToClipboard here, so the flag and
                // the beep have to be repeated. This branch passes nothing to the e-mail window.
                session.app.saveClipboardEnabled = true;
                session.platform.Sound(Beep::Default);
            } else {
                CopyTextToClipboard(session, text, true, targets);
            }
            // Needed because GoToNode above may have changed the current node. It also runs for
            // the plain-text button, where this branch leaves the node alone.
            session.view->Redraw();
            return true;
        }
    }
    return true;
}

void SaveClipboardCommand(Session& session) {
    SaveClipboard(session.platform);
}

}  // namespace qor
