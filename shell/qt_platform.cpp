/*
 * Carries out through Qt what the program asks of its surroundings: printing, message boxes, the
 * clipboard, file, font and help windows, and the clock. Program texts are in code page 1252 and
 * are converted here on their way in and out. The printer canvas holds one QPrinter and, while a
 * document is open, a painter on it; without a painter the drawing calls do nothing. A document
 * runs from BeginDocument to EndDocument, and a printout put around several documents joins them
 * into one PDF. The file, folder and font dialogs return an empty optional when the user backs
 * out.
 */
#include "shell/qt_platform.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QStringConverter>
#include <QStringList>

#include "platform/headless_platform.h"
#include "shell/help_window.h"
#include "shell/text_codec.h"

namespace qor {

// Turns description and pattern pairs separated by '|' into Qt's form: "Games|*.qor|All|*.*"
// becomes "Games (*.qor *.QOR);;All (*)". A last description without patterns is dropped, as the
// loop needs both parts of a pair.
QString QtFileFilter(const std::string& filter) {
    const QStringList parts = FromCp1252(filter).split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            // "*.*" means every file on the system the filter was written for.
            if (trimmed == "*.*") {
                patterns << "*";
                continue;
            }
            patterns << trimmed;
            // Where file names are case-sensitive, "*.qor" alone would hide GAME.QOR, so the upper
            // and lower case forms are added beside the pattern as written.
            if (trimmed.toUpper() != trimmed) patterns << trimmed.toUpper();
            if (trimmed.toLower() != trimmed) patterns << trimmed.toLower();
        }
        patterns.removeDuplicates();
        // A description that already names its patterns, "Games (*.qor)", loses that part:
        // Qt shows the patterns it filters by.
        const qsizetype open = description.lastIndexOf('(');
        // The last bracket is the one cut, so "Games (old) (*.qor)" keeps "Games (old)". With open
        // at 0 the whole description is in brackets and stays, since cutting it would leave
        // nothing.
        if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
        entries << description + " (" + patterns.join(' ') + ")";
    }
    return entries.join(";;");
}

// Goes through the bytes of the path and Qt's file-name decoding, the reverse of QStringToPath, so
// that a name shown in a dialog leads back to the same file.
QString PathToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

std::filesystem::path QStringToPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

// Tries UTF-8 first and falls back to code page 1252 when the bytes are not valid UTF-8. The bytes
// C3 A9 thus give "é", and so does a lone E9, which is an error in UTF-8. Being stateless, the
// decoder also reports a sequence cut off at the end.
QString FromPathText(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
        if (!decoder.hasError()) return decoded;
    }
    return FromCp1252(text);
}

// ---- Printer --------------------------------------------------------------------------------

// At the printer's own resolution, so that the board picture and the texts stay sharp.
QtPrinterCanvas::QtPrinterCanvas()
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setPageOrientation(QPageLayout::Portrait);
}

QtPrinterCanvas::~QtPrinterCanvas() {
    // The painter has to finish while the printer it draws on still exists.
    if (painter_ && painter_->isActive()) painter_->end();
}

void QtPrinterCanvas::SetTitle(std::string_view title) {
    printer_->setDocName(FromCp1252(title));
}

int QtPrinterCanvas::PageHeight() const {
    // The printable area without the margins, in the printer's own pixels, the unit in which the
    // painter draws.
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
}

int QtPrinterCanvas::PageWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width();
}

void QtPrinterCanvas::SetPdfFile(const QString& file) {
    // Only remembered here; BeginDocument hands it to the printer, so it must be set before the
    // document begins.
    pdfFile_ = file;
}

// False is exactly the case in which BeginDocument would pick a PDF file in the documents folder
// by itself.
bool QtPrinterCanvas::HasDestination() const {
    if (!pdfFile_.isEmpty() || !printer_->outputFileName().isEmpty()) return true;
    return printer_->outputFormat() == QPrinter::NativeFormat &&
           !QPrinterInfo::availablePrinters().isEmpty();
}

bool QtPrinterCanvas::WritesPdf() const {
    return printer_->outputFormat() == QPrinter::PdfFormat;
}

void QtPrinterCanvas::BeginPrintout() {
    // The layout is made for a page taller than wide.
    printer_->setPageOrientation(QPageLayout::Portrait);
    // From here to EndPrintout, EndDocument leaves a PDF open, so that the next document can go on
    // in the same file.
    inPrintout_ = true;
    documentEnded_ = false;
}

void QtPrinterCanvas::EndPrintout() {
    // Cleared before EndDocument is called, which would otherwise just mark the document as ended
    // once more and leave the painter open.
    inPrintout_ = false;
    if (documentEnded_) {
        documentEnded_ = false;
        EndDocument();
    }
}

// Three cases: a PDF document held open by a printout goes on with a new page, a document not yet
// ended makes the call fail, and otherwise a destination is settled and a new painter started.
bool QtPrinterCanvas::BeginDocument() {
    if (documentEnded_ && painter_ && painter_->isActive()) {
        documentEnded_ = false;
        printer_->newPage();
        return true;
    }
    if (painter_ && painter_->isActive()) return false;
    if (!pdfFile_.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfFile_);
    } else if (printer_->outputFileName().isEmpty() &&
               (WritesPdf() || QPrinterInfo::availablePrinters().isEmpty())) {
        // Nowhere chosen and no printer on the system: the document becomes a PDF file in
        // the user's documents folder.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The system may name a documents folder that was never created; the home folder then
        // takes its place.
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        const QString name = printer_->docName().isEmpty() ? "QOR Chess" : printer_->docName();
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QDir(folder).filePath(name + ".pdf"));
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        // With the painter gone, later drawing calls fall through their null checks instead of
        // drawing on a device that did not open.
        painter_.reset();
        return false;
    }
    // A new painter starts with a font of its own, so the one chosen earlier, perhaps before any
    // document was open, is applied again.
    SetFont(font_);
    return true;
}

void QtPrinterCanvas::NewPage() {
    if (painter_) printer_->newPage();
}

// In a PDF printout the end is only marked. Two documents then run like this: the first end sets
// the mark, the next BeginDocument clears it and adds a page, the second end sets it again, and
// EndPrintout closes the file. On a real printer each document is finished at once.
void QtPrinterCanvas::EndDocument() {
    if (inPrintout_ && WritesPdf() && painter_) {
        documentEnded_ = true;
        return;
    }
    if (painter_) painter_->end();
    painter_.reset();
}

PrintoutScope::PrintoutScope(PrinterCanvas& canvas)
    : canvas_(dynamic_cast<QtPrinterCanvas*>(&canvas)) {
    // A canvas of another kind makes the cast null, and the scope then does nothing at either end.
    if (canvas_ != nullptr) canvas_->BeginPrintout();
}

PrintoutScope::~PrintoutScope() {
    // Being in the destructor, this also closes the document when the printing is left by an early
    // return or an exception.
    if (canvas_ != nullptr) canvas_->EndPrintout();
}

namespace {
QFont ToQFont(const FontChoice& choice) {
    QFont font(FromCp1252(choice.name), choice.size);
    font.setBold(choice.bold);
    font.setItalic(choice.italic);
    return font;
}
}  // namespace

void QtPrinterCanvas::SetFont(const FontChoice& font) {
    // Kept even without a painter: the measuring methods use font_, and BeginDocument applies it
    // later.
    font_ = font;
    if (painter_) painter_->setFont(QFont(ToQFont(font), printer_.get()));
}

int QtPrinterCanvas::TextHeight(std::string_view text) const {
    // One line's height whatever the text, as the layouts expect of a canvas.
    static_cast<void>(text);
    // Measured for the printer and not for the screen: 12 points are 200 pixels at 1200 dpi but 16
    // at 96 dpi, and the layout works in printer pixels. No document need be open for it.
    return QFontMetrics(ToQFont(font_), printer_.get()).height();
}

int QtPrinterCanvas::TextWidth(std::string_view text) const {
    return QFontMetrics(ToQFont(font_), printer_.get()).horizontalAdvance(FromCp1252(text));
}

// Qt's drawText takes the baseline, so the ascent is added: with y at 100 and an ascent of 30 the
// baseline lies at 130.
void QtPrinterCanvas::Text(int x, int y, std::string_view text) {
    if (!painter_) return;
    // (x, y) is the top-left corner of the text, as on the canvas the layouts were made for.
    painter_->drawText(QPoint(x, y + painter_->fontMetrics().ascent()), FromCp1252(text));
}

void QtPrinterCanvas::Rectangle(const Rect& rect) {
    if (!painter_) return;
    painter_->setBrush(Qt::NoBrush);
    // right and bottom lie just outside the rectangle, while a QRect made from two corners
    // includes both, hence the 1 taken off: left 10 and right 20 give a width of 10. Without a
    // brush, whatever was drawn inside stays.
    painter_->drawRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

namespace {
// The pixels lie row by row without padding, so column 2 of row 1 in a picture 8 wide is at index
// 10. Format_RGB32 wants the top byte set to FF, which the pixels do not have to carry.
QImage ToQImage(const Bitmap& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column)
            image.setPixel(
                column, row,
                0xFF000000u |
                    picture.pixels[static_cast<std::size_t>(row * picture.width + column)]);
    return image;
}
}  // namespace

// The reverse of ToQImage: after the conversion to one known format the top byte is masked off, so
// 0xFF102030 is stored as 0x102030. A null image gives a bitmap of size 0 by 0.
Bitmap BitmapOf(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Bitmap bitmap;
    bitmap.width = rgb.width();
    bitmap.height = rgb.height();
    bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            bitmap.pixels.push_back(rgb.pixel(x, y) & 0xFFFFFFu);
    return bitmap;
}

void QtPrinterCanvas::StretchPicture(const Rect& rect, const Bitmap& picture) {
    // An empty picture is skipped. Any other is stretched to fill the rectangle, so the caller has
    // to choose one of the same proportions to avoid distortion.
    if (!painter_ || picture.width <= 0 || picture.height <= 0) return;
    painter_->drawImage(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
                        ToQImage(picture));
}

// ---- Platform -------------------------------------------------------------------------------

QtPlatform::QtPlatform(std::vector<std::filesystem::path> helpFolders)
    : helpFolders_(std::move(helpFolders)) {}

QtPlatform::~QtPlatform() {
    // The help window may already have been deleted along with its parent; the pointer is null by
    // then and deleting it does nothing.
    delete help_.data();
}

namespace {

QString TitleOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return "Information";
        case MessageKind::Warning:
            return "Warning";
        case MessageKind::Error:
            return "Error";
        case MessageKind::Confirmation:
            return "Confirm";
        case MessageKind::Plain:
        case MessageKind::Announcement:
            break;
    }
    return QApplication::applicationName();
}

QMessageBox::Icon IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return QMessageBox::Information;
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Confirmation:
            return QMessageBox::Question;
        case MessageKind::Plain:
        case MessageKind::Announcement:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void QtPlatform::ShowMessage(std::string_view text, MessageKind kind) {
    QMessageBox box(IconOf(kind), TitleOf(kind), FromCp1252(text), QMessageBox::Ok, Parent());
    box.setObjectName("MessageBox");
    box.exec();
}

namespace {

Answer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::YesToAll:
            return Answer::All;
        case QMessageBox::Help:
            return Answer::Help;
        // Takes in Cancel itself and anything not listed, so an unexpected button never counts as
        // consent.
        default:
            return Answer::Cancel;
    }
}

}  // namespace

// Each case picks the buttons and the escape button, which is the answer when the box is closed
// without a choice. The buttons are then created, renamed or hidden where needed, and given a
// default for the Enter key. A new value of Buttons needs its own case, or the box has neither
// buttons nor an escape answer.
Answer QtPlatform::Confirm(std::string_view text, Buttons buttons, MessageKind kind) {
    QMessageBox box(IconOf(kind), TitleOf(kind), FromCp1252(text), QMessageBox::NoButton, Parent());
    box.setObjectName("ConfirmBox");
    QMessageBox::StandardButtons set;
    QMessageBox::StandardButton escape = QMessageBox::NoButton;
    switch (buttons) {
        case Buttons::Ok:
            set = QMessageBox::Ok;
            escape = QMessageBox::Ok;
            break;
        case Buttons::Yes:
            set = QMessageBox::Yes;
            escape = QMessageBox::Yes;
            break;
        case Buttons::YesNo:
            // Closed without an answer, the box answers Cancel through a button not shown,
            // so that a closed save question cancels its command instead of saying No.
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
        // There is no Cancel here: closing the box and pressing Enter both answer No.
        case Buttons::YesNoDefaultNo:
            set = QMessageBox::Yes | QMessageBox::No;
            escape = QMessageBox::No;
            break;
        case Buttons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
        case Buttons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
        case Buttons::YesNoCancelAll:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::YesToAll;
            escape = QMessageBox::Cancel;
            break;
        // Help comes back as an answer like the others; showing the page and asking again is left
        // to the caller.
        case Buttons::YesNoHelp:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Help;
            escape = QMessageBox::No;
            break;
        case Buttons::OverwriteSaveAsCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            escape = QMessageBox::Cancel;
            break;
    }
    // This creates the buttons, so it must come before the calls of box.button() below, which find
    // nothing until then.
    box.setStandardButtons(set);
    if (buttons == Buttons::OverwriteSaveAsCancel) {
        // Only the captions change: the caller still gets Yes for overwriting and No for saving
        // under another name.
        box.button(QMessageBox::Yes)->setText("Overwrite");
        box.button(QMessageBox::No)->setText("Save as...");
        // Nothing is lost by the key that is pressed without thinking.
        box.setDefaultButton(QMessageBox::Cancel);
    }
    if (buttons == Buttons::YesNo) box.button(QMessageBox::Cancel)->hide();
    box.setEscapeButton(escape);
    if (buttons != Buttons::OverwriteSaveAsCancel) {
        box.setDefaultButton(buttons == Buttons::OkCancel || buttons == Buttons::Ok
                                 ? QMessageBox::Ok
                             : buttons == Buttons::YesNoDefaultNo ? QMessageBox::No
                                                                  : QMessageBox::Yes);
    }
    box.exec();
    // A box closed by the window manager answers as its escape button: Cancel, or the one
    // button of a box that has only one.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    return AnswerOf(clicked != QMessageBox::NoButton ? clicked : escape);
}

void QtPlatform::Sound(Beep /*beep*/) {
    // The desktop here has one system sound for all three.
    QApplication::beep();
}

std::optional<std::string> QtPlatform::ClipboardText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // No text at all, as when a picture was copied, is told apart from a text that is empty.
    if (data == nullptr || !data->hasText()) return std::nullopt;
    return ToCp1252(data->text());
}

void QtPlatform::SetClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(FromCp1252(text));
}

void QtPlatform::SetClipboardHtml(std::string_view html) {
    auto* data = new QMimeData;
    data->setHtml(FromCp1252(html));
    // The same source is offered as plain text, so a program that takes no HTML pastes the markup
    // itself.
    data->setText(FromCp1252(html));
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

void QtPlatform::SetClipboardBitmap(const Bitmap& picture) {
    QGuiApplication::clipboard()->setImage(ToQImage(picture));
}

std::optional<std::filesystem::path> QtPlatform::RunFileDialog(const FileDialogOptions& options,
                                                               bool save) {
    QFileDialog dialog(Parent(), FromCp1252(options.title));
    dialog.setObjectName(save ? "SaveDialog" : "OpenDialog");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, and Qt itself asks before an existing file is
    // taken; opening insists on a file that is there.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!options.filter.empty()) dialog.setNameFilter(QtFileFilter(options.filter));
    if (!options.defaultExtension.empty())
        dialog.setDefaultSuffix(FromCp1252(options.defaultExtension));
    // A folder written the Windows way (".\\games") is taken as meant; one that does not exist
    // gives the home folder rather than the program's hidden working folder.
    QString folder = PathToQString(options.initialFolder);
    folder.replace('\\', '/');
    dialog.setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath());
    // The name may come from the file system in UTF-8, unlike the title and the extension, so it
    // is decoded by FromPathText.
    if (!options.initialName.empty()) dialog.selectFile(FromPathText(options.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return QStringToPath(dialog.selectedFiles().front());
}

std::optional<std::filesystem::path> QtPlatform::OpenFileDialog(const FileDialogOptions& options) {
    return RunFileDialog(options, false);
}

std::optional<std::filesystem::path> QtPlatform::SaveFileDialog(const FileDialogOptions& options) {
    return RunFileDialog(options, true);
}

std::optional<std::filesystem::path> QtPlatform::FolderDialog(
    std::string_view title, const std::filesystem::path& initialFolder) {
    const QString folder = QFileDialog::getExistingDirectory(Parent(), FromCp1252(title),
                                                             PathToQString(initialFolder));
    if (folder.isEmpty()) return std::nullopt;
    return QStringToPath(folder);
}

std::optional<FontChoice> QtPlatform::FontDialog(const FontChoice& initial) {
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, ToQFont(initial), Parent());
    if (!accepted) return std::nullopt;
    FontChoice choice;
    choice.name = ToCp1252(font.family());
    // pointSize is -1 for a font measured in pixels; the size passed in is then kept.
    choice.size = font.pointSize() > 0 ? font.pointSize() : initial.size;
    choice.bold = font.bold();
    choice.italic = font.italic();
    return choice;
}

bool QtPlatform::PrinterSetupDialog() {
    // The dialog works on the canvas's own printer, so what is chosen here is what HasDestination
    // and BeginDocument find later.
    QPrintDialog dialog(&printer_.Device(), Parent());
    dialog.setObjectName("PrintDialog");
    return dialog.exec() == QDialog::Accepted;
}

QString QtPlatform::HelpPage(int topic) const {
    // The name is the outer loop, so the topic's own page in any folder wins over an index page in
    // an earlier one: if the first folder has just index.html and the second 12.html, topic 12
    // opens the second.
    for (const QString& name : {QString::number(topic) + ".html", QString("index.html")}) {
        for (const auto& folder : helpFolders_) {
            const QString file = QDir(PathToQString(folder)).filePath(name);
            if (QFileInfo::exists(file)) return file;
        }
    }
    return {};
}

void QtPlatform::ShowHelp(int topic) {
    const QString page = HelpPage(topic);
    if (page.isEmpty()) {
        ShowMessage("The help pages are missing (help topic " + std::to_string(topic) + ")",
                    MessageKind::Warning);
        return;
    }
    // Made on first use and then kept for later topics; a new one is made if the old was deleted
    // in between.
    if (help_.isNull()) help_ = new HelpWindow(Parent());
    help_->ShowPage(page);
}

void QtPlatform::ProcessPendingEvents() {
    // Clicks, timers and repaints are handled inside this call, so a caller must expect the
    // program's state to have changed when it returns.
    QCoreApplication::processEvents();
}

Date QtPlatform::Today() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

DateTime QtPlatform::Now() {
    // Read once, so that date and time belong to the same moment; two readings around midnight
    // could pair the old day with the new hour.
    const QDateTime now = QDateTime::currentDateTime();
    return {{now.date().year(), now.date().month(), now.date().day()},
            now.time().hour(),
            now.time().minute(),
            now.time().second()};
}

std::optional<DateTime> QtPlatform::FileModificationTime(const std::filesystem::path& file) {
    return FileSystemModificationTime(file);
}

}  // namespace qor
