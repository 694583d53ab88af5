// The games of a PGN file as plain move tokens, and the one legal move a token names: enough
// to replay the benchmark games in tests of the rules without the importer.
#pragma once

#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/movegen.h"

namespace qor::test_support {

inline int PromotedTypeOf(char letter) {
    switch (letter) {
        case 'Q':
            return 5;
        case 'R':
            return 2;
        case 'B':
            return 4;
        case 'N':
            return 3;
        default:
            return 0;
    }
}

// The one legal move a short-algebraic token names, if exactly one fits.
inline std::optional<LegalMove> MatchToken(const std::vector<LegalMove>& moves, std::string token) {
    while (!token.empty() && std::string_view("+#!?").find(token.back()) != std::string::npos)
        token.pop_back();
    std::optional<LegalMove> found;
    int matches = 0;
    auto consider = [&](const LegalMove& m) {
        found = m;
        ++matches;
    };
    if (token == "O-O" || token == "O-O-O") {
        const MoveKind kind = token == "O-O" ? MoveKind::CastleKingSide : MoveKind::CastleQueenSide;
        for (const LegalMove& m : moves)
            if (m.move.Kind == kind) consider(m);
        return matches == 1 ? found : std::nullopt;
    }
    int promoted = 0;
    if (const auto eq = token.find('='); eq != std::string::npos && eq + 1 < token.size()) {
        promoted = PromotedTypeOf(token[eq + 1]);
        token.resize(eq);
    }
    int pieceType = 1;
    if (!token.empty() && std::string_view("RNBQK").find(token[0]) != std::string::npos) {
        pieceType = static_cast<int>(std::string_view(" PRNBQK").find(token[0]));
        token.erase(0, 1);
    }
    if (token.size() < 2) return std::nullopt;
    const int toFile = token[token.size() - 2] - 'a' + 1;
    const int toRank = token[token.size() - 1] - '0';
    const std::string hint = token.substr(0, token.size() - 2);
    for (const LegalMove& m : moves) {
        if (PieceType(m.piece) != pieceType || m.move.ToFile != toFile || m.move.ToRank != toRank)
            continue;
        if (PromotedType(m.move.Kind) != promoted) continue;
        bool fits = true;
        for (char c : hint) {
            if (c >= 'a' && c <= 'h') fits = fits && m.move.FromFile == c - 'a' + 1;
            if (c >= '1' && c <= '8') fits = fits && m.move.FromRank == c - '0';
        }
        if (fits) consider(m);
    }
    return matches == 1 ? found : std::nullopt;
}

// A game of the file: its set-up start (empty for the initial position) and its move tokens.
struct FileGame {
    std::string fen;
    std::vector<std::string> moves;
};

// The file's games: tags other than the FEN, comments, variations, move numbers and
// annotation glyphs left out.
inline std::vector<FileGame> GamesOf(std::istream& in) {
    std::vector<FileGame> games(1);
    std::string line;
    int braces = 0, parentheses = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (braces == 0 && line.starts_with("[FEN \"")) {
            games.back().fen = line.substr(6, line.rfind('"') - 6);
            continue;
        }
        if (braces == 0 && !line.empty() && line[0] == '[') continue;
        std::string cleaned;
        for (char c : line) {
            if (c == '{')
                ++braces;
            else if (c == '}')
                --braces;
            else if (braces > 0)
                continue;
            else if (c == ';')
                break;
            else if (c == '(')
                ++parentheses;
            else if (c == ')')
                --parentheses;
            else if (parentheses == 0)
                cleaned += c;
        }
        std::istringstream words(cleaned);
        for (std::string word; words >> word;) {
            if (word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*") {
                games.emplace_back();
                continue;
            }
            if (word[0] == '$') continue;
            const auto dots = word.find_last_of('.');
            if (dots != std::string::npos) word.erase(0, dots + 1);
            if (!word.empty()) games.back().moves.push_back(word);
        }
    }
    if (games.back().moves.empty()) games.pop_back();
    return games;
}

}  // namespace qor::test_support
