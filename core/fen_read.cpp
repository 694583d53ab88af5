#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/position_codes.h"

namespace qor {

namespace {

constexpr std::size_t kLineWidth = 255;

// The piece of a FEN letter; English letters only, so a Deutsch "T" or "S" is not a piece.
PieceCode PieceOfLetter(char c) {
    switch (c) {
        case 'P':
            return piece::WhitePawn;
        case 'R':
            return piece::WhiteRook;
        case 'N':
            return piece::WhiteKnight;
        case 'B':
            return piece::WhiteBishop;
        case 'Q':
            return piece::WhiteQueen;
        case 'K':
            return piece::WhiteKing;
        case 'p':
            return piece::BlackPawn;
        case 'r':
            return piece::BlackRook;
        case 'n':
            return piece::BlackKnight;
        case 'b':
            return piece::BlackBishop;
        case 'q':
            return piece::BlackQueen;
        case 'k':
            return piece::BlackKing;
        default:
            return piece::Empty;
    }
}

// The squares of a reading on a board of their own, rank 8 first.
void PutSquares(const std::array<PieceCode, 64>& squares, Position& board) {
    for (std::size_t n = 0; n < squares.size(); ++n) {
        const int file = static_cast<int>(n % 8) + 1;
        const int rank = 8 - static_cast<int>(n / 8);
        board.Put(file, rank, squares[n]);
    }
}

// The fields after the board part, split at runs of blanks.
std::vector<std::string_view> FieldsOf(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', at), text.size());
        fields.push_back(text.substr(at, end - at));
        at = end;
    }
    return fields;
}

// The file of the en-passant field ("e3", "d6"), when its rank fits the side to move and the
// capture is possible on the board; 0 otherwise, as for "-".
int EnPassantFileOf(std::string_view field, const FenReading& reading) {
    if (field.size() != 2 || field[0] < 'a' || field[0] > 'h') return 0;
    if (field[1] != (reading.whiteMove ? '6' : '3')) return 0;
    Position board;
    ClearBoard(board);
    PutSquares(reading.squares, board);
    return PossibleEnPassantFile(board, reading.whiteMove ? Colour::White : Colour::Black,
                                 field[0] - 'a' + 1);
}

}  // namespace

FenReading ParseFenBoard(std::string_view line) {
    FenReading reading;
    // The board part runs to the first blank; "/" is not checked against the rank ends.
    for (std::size_t i = 0; i < line.size() && line[i] != ' '; ++i) {
        const char c = line[i];
        if (c == '/') continue;
        if (c >= '1' && c <= '8') {
            reading.squareCount += c - '0';  // the squares start out empty
            continue;
        }
        const PieceCode p = PieceOfLetter(c);
        if (p == piece::Empty) {
            reading.outcome = FenOutcome::InvalidFen;
            return reading;
        }
        if (p == piece::WhiteKing) reading.whiteKing = true;
        if (p == piece::BlackKing) reading.blackKing = true;
        if (reading.squareCount < 64)
            reading.squares[static_cast<std::size_t>(reading.squareCount)] = p;
        ++reading.squareCount;
    }
    reading.outcome =
        reading.squareCount == 64 ? FenOutcome::Read : FenOutcome::MissingExcessPieces;
    return reading;
}

FenReading ParseFen(std::string_view line) {
    FenReading reading = ParseFenBoard(line);
    if (reading.outcome != FenOutcome::Read) return reading;

    int whiteKings = 0;
    int blackKings = 0;
    bool pawnOnEdge = false;
    for (std::size_t n = 0; n < reading.squares.size(); ++n) {
        const PieceCode p = reading.squares[n];
        whiteKings += p == piece::WhiteKing;
        blackKings += p == piece::BlackKing;
        // Squares 0 to 7 are rank 8, 56 to 63 rank 1.
        if ((p == piece::WhitePawn || p == piece::BlackPawn) && (n < 8 || n >= 56))
            pawnOnEdge = true;
    }
    // A second king of one colour is as impossible as a square too many, and the set-up
    // board refuses it as it refuses a pawn on the first or last rank.
    if (whiteKings > 1 || blackKings > 1) {
        reading.outcome = FenOutcome::MissingExcessPieces;
        return reading;
    }
    if (pawnOnEdge) {
        reading.outcome = FenOutcome::InvalidFen;
        return reading;
    }
    const std::size_t i = std::min(line.find(' '), line.size());
    if (i >= line.size()) return reading;  // only the board part

    // The side field follows the blank: "w", "b" or nothing at all.
    const std::vector<std::string_view> fields = FieldsOf(line.substr(i));
    if (!fields.empty() && fields[0] != "w" && fields[0] != "b") {
        reading.outcome = FenOutcome::InvalidFen;
        return reading;
    }
    if (fields.empty()) return reading;
    reading.whiteMove = fields[0] == "w";
    // The castling letters are looked for anywhere after the side field.
    const std::size_t sideEnd =
        static_cast<std::size_t>(fields[0].data() - line.data()) + fields[0].size();
    const std::string_view rest = line.substr(sideEnd);
    reading.whiteOO = rest.find('K') != std::string_view::npos;
    reading.whiteOOO = rest.find('Q') != std::string_view::npos;
    reading.blackOO = rest.find('k') != std::string_view::npos;
    reading.blackOOO = rest.find('q') != std::string_view::npos;
    if (fields.size() > 2) reading.enPassantFile = EnPassantFileOf(fields[2], reading);
    return reading;
}

std::optional<std::string> FenLineFromClipboard(Session& session) {
    const std::optional<std::string> text = session.platform.ClipboardText();
    // An empty clipboard text has no first line at all.
    if (!text || text->empty()) return std::nullopt;
    const std::size_t end = text->find_first_of("\r\n");
    std::string line = text->substr(0, end);
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    return line;
}

FenOutcome ReadFenLine(Session& session, std::string_view line) {
    const FenReading reading = ParseFen(line);
    switch (reading.outcome) {
        case FenOutcome::InvalidFen:
            session.platform.ShowMessage("Invalid FEN : " + std::string(line));
            return reading.outcome;
        case FenOutcome::MissingExcessPieces:
            session.platform.ShowMessage("Missing/excess pieces");
            return reading.outcome;
        case FenOutcome::NoClipboardText:
        case FenOutcome::Read:
            break;
    }

    SetUpState& setUp = session.setUp;
    PutSquares(reading.squares, setUp.board);
    setUp.whiteKingPlaced = reading.whiteKing;
    setUp.blackKingPlaced = reading.blackKing;
    setUp.whiteMove = reading.whiteMove;
    setUp.whiteOO = reading.whiteOO;
    setUp.whiteOOO = reading.whiteOOO;
    setUp.blackOO = reading.blackOO;
    setUp.blackOOO = reading.blackOOO;
    setUp.enPassantFile = reading.enPassantFile;
    return FenOutcome::Read;
}

FenOutcome ImportFenFromClipboard(Session& session) {
    const std::optional<std::string> line = FenLineFromClipboard(session);
    PrepareSetUpState(session);
    if (!line) {
        session.platform.ShowMessage("Clipboard setting?");
        return FenOutcome::NoClipboardText;
    }
    const FenOutcome outcome = ReadFenLine(session, *line);
    if (outcome == FenOutcome::Read) {
        session.app.gameActive = true;
        session.view->Redraw();
    }
    return outcome;
}

}  // namespace qor
