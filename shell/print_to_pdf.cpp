/*
 * Prints one game to a PDF file without a window. The arguments are parsed first; then a headless
 * platform that writes its messages to the error stream is joined to a real Qt printer canvas, and
 * a session on top of it loads settings and game. The board picture is composed only on request.
 * Each failure returns 2 at once, and a finished printout returns 0.
 */
#include "shell/print_to_pdf.h"

#include <QFile>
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

namespace qor {

namespace {

constexpr std::string_view kUsage = "usage: qorchess --print-pdf FILE.qor OUT.pdf [--diagram]";

bool HoldsBoardPictures(const std::filesystem::path& folder) {
    for (int index = 0; index < static_cast<int>(kBoardPictureStems.size()); ++index) {
        // With an error code passed in, an unreadable folder counts as one without pictures
        // instead of throwing.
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
    // --diagram may stand anywhere. The first other argument is the game and the second the PDF,
    // so in "a.qor b.pdf c" the "c" is refused.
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
    if (pdf.empty()) {
        err << kUsage << "\n";
        return 2;
    }

    HeadlessPlatform platform;
    platform.onMessage = [&err](const RecordedMessage& message) {
        err << FromCp1252(message.text).toStdString() << "\n";
    };
    // Printer and platform are declared before the session and so are destroyed after it.
    QtPrinterCanvas printer;
    platform.realPrinter = &printer;
    Session session(platform);

    const std::filesystem::path folder = PrintDataFolder(dataFolders);
    session.app.startDirectory = folder.string();
    ReadSettingsFile(session);
    // Set after the settings file is read, so that the command line decides and not the stored
    // setting.
    session.settings.printBoardDiagram = diagram;
    BoardPictures pictures;
    if (diagram) {
        if (const auto failed = pictures.Load(folder)) {
            platform.ShowMessage(BoardPicturesFailedMessage(*failed), MessageKind::Plain);
            return 2;
        }
    }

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
    printer.SetPdfFile(QFile::decodeName(QByteArray::fromStdString(pdf)));
    bool printed = false;
    {
        // The scope's end finishes a PDF document still held open, so the block closes before the
        // result is reported.
        const PrintoutScope printout(printer);
        printed = PrintOpenGame(session, board, false);
    }
    if (!printed) {
        err << "Unable to write " << pdf << "\n";
        return 2;
    }
    return 0;
}

}  // namespace qor
