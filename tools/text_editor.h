// The text editor's rules without its window: one text file at a time, the modified mark,
// the find and replace steps with their messages, the time-and-date stamp, loading and
// saving. The window only shows the text and the menus' states and forwards its commands.
//
// The text is held as UTF-16 code units, the unit of the desktop's text control, so that
// offsets are the control's own; files are read as UTF-8 when they are valid UTF-8 and as
// Windows-1252 otherwise, and written back the way they were read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qor {

inline constexpr std::string_view kEditorCaption = "QOR Chess text editor";
inline constexpr std::string_view kEditorNewCaption = "New file";
inline constexpr std::string_view kEditorOpenTitle = "Open existing file";
inline constexpr std::string_view kEditorSaveTitle = "New Filename";
inline constexpr std::string_view kEditorFilter =
    "Text|*.txt|PGN|*.pgn|HTML|*.htm;*.html|QOR games|*.qor|All files|*.*";
inline constexpr std::string_view kEditorCannotLoad = "File not found or too large (>32k)";
inline constexpr std::string_view kEditorCannotSave = "Unable to save ";
inline constexpr std::string_view kEditorTooBig = "File now too big";
inline constexpr std::string_view kEditorNotFound = "Not found";
inline constexpr std::string_view kEditorSaveEdits = "Save edits?";
inline constexpr std::string_view kEditorHundredDone = "100 done so far.";
inline constexpr int kEditorHelpTopic = 44;
// What the text may hold, in UTF-16 units: far beyond any game or PGN file, well inside what
// the text control and the memory of the machine take.
inline constexpr std::size_t kEditorCapacity = 64u << 20;
inline constexpr int kReplaceAllStep = 100;

enum class TextEncoding { Utf8, Utf8WithBom, Windows1252 };
// How the lines of a file end: CR LF (the program's own, and a new file's), LF or CR.
enum class LineEnd { CrLf, Lf, Cr };

struct EditorText {
    std::u16string text;  // line breaks as "\n"
    TextEncoding encoding = TextEncoding::Utf8;
    LineEnd lineEnd = LineEnd::CrLf;
};

// The bytes of a file as text: UTF-8 (a byte-order mark kept in mind) when they are valid
// UTF-8, Windows-1252 otherwise; CR LF, LF and a lone CR become "\n", and the line end the
// file uses most is kept in mind (CR LF when none is more common, or there is none).
EditorText DecodeText(std::string_view bytes);
// The text as bytes of its encoding, lines ended as given; a character Windows-1252 has no
// place for becomes "?".
std::string EncodeText(const std::u16string& text, TextEncoding encoding,
                       LineEnd lineEnd = LineEnd::CrLf);

// nullopt when the file is missing, unreadable, a folder, or larger than the capacity.
std::optional<EditorText> LoadTextFile(const std::filesystem::path& file);
// Through a temporary file and a rename, so a failed save leaves the old file whole; in the
// encoding and with the line ends the text was read with.
bool SaveTextFile(const std::filesystem::path& file, const EditorText& text);

// The first occurrence of the needle that starts at or after `from`; case is ignored (for
// the letters of Latin-1 and Latin Extended-A) unless matchCase.
std::optional<std::size_t> FindText(std::u16string_view text, std::size_t from,
                                    std::u16string_view needle, bool matchCase);

struct TextSelection {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t End() const { return start + length; }
};

class TextEditor {
  public:
    explicit TextEditor(Platform& platform) : platform_(platform) {}

    // What the window shows.
    const std::u16string& Text() const { return text_.text; }
    TextSelection Selection() const { return selection_; }
    const std::string& Caption() const { return caption_; }
    bool TextShown() const { return shown_; }
    bool Modified() const { return modified_; }
    bool SaveEnabled() const { return saveEnabled_; }
    bool EditMenuEnabled() const { return editEnabled_; }
    bool SearchMenuEnabled() const { return searchEnabled_; }
    bool FindNextEnabled() const { return findNextEnabled_; }
    bool CutCopyDeleteEnabled() const { return selection_.length > 0; }
    bool Found() const { return found_; }
    const std::filesystem::path& FileName() const { return fileName_; }
    // The disabled Date item: "22 Dec 2026".
    static std::string DateItemText(Date today);

    // The window's own edits reach the logic through these two.
    void TextEdited(std::u16string text, TextSelection selection);
    void SelectionMoved(TextSelection selection);

    // FormActivate: caption, menus, and a reset (which may ask "Save edits?").
    void Activate();
    void New();
    // The open dialog, then the file; false when nothing was opened.
    bool Open();
    // Opens a named file as Open does after its dialog.
    bool OpenFile(const std::filesystem::path& file);
    // Save under the text's name, or Save As for a text without one. True when written.
    bool Save();
    bool SaveAs();
    // Exit and closing the window: "Save edits?" for a modified text, then an empty editor.
    void Close();

    // The find dialog's texts and option, kept between finds.
    std::u16string findText;
    std::u16string replaceText;
    bool matchCase = false;

    // Find Next: from the end of the selection; "Not found" when there is no further one.
    bool FindNext();
    // The dialog's Replace (all = false) and Replace All.
    void Replace(bool all);
    // F5: the selection replaced by the stamp ("14:05 22/12/2026"), the caret after it.
    void InsertTimeDate(std::u16string_view stamp);

  private:
    void Reset();
    bool Search(std::size_t from, bool quiet);
    void ReplaceSelection(std::u16string_view with);
    bool WriteTo(const std::filesystem::path& file);

    Platform& platform_;
    EditorText text_;
    TextSelection selection_;
    std::filesystem::path fileName_;
    std::string caption_;
    bool shown_ = false;
    bool modified_ = false;
    bool saveEnabled_ = false;
    bool editEnabled_ = false;
    bool searchEnabled_ = false;
    bool findNextEnabled_ = false;
    bool found_ = false;
};

}  // namespace qor
