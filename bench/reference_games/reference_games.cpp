#include "bench/reference_games/reference_games.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "core/movegen.h"
#include "core/position.h"
#include "devtools/eco_source.h"

namespace qor::reference_games {
namespace {

// SplitMix64: small, fast and good enough for chance; each game seeds its own from its number,
// so any game can be made without the ones before it.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Chance() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // A normal deviate (Box-Muller).
    double Normal() {
        const double u = std::max(Chance(), 1e-12);
        return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * Chance());
    }

  private:
    std::uint64_t state_;
};

// The index of a weight chosen by chance from running totals.
std::size_t PickCumulative(const std::vector<double>& cumulative, Random& random) {
    const double at = random.Chance() * cumulative.back();
    return static_cast<std::size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), at) -
                                    cumulative.begin());
}

const char kPieceLetters[] = " PRNBQK";

// Standard algebraic notation without the check sign, disambiguated against the other moves.
std::string San(const std::vector<LegalMove>& moves, const LegalMove& chosen) {
    const Move& m = chosen.move;
    if (m.Kind == MoveKind::CastleKingSide) return "O-O";
    if (m.Kind == MoveKind::CastleQueenSide) return "O-O-O";
    std::string san;
    const int type = PieceType(chosen.piece);
    const std::string to = SquareName(m.ToFile, m.ToRank);
    if (type == 1) {
        if (IsCaptureKind(m.Kind)) {
            san += static_cast<char>('a' + m.FromFile - 1);
            san += 'x';
        }
        san += to;
        if (IsPromotion(m.Kind)) {
            san += '=';
            san += kPieceLetters[PromotedType(m.Kind)];
        }
        return san;
    }
    bool clash = false, sameFile = false, sameRank = false;
    for (const LegalMove& other : moves) {
        if (other.piece != chosen.piece || other.move.ToFile != m.ToFile ||
            other.move.ToRank != m.ToRank)
            continue;
        if (other.move.FromFile == m.FromFile && other.move.FromRank == m.FromRank) continue;
        clash = true;
        sameFile |= other.move.FromFile == m.FromFile;
        sameRank |= other.move.FromRank == m.FromRank;
    }
    san = kPieceLetters[type];
    if (clash) {
        const std::string from = SquareName(m.FromFile, m.FromRank);
        if (!sameFile)
            san += from[0];
        else if (!sameRank)
            san += from[1];
        else
            san += from;
    }
    if (IsCaptureKind(m.Kind)) san += 'x';
    return san + to;
}

std::string_view WithoutCheckSign(std::string_view san) {
    while (!san.empty() &&
           (san.back() == '+' || san.back() == '#' || san.back() == '!' || san.back() == '?'))
        san.remove_suffix(1);
    return san;
}

// Starts from set-up boards, as study and endgame collections have them.
constexpr std::array<std::string_view, 6> kSetUpStarts = {
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 6 5",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 40",
    "r3k2r/ppp2ppp/2n5/3q4/3P4/2P2N2/P4PPP/R2QR1K1 b kq - 0 14",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 30",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30",
};

Position FromFen(std::string_view fen) {
    Position p;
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
            p.Put(file++, rank, static_cast<PieceCode>(letters.find(c) + 1));
        }
    }
    const bool black = fen[i + 1] == 'b';
    i += 3;
    const std::size_t castlingEnd = fen.find(' ', i);
    const std::string_view castling = fen.substr(i, castlingEnd - i);
    const auto lost = [&](char right, std::uint32_t bit) {
        if (castling.find(right) == std::string_view::npos) p.CastlingState |= bit;
    };
    lost('K', castling::WhiteKingRookGone);
    lost('Q', castling::WhiteQueenRookGone);
    lost('k', castling::BlackKingRookGone);
    lost('q', castling::BlackQueenRookGone);
    const std::string_view passant = fen.substr(castlingEnd + 1, 1);
    if (passant != "-") p.EnPassantFile = passant[0] - 'a' + 1;
    const int fullMove = std::stoi(std::string(fen.substr(fen.rfind(' ') + 1)));
    p.PlyCount = 2 * (fullMove - 1) + (black ? 1 : 0);
    return p;
}

constexpr std::array<std::string_view, 120> kSurnames = {
    "Andersen", "Bauer",    "Becker",    "Bernard",    "Berg",      "Brown",    "Carlsson",
    "Castro",   "Chen",     "Costa",     "Dahl",       "Dubois",    "Duarte",   "Eriksen",
    "Fischer",  "Fontaine", "Garcia",    "Gomez",      "Gupta",     "Hansen",   "Hartmann",
    "Horvath",  "Huber",    "Ivanov",    "Jensen",     "Johansson", "Kaminski", "Keller",
    "Kim",      "Klein",    "Koch",      "Kowalski",   "Kozlov",    "Kral",     "Kuznetsov",
    "Lambert",  "Larsen",   "Laurent",   "Lehmann",    "Lindqvist", "Lopez",    "Martin",
    "Meier",    "Moreau",   "Morozov",   "Muller",     "Nagy",      "Nielsen",  "Novak",
    "Olsen",    "Pavlov",   "Pedersen",  "Petrov",     "Popescu",   "Rossi",    "Russo",
    "Santos",   "Schmidt",  "Schneider", "Schulz",     "Silva",     "Smirnov",  "Smith",
    "Sokolov",  "Svoboda",  "Szabo",     "Tanaka",     "Thomas",    "Varga",    "Volkov",
    "Wagner",   "Weber",    "Wolf",      "Zimmermann", "Ferrari",   "Romano",   "Greco",
    "Bianchi",  "Conti",    "Marino",    "Moretti",    "Barbieri",  "Lombardi", "Fernandez",
    "Ruiz",     "Diaz",     "Moreno",    "Alonso",     "Navarro",   "Torres",   "Dominguez",
    "Vazquez",  "Ramos",    "Gil",       "Serrano",    "Blanco",    "Molina",   "Morales",
    "Ortega",   "Delgado",  "Janssen",   "De Vries",   "Van Dijk",  "Bakker",   "Visser",
    "Smit",     "Mulder",   "Bos",       "Vos",        "Peters",    "Hendriks", "Dekker",
    "Brouwer",  "De Wit",   "Dijkstra",  "Wright",     "Taylor",    "Walker",   "Clarke",
    "Baker",
};
constexpr std::array<std::string_view, 60> kForenames = {
    "Adam",   "Agnes",  "Alexei", "Anna",   "Bernd",  "Birgit", "Carlos", "Clara", "Daniel",
    "Dora",   "Elena",  "Erik",   "Eva",    "Felix",  "Frank",  "Gerda",  "Hans",  "Helga",
    "Igor",   "Ingrid", "Ivan",   "Jan",    "Jane",   "John",   "Julia",  "Karen", "Karl",
    "Lars",   "Li",     "Lucia",  "Marc",   "Maria",  "Marta",  "Nils",   "Nina",  "Olga",
    "Oskar",  "Otto",   "Paolo",  "Peter",  "Pyotr",  "Rosa",   "Rui",    "Sara",  "Sergei",
    "Silvia", "Stefan", "Tomas",  "Ulrike", "Viktor", "Vera",   "Walter", "Wim",   "Yuri",
    "Zsofia", "Anil",   "Bruno",  "Chiara", "Dmitri", "Greta",
};

constexpr std::array<std::string_view, 10> kEvents = {
    "ICCF World Championship Final",
    "ICCF Olympiad Final",
    "ICCF Champions League",
    "LSS Open",
    "WS/M/ Master Norm",
    "European Team Championship",
    "Club Correspondence League",
    "Email Friendly Match",
    "National Correspondence Ch",
    "Jubilee Memorial",
};
constexpr std::array<std::string_view, 5> kSites = {"ICCF", "LSS", "corr", "ICCF email", "?"};

}  // namespace

// The ECO lines as a tree of moves: each node counts the lines through it, which serves as
// its popularity (the main lines have the most named offshoots).
struct ReferenceGames::Book {
    struct Node {
        Move move;
        std::string san;
        std::string code;      // the code of a line ending here, else empty
        std::string deepCode;  // the code of the deepest named line at or above
        std::vector<int> children;
        double linesBelow = 0;
    };
    std::vector<Node> nodes;  // [0] is the initial position

    explicit Book(const std::vector<OpeningLine>& lines) {
        nodes.emplace_back();
        for (const OpeningLine& line : lines) {
            int at = 0;
            Position position = InitialPosition();
            nodes[0].linesBelow += 1;
            for (const std::string& san : line.san) {
                const std::vector<LegalMove> moves = GenerateLegalMoves(position);
                const LegalMove* found = nullptr;
                for (const LegalMove& m : moves)
                    if (San(moves, m) == WithoutCheckSign(san)) found = &m;
                if (found == nullptr) break;
                int next = -1;
                for (int child : nodes[static_cast<std::size_t>(at)].children)
                    if (nodes[static_cast<std::size_t>(child)].move == found->move) next = child;
                if (next < 0) {
                    next = static_cast<int>(nodes.size());
                    Node node;
                    node.move = found->move;
                    node.san = std::string(WithoutCheckSign(san));
                    nodes.push_back(std::move(node));
                    nodes[static_cast<std::size_t>(at)].children.push_back(next);
                }
                at = next;
                nodes[static_cast<std::size_t>(at)].linesBelow += 1;
                ApplyMove(position, found->move, 0);
            }
            if (at != 0) nodes[static_cast<std::size_t>(at)].code = line.code;
        }
        Inherit(0, "A00");
    }

    void Inherit(int at, const std::string& code) {
        Node& node = nodes[static_cast<std::size_t>(at)];
        node.deepCode = node.code.empty() ? code : node.code;
        const std::vector<int> children = node.children;
        const std::string own = node.deepCode;
        for (int child : children)
            Inherit(child, own);
    }
};

struct ReferenceGames::Player {
    std::string full;   // "Olsen, Olga"
    std::string brief;  // "Olsen, O."
    double briefShare = 0;
    int elo = 0;
    int firstYear = 0, lastYear = 0;
};

std::vector<OpeningLine> ReadOpeningLines(const std::filesystem::path& ecoFolder) {
    const devtools::EcoSource source = devtools::ReadEcoSource(ecoFolder);
    if (!source.error.empty()) throw std::runtime_error(source.error);
    std::vector<OpeningLine> lines;
    for (const devtools::EcoSourceLine& line : source.lines)
        lines.push_back({line.code, line.moves});
    return lines;
}

ReferenceGames::ReferenceGames(std::vector<OpeningLine> lines, const GeneratorOptions& options)
    : options_(options), book_(std::make_unique<Book>(lines)) {
    Random random(options.seed * 0x2545F4914F6CDD1Dull + 1);
    // Distinct names; the first one is always there, for trials of the opponent filter.
    std::vector<std::pair<int, int>> names;
    for (int s = 0; s < static_cast<int>(kSurnames.size()); ++s)
        for (int f = 0; f < static_cast<int>(kForenames.size()); ++f)
            names.emplace_back(s, f);
    for (std::size_t i = names.size() - 1; i > 0; --i)
        std::swap(names[i], names[static_cast<std::size_t>(random.Below(static_cast<int>(i + 1)))]);
    const auto indexOf = [](const auto& list, std::string_view name) {
        return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
    };
    const std::pair<int, int> olga = {indexOf(kSurnames, "Olsen"), indexOf(kForenames, "Olga")};
    std::erase(names, olga);
    names.insert(names.begin() + 3, olga);
    const int count = std::min<int>(options.players, static_cast<int>(names.size()));
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const auto [s, f] = names[static_cast<std::size_t>(i)];
        Player player;
        player.full = std::string(kSurnames[static_cast<std::size_t>(s)]) + ", " +
                      std::string(kForenames[static_cast<std::size_t>(f)]);
        player.brief = std::string(kSurnames[static_cast<std::size_t>(s)]) + ", " +
                       kForenames[static_cast<std::size_t>(f)][0] + ".";
        player.briefShare = random.Chance() < 0.3 ? 0.25 : 0;
        player.elo = std::clamp(static_cast<int>(2150 + 200 * random.Normal()), 1400, 2720);
        player.firstYear = 1970 + random.Below(50);
        player.lastYear = std::min(2026, player.firstYear + 5 + random.Below(35));
        players_.push_back(std::move(player));
        total += 1.0 / std::pow(i + 8.0, 0.9);  // a few play very many games
        playerWeights_.push_back(total);
    }
}

ReferenceGames::~ReferenceGames() = default;

namespace {

// The PGN text of one game, wrapped at 79 columns.
class GameText {
  public:
    explicit GameText(std::string& out) : out_(out) {}
    void Tag(std::string_view name, std::string_view value) {
        out_ += '[';
        out_ += name;
        out_ += " \"";
        out_ += value;
        out_ += "\"]\n";
    }
    void Word(std::string_view word) {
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
    void End() {
        if (column_ > 0) out_ += '\n';
        out_ += '\n';
        column_ = 0;
    }

  private:
    std::string& out_;
    std::size_t column_ = 0;
};

int PieceValue(int type) {
    constexpr int values[] = {0, 1, 5, 3, 3, 9, 0};
    return values[type];
}

bool OnlyKings(const Position& position) {
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank) {
            const int type = PieceType(position.At(file, rank));
            if (type != 0 && type != 6) return false;
        }
    return true;
}

// A plausible move: captures of more valuable pieces, checks, castling and queening are
// preferred, the king stays at home in the opening and middle game.
std::size_t ChooseMove(const Position& position, const std::vector<LegalMove>& moves,
                       Random& random, std::vector<double>& weights) {
    weights.clear();
    double total = 0;
    for (const LegalMove& lm : moves) {
        const Move& m = lm.move;
        double w = 1;
        if (m.Kind == MoveKind::EnPassant)
            w += 2;
        else if (IsCaptureKind(m.Kind))
            w += 1 + 1.5 * PieceValue(PieceType(position.At(m.ToFile, m.ToRank)));
        if (lm.givesCheck) w += 1.5;
        if (m.Kind == MoveKind::CastleKingSide || m.Kind == MoveKind::CastleQueenSide) w += 10;
        if (IsPromotion(m.Kind)) w = PromotedType(m.Kind) == 5 ? 25 : 0.3;
        if (PieceType(lm.piece) == 6 && position.PlyCount < 60) w *= 0.2;
        total += w;
        weights.push_back(total);
    }
    return PickCumulative(weights, random);
}

std::string TwoDigits(int n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

}  // namespace

std::string ReferenceGames::Games(std::int64_t first, std::int64_t count) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * 900);
    std::vector<LegalMove> moves;
    std::vector<double> weights;
    std::vector<double> bookWeights;
    std::vector<std::string> sans;
    for (std::int64_t g = first; g < first + count; ++g) {
        Random random(options_.seed ^ (static_cast<std::uint64_t>(g) * 0xD1B54A32D192ED03ull));
        const std::size_t white = PickCumulative(playerWeights_, random);
        std::size_t black = PickCumulative(playerWeights_, random);
        while (black == white)
            black = PickCumulative(playerWeights_, random);
        const Player& w = players_[white];
        const Player& b = players_[black];
        const int low = std::max(w.firstYear, b.firstYear);
        const int high = std::max(low, std::min(w.lastYear, b.lastYear));
        const int year = low + random.Below(high - low + 1);
        const bool rated = year >= 1975 && random.Chance() < 0.9;
        const int whiteElo = std::clamp(w.elo + static_cast<int>(40 * random.Normal()), 1200, 2900);
        const int blackElo = std::clamp(b.elo + static_cast<int>(40 * random.Normal()), 1200, 2900);

        // The result is decided first, from the ratings: White's edge and many draws.
        const double expected = 1 / (1 + std::pow(10.0, -(whiteElo - blackElo + 35) / 400.0));
        const double draws = 0.42 * (1 - std::abs(expected - 0.5));
        const double chance = random.Chance();
        std::string result = chance < expected - draws / 2   ? "1-0"
                             : chance < expected + draws / 2 ? "1/2-1/2"
                                                             : "0-1";
        if (random.Chance() < 0.004) result = "*";
        int length = 30 + static_cast<int>(-55 * std::log(std::max(random.Chance(), 1e-9)));
        if (result == "1/2-1/2" && random.Chance() < 0.3) length = 20 + random.Below(30);
        length = std::min(length, 260);

        const bool setUp = random.Chance() < 0.01;
        const std::string_view fen =
            setUp ? kSetUpStarts[static_cast<std::size_t>(random.Below(kSetUpStarts.size()))]
                  : std::string_view();
        Position position = setUp ? FromFen(fen) : InitialPosition();
        const int startPly = position.PlyCount;

        sans.clear();
        std::string code = "A00";
        int node = 0;
        if (!setUp) {
            // Follow the book while it has lines, leaving it at a named line now and then.
            for (;;) {
                const Book::Node& at = book_->nodes[static_cast<std::size_t>(node)];
                if (at.children.empty()) break;
                bookWeights.clear();
                double total = at.code.empty() ? 0.01 * at.linesBelow : 0.05 * at.linesBelow + 0.6;
                bookWeights.push_back(total);
                for (int child : at.children) {
                    total +=
                        std::pow(book_->nodes[static_cast<std::size_t>(child)].linesBelow, 1.1);
                    bookWeights.push_back(total);
                }
                const std::size_t pick = PickCumulative(bookWeights, random);
                if (pick == 0) break;
                node = at.children[pick - 1];
                const Book::Node& next = book_->nodes[static_cast<std::size_t>(node)];
                moves = GenerateLegalMoves(position);
                for (const LegalMove& m : moves)
                    if (m.move == next.move) sans.push_back(next.san + (m.givesCheck ? "+" : ""));
                ApplyMove(position, next.move, 0);
            }
            code = book_->nodes[static_cast<std::size_t>(node)].deepCode;
        }

        int quiet = 0;
        for (;;) {
            moves = GenerateLegalMoves(position);
            if (moves.empty()) {
                if (IsKingAttacked(position, position.SideToMove())) {
                    if (!sans.empty() && sans.back().back() == '+') sans.back().back() = '#';
                    result = position.SideToMove() == Colour::White ? "0-1" : "1-0";
                } else {
                    result = "1/2-1/2";
                }
                break;
            }
            if (OnlyKings(position) || quiet >= 100) {
                result = "1/2-1/2";
                break;
            }
            if (position.PlyCount - startPly >= length) break;
            const LegalMove& move = moves[ChooseMove(position, moves, random, weights)];
            quiet = PieceType(move.piece) == 1 || IsCaptureKind(move.move.Kind) ? 0 : quiet + 1;
            sans.push_back(San(moves, move) + (move.givesCheck ? "+" : ""));
            ApplyMove(position, move.move, 0);
        }

        GameText text(out);
        text.Tag("Event", kEvents[static_cast<std::size_t>(random.Below(kEvents.size()))]);
        text.Tag("Site", kSites[static_cast<std::size_t>(random.Below(kSites.size()))]);
        text.Tag("Date", random.Chance() < 0.15
                             ? std::to_string(year) + ".??.??"
                             : std::to_string(year) + "." + TwoDigits(1 + random.Below(12)) + "." +
                                   TwoDigits(1 + random.Below(28)));
        text.Tag("Round", random.Chance() < 0.3 ? "-" : std::to_string(1 + random.Below(14)));
        text.Tag("White", random.Chance() < w.briefShare ? w.brief : w.full);
        text.Tag("Black", random.Chance() < b.briefShare ? b.brief : b.full);
        text.Tag("Result", result);
        if (rated) {
            text.Tag("WhiteElo", std::to_string(whiteElo));
            text.Tag("BlackElo", std::to_string(blackElo));
        }
        if (setUp) {
            text.Tag("SetUp", "1");
            text.Tag("FEN", fen);
        } else {
            text.Tag("ECO", code);
        }
        out += '\n';
        for (std::size_t i = 0; i < sans.size(); ++i) {
            const int ply = startPly + static_cast<int>(i);
            if (ply % 2 == 0)
                text.Word(std::to_string(ply / 2 + 1) + ".");
            else if (i == 0)
                text.Word(std::to_string(ply / 2 + 1) + "...");
            text.Word(sans[i]);
        }
        text.Word(result);
        text.End();
    }
    return out;
}

void ReferenceGames::Write(std::ostream& out,
                           const std::function<void(std::int64_t)>& progress) const {
    const int threads = options_.threads > 0
                            ? options_.threads
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    constexpr std::int64_t kBlock = 400;
    std::vector<std::string> texts(static_cast<std::size_t>(threads));
    for (std::int64_t start = 0; start < options_.games;) {
        std::vector<std::thread> workers;
        std::int64_t next = start;
        for (int t = 0; t < threads && next < options_.games; ++t) {
            const std::int64_t count = std::min(kBlock, options_.games - next);
            workers.emplace_back([this, &texts, t, next, count] {
                texts[static_cast<std::size_t>(t)] = Games(next, count);
            });
            next += count;
        }
        for (std::size_t t = 0; t < workers.size(); ++t) {
            workers[t].join();
            out << texts[t];
        }
        start = next;
        if (progress) progress(start);
    }
}

}  // namespace qor::reference_games
