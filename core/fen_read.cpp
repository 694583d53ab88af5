#include <cstddef>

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

}  // namespace

FenReading ParseFen(std::string_view line) {
    FenReading reading;
    std::size_t i = 0;
    // The board part runs to the first blank; "/" is not checked against the rank ends.
    for (; i < line.size() && line[i] != ' '; ++i) {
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
    if (reading.squareCount != 64) {
        reading.outcome = FenOutcome::MissingExcessPieces;
        return reading;
    }
    reading.outcome = FenOutcome::Read;
    if (i >= line.size()) return reading;  // only the board part

    // line[i] is the blank; the side field follows it, the castling letters are looked for
    // anywhere from the second character after the side field on.
    const std::size_t side = i + 1;
    if (side < line.size() && line[side] == 'b') reading.whiteMove = false;
    if (side + 2 < line.size()) {
        const std::string_view rest = line.substr(side + 2);
        reading.whiteOO = rest.find('K') != std::string_view::npos;
        reading.whiteOOO = rest.find('Q') != std::string_view::npos;
        reading.blackOO = rest.find('k') != std::string_view::npos;
        reading.blackOOO = rest.find('q') != std::string_view::npos;
    }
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
    for (std::size_t n = 0; n < reading.squares.size(); ++n) {
        const int file = static_cast<int>(n % 8) + 1;
        const int rank = 8 - static_cast<int>(n / 8);
        setUp.board.Put(file, rank, reading.squares[n]);
    }
    setUp.whiteKingPlaced = reading.whiteKing;
    setUp.blackKingPlaced = reading.blackKing;
    setUp.whiteMove = reading.whiteMove;
    setUp.whiteOO = reading.whiteOO;
    setUp.whiteOOO = reading.whiteOOO;
    setUp.blackOO = reading.blackOO;
    setUp.blackOOO = reading.blackOOO;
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
