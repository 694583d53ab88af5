/*
 * Parses the command line, sets up a session on a platform without windows, loads the game and
 * prints it into a scratch PDF whose bytes are checked before they reach the name asked for. The
 * order matters: the data folder is chosen before the settings and pictures are read from it, the
 * game is loaded before its board can be composed, and the printout scope is closed before the
 * file is read back. Every failure leaves through exit code 2 with a text on err.
 */
#include "shell/print_to_pdf.h"

#include <stdlib.h>

#include <QFile>
#include <cerrno>
#include <ostream>

#include "platform/headless_platform.h"
#include "shell/board_pictures.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/logic/board_display.h"
#include "shell/logic/print_commands.h"
#include "shell/logic/settings_file.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr std::string_view kUsage = "usage: qorchess --print-pdf FILE.qor OUT.pdf [--diagram]";

// A folder that is missing or cannot be read counts as one without pictures: with an error code,
// is_regular_file returns false instead of throwing.
bool HoldsBoardPictures(const std::filesystem::path& folder) {
    for (int index = 0; index < static_cast<int>(kBoardPictureStems.size()); ++index) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(BoardPicturePath(folder, index), error)) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path PrintDataFolder(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& folder : candidates)
        if (HoldsBoardPictures(folder)) return folder;
    return candidates.empty() ? std::filesystem::current_path() : candidates.front();
}

int PrintGameToPdf(const std::vector<std::string>& arguments,
                   const std::vector<std::filesystem::path>& dataFolders, std::ostream& err) {
    std::string game;
    std::string pdf;
    bool diagram = false;
    // The option may stand anywhere and the names fill up in order: "a.qor --diagram b.pdf" gives
    // game a.qor and pdf b.pdf. A third name or any other argument starting with "--" is refused.
    for (const std::string& argument : arguments) {
        if (argument == "--diagram") {
            diagram = true;
        } else if (argument.starts_with("--") || !pdf.empty()) {
            err << "unexpected argument " << argument << "\n" << kUsage << "\n";
            return 2;
        } else if (game.empty()) {
            game = argument;
        } else {
            pdf = argument;
        }
    }
    // pdf is filled only after game, so this one test catches either name missing.
    if (pdf.empty()) {
        err << kUsage << "\n";
        return 2;
    }

    HeadlessPlatform platform;
    platform.onMessage = [&err](const RecordedMessage& message) {
        err << FromCp1252(message.text).toStdString() << "\n";
    };
    QtPrinterCanvas printer;
    platform.realPrinter = &printer;
    Session session(platform);

    const std::filesystem::path folder = PrintDataFolder(dataFolders);
    session.app.startDirectory = folder.string();
    ReadSettingsFile(session);
    // Set after the settings are read, so that the command line decides whatever the file may
    // hold.
    session.settings.printBoardDiagram = diagram;
    BoardPictures pictures;
    if (diagram) {
        if (const auto failed = pictures.Load(folder)) {
            platform.ShowMessage(BoardPicturesFailedMessage(*failed), MessageKind::Plain);
            return 2;
        }
    }

    // The session keeps the name in a field of fixed capacity, so its length in bytes is checked
    // before it is stored.
    if (game.size() > decltype(AppState::gameFileName)::Capacity()) {
        platform.ShowMessage(kRestoreFailed, MessageKind::Plain);
        return 2;
    }
    session.app.gameFileName = game;
    if (!LoadGame(session, false)) return 2;
    session.app.gameActive = true;

    Bitmap board;
    if (diagram) {
        if (const auto display = ComputeBoardDisplay(session))
            board = BitmapOf(ComposeBoard(*display, pictures));
    }
    // The printout is made in a folder of its own and checked before it goes where it was
    // asked to, through a temporary file and a rename like every file written: a full disk,
    // a file that cannot be written into (/proc/version) or a printout cut short leaves no
    // empty or half PDF behind, and is told.
    std::string scratchName =
        (std::filesystem::temp_directory_path() / "qor-print-XXXXXX").string();
    // mkdtemp writes the real folder name over the six X's in scratchName, which is why the path
    // is built from it only afterwards.
    if (::mkdtemp(scratchName.data()) == nullptr) {
        err << WriteFailureText(scratchName, std::error_code(errno, std::generic_category()))
            << "\n";
        return 2;
    }
    const std::filesystem::path scratch(scratchName);
    const std::filesystem::path made = scratch / "printout.pdf";
    printer.SetPdfFile(QFile::decodeName(QByteArray::fromStdString(made.string())));
    bool printed = false;
    {
        // The inner block ends the scope before the file is read: its destructor closes the
        // document that the canvas holds open, and until then the PDF lacks its ending.
        const PrintoutScope printout(printer);
        printed = PrintOpenGame(session, board, false);
    }
    std::string bytes;
    ReadWholeFileInto(made, bytes);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    // A whole PDF ends in "%%EOF", with or without a line break after it. The breaks are cut so
    // that "%%EOF\r\n" passes the test too, and a single one is put back before writing.
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();
    if (!printed || !bytes.ends_with("%%EOF")) {
        err << "Unable to write " << pdf << ": the printout was not made whole\n";
        return 2;
    }
    bytes += '\n';
    if (const std::error_code error = WriteFileAtomically(PathFromName(pdf), bytes)) {
        err << WriteFailureText(pdf, error) << "\n";
        return 2;
    }
    return 0;
}

}  // namespace qor
