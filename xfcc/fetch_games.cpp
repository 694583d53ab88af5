#include "xfcc/fetch_games.h"

#include <map>
#include <system_error>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/pgn_encoding.h"
#include "interchange/separate_game.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"
#include "xfcc/server_line.h"

namespace qor::xfcc {

namespace {

constexpr std::size_t kMyRefField = 5;  // of the header line's fields

// My Reference of every game file in the folder, read from the header line alone.
std::map<std::string, std::filesystem::path> FilesByReference(const std::filesystem::path& folder) {
    std::map<std::string, std::filesystem::path> files;
    for (const std::filesystem::path& file : FilesWithExtension(folder, ".qor")) {
        const std::optional<std::string> bytes = ReadWholeFile(file);
        if (!bytes) continue;
        const std::vector<std::string_view> lines = SplitLines(*bytes);
        if (lines.empty()) continue;
        std::string_view rest = lines.front();
        for (std::size_t field = 0; field < kMyRefField; ++field) {
            const auto at = rest.find(kFieldSeparator);
            if (at == std::string_view::npos) {
                rest = {};
                break;
            }
            rest.remove_prefix(at + 1);
        }
        const std::string reference(rest.substr(0, rest.find(kFieldSeparator)));
        if (!reference.empty()) files.emplace(reference, file);  // the first file named wins
    }
    return files;
}

std::string Text1252(const std::string& utf8) {
    return Windows1252FromFileBytes(utf8);
}

std::string TimeLeft(const ServerGame& game) {
    std::string text;
    auto part = [&text](const std::optional<int>& value, const char* unit) {
        if (!value) return;
        if (!text.empty()) text += ' ';
        text += std::to_string(*value) + " " + unit + (*value == 1 ? "" : "s");
    };
    part(game.daysPlayer, "day");
    part(game.hoursPlayer, "hour");
    part(game.minutesPlayer, "minute");
    return text;
}

GameResult ResultOf(const std::string& result) {
    if (result.rfind("WhiteWin", 0) == 0) return GameResult::WhiteWin;
    if (result.rfind("BlackWin", 0) == 0) return GameResult::BlackWin;
    if (result.rfind("Draw", 0) == 0) return GameResult::Draw;
    return GameResult::Unknown;
}

void FillNewHeader(GameHeader& header, const Account& account, const ServerGame& game) {
    header.White = Text1252(game.white);
    header.Black = Text1252(game.black);
    std::string tournament = game.event;
    if (!game.site.empty() && game.site != game.event)
        tournament += tournament.empty() ? game.site : "  " + game.site;
    header.Tournament = Text1252(tournament);
    header.StartDate = Text1252(game.eventDate);
    header.MyRef = GameReference(account.name, Text1252(game.id));
    header.IPlayed = game.hasWhite ? PlayedAs::White : PlayedAs::Black;
}

// A file name for a new game: the id, with anything but letters, digits, "-" and "_" made
// "_"; a number is added when the name is taken.
std::filesystem::path NewGameFile(const std::filesystem::path& folder, const std::string& id) {
    std::string stem;
    for (const char c : id) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        stem += plain ? c : '_';
    }
    if (stem.size() > 60) stem.resize(60);
    std::filesystem::path file = folder / (stem + ".qor");
    std::error_code error;
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".qor");
    return file;
}

// Plays the server's moves past the end of the local game line; false (nothing changed
// that matters) when a move is not legal here, which the comparison has ruled out.
bool ExtendGameLine(Session& session, const std::vector<std::string>& server, std::size_t from,
                    PlayedAs me, const std::string& receivedStamp) {
    std::vector<MoveNode*> line = GameLineNodes(session);
    GoToNode(session, line.empty() ? *session.app.rootNode : *line.back(), false);
    MoveNode* last = nullptr;
    for (std::size_t i = from; i < server.size(); ++i) {
        RebuildLegalMoves(session);
        const std::string* entry = nullptr;
        for (const std::string& candidate : session.app.legalMoves.longList)
            if (candidate.size() > 2 && ComparableMove(candidate.substr(2)) == server[i]) {
                entry = &candidate;
                break;
            }
        if (entry == nullptr) return false;
        AddOrFollowMove(session, *entry);
        last = session.app.currentNode;
        const bool whiteMove = i % 2 == 0;
        const bool opponents = whiteMove != (me == PlayedAs::White);
        if (opponents && last->Received.View().empty()) last->Received = receivedStamp;
    }
    if (last != nullptr) MarkGameToHere(session, *last);
    return true;
}

std::string MovesAdded(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " move added" : " moves added");
}

}  // namespace

std::filesystem::path ServerFolder(const std::filesystem::path& startFolder,
                                   const std::string& accountName) {
    std::string name;
    for (const char c : accountName)
        name += (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) ? '_' : c;
    if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
    return startFolder / name;
}

std::string GameReference(const std::string& accountName, const std::string& gameId) {
    return "xfcc:" + accountName + ":" + gameId;
}

FetchOutcome BringInGames(const Account& account, const std::vector<ServerGame>& games,
                          const FetchOptions& options) {
    FetchOutcome outcome;
    const std::filesystem::path folder = ServerFolder(options.startFolder, account.name);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        outcome.failed = true;
        outcome.messages.push_back("Cannot make the folder " + folder.string() + ": " +
                                   error.message());
        return outcome;
    }
    const auto files = FilesByReference(folder);
    for (const ServerGame& game : games) {
        FetchRow row;
        row.gameId = game.id;
        row.players = game.white + " - " + game.black;
        row.myTurn = game.myTurn;
        row.timeLeft = TimeLeft(game);
        const std::string label = account.name + " game " + Text1252(game.id);
        auto fail = [&](const std::string& state, const std::string& why) {
            row.state = state;
            outcome.messages.push_back(label + ": " + why);
            ++outcome.gamesFailed;
            outcome.rows.push_back(row);
        };

        const ServerLine server = ReadServerLine(game.moves);
        if (!server.error.empty()) {
            fail("unreadable", "the server's moves cannot be read (" + server.error +
                                   "); the game file is left as it is");
            continue;
        }
        const std::string reference = GameReference(account.name, Text1252(game.id));
        SeparateGame local;
        Session& session = local.session;
        session.app.refreshSuspended = false;
        std::filesystem::path file;
        const bool known = files.contains(CutTo(reference, 64));
        if (known) {
            file = files.at(CutTo(reference, 64));
            // A link may lead out of the server's folder: it is named and left alone.
            std::error_code linkError;
            if (std::filesystem::is_symlink(file, linkError)) {
                row.file = file.filename().string();
                fail("link", "the game file " + row.file + " is a link; left alone");
                continue;
            }
            session.app.gameFileName = file.string();
            if (file.string().size() > decltype(AppState::gameFileName)::Capacity() ||
                !LoadGame(session, false)) {
                row.file = file.filename().string();
                fail("unreadable", "the game file " + row.file + " cannot be read; left alone");
                continue;
            }
        } else {
            file = NewGameFile(folder, game.id);
            FillNewHeader(session.header, account, game);
        }
        row.file = file.filename().string();

        const std::vector<MoveNode*> line = GameLineNodes(session);
        if (const int at = FirstDifference(line, server.moves); at >= 0) {
            fail("differs", "the server's game differs from the game line of " + row.file + " at " +
                                NumberedMove(at + 1, SanOf(*line[at])) +
                                "; the game file is left as it is");
            continue;
        }
        const PlayedAs me = game.hasWhite ? PlayedAs::White : PlayedAs::Black;
        const std::size_t added =
            server.moves.size() > line.size() ? server.moves.size() - line.size() : 0;
        if (added > 0 &&
            !ExtendGameLine(session, server.moves, line.size(), me, options.receivedStamp)) {
            fail("differs", "the server's moves do not fit " + row.file + "; left alone");
            continue;
        }
        const GameResult result = ResultOf(game.result);
        const bool resultChanged =
            result != GameResult::Unknown && session.header.Result == GameResult::Unknown;
        if (resultChanged) session.header.Result = result;

        if (!known || added > 0 || resultChanged) {
            AtomicWrite how;
            how.links = LinkPolicy::Refuse;
            if (const std::error_code failure =
                    WriteFileAtomically(file, FormatGame(session), how)) {
                fail("not saved",
                     "the game file " + row.file + " cannot be written: " + failure.message());
                continue;
            }
            row.written = true;
        }
        row.state = !known          ? "new game"
                    : added > 0     ? MovesAdded(added)
                    : resultChanged ? "result entered"
                                    : "up to date";
        if (line.size() > server.moves.size() && row.myTurn) row.state += ", move to send";
        if (result != GameResult::Unknown)
            row.state += ", finished " + std::string(ResultToken(result));
        if (game.drawOffered) row.state += ", draw offered";
        outcome.rows.push_back(row);
    }
    return outcome;
}

FetchOutcome FetchMyGames(const Account& account, const std::string& password,
                          const FetchOptions& options) {
    const GamesReply reply = GetMyGames(account, password, options.transport);
    if (!reply.error.empty()) {
        FetchOutcome outcome;
        outcome.failed = true;
        outcome.messages.push_back(reply.error);
        return outcome;
    }
    return BringInGames(account, reply.games, options);
}

}  // namespace qor::xfcc
