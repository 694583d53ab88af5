// TEmailForm, "Email Composition": the memo that collects game texts, document cells and the
// signature for pasting into an e-mail program. The text and caret live in the model
// (tools/email_composition.h) while the window is hidden; the memo shows and edits them
// while it is open.
#pragma once

#include <QDialog>
#include <functional>
#include <string_view>

#include "tools/email_composition.h"

class QPlainTextEdit;

namespace qor {

class TEmailForm final : public QDialog {
    Q_OBJECT
  public:
    // addSignature is what Shift+F6 in the memo does (the signature file's text arrives
    // through Paste).
    TEmailForm(QWidget* parent, Session& session, EmailComposition& email,
               std::function<void()> addSignature);

    // Shows the window modally: the memo with the focus and the caret at the remembered
    // place, nothing selected.
    void Execute();
    // Paste into the e-mail window: into the memo at its caret while it is open, else into
    // the model at the remembered caret.
    void Paste(std::string_view text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void Remember();

    Session& session_;
    EmailComposition& email_;
    std::function<void()> addSignature_;
    QPlainTextEdit* memo_ = nullptr;
    bool clearing_ = false;
};

}  // namespace qor
