// A Platform without a desktop: answers come from a script, everything shown is recorded,
// the clipboard lives in memory and the clock stands still. Used by the tests and by qor.
#pragma once

#include <deque>
#include <functional>
#include <map>

#include "platform/platform.h"

namespace qor {

struct RecordedMessage {
    std::string text;
    MessageKind kind = MessageKind::Plain;
    bool operator==(const RecordedMessage&) const = default;
};

struct RecordedQuestion {
    std::string text;
    Buttons buttons = Buttons::Ok;
    Answer answer = Answer::Ok;
};

// A printer that records what is drawn, one line per call.
class RecordingPrinter final : public PrinterCanvas {
  public:
    void SetTitle(std::string_view title) override;
    int PageHeight() const override { return pageHeight; }
    int PageWidth() const override { return pageWidth; }
    bool BeginDocument() override;
    void NewPage() override;
    void EndDocument() override;
    void SetFont(const FontChoice& font) override;
    int TextHeight(std::string_view text) const override;
    int TextWidth(std::string_view text) const override;
    void Text(int x, int y, std::string_view text) override;
    void Rectangle(const Rect& rect) override;
    void StretchPicture(const Rect& rect, const Bitmap& picture) override;

    int pageHeight = 6600;
    int pageWidth = 4800;
    std::string title;
    std::vector<std::string> calls;
    FontChoice font;
};

class HeadlessPlatform final : public Platform {
  public:
    HeadlessPlatform();

    // Script: answers are taken in order; when none is left, defaultAnswer (or, if unset,
    // the default button of the set: the first, No for YesNoDefaultNo) is given.
    void QueueAnswer(Answer answer) { answers_.push_back(answer); }
    void QueueOpenFile(std::optional<std::filesystem::path> file) {
        openFiles_.push_back(std::move(file));
    }
    void QueueSaveFile(std::optional<std::filesystem::path> file) {
        saveFiles_.push_back(std::move(file));
    }
    void QueueFolder(std::optional<std::filesystem::path> folder) {
        folders_.push_back(std::move(folder));
    }
    void QueueFont(std::optional<FontChoice> font) { fonts_.push_back(std::move(font)); }
    std::optional<Answer> defaultAnswer;

    // Called for each message as it is shown (the command-line tool prints them).
    std::function<void(const RecordedMessage&)> onMessage;
    // Called where a window would handle its pending events: between the files of a walk
    // (the command-line tool counts them for its progress line).
    std::function<void()> onPendingEvents;

    std::vector<RecordedMessage> messages;
    std::vector<RecordedQuestion> questions;
    std::vector<Beep> beeps;
    std::vector<FileDialogOptions> dialogsShown;
    std::vector<int> helpTopics;
    std::vector<std::string> clipboardHistory;
    // Texts pasted into the e-mail window, in order (unless another e-mail window has been
    // installed); with nobody moving its caret they stand one after the other.
    std::vector<std::string> emailPastes;
    int pendingEventCalls = 0;

    std::optional<std::string> clipboard;
    std::optional<std::string> clipboardHtml;  // the last text put there as text/html too
    std::optional<Bitmap> clipboardBitmap;
    DateTime clock{{1999, 3, 7}, 12, 0, 0};
    std::map<std::filesystem::path, DateTime> fileTimes;  // overrides the file system
    RecordingPrinter printer;
    // A printer that draws for real in place of the recording one (printing without a desktop).
    PrinterCanvas* realPrinter = nullptr;
    int printerSetupsShown = 0;
    bool printerSetupConfirmed = true;

    // Just the texts of the recorded messages, for compact assertions.
    std::vector<std::string> MessageTexts() const;

    void ShowMessage(std::string_view text, MessageKind kind) override;
    Answer Confirm(std::string_view text, Buttons buttons, MessageKind kind) override;
    void Sound(Beep beep) override { beeps.push_back(beep); }
    std::optional<std::string> ClipboardText() override { return clipboard; }
    void SetClipboardText(std::string_view text) override;
    void SetClipboardHtml(std::string_view html) override {
        SetClipboardText(html);
        clipboardHtml = std::string(html);
    }
    void SetClipboardBitmap(const Bitmap& picture) override { clipboardBitmap = picture; }
    std::optional<std::filesystem::path> OpenFileDialog(const FileDialogOptions& options) override;
    std::optional<std::filesystem::path> SaveFileDialog(const FileDialogOptions& options) override;
    std::optional<std::filesystem::path> FolderDialog(
        std::string_view title, const std::filesystem::path& initialFolder) override;
    std::optional<FontChoice> FontDialog(const FontChoice& initial) override;
    PrinterCanvas& Printer() override { return realPrinter != nullptr ? *realPrinter : printer; }
    bool PrinterSetupDialog() override {
        ++printerSetupsShown;
        return printerSetupConfirmed;
    }
    void ShowHelp(int topic) override { helpTopics.push_back(topic); }
    void ProcessPendingEvents() override {
        ++pendingEventCalls;
        if (onPendingEvents) onPendingEvents();
    }
    Date Today() override { return clock.date; }
    DateTime Now() override { return clock; }
    std::optional<DateTime> FileModificationTime(const std::filesystem::path& file) override;

  private:
    std::deque<Answer> answers_;
    std::deque<std::optional<std::filesystem::path>> openFiles_;
    std::deque<std::optional<std::filesystem::path>> saveFiles_;
    std::deque<std::optional<std::filesystem::path>> folders_;
    std::deque<std::optional<FontChoice>> fonts_;
};

// The modification time of a file in local time, as the file system reports it.
std::optional<DateTime> FileSystemModificationTime(const std::filesystem::path& file);

}  // namespace qor
