/*
 * Keeps a sorted list of reusable texts in memory, moves it between file and list, and carries out
 * the dialog steps that pick, add and delete entries. The list holds Windows-1252, one byte per
 * letter; Load and FileText convert at the file's edge, and Load notes the file's form so that
 * FileText can restore it. Inserting and deleting set session.app.shortcutsChanged, without which
 * SaveShortcutTextsIfChanged writes nothing. The dialog's selection is an index into the list, so
 * it is set anew or cleared whenever the list changes.
 */
#include "tools/shortcut_texts.h"

#include <algorithm>

#include "core/text_encoding.h"
#include "interchange/pgn_encoding.h"
#include "storage/file_commands.h"
#include "storage/text_file.h"
#include "tools/program_file.h"

namespace qor {

namespace {

// Lower case in Windows-1252: ASCII, the accented capitals from 0xC0 (but the multiplication
// sign) and the three capitals in the 0x80 row.
unsigned char Folded(unsigned char c) {
    // Small letters lie 32 above their capitals here and in the 0xC0 row, so 0xC9 becomes 0xE9.
    // The same step would turn 0xD7 into 0xF7, another sign, hence its exclusion below.
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A:  // S caron
        case 0x8C:  // OE
        case 0x8E:  // Z caron
            return static_cast<unsigned char>(c + 16);
        case 0x9F:  // Y diaeresis
            return 0xFF;
        default:
            return c;
    }
}

// The letter an accented one is sorted with (after folding): "\xE9tude" sorts with "etude".
unsigned char BaseLetter(unsigned char c) {
    // Folding first means the tables below need only small letters: 0xC9 becomes 0xE9, and
    // kBase[9] is 'e'.
    c = Folded(c);
    if (c < 0xC0) {
        switch (c) {
            case 0x9A:
                return 's';
            case 0x9C:
                return 'o';
            case 0x9E:
                return 'z';
            default:
                return c;
        }
    }
    // 0xE0 to 0xFF, the small letters of the Latin-1 row.
    static constexpr char kBase[] = "aaaaaaaceeeeiiiidnooooo\xF7ouuuuy\xFEy";
    // kBase must keep one character for each of the 32 codes from 0xE0 to 0xFF, or the index
    // shifts or runs past the letters. 0xF7 and 0xFE stand for themselves.
    if (c >= 0xE0) return static_cast<unsigned char>(kBase[c - 0xE0]);
    return c == 0xDF ? 's' : c;
}

// Letters first by their base, then by their accent; case never counts.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    // Accents count only when the base letters and the lengths are equal. So "\xE9tude" comes
    // before "etudes", being shorter, but after "etude", where the second pass compares 0xE9 with
    // 'e'.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = BaseLetter(static_cast<unsigned char>(a[i]));
        const unsigned char y = BaseLetter(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Folded(static_cast<unsigned char>(a[i]));
        const unsigned char y = Folded(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

std::filesystem::path ShortcutFile(const Session& session) {
    return ProgramFile(PathFromName(session.app.startDirectory), kShortcutFileName);
}

}  // namespace

// The plain byte comparison settles texts equal but for case, so "Check" comes before "check".
// Only identical texts give 0, which makes this a strict order that the binary search in Add can
// rely on.
int CompareShortcutTexts(std::string_view a, std::string_view b) {
    const int order = CompareIgnoringCase(a, b);
    if (order != 0) return order;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

void ShortcutTexts::Load(std::string_view fileBytes) {
    entries_.clear();
    byteOrderMark_ = fileBytes.starts_with(kUtf8ByteOrderMark);
    const std::string_view body =
        byteOrderMark_ ? fileBytes.substr(kUtf8ByteOrderMark.size()) : fileBytes;
    // The mark is left out of the test. No bytes at all count as valid UTF-8, so a list that
    // starts without a file is saved as UTF-8.
    windows1252_ = !IsValidUtf8(body);
    // Lines go in through Add one at a time, so the file need not be sorted, and duplicates are
    // kept.
    const std::string text = Windows1252FromFileBytes(fileBytes);
    for (std::string_view line : SplitLines(text))
        Add(line);
}

std::string ShortcutTexts::FileText() const {
    std::string text;
    for (const std::string& entry : entries_) {
        text += entry;
        text += "\r\n";
    }
    if (windows1252_) return text;
    return (byteOrderMark_ ? std::string(kUtf8ByteOrderMark) : std::string()) +
           Utf8FromWindows1252Text(text);
}

std::size_t ShortcutTexts::Add(std::string_view text) {
    // The binary search works only while entries_ is sorted by CompareShortcutTexts, so new
    // entries must come in this way and never be appended.
    const auto place = std::upper_bound(
        entries_.begin(), entries_.end(), text,
        [](std::string_view t, const std::string& e) { return CompareShortcutTexts(t, e) < 0; });
    return std::size_t(entries_.insert(place, std::string(text)) - entries_.begin());
}

void ShortcutTexts::RemoveAt(std::size_t index) {
    if (index < entries_.size()) entries_.erase(entries_.begin() + std::ptrdiff_t(index));
}

// Compares without case, unlike the list's own order, so typing "check" selects "Check" if that
// comes first. With "Bad" and "Good", typing "c" gives index 1, and "z" gives 1 as well, the last
// entry.
std::optional<std::size_t> ShortcutTexts::Locate(std::string_view typed) const {
    if (entries_.empty()) return std::nullopt;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (CompareIgnoringCase(entries_[i], typed) >= 0) return i;
    }
    return entries_.size() - 1;
}

void LoadShortcutTexts(Session& session, ShortcutTexts& texts) {
    session.app.shortcutsChanged = false;
    const std::optional<std::string> bytes = ReadWholeFile(ShortcutFile(session));
    // A failed read loads an empty text, which also clears entries left from an earlier load.
    texts.Load(bytes ? std::string_view(*bytes) : std::string_view());
    texts.onDisk = StampOf(ShortcutFile(session));
}

// The flag is cleared only after a successful write, so after Cancel or a failure a later call
// tries again. A file that has since been deleted is written anew without a question.
bool SaveShortcutTextsIfChanged(Session& session, ShortcutTexts& texts) {
    if (!session.app.shortcutsChanged) return true;
    std::filesystem::path file = ShortcutFile(session);
    // Another window or an editor wrote the file since it was read here: never written over
    // unasked.
    if (const FileStamp now = StampOf(file); now.exists && now != texts.onDisk) {
        switch (session.platform.Confirm(ChangedOutsideQuestion(file.filename().string()),
                                         Buttons::OverwriteSaveAsCancel, MessageKind::Warning)) {
            case Answer::Yes:
                break;
            // This answer is the "Save as..." button; from here on, file is the chosen path.
            case Answer::No: {
                FileDialogOptions options;
                options.filter = "Text files (*.txt)|*.txt";
                options.initialFolder = file.parent_path();
                const std::optional<std::filesystem::path> chosen =
                    session.platform.SaveFileDialog(options);
                if (!chosen) return false;
                file = *chosen;
                break;
            }
            default:
                return false;
        }
    }
    // A non-zero error code means failure.
    if (const std::error_code reason = WriteFileAtomically(file, texts.FileText())) {
        session.platform.ShowMessage(WriteFailureText(file, reason));
        return false;
    }
    // The stamp describes the program's own file, so a copy saved elsewhere must not replace it.
    if (file == ShortcutFile(session)) texts.onDisk = StampOf(file);
    session.app.shortcutsChanged = false;
    return true;
}

bool OpenShortcutDialog(Session& session, const ShortcutTexts& texts, ShortcutDialog& dialog) {
    // Cleared before the check for an empty list, so an index from an earlier showing cannot
    // survive.
    dialog.selected.reset();
    if (texts.Empty()) {
        session.platform.ShowMessage(kShortcutsAbsent);
        return false;
    }
    dialog.soFar = " ";
    session.platform.SetClipboardText(dialog.soFar);
    return true;
}

void ShortcutTyped(const ShortcutTexts& texts, ShortcutDialog& dialog, std::string_view text) {
    dialog.soFar = text;
    dialog.selected = texts.Locate(text);
}

void ShortcutInsert(Session& session, ShortcutTexts& texts, ShortcutDialog& dialog) {
    texts.Add(dialog.soFar);
    // The insertion may have shifted the entries, so the index is looked up again.
    dialog.selected = texts.Locate(dialog.soFar);
    session.app.shortcutsChanged = true;
}

void ShortcutDelete(Session& session, ShortcutTexts& texts, ShortcutDialog& dialog) {
    // The index is checked against the list's present size as well, since the dialog only holds a
    // number.
    if (!dialog.selected || *dialog.selected >= texts.Entries().size()) {
        session.platform.ShowMessage(kNothingSelected);
        return;
    }
    texts.RemoveAt(*dialog.selected);
    dialog.selected.reset();
    session.app.shortcutsChanged = true;
}

void ShortcutCancel(ShortcutDialog& dialog) {
    // CloseShortcutDialog then finds no selection and leaves the clipboard alone.
    dialog.selected.reset();
}

std::string CloseShortcutDialog(Session& session, const ShortcutTexts& texts,
                                ShortcutDialog& dialog) {
    if (!dialog.selected || *dialog.selected >= texts.Entries().size()) return " ";
    dialog.soFar = texts.Entries()[*dialog.selected];
    session.platform.SetClipboardText(dialog.soFar);
    session.app.modified = true;
    return dialog.soFar;
}

}  // namespace qor
