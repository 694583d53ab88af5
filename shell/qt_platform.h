// The desktop behind the Platform interface: Qt message boxes with the program's button
// sets, the system beep, the clipboard, the standard file, folder and font dialogs, a
// QPrinter canvas (a real printer, or a PDF file when the system has none), the help window
// and the clock.
#pragma once

#include <QPointer>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "shell/help_window.h"

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace qor {

// Turns "Games (*.qor)|*.qor|All (*.*)|*.*" into Qt's "Games (*.qor *.QOR);;All (*)".
// Patterns are listed in both cases too, because the file system here tells "GAME.QOR" from
// "game.qor" and the program's own files come in either.
QString QtFileFilter(const std::string& filter);

// Paths as Qt shows them and as the file system takes them.
QString PathToQString(const std::filesystem::path& path);
std::filesystem::path QStringToPath(const QString& text);

// A text that may hold a file name: UTF-8 when it is valid UTF-8 with non-ASCII bytes (the
// file system's own encoding), Windows-1252 otherwise.
QString FromPathText(std::string_view text);

// A picture as the platform interface carries it.
Bitmap BitmapOf(const QImage& image);

class QtPrinterCanvas final : public PrinterCanvas {
  public:
    QtPrinterCanvas();
    ~QtPrinterCanvas() override;

    void SetTitle(std::string_view title) override;
    int PageHeight() const override;
    int PageWidth() const override;
    bool BeginDocument() override;
    void NewPage() override;
    void EndDocument() override;
    void SetFont(const FontChoice& font) override;
    int TextHeight(std::string_view text) const override;
    int TextWidth(std::string_view text) const override;
    void Text(int x, int y, std::string_view text) override;
    void Rectangle(const Rect& rect) override;
    void StretchPicture(const Rect& rect, const Bitmap& picture) override;

    QPrinter& Device() { return *printer_; }
    // A PDF file the documents go to, whatever the printer setup chose.
    void SetPdfFile(const QString& file);
    QString PdfFile() const { return pdfFile_; }
    // Whether a document has somewhere to go: a printer of the system or a file, as chosen
    // in the printer setup or set here.
    bool HasDestination() const;

    // A printout drawn between these two that goes to a PDF file stays one file: a further
    // document of it begins a new page there rather than writing the file again. On paper
    // each document remains a print job of its own.
    void BeginPrintout();
    void EndPrintout();

  private:
    bool WritesPdf() const;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    FontChoice font_;
    QString pdfFile_;
    bool inPrintout_ = false;
    bool documentEnded_ = false;  // ended within a printout, the file still open
};

// Brackets one printout on the canvas when it is the desktop's printer.
class PrintoutScope {
  public:
    explicit PrintoutScope(PrinterCanvas& canvas);
    ~PrintoutScope();
    PrintoutScope(const PrintoutScope&) = delete;
    PrintoutScope& operator=(const PrintoutScope&) = delete;

  private:
    QtPrinterCanvas* canvas_;
};

class QtPlatform final : public Platform {
  public:
    // helpFolders: where the help pages (topic numbers as "1.html" ...) are looked for, in
    // order. The dialogs are children of the window that parentWindow returns.
    explicit QtPlatform(std::vector<std::filesystem::path> helpFolders);
    ~QtPlatform() override;

    void SetParentWindow(std::function<QWidget*()> parentWindow) {
        parentWindow_ = std::move(parentWindow);
    }

    void ShowMessage(std::string_view text, MessageKind kind) override;
    Answer Confirm(std::string_view text, Buttons buttons, MessageKind kind) override;
    void Sound(Beep beep) override;
    std::optional<std::string> ClipboardText() override;
    void SetClipboardText(std::string_view text) override;
    void SetClipboardHtml(std::string_view html) override;
    void SetClipboardBitmap(const Bitmap& picture) override;
    std::optional<std::filesystem::path> OpenFileDialog(const FileDialogOptions& options) override;
    std::optional<std::filesystem::path> SaveFileDialog(const FileDialogOptions& options) override;
    std::optional<std::filesystem::path> FolderDialog(
        std::string_view title, const std::filesystem::path& initialFolder) override;
    std::optional<FontChoice> FontDialog(const FontChoice& initial) override;
    PrinterCanvas& Printer() override { return printer_; }
    // The system's print dialog over the printer.
    bool PrinterSetupDialog() override;
    void ShowHelp(int topic) override;
    void ProcessPendingEvents() override;
    Date Today() override;
    DateTime Now() override;
    std::optional<DateTime> FileModificationTime(const std::filesystem::path& file) override;

    // The page file of a topic, or the contents page when the topic has none; empty when no
    // help folder holds either.
    QString HelpPage(int topic) const;
    HelpWindow* Help() const { return help_; }

  private:
    QWidget* Parent() const { return parentWindow_ ? parentWindow_() : nullptr; }
    std::optional<std::filesystem::path> RunFileDialog(const FileDialogOptions& options, bool save);

    std::vector<std::filesystem::path> helpFolders_;
    std::function<QWidget*()> parentWindow_;
    QtPrinterCanvas printer_;
    QPointer<HelpWindow> help_;
};

}  // namespace qor
