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
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/natural_order.h"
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

int GameLinePlies(const Game& game) {
    int plies = 0;
    for (const MoveNode* node = NextGameChild(*game.rootNode); node != nullptr;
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

namespace {

TextOptions ExportOptions(const FolderExportRequest& request) {
    TextOptions options;
    options.pgn = true;
    options.comments = request.moveComments;
    options.variations = request.variations;
    options.ccsnt = request.ccsnt;
    return options;
}

std::string RenderExported(const Game& game, const FolderExportRequest& request,
                           TextOptions& options) {
    GameText text = GameTextOf(game);
    GameHeader header = game.header;
    if (request.suppressComment) header.Comment = "?";
    text.header = &header;
    return RenderGameText(text, TextStyle::Newlines, options);
}

}  // namespace

namespace {

// Calls named(entry, name) for each entry of the folder not hidden whose name ends in ".qor"
// (without case), as FilesWithExtension and OddGameEntries look at them.
template <class Named>
void ForEachGameFileName(const std::filesystem::path& folder, Named named) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.' || !HasGameFileExtension(name)) continue;
        named(*it, std::move(name));
    }
}

}  // namespace

std::vector<std::string> ExportNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    ForEachGameFileName(folder,
                        [&names](const std::filesystem::directory_entry& entry, std::string name) {
                            std::error_code error;
                            if (entry.is_regular_file(error)) names.push_back(std::move(name));
                        });
    // Names in a folder differ, so the order is that of sorting the whole folder.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    return names;
}

bool AnyOddGameEntry(const std::filesystem::path& folder) {
    bool odd = false;
    ForEachGameFileName(
        folder, [&odd](const std::filesystem::directory_entry& entry, const std::string&) {
            std::error_code error;
            // A link to a file is read as the file; anything else is named.
            if (!std::filesystem::is_regular_file(std::filesystem::status(entry.path(), error)))
                odd = true;
        });
    return odd;
}

std::string ExportedGameText(const Game& game, const FolderExportRequest& request,
                             const std::string& eco) {
    TextOptions options = ExportOptions(request);
    options.eco = eco;
    return RenderExported(game, request, options);
}

std::string ExportedGameText(const Game& game, const FolderExportRequest& request,
                             OpeningNamer& namer) {
    TextOptions options = ExportOptions(request);
    options.namer = &namer;
    return RenderExported(game, request, options);
}

namespace {

// Rendered games are gathered up to this size before they go to the file.
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;
// With several threads, each takes up to this many games of a round before the texts are
// written in list order.
constexpr std::size_t kGamesPerThreadAndRound = 64;

// The text in UTF-8 at the end of out.
void AppendUtf8(std::string& out, std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        out.append(text);
    else
        out.append(Utf8FromWindows1252Text(text));
}

// One game of the export: its PGN text in UTF-8 and its game-line plies, or not read.
struct ExportedGame {
    bool read = false;
    std::string text;
    int plies = 0;
};

void ExportOne(const FolderExportRequest& request, const std::string& name, OpeningNamer* namer,
               ExportedGame& exported) {
    exported.read = false;
    exported.text.clear();
    exported.plies = 0;
    // The reader fills a game through a session of its own, its messages recorded, as bulk
    // work: the board is not played to the end of the game.
    HeadlessPlatform platform;
    Session session{platform};
    session.app.refreshSuspended = true;
    session.tree.SetUpStart = false;
    NewGame(session, false);
    session.app.gameActive = true;
    const std::filesystem::path file = request.folder / name;
    session.app.gameFileName = file.string();
    // Every move is read and checked, of games excluded from the library too; the text is
    // rendered from the tree, so the game line is not played on the board.
    if (file.string().size() <= decltype(AppState::gameFileName)::Capacity() &&
        LoadWholeGame(session)) {
        exported.read = true;
        if (namer != nullptr) {
            AppendUtf8(exported.text, ExportedGameText(session.game, request, *namer));
        } else {
            const std::string eco =
                request.classify ? request.classify(session.game) : std::string();
            AppendUtf8(exported.text, ExportedGameText(session.game, request, eco));
        }
        exported.plies = GameLinePlies(session.game);
    }
    if (request.done != nullptr) ++*request.done;
}

}  // namespace

FolderExportOutcome ExportFolderToPgn(const FolderExportRequest& request) {
    FolderExportOutcome outcome;
    const std::size_t count = request.names.size();
    const unsigned threads = std::clamp<unsigned>(
        request.threads, 1, static_cast<unsigned>(std::max<std::size_t>(count, 1)));
    std::vector<std::unique_ptr<OpeningNamer>> namers(threads);
    if (request.namer) {
        for (std::unique_ptr<OpeningNamer>& namer : namers)
            namer = request.namer();
    }

    // A failure to write is told at the end, after every game has been read, as when the
    // whole text was written at once.
    AtomicFileStream output(request.output);
    std::string pending;
    auto take = [&](const std::string& name, const ExportedGame& game) {
        if (!game.read) {
            outcome.unreadable.push_back(name);
            return;
        }
        pending += game.text;
        ++outcome.games;
        outcome.plies += game.plies;
        if (pending.size() >= kWriteChunk) {
            output.Append(pending);
            pending.clear();
        }
    };

    if (threads == 1) {
        ExportedGame game;
        for (const std::string& name : request.names) {
            ExportOne(request, name, namers[0].get(), game);
            take(name, game);
        }
    } else {
        // Each round's games are read and rendered side by side, then written in list order.
        std::vector<ExportedGame> round(threads * kGamesPerThreadAndRound);
        for (std::size_t first = 0; first < count; first += round.size()) {
            const std::size_t size = std::min(round.size(), count - first);
            std::atomic<std::size_t> next{0};
            std::vector<std::thread> pool;
            for (unsigned t = 0; t < threads; ++t) {
                pool.emplace_back([&, t] {
                    for (std::size_t i = next++; i < size; i = next++)
                        ExportOne(request, request.names[first + i], namers[t].get(), round[i]);
                });
            }
            for (std::thread& thread : pool)
                thread.join();
            for (std::size_t i = 0; i < size; ++i)
                take(request.names[first + i], round[i]);
        }
    }
    output.Append(pending);
    outcome.reason = output.Commit();
    if (outcome.reason) {
        outcome.message = "Cannot write " + request.output.string();
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace qor
