/*
 * Merges a server's list of games into a folder of game files and reports one row per game
 * handled. FetchMyGames gets the list and hands it to BringInGames, which refuses duplicate ids,
 * takes the folder lock, maps the files by reference and then treats each game in a session of its
 * own. There the file is loaded or a new header filled, the two move lists are compared, missing
 * moves, message and result are added, and the game file and its server record are written if they
 * changed. A fault in one game leaves the others to go on.
 */
#include "xfcc/fetch_games.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/pgn_encoding.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"
#include "xfcc/folder_lock.h"
#include "xfcc/server_line.h"

namespace qor::xfcc {

namespace {

// Counted from 0: five separators are skipped, which leaves the sixth field at the front.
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
            // A header line with too few separators leaves the reference empty, and the file is
            // then not entered in the map.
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

// Server texts arrive as UTF-8 and pass through here before they go into a game file, a record or
// a message, which hold Windows-1252.
std::string Text1252(const std::string& utf8) {
    return Windows1252FromFileBytes(utf8);
}

// Units the server left out are skipped, but a zero it did send is shown: 1 day, no hours and 0
// minutes give "1 day 0 minutes".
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

// A clock as one number of minutes: 2 days and 3 hours give 2 * 1440 + 3 * 60 = 3060. A clock with
// no part at all is nullopt, which keeps "not told" apart from 0 minutes left; a negative part
// counts as 0.
std::optional<long> Minutes(const std::optional<int>& days, const std::optional<int>& hours,
                            const std::optional<int>& minutes) {
    if (!days && !hours && !minutes) return std::nullopt;
    auto part = [](const std::optional<int>& value) {
        return value ? std::clamp<long>(*value, 0, 100L * 366 * 24 * 60) : 0L;
    };
    return std::min(part(days) * 24 * 60 + part(hours) * 60 + part(minutes), 100L * 366 * 24 * 60);
}

// An id as a message shows it: control characters written as \n, \t or \xHH.
std::string ShownId(const std::string& id) {
    std::string shown;
    for (const char c : Text1252(id)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (byte < 32) {
            // The two halves of the byte each pick a digit, so byte 27 is shown as \x1B.
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        } else {
            shown += c;
        }
    }
    return shown;
}

// The opponent's message as one line of the program's text.
std::string MessageText(const std::string& utf8) {
    std::string text = Text1252(utf8);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    // A message of nothing but blanks and control characters becomes empty, which BringInGames
    // takes as no message.
    const auto last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// The opponent's last game move among the first plies the server has, or none before
// their first.
MoveNode* OpponentsLastMove(const Session& session, PlayedAs me, std::size_t plies) {
    const std::vector<MoveNode*> line = GameLineNodes(session.game);
    // Even indexes are White's moves. With me as White and three plies, index 2 is my own move and
    // index 1, Black's reply, is returned. The limit to the server's plies keeps out moves that so
    // far stand only in the file.
    for (std::size_t k = std::min(plies, line.size()); k-- > 0;) {
        const bool whiteMove = k % 2 == 0;
        if (whiteMove != (me == PlayedAs::White)) return line[k];
    }
    return nullptr;
}

// Builds the record from the server's reply alone, except for my draw offer, which only the record
// of the previous fetch can supply.
ServerGameRecord RecordOf(const Account& account, const ServerGame& game, const ServerLine& server,
                          const FetchOptions& options,
                          const std::optional<ServerGameRecord>& before) {
    ServerGameRecord record;
    record.server = account.name;
    record.gameId = Text1252(game.id);
    record.opponent = Text1252(game.hasWhite ? game.black : game.white);
    record.fetched = options.today;
    record.myTurn = game.myTurn;
    record.hasWhite = game.hasWhite;
    record.myMinutes = Minutes(game.daysPlayer, game.hoursPlayer, game.minutesPlayer);
    record.opponentMinutes = Minutes(game.daysOpponent, game.hoursOpponent, game.minutesOpponent);
    record.timeControl = Text1252(game.timeControl);
    record.whiteElo = game.whiteElo;
    record.blackElo = game.blackElo;
    record.eventDate = Text1252(game.eventDate);
    record.noEngines = game.noEngines;
    record.noBooks = game.noOpeningBooks;
    record.noDatabases = game.noDatabases;
    record.noTablebases = game.noTablebases;
    record.link = Text1252(game.gameLink);
    record.drawOffered = game.drawOffered;
    record.message = MessageText(game.message);
    // The server's ply count, not the file's. It also decides below whether a new move has been
    // played since the record before.
    record.plies = static_cast<int>(server.moves.size());
    record.result = Text1252(game.result);
    // My own offer stands until the opponent has answered it with a move.
    if (before && !game.myTurn && before->plies == record.plies)
        record.myDrawOffer = before->myDrawOffer;
    return record;
}

// Only the start of the text is compared, so a longer text beginning with "Draw" is a draw as
// well. Whatever matches none of the three is Unknown, and BringInGames then leaves the header's
// result alone.
GameResult ResultOf(const std::string& result) {
    if (result.rfind("WhiteWin", 0) == 0) return GameResult::WhiteWin;
    if (result.rfind("BlackWin", 0) == 0) return GameResult::BlackWin;
    if (result.rfind("Draw", 0) == 0) return GameResult::Draw;
    return GameResult::Unknown;
}

// Used for new games only; the header of a file that exists already keeps its names, event and
// dates.
void FillNewHeader(GameHeader& header, const Account& account, const ServerGame& game) {
    header.White = Text1252(game.white);
    header.Black = Text1252(game.black);
    std::string tournament = game.event;
    // The site is added after two blanks only when it says something other than the event; without
    // an event it stands alone.
    if (!game.site.empty() && game.site != game.event)
        tournament += tournament.empty() ? game.site : "  " + game.site;
    header.Tournament = Text1252(tournament);
    header.StartDate = Text1252(game.eventDate);
    // This is the key by which the next fetch finds the file, so it must be built just as the
    // lookup in BringInGames builds it.
    header.MyRef = GameReference(account.name, Text1252(game.id));
    header.IPlayed = game.hasWhite ? PlayedAs::White : PlayedAs::Black;
}

// A file name for a new game: the id, with anything but letters, digits, "-" and "_" made
// "_"; a number is added when the name is taken.
std::filesystem::path NewGameFile(const std::filesystem::path& folder, const std::string& id) {
    // The id "12/34" gives 12_34.qor, or 12_34-2.qor when that name is taken. Each byte of a
    // character outside ASCII becomes a "_" of its own.
    std::string stem;
    for (const char c : id) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                           (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        stem += plain ? c : '_';
    }
    // The cut comes before any number is added, so the number is never cut off.
    if (stem.size() > 60) stem.resize(60);
    std::filesystem::path file = folder / (stem + ".qor");
    std::error_code error;
    for (int n = 2; std::filesystem::exists(file, error); ++n)
        file = folder / (stem + "-" + std::to_string(n) + ".qor");
    return file;
}

// Plays the server's moves past the end of the local game line; false (nothing changed
// that matters) when a move is not legal here, which the comparison has ruled out.
bool ExtendGameLine(Session& session, const ServerLine& serverLine, std::size_t from, PlayedAs me,
                    const std::string& receivedStamp) {
    const std::vector<std::string>& server = serverLine.moves;
    std::vector<MoveNode*> line = GameLineNodes(session.game);
    // New moves are added after the last game move, or from the root when the game line is still
    // empty.
    GoToNode(session, line.empty() ? *session.app.rootNode : *line.back(), false);
    MoveNode* last = nullptr;
    for (std::size_t i = from; i < server.size(); ++i) {
        // The list belongs to the current position, so it is rebuilt before each move is looked
        // up. The entry found points into that list and has to be used before the next rebuild.
        RebuildLegalMoves(session);
        const std::string* entry = nullptr;
        for (const std::string& candidate : session.app.legalMoves.longList)
            if (candidate.size() > 2 && ComparableMove(candidate.substr(2)) == server[i]) {
                entry = &candidate;
                break;
            }
        // Moves added before this point stay in the session, but the caller then skips the write,
        // so the file on disk keeps its contents.
        if (entry == nullptr) return false;
        AddOrFollowMove(session, *entry);
        last = session.app.currentNode;
        // A move new to the file takes the server's glyphs with it; a move already there
        // keeps what the user gave it.
        if (last->Marks.Empty() && i < serverLine.marks.size()) last->Marks = serverLine.marks[i];
        // The index counts from the start of the game, not from the first added move, so its
        // parity gives the side that moved.
        const bool whiteMove = i % 2 == 0;
        const bool opponents = whiteMove != (me == PlayedAs::White);
        if (opponents && last->Received.View().empty()) last->Received = receivedStamp;
    }
    // Done once, after the last of the server's moves has been found legal and played; with
    // nothing to add there is no node to mark.
    if (last != nullptr) MarkGameToHere(session, *last);
    return true;
}

// The game's last move in the record as "12. Nf3".
std::string LastMoveOf(const Session& session) {
    const std::vector<MoveNode*> line = GameLineNodes(session.game);
    if (line.empty()) return {};
    // The length of the line is the number of its last ply: 23 moves end with White's 12th.
    return NumberedMove(static_cast<int>(line.size()), SanOf(*line.back()));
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
    // An empty name would put the games into the start folder itself, and ".." would lead to its
    // parent; they become "_" and "_..".
    if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
    return startFolder / name;
}

std::string GameReference(const std::string& accountName, const std::string& gameId) {
    return "xfcc:" + accountName + ":" + gameId;
}

std::string StoredReference(const std::string& reference) {
    // Passing the text through a field of MyRef's own type cuts it at the same width as the header
    // does, so the result stays right if that width changes.
    const FixedText<decltype(GameHeader::MyRef)::Capacity()> field(reference);
    const std::string_view text = field.View();
    const auto last = text.find_last_not_of(' ');
    // No character other than a blank was found: an empty field stays empty, and one of blanks
    // alone becomes a single blank.
    if (last == std::string_view::npos) return text.empty() ? std::string() : std::string(" ");
    return std::string(text.substr(0, last + 1));
}

std::string CommentWithMessage(std::string_view comment, std::string_view message,
                               std::size_t width) {
    if (message.empty()) return std::string(comment);
    const std::string entry = std::string(kMessagePrefix) + std::string(message);
    // A comment cut to its width keeps only the message's start; that start is enough.
    const std::string start = entry.substr(0, std::min<std::size_t>(entry.size(), 40));
    // The start is the 9 characters of the prefix and up to 31 of the message. When it is found
    // the comment is returned as it was, trailing blanks included, so the caller sees no change.
    if (comment.find(start) != std::string_view::npos) return std::string(comment);
    std::string text(comment);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    if (!text.empty()) text += ' ';
    text += entry;
    // The cut falls on the end of the text, so the existing comment is kept ahead of the message:
    // "Good  " and "Hi" give "Good Message: Hi".
    if (text.size() > width) text.resize(width);
    return text;
}

// Faults that concern the whole folder or reply set failed and return before any game is touched.
// Inside the loop a fault concerns one game, is counted in gamesFailed, and the next game follows.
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
    // One id twice would make a file for each: the reply is refused whole.
    std::map<std::string, std::string> seen;  // stored reference -> id
    // The stored form is compared, not the id itself, because two different ids can become the
    // same reference once cut to the field's width.
    for (const ServerGame& game : games) {
        const std::string stored = StoredReference(GameReference(account.name, Text1252(game.id)));
        // When the reference is there already, emplace adds nothing and returns the earlier entry,
        // whose id tells a true repeat from two ids that merely look alike in a file.
        if (const auto [at, added] = seen.emplace(stored, game.id); !added) {
            outcome.failed = true;
            outcome.messages.push_back(
                account.name + ": the server's reply lists the game " + ShownId(game.id) +
                (at->second == game.id ? " more than once"
                                       : " and the game " + ShownId(at->second) +
                                             ", which a game file cannot tell apart") +
                "; nothing was brought in");
            return outcome;
        }
    }
    // A second fetch into the folder waits here, then finds the files this one made.
    const FolderLock lock(folder, 30000);
    if (!lock.Held()) {
        outcome.failed = true;
        outcome.messages.push_back(account.name + ": " + lock.Problem());
        return outcome;
    }
    // The map has to be read under the lock. Files made in the loop below are not entered in it,
    // which is enough because no two games of the reply share a reference.
    const auto files = FilesByReference(folder);
    for (const ServerGame& game : games) {
        FetchRow row;
        row.gameId = game.id;
        row.players = game.white + " - " + game.black;
        row.myTurn = game.myTurn;
        row.timeLeft = TimeLeft(game);
        const std::string label = account.name + " game " + Text1252(game.id);
        // Stores a copy of the row as it stands, so the fields the user is to see must be filled
        // before the call. It does not leave the loop: each caller follows it with continue.
        auto fail = [&](const std::string& state, const std::string& why) {
            row.state = state;
            outcome.messages.push_back(label + ": " + why);
            ++outcome.gamesFailed;
            outcome.rows.push_back(row);
        };

        // The moves are read before any file is looked at, so a list that cannot be read changes
        // nothing on disk.
        const ServerLine server = ReadServerLine(game.moves);
        if (!server.error.empty()) {
            fail("unreadable", "the server's moves cannot be read (" + server.error +
                                   "); the game file is left as it is");
            continue;
        }
        const std::string reference = GameReference(account.name, Text1252(game.id));
        // The game is brought up to the server's by the window's own operations, on a session
        // of its own whose messages nobody sees.
        HeadlessPlatform platform;
        Session session{platform};
        NewGame(session, false);
        session.app.gameActive = true;
        std::filesystem::path file;
        const auto found = files.find(StoredReference(reference));
        const bool known = found != files.end();
        if (known) {
            file = found->second;
            // A link may lead out of the server's folder: it is named and left alone.
            std::error_code linkError;
            if (std::filesystem::is_symlink(file, linkError)) {
                row.file = file.filename().string();
                fail("link", "the game file " + row.file + " is a link; left alone");
                continue;
            }
            session.app.gameFileName = file.string();
            // A path longer than the field can hold counts as unreadable, and the order of the two
            // tests keeps LoadGame from running with it.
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
        // Read before anything is written: RecordOf takes my standing draw offer from it, and the
        // test further down compares it with the new record.
        const std::optional<ServerGameRecord> recordBefore = ReadServerRecord(file);
        row.record = RecordOf(account, game, server, options, recordBefore);

        const std::vector<MoveNode*> line = GameLineNodes(session.game);
        // The index counts from 0 and the move number from 1: a difference at index 4 is reported
        // as ply 5, White's third move. A negative index means the two lines agree as far as both
        // go.
        if (const int at = FirstDifference(line, server.moves); at >= 0) {
            fail("differs", "the server's game differs from the game line of " + row.file + " at " +
                                NumberedMove(at + 1, SanOf(*line[at])) +
                                "; the game file is left as it is");
            continue;
        }
        const PlayedAs me = game.hasWhite ? PlayedAs::White : PlayedAs::Black;
        // With 12 moves on the server and 10 in the file, 2 are added. A file that is ahead, with
        // my next move already entered, gives 0 instead of wrapping below zero.
        const std::size_t added =
            server.moves.size() > line.size() ? server.moves.size() - line.size() : 0;
        if (added > 0 && !ExtendGameLine(session, server, line.size(), me, options.receivedStamp)) {
            fail("differs", "the server's moves do not fit " + row.file + "; left alone");
            continue;
        }
        // The opponent's message goes with their last move, after any comment of mine.
        bool messageAdded = false;
        if (!row.record.message.empty()) {
            // This comes after the line was extended, so the message can go to a move that has
            // only just been added. Before the opponent's first move there is no node to carry it,
            // and it is kept in the record alone.
            if (MoveNode* theirs = OpponentsLastMove(session, me, server.moves.size())) {
                const std::string comment =
                    CommentWithMessage(theirs->Comment.View(), row.record.message,
                                       decltype(MoveNode::Comment)::Capacity());
                // An equal text means the message was there already or had no room; neither is a
                // reason to write the file again.
                if (comment != theirs->Comment.View()) {
                    theirs->Comment = comment;
                    messageAdded = true;
                }
            }
        }
        const GameResult result = ResultOf(game.result);
        // A result fills an empty place only; one already in the file stays, even if the server's
        // is different.
        const bool resultChanged =
            result != GameResult::Unknown && session.header.Result == GameResult::Unknown;
        if (resultChanged) session.header.Result = result;

        // A new game is written even without moves, so that the next fetch finds its file by the
        // reference.
        if (!known || added > 0 || resultChanged || messageAdded) {
            AtomicWrite how;
            // Refusing links at the write also covers new files and a link that took the file's
            // place after the test above.
            how.links = LinkPolicy::Refuse;
            if (const std::error_code failure =
                    WriteFileAtomically(file, FormatGame(session), how)) {
                fail("not saved",
                     "the game file " + row.file + " cannot be written: " + failure.message());
                continue;
            }
            row.written = true;
        }
        // Taken from the session after the merge, so it may be a move of mine that the server does
        // not have yet. It has to be set before the record is compared and written.
        row.record.lastMove = LastMoveOf(session);
        // Written only when the server said something new: a fetch that finds nothing new
        // rewrites nothing.
        if (std::error_code why; (!recordBefore || !(*recordBefore == row.record)) &&
                                 !WriteServerRecord(file, row.record, &why))
            outcome.messages.push_back(
                label + ": the server's clocks and rules could not be kept in " +
                ServerRecordPath(file).filename().string() + " (" + why.message() + ")");
        // The first case that holds gives the state, so a new game with moves is "new game" and a
        // result that came along with moves shows as moves added.
        row.state = !known          ? "new game"
                    : added > 0     ? MovesAdded(added)
                    : resultChanged ? "result entered"
                    : messageAdded  ? "message added"
                                    : "up to date";
        // The old line still has its length from before the merge: 11 moves in the file against 10
        // on the server, with my turn there, mean that my move has yet to be sent.
        if (line.size() > server.moves.size() && row.myTurn) row.state += ", move to send";
        if (result != GameResult::Unknown)
            row.state += ", finished " + std::string(ResultToken(result));
        if (game.drawOffered) row.state += ", draw offered";
        outcome.rows.push_back(row);
    }
    return outcome;
}

// When the request fails, its error is the only message and BringInGames is not called, so no
// folder is made and no file is touched.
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
