// The e-mail composition window TEmailForm ("Email Composition") as a model: the text that
// collects game texts, document cells and the signature for pasting into an e-mail program,
// and the caret it remembers between showings.
//
// The text keeps line breaks as single LF characters, as the window's text control does, so
// that caret positions mean the same on both sides; the clipboard gets CR LF.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kEmailCaption = "Email Composition";
inline constexpr int kEmailHelpTopic = 40;

class EmailComposition {
  public:
    const std::string& Text() const { return text_; }
    // Where the caret goes when the window is shown: the remembered position, no selection.
    int Caret() const { return caret_; }
    int SelectionLength() const { return selection_; }

    // Pastes at the caret, replacing the selection; the caret follows the pasted text and
    // nothing stays selected, so the next paste comes after it. CR LF (and a lone CR) become
    // LF.
    void Paste(std::string_view text);
    // "&Close": the window's text as edited, with its caret and selection, is kept.
    void Close(std::string_view text, int caret, int selectionLength);
    // "&Set Clipboard && Clear All ": the whole text for the clipboard (CR LF line ends); the
    // memo becomes empty.
    std::string TakeAll();

  private:
    std::string text_;
    int caret_ = 0;
    int selection_ = 0;
};

// Line breaks as the window holds them (LF) and as the clipboard and files want them (CR LF).
std::string WithLfLineEnds(std::string_view text);
std::string WithCrLfLineEnds(std::string_view text);

}  // namespace qor
