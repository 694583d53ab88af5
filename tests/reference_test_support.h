// Helpers of the reference collection tests: scratch folders, games played with core's plain
// make-and-test generator and written as PGN, and the short algebraic text of a move worked
// out here from that generator alone, so that the tests do not lean on the index's own
// move reader.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/movegen_trial.h"
#include "core/position.h"
#include "reference/position_key.h"

namespace qor::reference_test {

// Gives the tests a folder that lives as long as one object, files written byte for byte, and
// games turned into PGN text. Moves travel as SAN strings: `PlainSan` spells a move from the full
// list of legal moves, `Played` finds a move again by comparing that spelling, and `RandomMoves`
// produces lists that `Played` and `PgnOf` accept. All three take their legal moves from
// `TrialLegalMoves`, so the list passed to `PlainSan` must belong to the position as it stands
// before the move. A `Scratch` must be created while a test is running, since its folder is named
// after that test.
class Scratch {
  public:
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised names hold "/": one folder level, not several.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        // The random number keeps apart two runs of the same test at the same time.
        path_ = std::filesystem::temp_directory_path() /
                ("qor-reference-" + name + "-" + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        // The overload with an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    // Binary mode keeps "\n" and "\r\n" as given on every platform; tests compare byte offsets,
    // which a newline conversion would shift.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void AppendFile(const std::filesystem::path& file, std::string_view bytes) {
    // Opens at the end, so the bytes already in the file keep their offsets.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << bytes;
}

inline std::string SquareText(int file, int rank) {
    // Files and ranks run from 1 to 8: file 5, rank 4 gives 'a' + 4 and '0' + 4, "e4".
    return std::string(1, static_cast<char>('a' + file - 1)) + static_cast<char>('0' + rank);
}

// The SAN of a legal move, from the list of all legal moves of the position.
inline std::string PlainSan(const Position& position, const LegalMove& m,
                            const std::vector<LegalMove>& all) {
    const Move& mv = m.move;
    std::string text;
    if (mv.Kind == MoveKind::CastleKingSide) {
        text = "O-O";
    } else if (mv.Kind == MoveKind::CastleQueenSide) {
        text = "O-O-O";
    } else {
        const int type = PieceType(m.piece);
        const bool capture = IsCaptureKind(mv.Kind);
        if (type == 1) {
            // A pawn is named by its file, and just when it captures, as in "exd5"; it never needs
            // the search for rivals below.
            if (capture) text += std::string(1, static_cast<char>('a' + mv.FromFile - 1)) + "x";
        } else {
            // The piece type is the index into the string: 2 is R, 3 is N, up to 6 for K.
            text += " PRNBQK"[type];
            bool ambiguous = false, sameFile = false, sameRank = false;
            for (const LegalMove& other : all) {
                // Rivals are pieces of the same kind that can legally go to the same square. A
                // pinned one is not in `all` and so forces no extra letter.
                if (other.piece != m.piece || other.move == mv) continue;
                if (other.move.ToFile != mv.ToFile || other.move.ToRank != mv.ToRank) continue;
                ambiguous = true;
                if (other.move.FromFile == mv.FromFile) sameFile = true;
                if (other.move.FromRank == mv.FromRank) sameRank = true;
            }
            if (ambiguous) {
                // The file is preferred, then the rank, then both. Rooks on a1 and h1 give "Rad1";
                // rooks on a1 and a5 going to a3 give "R1a3"; a queen on h4 with others on e4 and
                // h1 gives "Qh4e1".
                if (!sameFile) {
                    text += static_cast<char>('a' + mv.FromFile - 1);
                } else if (!sameRank) {
                    text += static_cast<char>('0' + mv.FromRank);
                } else {
                    text += SquareText(mv.FromFile, mv.FromRank);
                }
            }
            if (capture) text += 'x';
        }
        text += SquareText(mv.ToFile, mv.ToRank);
        // The `std::string` is needed: a bare "=" plus a char would be pointer arithmetic.
        if (IsPromotion(mv.Kind)) text += std::string("=") + " PRNBQK"[PromotedType(mv.Kind)];
    }
    if (m.givesCheck) {
        Position after = position;
        ApplyMove(after, mv, 0);
        // A check without a legal reply is mate. Stalemate never gets here, because `givesCheck`
        // is tested first.
        text += TrialLegalMoves(after).empty() ? "#" : "+";
    }
    return text;
}

// The position reached by playing the SAN moves (as PlainSan spells them) from `start`;
// fails the test on a move that is not there.
inline Position Played(Position position, const std::vector<std::string>& moves) {
    for (const auto& san : moves) {
        const auto all = TrialLegalMoves(position);
        bool found = false;
        for (const auto& m : all) {
            // The whole spelling must agree, signs included: "Qxe5" does not find a move spelled
            // "Qxe5#".
            if (PlainSan(position, m, all) == san) {
                ApplyMove(position, m.move, 0);
                found = true;
                break;
            }
        }
        if (!found) {
            // Does not stop the test: the caller gets the position reached so far.
            ADD_FAILURE() << "no move " << san;
            break;
        }
    }
    return position;
}

struct TestGame {
    std::string white = "White, W.";
    std::string black = "Black, B.";
    std::string event = "Test";
    std::string date = "2020.01.01";
    std::string result = "*";
    std::string fen;  // empty: the initial position
    std::string whiteElo, blackElo;
    std::vector<std::string> moves;
};

inline std::string PgnOf(const TestGame& g) {
    std::string text = "[Event \"" + g.event + "\"]\n[Site \"?\"]\n[Date \"" + g.date +
                       "\"]\n[Round \"?\"]\n[White \"" + g.white + "\"]\n[Black \"" + g.black +
                       "\"]\n[Result \"" + g.result + "\"]\n";
    if (!g.whiteElo.empty()) text += "[WhiteElo \"" + g.whiteElo + "\"]\n";
    if (!g.blackElo.empty()) text += "[BlackElo \"" + g.blackElo + "\"]\n";
    bool blackFirst = false;
    if (!g.fen.empty()) {
        text += "[SetUp \"1\"]\n[FEN \"" + g.fen + "\"]\n";
        // Only the side-to-move field of a FEN can be a lone "b" between spaces.
        blackFirst = g.fen.find(" b ") != std::string::npos;
    }
    text += "\n";
    int column = 0;
    for (std::size_t i = 0; i < g.moves.size(); ++i) {
        // When Black starts, everything shifts by one half-move: the first move is written "1...
        // Kd6" and the second, at ply 2, gets "2. ".
        const std::size_t ply = i + (blackFirst ? 1 : 0);
        std::string token;
        if (ply % 2 == 0) token = std::to_string(ply / 2 + 1) + ". ";
        if (i == 0 && blackFirst) token = "1... ";
        token += g.moves[i];
        // The number and its move form one token and are never split. At column 75, "Nf3" still
        // fits (78) and "Nxd4" starts a new line (79).
        if (column + static_cast<int>(token.size()) > 78) {
            text += "\n";
            column = 0;
        } else if (column > 0) {
            text += " ";
            ++column;
        }
        text += token;
        column += static_cast<int>(token.size());
    }
    text += (column > 0 ? " " : "") + g.result + "\n\n";
    return text;
}

// A game of random legal moves from the position, `plies` long or until it ends.
inline std::vector<std::string> RandomMoves(Position position, int plies, std::mt19937& random) {
    std::vector<std::string> moves;
    for (int i = 0; i < plies; ++i) {
        const auto all = TrialLegalMoves(position);
        // Mate or stalemate ends the game early, so the list may be shorter than `plies`.
        if (all.empty()) break;
        const auto& m = all[random() % all.size()];
        // Spelled before the move is applied, as `all` describes the position before it.
        moves.push_back(PlainSan(position, m, all));
        ApplyMove(position, m.move, 0);
    }
    return moves;
}

}  // namespace qor::reference_test
