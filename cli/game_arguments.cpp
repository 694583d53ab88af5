/*
 * Turns the tail of a command line into a position on the board of a session.
 * SplitPositionArguments sorts the arguments by their form alone; SetUpGame then checks and sets
 * up the FEN, starts a new game and hands the moves one by one to PlayMove. Control stops at the
 * first refusal, and the session then keeps what was done before it. The steps share the session's
 * app state: its list of legal moves must belong to the current position before each move, and its
 * import flag holds announcements back until the last one.
 */
#include "cli/game_arguments.h"

#include <ostream>
#include <string_view>

#include "cli/text_output.h"
#include "core/notation.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/move_token_reader.h"

namespace qor::cli {

namespace {

// A board part has its ranks separated by "/"; no move text holds one.
bool IsFenBoard(std::string_view text) {
    return text.find('/') != std::string_view::npos;
}

// Empty text needs its own test: find_first_not_of finds nothing in it, so an empty argument would
// otherwise pass as castling letters or as a counter.
bool AllOf(std::string_view text, std::string_view allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// The fields that may follow the board part of a FEN, in their order.
bool IsFenField(std::size_t field, std::string_view text) {
    // Fields count from 0, and the two counters, 3 and 4, share the default case. The tests look
    // at form only, to decide whether an argument still belongs to the FEN.
    switch (field) {
        case 0:
            return text == "w" || text == "b";
        case 1:
            return text == "-" || AllOf(text, "KQkq");
        case 2:
            // Only ranks 3 and 6 can hold an en-passant square. So "e4" in this place ends the FEN
            // and becomes the first move, while "e3" is taken as the square.
            return text == "-" || (text.size() == 2 && text[0] >= 'a' && text[0] <= 'h' &&
                                   (text[1] == '3' || text[1] == '6'));
        default:
            return AllOf(text, "0123456789");
    }
}

// Bounds the loop in SplitPositionArguments. Without it the default case of IsFenField would go on
// taking every argument made of digits.
constexpr std::size_t kFenFields = 5;
// The clipboard import reads one line of at most this many characters.
constexpr std::size_t kFenLineLength = 255;

std::string FenLine(std::string_view text) {
    // Without a line break find_first_of gives npos, and the whole text stays.
    text = text.substr(0, text.find_first_of("\r\n"));
    return std::string(text.substr(0, kFenLineLength));
}

// The check, mate and annotation marks that may follow a typed move.
bool OnlyMarks(std::string_view rest) {
    // An empty rest passes too: the token reader then took the whole text.
    return rest.find_first_not_of("+#!? ") == std::string_view::npos;
}

// A token that names a square or is a castling, with an English piece letter or none.
bool NamesAMove(std::string_view token) {
    if (token.empty() ||
        (token[0] != ' ' && std::string_view("KQRBN").find(token[0]) == std::string_view::npos))
        return false;
    // A token without a piece letter starts with a blank, hence the blank before each spelling of
    // castling.
    if (token == " O-O" || token == " O-O-O" || token == " 0-0" || token == " 0-0-0" ||
        token == " o-o" || token == " o-o-o")
        return true;
    // Starts at 1 to step over the place of the piece letter. In "Nbd7" the pair "bd" fails and
    // "d7" matches. Writing i + 1 < size rather than i < size - 1 keeps the unsigned arithmetic
    // from wrapping.
    for (std::size_t i = 1; i + 1 < token.size(); ++i) {
        if (token[i] >= 'a' && token[i] <= 'h' && token[i + 1] >= '1' && token[i + 1] <= '8')
            return true;
    }
    return false;
}

// "12." before a White move, "12..." before a Black one.
std::string MoveNumberText(const Position& position) {
    // Ply counts 0 and 1 both give move 1, and 2 gives move 2. The dots come from the side to
    // move, not from the count, so a set-up start with Black to move reads "1...".
    return std::to_string(position.PlyCount / 2 + 1) +
           (position.SideToMove() == Colour::White ? "." : "...");
}

// Plays one typed move, or shows why not and returns false. It looks the move up in
// app.legalMoves, so the list must be up to date on entry; it is rebuilt before returning true.
bool PlayMove(Session& session, std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const std::string typed(text);
    const MoveTokenText read = ReadMoveToken(text, 0);
    // Two tests: nothing but marks may follow the token, and the token itself must name a square
    // or a castling. Text that fails either is turned away before the legal moves are searched.
    if (!OnlyMarks(text.substr(read.next)) || !NamesAMove(read.token)) {
        session.platform.ShowMessage(typed + " is not a move");
        return false;
    }
    // Squares alone (g1f3, e1g1) are read as the Yahoo option reads them.
    session.app.yahooNotation = IsSquaresOnly(read.token);
    const TokenOutcome match = RecogniseMoveToken(session, read.token, read.suffix);
    // Switched off before the verdict is looked at, so that none of the returns below leaves the
    // option on for the next move.
    session.app.yahooNotation = false;
    switch (match.verdict) {
        case TokenVerdict::Found:
            break;
        case TokenVerdict::NotRecognised:
            session.platform.ShowMessage(MoveNumberText(session.position) + " " + typed +
                                         " is not legal here");
            return false;
        case TokenVerdict::Ambiguous:
            session.platform.ShowMessage(MoveNumberText(session.position) + " " + typed +
                                         " is ambiguous");
            return false;
        case TokenVerdict::UnknownPieceLetter:
            session.platform.ShowMessage(match.Message());
            return false;
    }
    // Copied out of the list, as the rebuild below replaces the moves while the entry is still in
    // scope. An index outside the list throws instead of reading past it.
    const std::string entry = session.app.legalMoves.longList.at(match.index);
    AddOrFollowMove(session, entry);
    RebuildLegalMoves(session);
    return true;
}

}  // namespace

// The platform is declared before the session in the class, so it exists when the session is given
// it. The handler keeps this and a reference to err: the object must stay where it is, and the
// stream must outlive it. Both fileNames and announcements are looked at for each message, so a
// command may set them after construction.
ToolSession::ToolSession(std::ostream& err) : session(platform) {
    platform.onMessage = [this, &err](const RecordedMessage& message) {
        if (message.kind == MessageKind::Announcement && !announcements) return;
        err << Utf8FromMessage(message.text, fileNames) << "\n";
    };
}

PositionArguments SplitPositionArguments(const Arguments& args, std::size_t first) {
    PositionArguments result;
    std::size_t next = first;
    if (next < args.size() && IsFenBoard(args[next])) {
        std::string fen = args[next++];
        // A blank inside the argument means the FEN was quoted whole, and everything after it is
        // moves.
        if (fen.find(' ') == std::string::npos) {
            // Stops at the first argument that does not fit its field. For board, "w", "-", "-",
            // "Nf3" the FEN takes three fields, "Nf3" fails as a counter and opens the moves.
            for (std::size_t field = 0; field < kFenFields && next < args.size(); ++field) {
                if (!IsFenField(field, args[next])) break;
                fen += ' ';
                fen += args[next++];
            }
        }
        result.fen = std::move(fen);
    }
    // The index first may equal args.size(), which gives neither FEN nor moves, but must not
    // exceed it.
    result.moves.assign(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());
    return result;
}

bool SetUpGame(Session& session, const PositionArguments& arguments) {
    AppState& app = session.app;
    if (arguments.fen) {
        PrepareSetUpState(session);
        if (ReadFenLine(session, FenLine(*arguments.fen)) != FenOutcome::Read) return false;
        const SetUpCheck check = CheckSetUp(session);
        if (check.verdict != SetUpVerdict::Accepted) return false;
        // Reached only with an accepted position; either refusal above returns before the set-up
        // mode is ended and the game started.
        app.setUpMode = false;
        session.tree.SetUpStart = true;
        // The state found by the check replaces the one read from the FEN, so rights the position
        // cannot have do not reach the game.
        session.position.CastlingState = check.castlingState;
    } else {
        session.tree.SetUpStart = false;
    }
    NewGame(session, false);
    app.gameActive = true;

    // As in an import: no announcements while the moves are played, the final position's
    // once they are.
    app.importRunning = true;
    // PlayMove searches this list, so it must fit the start position before the first move.
    RebuildLegalMoves(session);
    for (const std::string& move : arguments.moves) {
        if (!PlayMove(session, move)) {
            app.importRunning = false;
            return false;
        }
    }
    app.importRunning = false;
    // The list already fits the final position here. It is built again with the import flag off,
    // so that the announcements held back so far can come.
    RebuildLegalMoves(session);
    return true;
}

// Describes by hand what IsFenField, NamesAMove and SetUpGame accept; a change there needs one
// here.
std::string PositionArgumentsHelp() {
    return "Positions and moves (FEN, MOVE):\n"
           "  FEN   a position in Forsyth-Edwards notation, best quoted as one argument:\n"
           "        \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\". It is read as File > Import > FEN\n"
           "        reads it: English piece letters, the side to move, the castling letters\n"
           "        and the en-passant square (kept when the capture is possible); the\n"
           "        counters are not read. It must have one king of each colour, no pawn on\n"
           "        the first or last rank and \"w\" or \"b\" as its side to move, and the side\n"
           "        not to move must not be in check; castling rights the position cannot\n"
           "        have are dropped with the notice \"NB Castling checks amended\". Without a\n"
           "        FEN the game starts from the initial position.\n"
           "  MOVE  moves played one after the other from there, as the move-text import\n"
           "        reads them: short algebraic (e4 Nf3 exd5 Nbd7 R1e2 O-O 0-0 o-o), long\n"
           "        (Ng1-f3 Ng1f3) or squares only (g1f3 e2e4, e1g1 castles); promotions as\n"
           "        e8=Q, e8Q, exd8=N or e7e8q; trailing + # ! ? and e.p. are ignored.\n";
}

}  // namespace qor::cli
