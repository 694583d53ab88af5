#include "shell/logic/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>

#include "storage/text_file.h"

namespace qor {

namespace {

// Long enough for a recent file's caption ("&1 " and a path of the longest the system opens).
constexpr std::size_t kLineWidth = PathText::Capacity() + 8;

bool Has(std::string_view line, char letter) {
    return line.find(letter) != std::string_view::npos;
}

// One line as the settings reader sees it: without its line end, cut to kLineWidth.
// False at the end of the file or on a read error.
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // The file is opened in binary mode, so the carriage return of each written line end is still
    // there after getline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    return true;
}

void ApplyOptionLetters(std::string_view line, Settings& settings) {
    // S wins if both letters are present; with neither, the notation stays as it was.
    if (Has(line, 'S')) {
        settings.shortAlgebraic = true;
    } else if (Has(line, 'L')) {
        settings.shortAlgebraic = false;
    }
    // Tested in this order: the last one present wins.
    if (Has(line, 'X')) settings.screenPosition = ScreenPosition::Left;
    if (Has(line, 'Y')) settings.screenPosition = ScreenPosition::Right;
    if (Has(line, 'Z')) settings.screenPosition = ScreenPosition::Centre;
    // From here on a missing letter switches the option off, unlike the notation and screen
    // position above, which keep their value when no letter names them.
    settings.win9xOrdering = Has(line, '5');
    settings.markedMovesOnly = Has(line, '*');
    settings.hintsOff = Has(line, 'H');
    settings.backupFiles = Has(line, 'B');
    settings.lastFewMoves = Has(line, 'F');
    settings.gameScore = Has(line, 'G');
    settings.loadLibraryOnStartup = Has(line, 'O');
    settings.reversedKnights = Has(line, 'R');
    settings.bitmapPieces = Has(line, 'P');
    settings.printBoardDiagram = Has(line, 'T');
    // The two characters after the first E are data, not letters to look up. In "SXHEa`" they are
    // 'a' (97, the lowest bit set) and '`' (96, no bits). A line that ends early leaves the
    // missing option unchanged.
    if (const auto e = line.find('E'); e != std::string_view::npos) {
        // Each is 96 plus its bits, so never one of the option letters; a character outside
        // 96..127 is damage and leaves the option as it was, or the written line would name
        // options nobody chose.
        auto option = [](char c) {
            return static_cast<unsigned char>(c) >= 96 && static_cast<unsigned char>(c) <= 127;
        };
        if (e + 1 < line.size() && option(line[e + 1])) settings.clipboardOptions[0] = line[e + 1];
        if (e + 2 < line.size() && option(line[e + 2])) settings.clipboardOptions[1] = line[e + 2];
    }
}

constexpr std::string_view kEnginePath = "EnginePath=";
constexpr std::string_view kEngineThreads = "EngineThreads=";
constexpr std::string_view kEngineHash = "EngineHash=";
constexpr std::string_view kEngineLines = "EngineLines=";
constexpr std::string_view kEngineFinishedServerGames = "EngineFinishedServerGames=";

void EngineLines(const Settings::Engine& engine, std::vector<std::string>& lines) {
    const Settings::Engine defaults;
    if (engine.path != defaults.path) lines.push_back(std::string(kEnginePath) + engine.path);
    if (engine.threads != defaults.threads)
        lines.push_back(std::string(kEngineThreads) + std::to_string(engine.threads));
    if (engine.hashMb != defaults.hashMb)
        lines.push_back(std::string(kEngineHash) + std::to_string(engine.hashMb));
    if (engine.lines != defaults.lines)
        lines.push_back(std::string(kEngineLines) + std::to_string(engine.lines));
    if (engine.finishedServerGames) lines.push_back(std::string(kEngineFinishedServerGames) + "1");
}

// A whole number from low to high, or nothing.
std::optional<int> NumberIn(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "8x" stops before the x and is refused, as are an empty
    // text, a leading space and a number too large for int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

void ApplyEngineLine(std::string_view line, Settings::Engine& engine) {
    auto valueOf = [line](std::string_view name) -> std::optional<std::string_view> {
        if (!line.starts_with(name)) return std::nullopt;
        return line.substr(name.size());
    };
    if (const auto path = valueOf(kEnginePath)) {
        engine.path = std::string(*path);
    } else if (const auto threads = valueOf(kEngineThreads)) {
        engine.threads = NumberIn(*threads, 1, 1024).value_or(engine.threads);
    } else if (const auto hash = valueOf(kEngineHash)) {
        engine.hashMb = NumberIn(*hash, 1, 1 << 20).value_or(engine.hashMb);
    } else if (const auto count = valueOf(kEngineLines)) {
        engine.lines = NumberIn(*count, 1, 3).value_or(engine.lines);
    } else if (const auto finished = valueOf(kEngineFinishedServerGames)) {
        engine.finishedServerGames = *finished == "1";
    }
}

}  // namespace

std::string WindowSizeLine(int width, int height) {
    return std::string(kWindowSizeName) + std::to_string(width) + " " + std::to_string(height);
}

// Takes both sizes or neither. After the name, "1024 768" reads 1024 up to the space and 768 up to
// the end; a second space, trailing text or a size outside the limits leaves the settings
// unchanged.
void ReadWindowSizeLine(std::string_view line, Settings& settings) {
    if (!line.starts_with(kWindowSizeName)) return;
    line.remove_prefix(kWindowSizeName.size());
    if (line.empty()) return;
    int width = 0;
    int height = 0;
    const char* end = line.data() + line.size();
    auto [afterWidth, widthError] = std::from_chars(line.data(), end, width);
    // The end is tested before the character is looked at, since a line with only a width leaves
    // nothing there to read.
    if (widthError != std::errc() || afterWidth == end || *afterWidth != ' ') return;
    auto [afterHeight, heightError] = std::from_chars(afterWidth + 1, end, height);
    if (heightError != std::errc() || afterHeight != end) return;
    if (width < kMinimumWindowWidth || height < kMinimumWindowHeight || width > kLargestWindow ||
        height > kLargestWindow)
        return;
    settings.windowWidth = width;
    settings.windowHeight = height;
}

std::filesystem::path SettingsFilePath(const AppState& app) {
    return std::filesystem::path(app.startDirectory.Str()) / std::string(kSettingsFileName);
}

std::vector<std::string> SettingsLines(const Settings& settings, std::string_view gamesDirectory) {
    std::string options;
    options += settings.shortAlgebraic ? 'S' : 'L';
    switch (settings.screenPosition) {
        case ScreenPosition::Left:
            options += 'X';
            break;
        case ScreenPosition::Right:
            options += 'Y';
            break;
        case ScreenPosition::Centre:
            options += 'Z';
            break;
    }
    if (settings.win9xOrdering) options += '5';
    if (settings.markedMovesOnly) options += '*';
    if (settings.hintsOff) options += 'H';
    if (!gamesDirectory.empty()) options += 'I';
    if (settings.backupFiles) options += 'B';
    if (settings.lastFewMoves) options += 'F';
    if (settings.loadLibraryOnStartup) options += 'O';
    if (settings.reversedKnights) options += 'R';
    if (settings.printBoardDiagram) options += 'T';
    if (settings.bitmapPieces) options += 'P';
    if (settings.gameScore) options += 'G';
    options += 'E';
    options += settings.clipboardOptions[0];
    options += settings.clipboardOptions[1];

    std::vector<std::string> lines;
    lines.push_back(std::move(options));
    if (!gamesDirectory.empty()) lines.emplace_back(gamesDirectory);
    std::string visibility;
    for (const Settings::RecentFile& file : settings.recentFiles) {
        visibility += file.visible ? 'T' : 'F';
    }
    lines.push_back(std::move(visibility));
    for (const Settings::RecentFile& file : settings.recentFiles) {
        lines.push_back(file.caption);
    }
    EngineLines(settings.engine, lines);
    for (const ServerAccount& account : settings.serverAccounts) {
        lines.push_back(std::string(kServerAccountTag) + '\t' + account.name + '\t' + account.url +
                        '\t' + account.user);
    }
    if (settings.windowWidth > 0 && settings.windowHeight > 0)
        lines.push_back(WindowSizeLine(settings.windowWidth, settings.windowHeight));
    if (!settings.awaitingFolder.empty())
        lines.push_back(std::string(kAwaitingFolderName) + settings.awaitingFolder);
    return lines;
}

void ApplySettingsLines(const std::vector<std::string>& lines, Settings& settings,
                        PathText& gamesDirectory) {
    std::size_t next = 0;
    auto take = [&lines, &next](std::string& line) {
        if (next >= lines.size()) return false;
        line = lines[next++];
        if (line.size() > kLineWidth) line.resize(kLineWidth);
        return true;
    };

    std::string line;
    if (!take(line)) return;
    ApplyOptionLetters(line, settings);
    if (Has(line, 'I')) {
        std::string folder;
        if (!take(folder)) return;
        gamesDirectory = folder;
    }
    std::string visibility;
    if (!take(visibility)) return;
    for (std::size_t k = 0; k < settings.recentFiles.size(); ++k) {
        settings.recentFiles[k].visible = k < visibility.size() && visibility[k] == 'T';
    }
    for (Settings::RecentFile& file : settings.recentFiles) {
        std::string caption;
        if (!take(caption)) return;
        file.caption = std::move(caption);
    }
    // Lines after the captions, which older versions neither write nor read: engine
    // settings, server accounts and the window size, each wherever it stands.
    settings.serverAccounts.clear();
    for (std::string extra; take(extra);) {
        if (std::optional<ServerAccount> account = ParseServerAccountLine(extra)) {
            if (settings.serverAccounts.size() < kMaxServerAccounts)
                settings.serverAccounts.push_back(std::move(*account));
        } else {
            ApplyEngineLine(extra, settings.engine);
            ReadWindowSizeLine(extra, settings);
            if (extra.starts_with(kAwaitingFolderName))
                settings.awaitingFolder = extra.substr(kAwaitingFolderName.size());
        }
    }
}

// Splits at every tab and keeps empty fields, so the tag, a name and two tabs more give four
// fields with an empty address and user, which is accepted. An empty name or any other number of
// fields is not.
std::optional<ServerAccount> ParseServerAccountLine(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        fields.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() != 4 || fields[0] != kServerAccountTag || fields[1].empty())
        return std::nullopt;
    return ServerAccount{fields[1], fields[2], fields[3]};
}

std::string CleanAccountField(std::string_view text) {
    std::string clean;
    // The cast keeps bytes from 128 up, which a signed char would make negative and so drop. Tabs
    // and line ends go without leaving a space: " Club\tA " becomes "ClubA".
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 32) clean += c;
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return clean.substr(first, clean.find_last_not_of(' ') - first + 1);
}

namespace {

// The lines of the file, as many as the reader takes; none when it is missing or unreadable.
std::optional<std::vector<std::string>> FileLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The eleven lines of the format, the few engine lines and the server accounts after
    // them; the reader stops at the first one that is missing, as the lines themselves say
    // how many follow.
    constexpr std::size_t kMostLines = 32 + kMaxServerAccounts;
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < kMostLines && ReadLine(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The settings as separate items, each under a name of its own, for the merge: a change of
// one never takes another with it.
using SettingItems = std::map<std::string, std::string>;

// The lines as the writer writes them, whatever order and damage they were read in.
std::vector<std::string> Normalized(const std::vector<std::string>& lines) {
    Settings settings;
    FixedText<255> games;
    ApplySettingsLines(lines, settings, games);
    return SettingsLines(settings, games.View());
}

// Each option letter is an item of its own, but S or L and X, Y or Z, which are one choice
// each; the two clipboard characters after "E" are one item. Each line after the captions is
// an item named by its text up to "=" (an account by its name), so that a setting added to
// the file later is merged as the others are.
SettingItems ItemsOf(const std::vector<std::string>& lines) {
    const std::vector<std::string> written = Normalized(lines);
    SettingItems items;
    const std::string& options = written.front();
    const std::size_t e = options.find('E');
    for (std::size_t i = 0; i < e; ++i) {
        const char letter = options[i];
        if (letter == 'S' || letter == 'L') {
            items["choice S"] = std::string(1, letter);
        } else if (letter == 'X' || letter == 'Y' || letter == 'Z') {
            items["choice X"] = std::string(1, letter);
        } else if (letter != 'I') {
            items[std::string("option ") + letter] = "1";
        }
    }
    items["clipboard"] = options.substr(e + 1);
    std::size_t next = 1;
    if (Has(options.substr(0, e), 'I')) items["games folder"] = written[next++];
    std::string recent;
    for (std::size_t k = 0; k <= Settings{}.recentFiles.size(); ++k)
        recent += written[next++] + '\n';
    items["recent files"] = recent;
    for (; next < written.size(); ++next) {
        const std::string& line = written[next];
        if (const std::optional<ServerAccount> account = ParseServerAccountLine(line)) {
            items["account " + account->name] = line;
        } else {
            items["line " + line.substr(0, line.find('='))] = line;
        }
    }
    return items;
}

std::vector<std::string> LinesOf(const SettingItems& items) {
    auto item = [&items](const std::string& name) -> std::string {
        const auto found = items.find(name);
        return found == items.end() ? std::string() : found->second;
    };
    std::string options = item("choice S") + item("choice X");
    for (const auto& [name, value] : items)
        if (name.starts_with("option ")) options += name.substr(7);
    const std::string games = item("games folder");
    if (!games.empty()) options += 'I';
    options += 'E' + item("clipboard");
    std::vector<std::string> lines = {options};
    if (!games.empty()) lines.push_back(games);
    const std::string recent = item("recent files");
    for (std::size_t at = 0, end; (end = recent.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(recent.substr(at, end - at));
    for (const auto& [name, value] : items)
        if (name.starts_with("line ") || name.starts_with("account ")) lines.push_back(value);
    return Normalized(lines);
}

// Holds an advisory lock on the start folder while the settings file is read and written:
// two windows writing at once take turns, and neither loses what the other wrote.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_ < 0) return;
        while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

  private:
    int descriptor_;
};

}  // namespace

std::vector<std::string> MergeSettingsLines(const std::vector<std::string>& before,
                                            const std::vector<std::string>& mine,
                                            const std::vector<std::string>& theirs) {
    const SettingItems base = ItemsOf(before);
    const SettingItems ours = ItemsOf(mine);
    SettingItems merged = ItemsOf(theirs);
    auto valueIn = [](const SettingItems& items, const std::string& name) {
        const auto found = items.find(name);
        return found == items.end() ? std::optional<std::string>() : found->second;
    };
    std::vector<std::string> names;
    for (const auto& entry : base)
        names.push_back(entry.first);
    for (const auto& entry : ours)
        names.push_back(entry.first);
    for (const std::string& name : names) {
        const std::optional<std::string> was = valueIn(base, name);
        const std::optional<std::string> now = valueIn(ours, name);
        if (was == now) continue;  // not changed here: theirs stands
        if (now) {
            merged[name] = *now;
        } else {
            merged.erase(name);  // removed here (a server account)
        }
    }
    return LinesOf(merged);
}

void ReadSettingsFile(Session& session) {
    const std::optional<std::vector<std::string>> lines = FileLines(SettingsFilePath(session.app));
    if (!lines) {
        session.settingsOnDisk = SettingsLines(session.settings, session.app.gamesDirectory.View());
        return;
    }
    ApplySettingsLines(*lines, session.settings, session.app.gamesDirectory);
    session.settingsOnDisk = SettingsLines(session.settings, session.app.gamesDirectory.View());
}

bool WriteSettingsFile(Session& session) {
    const std::filesystem::path file = SettingsFilePath(session.app);
    const FolderLock lock(file.parent_path().empty() ? std::filesystem::path(".")
                                                     : file.parent_path());
    const std::vector<std::string> mine =
        SettingsLines(session.settings, session.app.gamesDirectory.View());
    std::vector<std::string> lines = mine;
    // Merged with the file as it is now, when it was read or written here before.
    if (!session.settingsOnDisk.empty()) {
        if (const std::optional<std::vector<std::string>> theirs = FileLines(file))
            lines = MergeSettingsLines(session.settingsOnDisk, mine, *theirs);
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (!ReplaceFileContents(file, text)) return false;
    // What this window holds is what it has written: only its later changes win next time.
    session.settingsOnDisk = mine;
    return true;
}

bool WriteSettingsIfChanged(Session& session) {
    if (SettingsLines(session.settings, session.app.gamesDirectory.View()) ==
        session.settingsOnDisk)
        return true;
    return WriteSettingsFile(session);
}

}  // namespace qor
