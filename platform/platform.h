// What the logic asks of the desktop and the operating system: message and question boxes,
// beeps, clipboard, standard dialogs, printer, help, pending events and the clock.
// The Qt front end implements it for real; HeadlessPlatform answers from a script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// Texts crossing this interface are Windows-1252 bytes, like every game text.

// Announcement: what the board announces as a game ends (checkmate, stalemate, the 50-move
// draw), shown as a plain box; a tool that reads many games may pass over it.
enum class MessageKind { Plain, Information, Warning, Error, Confirmation, Announcement };

// YesNoHelp: Help opens the help at the topic of the window the question stands over.
// YesNoDefaultNo: Yes and No with No the default button, for a change that is hard to undo.
// OverwriteSaveAsCancel: "Overwrite" answers Yes, "Save as..." No.
enum class Buttons {
    Ok,
    Yes,
    YesNo,
    YesNoDefaultNo,
    YesNoCancel,
    OkCancel,
    YesNoCancelAll,
    YesNoHelp,
    OverwriteSaveAsCancel
};

enum class Answer { Ok, Yes, No, Cancel, All, Help };

// The three system sounds: refused actions, unmapped keys, finished clipboard actions.
enum class Beep { Warning, Question, Default };

struct Date {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    auto operator<=>(const Date&) const = default;
};

struct DateTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;
    auto operator<=>(const DateTime&) const = default;
};

// A picture as 32-bit RGB pixels, row by row from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct FileDialogOptions {
    std::string title;
    std::string filter;  // "Description|*.ext|Other|*.*", as pairs separated by "|"
    std::filesystem::path initialFolder;
    std::string defaultExtension;  // without the dot
    std::string initialName;
};

struct FontChoice {
    std::string name = "Courier New";
    int size = 10;
    bool bold = false;
    bool italic = false;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The printer as a drawing surface for one document at a time.
class PrinterCanvas {
  public:
    virtual ~PrinterCanvas() = default;
    virtual void SetTitle(std::string_view title) = 0;
    virtual int PageHeight() const = 0;
    virtual int PageWidth() const = 0;
    virtual bool BeginDocument() = 0;
    virtual void NewPage() = 0;
    virtual void EndDocument() = 0;
    virtual void SetFont(const FontChoice& font) = 0;
    virtual int TextHeight(std::string_view text) const = 0;
    virtual int TextWidth(std::string_view text) const = 0;
    virtual void Text(int x, int y, std::string_view text) = 0;
    virtual void Rectangle(const Rect& rect) = 0;
    virtual void StretchPicture(const Rect& rect, const Bitmap& picture) = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;

    virtual void ShowMessage(std::string_view text, MessageKind kind = MessageKind::Plain) = 0;
    // A question closed without an answer (Escape, or the box's close button) answers
    // Cancel whatever its buttons, except a box of one button, which answers that button.
    virtual Answer Confirm(std::string_view text, Buttons buttons,
                           MessageKind kind = MessageKind::Confirmation) = 0;
    virtual void Sound(Beep beep) = 0;

    // nullopt when the clipboard holds no text or cannot be read.
    virtual std::optional<std::string> ClipboardText() = 0;
    virtual void SetClipboardText(std::string_view text) = 0;
    // An HTML page: as text/html for programs that paste formatted text, and as its source
    // for those that take plain text.
    virtual void SetClipboardHtml(std::string_view html) { SetClipboardText(html); }
    virtual void SetClipboardBitmap(const Bitmap& picture) = 0;
    // Pastes a text (the one just put on the clipboard) into the e-mail composition window
    // at its caret, replacing any selection; the window itself is not shown. The window
    // that holds the e-mail text installs itself with SetEmailWindow; until then a paste
    // goes nowhere.
    void PasteIntoEmailWindow(std::string_view text) {
        if (emailWindow_) emailWindow_(text);
    }
    void SetEmailWindow(std::function<void(std::string_view)> paste) {
        emailWindow_ = std::move(paste);
    }

    // nullopt when the user cancels.
    virtual std::optional<std::filesystem::path> OpenFileDialog(
        const FileDialogOptions& options) = 0;
    virtual std::optional<std::filesystem::path> SaveFileDialog(
        const FileDialogOptions& options) = 0;
    virtual std::optional<std::filesystem::path> FolderDialog(
        std::string_view title, const std::filesystem::path& initialFolder) = 0;
    virtual std::optional<FontChoice> FontDialog(const FontChoice& initial) = 0;

    virtual PrinterCanvas& Printer() = 0;
    // The system's printer setup: the printer (or a file) and the paper the printer's next
    // documents take. False when the user cancels.
    virtual bool PrinterSetupDialog() = 0;
    virtual void ShowHelp(int topic) = 0;
    // Lets progress displays and Abandon buttons stay live during long jobs.
    virtual void ProcessPendingEvents() = 0;

    virtual Date Today() = 0;
    virtual DateTime Now() = 0;
    virtual std::optional<DateTime> FileModificationTime(const std::filesystem::path& file) = 0;

  private:
    std::function<void(std::string_view)> emailWindow_;
};

}  // namespace qor
