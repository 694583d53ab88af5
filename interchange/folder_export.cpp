#include "interchange/folder_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <thread>

#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/pgn_encoding.h"
#include "interchange/separate_game.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr int kSkippedFields = 7;

// The first line of a file without its line feed, read in pieces until the line feed: the
// header line alone, not the whole game. None when the file cannot be read or is empty.
std::optional<std::string> FirstLine(const std::filesystem::path& file) {
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return std::nullopt;
    std::string line;
    bool readAny = false;
    char chunk[1024];
    for (;;) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        readAny = true;
        const std::string_view piece(chunk, static_cast<std::size_t>(n));
        const std::size_t end = piece.find('\n');
        line.append(piece.substr(0, end));
        if (end != std::string_view::npos) break;
    }
    ::close(in);
    if (!readAny) return std::nullopt;
    return line;
}

// The result and "I played" letters: the header line after its seventh field separator, up
// to the next one.
std::optional<std::string> ResultLetters(const std::filesystem::path& file) {
    const std::optional<std::string> line = FirstLine(file);
    if (!line) return std::nullopt;
    std::size_t at = 0;
    for (int i = 0; i < kSkippedFields; ++i) {
        at = line->find(kFieldSeparator, at);
        if (at == std::string::npos) return std::nullopt;
        ++at;
    }
    std::string letters = line->substr(at, line->find(kFieldSeparator, at) - at);
    if (!letters.empty() && letters.back() == '\r') letters.pop_back();
    return letters;
}

int GameLinePlies(const Session& game) {
    int plies = 0;
    for (const MoveNode* node = NextGameChild(*game.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        ++plies;
    return plies;
}

}  // namespace

std::vector<ExportListItem> ExportList(const std::filesystem::path& folder, bool myGamesOnly,
                                       bool completedOnly) {
    std::vector<ExportListItem> items;
    for (const std::filesystem::path& file : FilesWithExtension(folder, ".qor")) {
        const std::optional<std::string> letters = ResultLetters(file);
        bool selected = letters.has_value();
        if (letters && myGamesOnly && letters->find('-') != std::string::npos) selected = false;
        if (letters && completedOnly && letters->find('U') != std::string::npos) selected = false;
        items.push_back({file.filename().string(), selected, letters.has_value()});
    }
    return items;
}

std::string ExportedGameText(const Session& game, const FolderExportRequest& request,
                             const std::string& eco) {
    GameText text = GameTextOf(game);
    GameHeader header = game.header;
    if (request.suppressComment) header.Comment = "?";
    text.header = &header;
    TextOptions options;
    options.pgn = true;
    options.comments = request.moveComments;
    options.eco = eco;
    options.variations = request.variations;
    options.ccsnt = request.ccsnt;
    return RenderGameText(text, TextStyle::Newlines, options);
}

namespace {

// One game of the export: its PGN text in UTF-8 and its game-line plies, or not read.
struct ExportedGame {
    bool read = false;
    std::string text;
    int plies = 0;
};

ExportedGame ExportOne(const FolderExportRequest& request, const std::string& name) {
    ExportedGame exported;
    SeparateGame game;
    Session& session = game.session;
    const std::filesystem::path file = request.folder / name;
    session.app.gameFileName = file.string();
    // Every move is read and checked, of games excluded from the library too; the text is
    // rendered from the tree, so the game line is not played on the board.
    if (file.string().size() > decltype(AppState::gameFileName)::Capacity() ||
        !LoadWholeGame(session))
        return exported;
    const std::string eco = request.classify ? request.classify(session) : std::string();
    exported.read = true;
    exported.text = Utf8FromWindows1252Text(ExportedGameText(session, request, eco));
    exported.plies = GameLinePlies(session);
    return exported;
}

ExportedGame ExportCounted(const FolderExportRequest& request, const std::string& name) {
    ExportedGame exported = ExportOne(request, name);
    if (request.done != nullptr) ++*request.done;
    return exported;
}

}  // namespace

FolderExportOutcome ExportFolderToPgn(const FolderExportRequest& request) {
    FolderExportOutcome outcome;
    const std::size_t count = request.names.size();
    std::vector<ExportedGame> games(count);
    const unsigned threads = std::clamp<unsigned>(
        request.threads, 1, static_cast<unsigned>(std::max<std::size_t>(count, 1)));
    if (threads == 1) {
        for (std::size_t i = 0; i < count; ++i)
            games[i] = ExportCounted(request, request.names[i]);
    } else {
        // Each game is read and rendered on its own; the texts are joined in list order after.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t) {
            pool.emplace_back([&] {
                for (std::size_t i = next++; i < count; i = next++)
                    games[i] = ExportCounted(request, request.names[i]);
            });
        }
        for (std::thread& thread : pool)
            thread.join();
    }

    std::size_t size = 0;
    for (const ExportedGame& game : games)
        size += game.text.size();
    std::string pgn;
    pgn.reserve(size);
    for (std::size_t i = 0; i < count; ++i) {
        if (!games[i].read) {
            outcome.unreadable.push_back(request.names[i]);
            continue;
        }
        pgn += games[i].text;
        ++outcome.games;
        outcome.plies += games[i].plies;
    }
    if (!ReplaceFileContents(request.output, pgn, std::nullopt, &outcome.reason)) {
        outcome.message = "Cannot write " + request.output.string();
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace qor
