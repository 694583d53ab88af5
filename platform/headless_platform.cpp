/*
 * Stands in for a desktop by answering from queues and recording what is asked or shown. A
 * question or dialog takes the next scripted reply through TakeOr and falls back to a default or
 * to nullopt when its queue is empty, so replies must be queued before the code that asks runs.
 * The printer turns its drawing calls into text lines in calls and measures text by fixed
 * arithmetic, so layouts do not depend on installed fonts. File times come from the fileTimes map
 * first, then from the disk.
 */
#include "platform/headless_platform.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace qor {

namespace {

Answer DefaultButton(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::Yes:
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
        case Buttons::YesNoCancelAll:
        case Buttons::YesNoHelp:
        case Buttons::OverwriteSaveAsCancel:
            return Answer::Yes;
        case Buttons::YesNoDefaultNo:
            return Answer::No;
    }
    // Reached only by a value outside the cases above.
    return Answer::Ok;
}

// Removes the front entry for good, so each scripted reply serves one call. A queued nullopt
// counts as a reply: it is used up and returned like a file would be.
template <typename T>
T TakeOr(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

std::string RectText(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

}  // namespace

void RecordingPrinter::SetTitle(std::string_view text) {
    title = text;
}
// The title goes into the line here, so SetTitle has to come first.
bool RecordingPrinter::BeginDocument() {
    calls.push_back("begin " + title);
    return true;
}
void RecordingPrinter::NewPage() {
    calls.emplace_back("page");
}
void RecordingPrinter::EndDocument() {
    calls.emplace_back("end");
}
void RecordingPrinter::SetFont(const FontChoice& choice) {
    font = choice;
    calls.push_back("font " + choice.name + " " + std::to_string(choice.size));
}
int RecordingPrinter::TextHeight(std::string_view) const {
    return font.size * 10;
}
// Counts bytes, not characters: four bytes at size 10 give 4 * 10 * 6 = 240.
int RecordingPrinter::TextWidth(std::string_view text) const {
    return static_cast<int>(text.size()) * font.size * 6;
}
void RecordingPrinter::Text(int x, int y, std::string_view text) {
    calls.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::string(text));
}
void RecordingPrinter::Rectangle(const Rect& rect) {
    calls.push_back("rect " + RectText(rect));
}
void RecordingPrinter::StretchPicture(const Rect& rect, const Bitmap& picture) {
    calls.push_back("picture " + RectText(rect) + " " + std::to_string(picture.width) + "x" +
                    std::to_string(picture.height));
}

// The handler captures this object's address, so it is valid only while the object lives.
HeadlessPlatform::HeadlessPlatform() {
    SetEmailWindow([this](std::string_view text) { emailPastes.emplace_back(text); });
}

std::vector<std::string> HeadlessPlatform::MessageTexts() const {
    std::vector<std::string> texts;
    texts.reserve(messages.size());
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}

// Recorded before the callback runs, so onMessage already finds the message in the list.
void HeadlessPlatform::ShowMessage(std::string_view text, MessageKind kind) {
    messages.push_back({std::string(text), kind});
    if (onMessage) onMessage(messages.back());
}

// A queued answer is not checked against the button set; the question is stored with the answer
// given.
Answer HeadlessPlatform::Confirm(std::string_view text, Buttons buttons, MessageKind) {
    Answer answer = TakeOr(answers_, defaultAnswer.value_or(DefaultButton(buttons)));
    questions.push_back({std::string(text), buttons, answer});
    return answer;
}

void HeadlessPlatform::SetClipboardText(std::string_view text) {
    clipboard = std::string(text);
    clipboardHistory.emplace_back(text);
}

std::optional<std::filesystem::path> HeadlessPlatform::OpenFileDialog(
    const FileDialogOptions& options) {
    dialogsShown.push_back(options);
    return TakeOr(openFiles_, std::optional<std::filesystem::path>{});
}

std::optional<std::filesystem::path> HeadlessPlatform::SaveFileDialog(
    const FileDialogOptions& options) {
    dialogsShown.push_back(options);
    return TakeOr(saveFiles_, std::optional<std::filesystem::path>{});
}

// Shares dialogsShown with the file dialogs, with only title and folder filled in.
std::optional<std::filesystem::path> HeadlessPlatform::FolderDialog(
    std::string_view title, const std::filesystem::path& initialFolder) {
    FileDialogOptions shown;
    shown.title = title;
    shown.initialFolder = initialFolder;
    dialogsShown.push_back(shown);
    return TakeOr(folders_, std::optional<std::filesystem::path>{});
}

std::optional<FontChoice> HeadlessPlatform::FontDialog(const FontChoice&) {
    return TakeOr(fonts_, std::optional<FontChoice>{});
}

// The map compares paths as written, without resolving them, and an entry answers even for a file
// that does not exist.
std::optional<DateTime> HeadlessPlatform::FileModificationTime(const std::filesystem::path& file) {
    if (auto it = fileTimes.find(file); it != fileTimes.end()) return it->second;
    return FileSystemModificationTime(file);
}

std::optional<DateTime> FileSystemModificationTime(const std::filesystem::path& file) {
    std::error_code error;
    auto stamp = std::filesystem::last_write_time(file, error);
    // A missing or unreadable file ends here as nullopt instead of an exception.
    if (error) return std::nullopt;
    auto system = std::chrono::file_clock::to_sys(stamp);
    std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 99 and 2 become 1999 and 3.
    return DateTime{{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec};
}

}  // namespace qor
