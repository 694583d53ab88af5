#include "storage/file_commands.h"

#include <filesystem>
#include <ios>
#include <new>
#include <string>
#include <system_error>

#include "storage/text_file.h"

namespace qor {

namespace {

constexpr std::size_t kMaxPath = decltype(AppState::gameFileName)::Capacity();

// Where the extension of a name starts (its last "." after the last separator), or npos.
std::size_t ExtensionStart(std::string_view name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string_view::npos) return dot;
    if (slash != std::string_view::npos && slash > dot) return std::string_view::npos;
    return dot;
}

// The first four characters of the extension (dot included) are ".qor" or ".QOR".
bool HasQorExtension(std::string_view name) {
    const std::size_t dot = ExtensionStart(name);
    if (dot == std::string_view::npos) return false;
    const std::string_view start = name.substr(dot, 4);
    return start == ".qor" || start == ".QOR";
}

std::string WithQorExtension(std::string_view name) {
    const std::size_t dot = ExtensionStart(name);
    return std::string(name.substr(0, dot)) + ".qor";
}

// The folder part of a path with its trailing separator.
std::string FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

bool OfferToSaveGame(Session& session) {
    if (!session.app.modified) return true;
    const Answer answer =
        session.platform.Confirm("Game in progress - Save current game?", Buttons::YesNoCancel);
    if (answer == Answer::Yes) return SaveCommand(session);
    if (answer == Answer::Cancel) return false;  // the question closed without an answer
    // No lets the command replace the game; one that keeps it open leaves it modified.
    session.app.saveDeclined = true;
    return true;
}

bool SaveCommand(Session& session) {
    if (session.app.gameFileName.empty()) return SaveAsCommand(session);
    // Something else wrote the file since it was opened or saved here: never saved over
    // unasked.
    const FileStamp& known = session.app.gameFileStamp;
    const std::filesystem::path file = PathFromName(session.app.gameFileName.View());
    if (const FileStamp now = StampOf(file); known.exists && now.exists && now != known) {
        switch (session.platform.Confirm(ChangedOutsideQuestion(file.filename().string()),
                                         Buttons::OverwriteSaveAsCancel, MessageKind::Warning)) {
            case Answer::Yes:
                break;
            case Answer::No:
                return SaveAsCommand(session);
            default:
                return false;
        }
    }
    return WriteGame(session, session.app.gameFileName.View());
}

std::string ChangedOutsideQuestion(std::string_view name) {
    return std::string(name) +
           " was changed outside QOR Chess since you opened it: Overwrite / Save as... / Cancel";
}

bool SaveAsCommand(Session& session) {
    FileDialogOptions options;
    options.filter = kGamesFilter;
    options.initialFolder = std::filesystem::path(".") / "games";
    const auto chosen = session.platform.SaveFileDialog(options);
    if (!chosen) return false;
    std::string name = chosen->string();
    if (!HasQorExtension(name)) {
        const Answer answer =
            session.platform.Confirm("Shall I rename " + name + " to have a qor extension?",
                                     Buttons::YesNoCancel, MessageKind::Warning);
        if (answer == Answer::Cancel) return false;
        if (answer == Answer::Yes) name = WithQorExtension(name);
    }
    bool written = false;
    try {
        written = WriteGame(session, name);
    } catch (const std::ios_base::failure&) {
        session.platform.ShowMessage("Save was unsuccessful");
    } catch (const std::filesystem::filesystem_error&) {
        session.platform.ShowMessage("Save was unsuccessful");
    } catch (const std::bad_alloc&) {
        session.platform.ShowMessage("Save was unsuccessful");
    }
    session.view->SetCaption(CaptionText(session));
    return written;
}

bool OpenGameFile(Session& session, std::string_view path) {
    if (path.size() > kMaxPath) {
        // Cut to the width the program keeps, the name would lead to another file.
        session.platform.ShowMessage(kRestoreFailed);
        return false;
    }
    // Only a regular file is a game file: a named pipe would hold the window up for good.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(PathFromName(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        session.platform.ShowMessage(
            ReadFailureText(PathFromName(path), UnreadableReason(PathFromName(path))),
            MessageKind::Error);
        return false;
    }
    session.app.gameFileName = path;
    session.app.gamesDirectory = FolderOf(path);
    session.app.pickedSquare = {};
    return LoadGame(session, true);
}

bool OpenCommand(Session& session, std::string_view title) {
    if (!OfferToSaveGame(session)) return false;
    FileDialogOptions options;
    options.title = title;
    options.filter = kOpenFilter;
    options.defaultExtension = "qor";
    options.initialFolder = PathFromName(session.app.gamesDirectory.View());
    const auto chosen = session.platform.OpenFileDialog(options);
    if (!chosen) return false;
    return OpenGameFile(session, chosen->string());
}

void InstallSaveCommand(Session& session) {
    session.saveGame = [](Session& s) { return SaveCommand(s); };
}

}  // namespace qor
