/*
 * Builds PGN text of random but legal games, made to hold the rarer parts of the format: set-up
 * positions, side lines within side lines, comments, glyphs and partial dates. Each game is played
 * to its end first, keeping the position before every ply, because the result must stand in the
 * tags above the moves. The stored plies are then written out, with side lines grown from those
 * kept positions. All chance comes from one seeded random engine, so adding, dropping or
 * reordering a draw changes everything written after it. Moves and comments go through a word
 * wrapper that tracks the current column; tags are appended directly and rely on starting at
 * column 0.
 */
#include "bench/sample_games/sample_games.h"

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/movegen.h"
#include "core/position.h"

namespace qor::sample {
namespace {

// Starts from set-up boards: castling both ways ready, pawns that may be taken en passant,
// pawns about to promote for either side, a mate in one, Black to move first.
constexpr std::array<std::string_view, 8> kSetUpStarts = {
    "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w KQkq - 0 9",
    "8/1P4k1/8/8/8/8/5Kp1/8 w - - 0 50",
    "4k3/p1p3pp/8/1P6/4p3/8/P2P2PP/4K3 w - - 0 25",
    "8/8/8/8/8/k7/p1K5/8 b - - 0 60",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    "r3k3/8/8/8/8/8/8/R3K2R b KQq - 0 1",
    "2kr3r/ppp2ppp/2n5/3q4/3P4/2P2N2/P4PPP/R2Q1RK1 b - - 0 14",
    "8/2P5/8/8/8/8/5k2/3K4 w - - 0 70",
};

constexpr std::array<std::string_view, 12> kNames = {
    "Adams, Jane",   "Bauer, Otto",    "Chen, Li",       "Duarte, Rui",
    "Eriksen, Nils", "Fontaine, Marc", "Gupta, Anil",    "Horvath, Zsofia",
    "Ivanov, Pyotr", "Jensen, Karen",  "Kowalski, Adam", "Lindqvist, Eva",
};
// Tags picks an entry with a literal g % 5, and a name with a literal 12, so a change in either
// table's length must be made there too.
constexpr std::array<std::string_view, 5> kEvents = {"Club Championship", "Correspondence Open",
                                                     "Spring Rapid", "Team League", "Casual game"};
constexpr std::array<std::string_view, 8> kComments = {
    "a quiet move",        "the only move", "better was to castle", "threatening mate",
    "White stands better", "unclear",       "time trouble",         "the critical position"};

// Indexed by piece type: 1 is the pawn, 2 the rook, 3 the knight, up to 6 for the king. The blank
// fills 0, the type of an empty square.
const char kPieceLetters[] = " PRNBQK";

struct SetUpStart {
    Position position;
    int fullMove = 1;
};

// Expects a well-formed FEN, as in the table above. It reads the board, the side to move, the
// castling rights and the move number; the en passant square and the half-move clock are passed
// over.
SetUpStart FromFen(std::string_view fen) {
    SetUpStart start;
    Position& p = start.position;
    ClearBoard(p);
    std::size_t i = 0;
    for (int rank = 8, file = 1; i < fen.size() && fen[i] != ' '; ++i) {
        const char c = fen[i];
        if (c == '/') {
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            const std::string_view letters = "PRNBQKprnbqk";
            // The order of the letters gives the code: 'P' is 1 and 'K' 6 for White, 'p' is 7 and
            // 'k' 12 for Black.
            const auto code = static_cast<PieceCode>(letters.find(c) + 1);
            p.Put(file++, rank, code);
        }
    }
    const bool black = fen[i + 1] == 'b';
    // From the blank after the board, one step reaches the side to move and three reach the
    // castling field.
    i += 3;
    std::string_view castling = fen.substr(i, fen.find(' ', i) - i);
    // CastlingState records rights that are gone, so a bit is set for each letter not found. A
    // field of "-" holds none of the letters and sets all four.
    auto lost = [&](char right, std::uint32_t bit) {
        if (castling.find(right) == std::string_view::npos) p.CastlingState |= bit;
    };
    lost('K', castling::WhiteKingRookGone);
    lost('Q', castling::WhiteQueenRookGone);
    lost('k', castling::BlackKingRookGone);
    lost('q', castling::BlackQueenRookGone);
    const std::size_t last = fen.rfind(' ');
    start.fullMove = std::stoi(std::string(fen.substr(last + 1)));
    // Plies count from 0 at White's first move: Black to play at move 14 gives 2 * 13 + 1 = 27,
    // which Number turns back into "14...".
    p.PlyCount = 2 * (start.fullMove - 1) + (black ? 1 : 0);
    return start;
}

bool IsMate(const Position& position, const LegalMove& move) {
    // Most moves give no check, so this spares them the copy and the move generation. It also
    // keeps stalemate out, where the reply list is empty too.
    if (!move.givesCheck) return false;
    Position after = position;
    ApplyMove(after, move.move, 0);
    return GenerateLegalMoves(after).empty();
}

// Standard algebraic notation, disambiguated against the other legal moves.
std::string San(const Position& position, const std::vector<LegalMove>& moves,
                const LegalMove& chosen) {
    const Move& m = chosen.move;
    std::string san;
    if (m.Kind == MoveKind::CastleKingSide) {
        san = "O-O";
    } else if (m.Kind == MoveKind::CastleQueenSide) {
        san = "O-O-O";
    } else {
        const int type = PieceType(chosen.piece);
        const std::string to = SquareName(m.ToFile, m.ToRank);
        if (type == 1) {
            // A capturing pawn always names its file, as in "exd5", so pawns need none of the
            // clash test below.
            if (IsCaptureKind(m.Kind))
                san = std::string(1, static_cast<char>('a' + m.FromFile - 1)) + "x";
            san += to;
            if (IsPromotion(m.Kind)) {
                san += '=';
                san += kPieceLetters[PromotedType(m.Kind)];
            }
        } else {
            // A rival is another piece of the same kind and colour that can legally reach the same
            // square. The flags gather over all rivals, since each one may rule out a different
            // way of telling them apart.
            bool clash = false, sameFile = false, sameRank = false;
            for (const LegalMove& other : moves) {
                if (other.piece != chosen.piece || other.move.ToFile != m.ToFile ||
                    other.move.ToRank != m.ToRank)
                    continue;
                if (other.move.FromFile == m.FromFile && other.move.FromRank == m.FromRank)
                    continue;
                clash = true;
                sameFile |= other.move.FromFile == m.FromFile;
                sameRank |= other.move.FromRank == m.FromRank;
            }
            san = kPieceLetters[type];
            if (clash) {
                const std::string from = SquareName(m.FromFile, m.FromRank);
                // The file is preferred: knights on b1 and f3 going to d2 give "Nbd2". Rooks on a1
                // and a5 going to a3 share the file, so the rank serves: "R1a3". The full square
                // is needed only when rivals share both, as three queens can.
                if (!sameFile)
                    san += from[0];
                else if (!sameRank)
                    san += from[1];
                else
                    san += from;
            }
            if (IsCaptureKind(m.Kind)) san += 'x';
            san += to;
        }
    }
    // Placed after all the branches so that castling and promotion get their check or mate sign
    // too.
    if (chosen.givesCheck) san += IsMate(position, chosen) ? '#' : '+';
    return san;
}

bool OnlyKings(const Position& position) {
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const int type = PieceType(position.At(file, rank));
            if (type != 0 && type != 6) return false;
        }
    return true;
}

// One Generator serves one run: Games moves the text out at the end. The members draw from the
// same engine and append to the same text, so the order of their calls is the order of the output.
class Generator {
  public:
    explicit Generator(const SampleOptions& options) : options_(options), random_(options.seed) {}

    std::string Games() {
        for (int g = 0; g < options_.games; ++g)
            Game(g);
        return std::move(out_);
    }

  private:
    // The standard fixes the engine's numbers but not how a distribution uses them, so one seed
    // may give different games under another standard library.
    double Chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    // Both ends are included, so this gives 0 to n - 1, and n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // A move by weighted chance: a mate in one is nearly always played; castling, en passant
    // and promotions are favoured, so that each turns up in most games that allow it.
    std::size_t Choose(const Position& position, const std::vector<LegalMove>& moves) {
        // In the other 15 in 100 cases a mating move still competes by weight below, with its
        // bonus for check.
        if (Chance() < 0.85) {
            for (std::size_t i = 0; i < moves.size(); ++i)
                if (IsMate(position, moves[i])) return i;
        }
        std::vector<double> weights;
        for (const LegalMove& lm : moves) {
            const Move& m = lm.move;
            double w = 1;
            if (IsCaptureKind(m.Kind)) w += 2;
            if (lm.givesCheck) w += 1.5;
            if (m.Kind == MoveKind::CastleKingSide || m.Kind == MoveKind::CastleQueenSide) w += 12;
            if (m.Kind == MoveKind::EnPassant) w += 15;
            if (IsPromotion(m.Kind)) {
                constexpr double share[] = {0, 0, 0.15, 0.2, 0.1, 0.55};
                // This replaces the weight so far, dropping any bonus for capture or check. The
                // shares of rook, knight, bishop and queen add up to 1, so the four promotions of
                // one pawn move weigh 8 together, the queen's 4.4 of it.
                w = 8 * share[PromotedType(m.Kind)];
            }
            if (PieceType(lm.piece) == 1 &&
                (m.ToRank - m.FromRank == 2 || m.FromRank - m.ToRank == 2))
                w += 1;
            if (PieceType(lm.piece) == 6 && position.PlyCount < 30) w *= 0.3;
            weights.push_back(w);
        }
        std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
        return pick(random_);
    }

    void Word(std::string_view word) {
        // The 1 is the blank before the word: at column 75 a word of three letters ends at 79 and
        // stays, one of four goes to the next line.
        if (column_ > 0 && column_ + 1 + word.size() > 79) {
            out_ += '\n';
            column_ = 0;
        }
        if (column_ > 0) {
            out_ += ' ';
            ++column_;
        }
        out_ += word;
        column_ += word.size();
    }
    // Adds nothing on an empty line, and brings the column back to 0, which the next game's tags
    // need.
    void EndLine() {
        if (column_ > 0) out_ += '\n';
        column_ = 0;
    }

    void Comment() {
        const std::string_view text = kComments[static_cast<std::size_t>(Below(kComments.size()))];
        std::string braced = "{" + std::string(text) + "}";
        std::size_t start = 0;
        while (start < braced.size()) {  // the words one by one, so a comment may wrap
            const std::size_t blank = braced.find(' ', start);
            const std::size_t end = blank == std::string::npos ? braced.size() : blank;
            Word(std::string_view(braced).substr(start, end - start));
            start = end + 1;
        }
    }

    // White's moves always carry a number. Black's do only with `always`, which callers set at the
    // start and after a comment or side line has broken the pair.
    void Number(const Position& position, bool always) {
        const bool white = position.SideToMove() == Colour::White;
        if (!white && !always) return;
        Word(std::to_string(position.PlyCount / 2 + 1) + (white ? "." : "..."));
    }

    // A side line instead of the move just written: another move from `before`, and up to
    // six more, itself with a side line now and then.
    void Variation(const Position& before, const LegalMove& played, int depth) {
        std::vector<LegalMove> moves = GenerateLegalMoves(before);
        // Without the move already written, the side line must differ at its first move. When that
        // move was the only legal one, the return below comes before any bracket is opened.
        std::erase(moves, played);
        if (moves.empty()) return;
        Word("(");
        Position position = before;
        const int length = 1 + Below(7);
        bool numbered = true;
        for (int ply = 0; ply < length; ++ply) {
            const std::vector<LegalMove> legal = ply == 0 ? moves : GenerateLegalMoves(position);
            if (legal.empty()) break;
            const LegalMove& move = legal[Choose(position, legal)];
            Number(position, numbered);
            numbered = false;
            // Names come from the full list, not from `moves`: if the erased move was the other
            // knight going to the same square, the name must still tell the two apart.
            Word(San(position, GenerateLegalMoves(position), move));
            const Position at = position;
            ApplyMove(position, move.move, 0);
            // Depth runs 0, 1, 2, so brackets nest three deep at most. The first ply is left out
            // because another choice there could bring back the game's own move.
            if (depth < 2 && ply > 0 && Chance() < 0.15) {
                Variation(at, move, depth + 1);
                numbered = true;
            }
            if (Chance() < 0.08) {
                Comment();
                numbered = true;
            }
        }
        Word(")");
    }

    void Tags(int g, const SetUpStart* start, std::string_view result) {
        const auto tag = [&](std::string_view name, std::string_view value) {
            out_ += '[';
            out_ += name;
            out_ += " \"";
            out_ += value;
            out_ += "\"]\n";
        };
        tag("Event", kEvents[static_cast<std::size_t>(g % 5)]);
        tag("Site", g % 3 == 0 ? "?" : "Lyon FRA");
        const int year = 1990 + g % 35;
        std::string date = std::to_string(year) + ".";
        // Game 0 has no date, game 7 only its year, and game 15 gives "2005.04.16". Days stop at
        // 28, so every month has them.
        if (g % 11 == 0)
            date = "????.??.??";
        else if (g % 7 == 0)
            date += "??.??";
        else
            date += std::string(1, static_cast<char>('0' + (g % 12 + 1) / 10)) +
                    static_cast<char>('0' + (g % 12 + 1) % 10) + "." +
                    static_cast<char>('0' + (g % 28 + 1) / 10) +
                    static_cast<char>('0' + (g % 28 + 1) % 10);
        tag("Date", date);
        tag("Round", std::to_string(g % 9 + 1));
        tag("White", kNames[static_cast<std::size_t>(g % 12)]);
        // The two players always differ: 7g + 3 and g could agree modulo 12 only if 6g left 9, and
        // it leaves 0 or 6.
        tag("Black", kNames[static_cast<std::size_t>((g * 7 + 3) % 12)]);
        tag("Result", result);
        if (g % 4 != 0) {
            tag("WhiteElo", std::to_string(1500 + (g * 37) % 1000));
            tag("BlackElo", std::to_string(1500 + (g * 53) % 1000));
        }
        if (start != nullptr) {
            tag("SetUp", "1");
            // The index must match the one in Game, or the moves would not fit the position in the
            // tag. Game 9 takes entry 0, game 19 entry 1, and game 89 entry 0 again.
            tag("FEN", std::string(kSetUpStarts[static_cast<std::size_t>(g / 10 % 8)]));
        }
        out_ += '\n';
    }

    void Game(int g) {
        const bool setUp = g % 10 == 9;
        SetUpStart start;
        if (setUp)
            start = FromFen(kSetUpStarts[static_cast<std::size_t>(g / 10 % 8)]);
        else
            start.position = InitialPosition();

        // Play the game first: its result goes into the tags.
        struct Ply {
            Position before;
            LegalMove move;
            std::string san;
        };
        std::vector<Ply> plies;
        Position position = start.position;
        std::string result = "1/2-1/2";
        int quiet = 0;
        // About 6 games in 100 may stop early, after 20 to 79 plies. The -1 never equals a ply
        // count, so the others have no such stop.
        const int resignAt = Chance() < 0.06 ? 20 + Below(60) : -1;
        for (;;) {
            const std::vector<LegalMove> moves = GenerateLegalMoves(position);
            if (moves.empty()) {
                // With no legal move, a king in check means the side to move has lost; otherwise
                // it is stalemate and the draw set above stands.
                if (IsKingAttacked(position, position.SideToMove()))
                    result = position.SideToMove() == Colour::White ? "0-1" : "1-0";
                break;
            }
            // Tested after mate, so a mate on the last allowed ply still counts as a win. Bare
            // kings, 100 plies without a pawn move or capture, and the length limit all leave the
            // draw.
            if (OnlyKings(position) || quiet >= 100 ||
                static_cast<int>(plies.size()) >= options_.maxPlies)
                break;
            if (static_cast<int>(plies.size()) == resignAt) {
                // Of these games 15 in 100 stay unfinished with "*", and the rest split evenly
                // between the two sides.
                result = Chance() < 0.15 ? "*" : (Chance() < 0.5 ? "1-0" : "0-1");
                break;
            }
            const LegalMove& move = moves[Choose(position, moves)];
            const bool pawnOrCapture = PieceType(move.piece) == 1 || IsCaptureKind(move.move.Kind);
            quiet = pawnOrCapture ? 0 : quiet + 1;
            // The position and the name are taken before ApplyMove changes the board; side lines
            // later start from this copy.
            plies.push_back({position, move, San(position, moves, move)});
            ApplyMove(position, move.move, 0);
        }

        Tags(g, setUp ? &start : nullptr, result);
        if (g % 13 == 0) Comment();
        bool numbered = true;
        for (const Ply& ply : plies) {
            Number(ply.before, numbered);
            numbered = false;
            Word(ply.san);
            // A glyph does not break the move pair, so unlike a comment or side line it asks for
            // no new number.
            if (Chance() < 0.03) Word("$" + std::to_string(1 + Below(6)));
            if (Chance() < 0.03) {
                Variation(ply.before, ply.move, 0);
                numbered = true;
            }
            if (Chance() < 0.04) {
                Comment();
                numbered = true;
            }
        }
        // PGN closes the moves with the same result as the tag, and the empty line after it parts
        // this game from the next.
        Word(result);
        EndLine();
        out_ += '\n';
    }

    SampleOptions options_;
    std::mt19937 random_;
    std::string out_;
    std::size_t column_ = 0;
};

}  // namespace

std::string SampleGames(const SampleOptions& options) {
    return Generator(options).Games();
}

}  // namespace qor::sample
