// The shortcut texts: reusable comment texts kept sorted in "ShortCut.TXT" in the start
// folder, and the dialog TShortcutForm ("My Short Cuts") that picks one for the move's
// comment (F5).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kShortcutFileName = "ShortCut.TXT";
inline constexpr std::string_view kShortcutsAbsent = "File Shortcut.txt is absent or empty";
inline constexpr std::string_view kNothingSelected = "Nothing selected";
inline constexpr std::string_view kShortcutCaption = "My Short Cuts";
inline constexpr int kShortcutHelpTopic = 41;

// The list's order: a comparison that ignores the case of letters (Windows-1252 accented
// letters included); texts equal but for case keep a fixed order between them.
int CompareShortcutTexts(std::string_view a, std::string_view b);

// The entries in the list's sorted order.
class ShortcutTexts {
  public:
    // Every line of the file's bytes becomes an entry, whatever its length; lines end with
    // CR LF or LF, and a last line without an end counts. The bytes are UTF-8 when they are
    // valid UTF-8 (a byte-order mark passed over), else Windows-1252, the program's own.
    void Load(std::string_view fileBytes);
    // The file written back: each entry followed by CR LF, in the form the file was read in:
    // Windows-1252 for a file that was Windows-1252, UTF-8 (with its byte-order mark, if it
    // had one) otherwise, and for a new file.
    std::string FileText() const;

    const std::vector<std::string>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    // Puts the text in its sorted place (after equal ones) and returns that index.
    std::size_t Add(std::string_view text);
    void RemoveAt(std::size_t index);
    // The entry that typing a text selects: the first one not less than the text, or the last
    // entry when all are less. None for an empty list.
    std::optional<std::size_t> Locate(std::string_view typed) const;

    // The file as it was when it was read or written here.
    FileStamp onDisk;

  private:
    std::vector<std::string> entries_;  // Windows-1252
    bool windows1252_ = false;          // the file read was
    bool byteOrderMark_ = false;
};

// At program start: the list from "ShortCut.TXT" in the folder; a missing or unreadable file
// gives an empty list, silently. shortcutsChanged is cleared.
void LoadShortcutTexts(Session& session, ShortcutTexts& texts);
// At exit, when shortcutsChanged is set: the list written back over the file (through a
// temporary file). When something else changed the file since it was read, first the
// question ChangedOutsideQuestion("ShortCut.TXT"): Overwrite writes it, Save as... asks for
// another file, Cancel writes nothing. False when it was not written; any message has been
// shown.
bool SaveShortcutTextsIfChanged(Session& session, ShortcutTexts& texts);

// What the dialog shows while it is open.
struct ShortcutDialog {
    std::string soFar;                    // the edit SoFar
    std::optional<std::size_t> selected;  // the selected line of ShortList
};

// Showing the dialog. With an empty list: the message "File Shortcut.txt is absent or empty"
// and false (the dialog closes at once). Otherwise SoFar holds a single blank, which also
// goes on the clipboard so that a cancelled dialog leaves a blank to paste; true.
bool OpenShortcutDialog(Session& session, const ShortcutTexts& texts, ShortcutDialog& dialog);
// Every change of SoFar selects the entry it locates.
void ShortcutTyped(const ShortcutTexts& texts, ShortcutDialog& dialog, std::string_view text);
// "Insert as new line": SoFar becomes an entry, the selection follows SoFar; changed.
void ShortcutInsert(Session& session, ShortcutTexts& texts, ShortcutDialog& dialog);
// "Delete selected line": the selected entry goes; changed. "Nothing selected" without one.
void ShortcutDelete(Session& session, ShortcutTexts& texts, ShortcutDialog& dialog);
// Cancel clears the selection; the window then closes the dialog.
void ShortcutCancel(ShortcutDialog& dialog);
// Closing (OK, Cancel, a double click): with an entry selected, it becomes SoFar's text and
// goes on the clipboard, and the game is marked modified, as the text is about to enter the
// move's comment. Without one the clipboard keeps the blank. Returns the clipboard's text.
std::string CloseShortcutDialog(Session& session, const ShortcutTexts& texts,
                                ShortcutDialog& dialog);

}  // namespace qor
