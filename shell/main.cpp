// The program's entry: the application, the desktop platform, the main window; a FatalError
// that reaches the event loop shows its box and ends the program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cstdlib>
#include <filesystem>

#include "shell/chess_window.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/qor_application.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"

int main(int argc, char** argv) {
    qor::QorApplication application(argc, argv);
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
