#include <QGuiApplication>

#include "shell/analysis_document_form.h"
#include "shell/chess_window.h"
#include "shell/comment_memo.h"
#include "shell/email_form.h"
#include "shell/logic/stamp.h"
#include "shell/logic/text_tool_commands.h"
#include "shell/move_details_dialog.h"
#include "shell/shortcut_form.h"
#include "shell/text_codec.h"
#include "tools/signature.h"

namespace qor {

void TChess::CreateTextWindows() {
    emailForm_ = new TEmailForm(this, session_, email_, [this] { AddSignature(session_); });
    // Every paste into the e-mail window (game texts, document cells, the signature) lands
    // in this window's text.
    platform_.SetEmailWindow([this](std::string_view text) { emailForm_->Paste(text); });
    shortcutForm_ = new TShortcutForm(this, session_, shortcuts_);
    document_ = new Tdoc(this, session_);
    moveDetails_ = new TMoveDetails(this, session_, *gameTexts_);
}

void TChess::BindTextCommands() {
    On(Command::EmailWindow, [this] { emailForm_->Execute(); });
    On(Command::EmailWindowFromKey, [this] { emailForm_->Execute(); });
    On(Command::SignatureFile, [this] { AddSignature(session_); });
    On(Command::ShortcutTexts, [this] {
        // The chosen text (or the blank of a cancelled dialog) goes into the move's comment.
        if (const auto text = shortcutForm_->Execute()) comment_->PasteText(FromCp1252(*text));
    });
    On(Command::UnixToDos, [this] { UnixToDosCommand(session_); });
    On(Command::AnalysisDocument, [this] { document_->Execute(); });
    On(Command::MoveDetails, [this] {
        if (moveDetails_->Execute()) ShowComment();
        ApplyMenuState();  // Save Clipboard follows the copy
    });
    On(Command::StampGamePgn, [this] {
        StampGameMove(session_, *gameTexts_, ClipboardGameText::Pgn);
        ApplyMenuState();
    });
    On(Command::StampGameCorrespondence, [this] {
        StampGameMove(session_, *gameTexts_, ClipboardGameText::Correspondence);
        ApplyMenuState();
    });
}

}  // namespace qor
