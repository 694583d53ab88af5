// The program's entry: the application, the desktop platform, the main window; a FatalError
// that reaches the event loop shows its box and ends the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "shell/chess_window.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/print_to_pdf.h"
#include "shell/qor_application.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace {

// The folders a printout without the window takes its data from: the current folder, the
// launcher's working folder, the installed data and the shipped data of the source tree.
std::vector<std::filesystem::path> PrintDataCandidates(const std::filesystem::path& programFolder) {
    std::vector<std::filesystem::path> folders{std::filesystem::current_path()};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        folders.push_back(std::filesystem::path(data) / "qor-chess");
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folders.push_back(std::filesystem::path(home) / ".local/share/qor-chess");
    }
    folders.push_back(programFolder / "../share/qor-chess");
    folders.emplace_back(QOR_SHIPPED_DATA);
    return folders;
}

}  // namespace

int main(int argc, char** argv) {
    // Printing to a file needs no display: Qt draws off screen.
    const bool printToPdf = argc > 1 && qor::kPrintPdfOption == argv[1];
    if (printToPdf && std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qor::QorApplication application(argc, argv);
    if (printToPdf) {
        // Qt's own notices (no runtime folder, fonts) are not the program's messages.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::cerr << text.toStdString() << "\n";
        });
        std::vector<std::string> arguments;
        const QStringList given = QCoreApplication::arguments();
        for (qsizetype i = 2; i < given.size(); ++i)
            arguments.push_back(QFile::encodeName(given[i]).toStdString());
        return qor::PrintGameToPdf(
            arguments,
            PrintDataCandidates(qor::QStringToPath(QCoreApplication::applicationDirPath())),
            std::cerr);
    }
    QApplication::setApplicationName(qor::FromCp1252(qor::kApplicationTitleFirst));
    QApplication::setApplicationName(qor::FromCp1252(qor::kApplicationTitle));
    // The installed icon, or the one of the source tree for a program run from its build.
    QString icon = QDir(QCoreApplication::applicationDirPath())
                       .filePath("../share/icons/hicolor/256x256/apps/qor-chess.png");
    if (!QFile::exists(icon)) icon = QOR_SHIPPED_ICON;
    QApplication::setWindowIcon(QIcon(icon));

    const std::filesystem::path startDirectory = std::filesystem::current_path();
    const std::filesystem::path programFolder =
        qor::QStringToPath(QCoreApplication::applicationDirPath());
    qor::QtPlatform platform({startDirectory / "help", programFolder / "../share/qor-chess/help",
                              std::filesystem::path(QOR_SHIPPED_DATA) / "help"});
    qor::TChess window(platform);
    platform.SetParentWindow([&window] { return &window; });
    application.platform = &platform;
    application.window = &window;

    std::vector<std::string> arguments;
    const QStringList given = QCoreApplication::arguments();
    for (qsizetype i = 1; i < given.size(); ++i)
        arguments.push_back(QFile::encodeName(given[i]).toStdString());
    if (!window.Create(startDirectory, std::move(arguments))) return EXIT_FAILURE;
    window.show();
    return QApplication::exec();
}
