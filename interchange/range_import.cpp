#include "interchange/range_import.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

#include "interchange/pgn_encoding.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor {

namespace {

// New files in a new folder: nothing is there to be harmed, so they are written directly,
// with one open, write and close each and no buffer of the C library in between.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(out) == 0;
    if (written && closed) return true;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

// The game texts with CR LF line ends, in UTF-8 as the export writes.
std::string NotImportedText(const PgnFile& file, const std::vector<GameReport>& reports) {
    std::string text;
    for (const GameReport& report : reports) {
        if (!report.stopped) continue;
        std::string_view game = file.GameText(static_cast<std::size_t>(report.number - 1));
        while (!game.empty() && (game.back() == '\n' || game.back() == '\r' || game.back() == ' '))
            game.remove_suffix(1);
        for (std::string_view line : SplitLines(game)) {
            text += Utf8FromWindows1252Text(line);
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

struct Worker {
    const PgnFile& file;
    const RangeImportRequest& request;
    std::atomic<int> next;
    std::mutex mutex;
    RangeImportOutcome& outcome;

    void Run() {
        std::vector<GameReport> reports;
        std::vector<std::string> unwritten;
        int games = 0;
        int whole = 0;
        long long plies = 0;
        for (int number = next++; number <= request.to; number = next++) {
            const std::size_t index = static_cast<std::size_t>(number - 1);
            ImportOutcome imported =
                ImportMoveText(file.GameText(index), request.options, file.FoldedIn(index));
            Session& game = imported.game->session;
            game.header.ExcludedFromLibrary = request.excludeFromLibrary ? 1 : 0;
            game.app.moveLanguage = request.options.language;
            const std::string name = RangeFileName(number, request.to);
            if (WriteNewFile(request.folder / name, FormatGame(game))) {
                ++games;
            } else {
                unwritten.push_back(name);
            }
            plies += imported.plies;
            if (!imported.stopped) ++whole;
            if (!imported.messages.empty()) {
                reports.push_back({number, file.Games()[index].line, std::move(imported.messages),
                                   imported.stopped});
            }
            if (request.done != nullptr) ++*request.done;
        }
        const std::lock_guard<std::mutex> lock(mutex);
        outcome.games += games;
        outcome.whole += whole;
        outcome.plies += plies;
        std::move(reports.begin(), reports.end(), std::back_inserter(outcome.reports));
        std::move(unwritten.begin(), unwritten.end(), std::back_inserter(outcome.unwritten));
    }
};

}  // namespace

std::string RangeFileName(int number, int last) {
    int places = 4;
    for (int rest = last / 10000; rest > 0; rest /= 10)
        ++places;
    char name[32];
    std::snprintf(name, sizeof name, "%0*d.qor", places, number);
    return name;
}

RangeImportOutcome ImportRange(const PgnFile& file, const RangeImportRequest& request) {
    RangeImportOutcome outcome;
    const auto count = static_cast<long long>(file.Games().size());
    if (request.from <= 0 || request.to < request.from || request.to > count) {
        outcome.verdict = RangeImportVerdict::InvalidRange;
        outcome.message = kInvalidRange;
        return outcome;
    }
    std::error_code error;
    if (!std::filesystem::create_directory(request.folder, error) || error) {
        outcome.verdict = RangeImportVerdict::FolderNotMade;
        outcome.message = "Could not create a new subdir/folder " + request.folder.string() +
                          " : Already exists?";
        return outcome;
    }

    Worker worker{file, request, {request.from}, {}, outcome};
    const unsigned threads = std::clamp<unsigned>(
        request.threads, 1, static_cast<unsigned>(request.to - request.from + 1));
    if (threads == 1) {
        worker.Run();
    } else {
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < threads; ++i)
            pool.emplace_back([&worker] { worker.Run(); });
        for (std::thread& thread : pool)
            thread.join();
    }
    std::sort(outcome.reports.begin(), outcome.reports.end(),
              [](const GameReport& a, const GameReport& b) { return a.number < b.number; });
    std::sort(outcome.unwritten.begin(), outcome.unwritten.end());

    if (std::any_of(outcome.reports.begin(), outcome.reports.end(),
                    [](const GameReport& r) { return r.stopped; })) {
        outcome.notImportedFile = request.folder / kNotImportedFileName;
        if (!WriteNewFile(outcome.notImportedFile, NotImportedText(file, outcome.reports))) {
            outcome.unwritten.emplace_back(kNotImportedFileName);
            outcome.notImportedFile.clear();
        }
    }
    return outcome;
}

}  // namespace qor
