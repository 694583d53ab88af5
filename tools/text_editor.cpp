/*
 * Holds the state of a plain text editor: the text with its encoding and line ends, the selection,
 * the file name and the flags for what is enabled. DecodeText brings a file's bytes to UTF-16 with
 * LF line ends, and EncodeText reverses this in the form noted at reading. The window reports
 * changes through TextEdited and SelectionMoved; commands then work on the stored text and
 * selection. New, Open and OpenFile go through Reset and Close, where unsaved edits are asked
 * about, and both ways of saving end in WriteTo.
 */
#include "tools/text_editor.h"

#include "core/text_encoding.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// Codes from 0x10000 up take two units: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and
// 0xDE00.
void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

// Case folding for the letters the program's users write: ASCII, Latin-1 and Latin
// Extended-A, where small and capital letters stand side by side.
char16_t Folded(char16_t c) {
    // Folds to the capital, always one unit for one unit, so a match found without case is as long
    // as the text sought.
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    // The capital of 0xFF lies outside Latin-1.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
        c != 0x17F) {
        // Pairs start on even code points up to U+0137 and on odd ones from U+0139 to U+0148,
        // even again from U+014A, odd from U+0179.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // 0x101 is odd in an even-start range and becomes 0x100; 0x13A is even in an odd-start
        // range and becomes 0x139. Capitals stay as they are.
        if ((c % 2 == 1) != oddPairs) return static_cast<char16_t>(c - 1);
    }
    return c;
}

std::string DateText(int day, int month, int year) {
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Month 1 gives index 0 and month 12 gives 11; month 0 wraps round to "Dec" instead of reading
    // before the table.
    return std::to_string(day) + " " + kMonths[(month + 11) % 12] + " " + std::to_string(year);
}

}  // namespace

EditorText DecodeText(std::string_view bytes) {
    EditorText decoded;
    // The mark is taken off only when the rest is valid UTF-8. Otherwise its three bytes stay in
    // the text as Windows-1252 characters and are written back with it.
    if (bytes.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark &&
        IsValidUtf8(bytes.substr(kUtf8ByteOrderMark.size()))) {
        decoded.encoding = TextEncoding::Utf8WithBom;
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    } else if (!IsValidUtf8(bytes)) {
        decoded.encoding = TextEncoding::Windows1252;
    }
    std::u16string& text = decoded.text;
    text.reserve(bytes.size());
    std::size_t crLf = 0;
    std::size_t lf = 0;
    std::size_t cr = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        if (decoded.encoding == TextEncoding::Windows1252) {
            code = UnicodeOfWindows1252(static_cast<unsigned char>(bytes[at]));
            ++at;
        } else {
            const Utf8Sequence sequence = DecodeUtf8At(bytes, at);
            code = sequence.code;
            at += sequence.length;
        }
        if (code == U'\r') {
            text += u'\n';
            // Looking at the raw byte is enough, because LF is a single byte in both encodings.
            if (at < bytes.size() && bytes[at] == '\n') {
                ++at;
                ++crLf;
            } else {
                ++cr;
            }
        } else {
            if (code == U'\n') ++lf;
            AppendUtf16(text, code);
        }
    }
    // The commonest line end wins and is used for the whole file when saving: three LF and one CR
    // LF give LF. LF wins a tie with CR, and a tie with CR LF leaves the default.
    if (lf > crLf && lf >= cr) {
        decoded.lineEnd = LineEnd::Lf;
    } else if (cr > crLf && cr > lf) {
        decoded.lineEnd = LineEnd::Cr;
    }
    return decoded;
}

std::string EncodeText(const std::u16string& text, TextEncoding encoding, LineEnd lineEnd) {
    const std::string_view newline =
        lineEnd == LineEnd::Lf ? "\n" : (lineEnd == LineEnd::Cr ? "\r" : "\r\n");
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    if (encoding == TextEncoding::Utf8WithBom) bytes += kUtf8ByteOrderMark;
    for (std::size_t k = 0; k < text.size(); ++k) {
        char32_t code = text[k];
        if (code >= 0xD800 && code <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 &&
            text[k + 1] <= 0xDFFF) {
            // Reverses AppendUtf16: 0xD83D and 0xDE00 give 0x1F600. The increment inside the
            // expression steps over the second half, which would otherwise be read again as a
            // stray.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++k] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = U'?';  // half a pair has no meaning of its own
        }
        if (code == U'\n') {
            bytes += newline;
        } else if (encoding == TextEncoding::Windows1252) {
            const std::optional<unsigned char> byte = Windows1252OfUnicode(code);
            // A character that Windows-1252 lacks is written as a question mark.
            bytes += byte ? static_cast<char>(*byte) : '?';
        } else {
            AppendUtf8(bytes, code);
        }
    }
    return bytes;
}

// The size is checked before reading, so a huge file is never brought into memory, and the exact
// count of units after decoding. Missing, unreadable and too large files all give an empty result.
std::optional<EditorText> LoadTextFile(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // Four bytes at most make one unit of the text: beyond that the file cannot fit.
    if (error || size > 4 * kEditorCapacity) return std::nullopt;
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    EditorText text = DecodeText(*bytes);
    if (text.text.size() > kEditorCapacity) return std::nullopt;
    return text;
}

bool SaveTextFile(const fs::path& file, const EditorText& text) {
    return ReplaceFileContents(file, EncodeText(text.text, text.encoding, text.lineEnd));
}

std::optional<std::size_t> FindText(std::u16string_view text, std::size_t from,
                                    std::u16string_view needle, bool matchCase) {
    // The order matters: from is checked first so that the unsigned subtraction cannot wrap round.
    if (needle.empty() || from > text.size() || needle.size() > text.size() - from)
        return std::nullopt;
    if (matchCase) {
        const std::size_t at = text.find(needle, from);
        if (at == std::u16string_view::npos) return std::nullopt;
        return at;
    }
    const char16_t first = Folded(needle[0]);
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
        if (Folded(text[at]) != first) continue;
        std::size_t k = 1;
        while (k < needle.size() && Folded(text[at + k]) == Folded(needle[k]))
            ++k;
        if (k == needle.size()) return at;
    }
    return std::nullopt;
}

std::string TextEditor::DateItemText(Date today) {
    return DateText(today.day, today.month, today.year);
}

void TextEditor::TextEdited(std::u16string text, TextSelection selection) {
    text_.text = std::move(text);
    selection_ = selection;
    modified_ = true;
    saveEnabled_ = true;
}

void TextEditor::SelectionMoved(TextSelection selection) {
    selection_ = selection;
}

void TextEditor::Activate() {
    caption_ = std::string(kEditorCaption);
    editEnabled_ = false;
    searchEnabled_ = false;
    Reset();
}

void TextEditor::Reset() {
    // Must come before fileName_ is cleared: Close may save, and without the name Save would ask
    // for one.
    Close();
    found_ = false;
    saveEnabled_ = false;
    editEnabled_ = false;
    findNextEnabled_ = false;
    shown_ = false;
    fileName_.clear();
}

void TextEditor::Close() {
    if (modified_ && platform_.Confirm(kEditorSaveEdits, Buttons::YesNo) == Answer::Yes) Save();
    text_ = {};
    selection_ = {};
    modified_ = false;
}

void TextEditor::New() {
    Reset();
    shown_ = true;
    editEnabled_ = true;
    searchEnabled_ = true;
    caption_ = std::string(kEditorNewCaption);
}

bool TextEditor::Open() {
    // The question about unsaved edits comes before the file dialog. OpenFile resets again, but by
    // then modified_ is false and nothing is asked twice.
    Reset();
    FileDialogOptions options;
    options.title = std::string(kEditorOpenTitle);
    options.filter = std::string(kEditorFilter);
    const std::optional<fs::path> file = platform_.OpenFileDialog(options);
    if (!file) return false;
    return OpenFile(*file);
}

bool TextEditor::OpenFile(const fs::path& file) {
    Reset();
    std::optional<EditorText> loaded = LoadTextFile(file);
    if (!loaded) {
        platform_.ShowMessage(kEditorCannotLoad);
        caption_.clear();
        shown_ = false;
        return false;
    }
    text_ = std::move(*loaded);
    fileName_ = file;
    caption_ = file.string();
    shown_ = true;
    // Save stays disabled after loading, as Reset left it, until the first edit.
    modified_ = false;
    editEnabled_ = true;
    searchEnabled_ = true;
    return true;
}

// Name, caption and modified_ change only after a successful write, so a failed "save as" leaves
// the editor with its former file and its unsaved state.
bool TextEditor::WriteTo(const fs::path& file) {
    if (!SaveTextFile(file, text_)) {
        platform_.ShowMessage(std::string(kEditorCannotSave) + file.string());
        return false;
    }
    fileName_ = file;
    modified_ = false;
    caption_ = file.string();
    return true;
}

bool TextEditor::Save() {
    if (fileName_.empty()) return SaveAs();
    return WriteTo(fileName_);
}

bool TextEditor::SaveAs() {
    FileDialogOptions options;
    options.title = std::string(kEditorSaveTitle);
    options.filter = std::string(kEditorFilter);
    options.initialName = fileName_.filename().string();
    if (!fileName_.empty()) options.initialFolder = fileName_.parent_path();
    const std::optional<fs::path> file = platform_.SaveFileDialog(options);
    if (!file) return false;
    return WriteTo(*file);
}

// A failed search leaves the selection where it was. quiet suppresses only the message; the result
// and found_ are the same.
bool TextEditor::Search(std::size_t from, bool quiet) {
    const std::optional<std::size_t> at = FindText(text_.text, from, findText, matchCase);
    if (!at) {
        found_ = false;
        if (!quiet) platform_.ShowMessage(kEditorNotFound);
        return false;
    }
    selection_ = {*at, findText.size()};
    found_ = true;
    findNextEnabled_ = true;
    return true;
}

bool TextEditor::FindNext() {
    // Starting at the selection's end steps past the current match. The search does not wrap round
    // to the beginning.
    return Search(selection_.End(), false);
}

void TextEditor::ReplaceSelection(std::u16string_view with) {
    // The selection must start within the text, or std::u16string throws. The caret then goes
    // behind the new text, which Replace relies on to move forward.
    text_.text.replace(selection_.start, selection_.length, with);
    selection_ = {selection_.start + with.size(), 0};
    modified_ = true;
    saveEnabled_ = true;
}

void TextEditor::Replace(bool all) {
    int count = 0;
    // Starts at the selection's start, not its end, so a match that is already selected is the
    // first one replaced.
    bool selected = Search(selection_.start, all);
    while (selected) {
        // Tests the size the text would have, before changing it. Subtracting first cannot wrap,
        // since the match lies within the text.
        if (text_.text.size() - selection_.length + replaceText.size() > kEditorCapacity) {
            platform_.ShowMessage(kEditorTooBig);
            return;
        }
        ReplaceSelection(replaceText);
        ++count;
        // Searching on from behind the replacement keeps the loop from matching its own output:
        // "a" to "aa" in "aba" gives "aabaa" after two replacements.
        selected = Search(selection_.End(), true);
        // The next match is already selected at this point, so a further call goes on from there,
        // both after a single replacement and after a full step of kReplaceAllStep.
        if (!all || count >= kReplaceAllStep) break;
    }
    if (!all) return;
    platform_.ShowMessage(count < kReplaceAllStep ? std::to_string(count) + " replacement(s)"
                                                  : std::string(kEditorHundredDone));
}

void TextEditor::InsertTimeDate(std::u16string_view stamp) {
    ReplaceSelection(stamp);
}

}  // namespace qor
