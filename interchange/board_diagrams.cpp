/*
 * Both diagrams walk the board from the top row down, turn the code of each square into one
 * character and collect the finished rows in a TextLines. TextDiagram takes its letters from a
 * fixed string indexed by code, while FigurineDiagram needs a table that ReadTranslationTable has
 * built from a file's bytes. A code or table entry without a character shows as "?".
 */
#include "interchange/board_diagrams.h"

#include "core/notation.h"
#include "interchange/text_lines.h"
#include "storage/text_file.h"

namespace qor {

namespace {

// Indexed by piece code: 0 is the blank of an empty square, 1 to 6 are White's pieces and 7 to 12
// Black's, in the same order.
constexpr std::string_view kPieceLetters = " PRNBQKPRNBQK";
constexpr std::string_view kBorderLine = "  ---------------------------------";

char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Characters of the line beyond N are ignored.
template <std::size_t N>
void Fill(std::array<char, N>& target, std::string_view line) {
    for (std::size_t i = 0; i < N; ++i)
        target[i] = i < line.size() ? line[i] : '?';
}

}  // namespace

std::string TextDiagram(const Position& position, MoveLanguage language) {
    TextLines lines;
    lines.Add(std::string(kBorderLine));
    for (int rank = 8; rank >= 1; --rank) {
        std::string line = std::to_string(rank) + " |";
        for (int file = 1; file <= 8; ++file) {
            const PieceCode p = position.At(file, rank);
            char letter = p < kPieceLetters.size() ? kPieceLetters[p] : '?';
            if (letter != ' ' && letter != '?') letter = DisplayLetter(language, letter);
            // Lowering comes after the translation, because DisplayLetter is given the capital
            // letter.
            if (IsBlackPiece(p)) letter = LowerCase(letter);
            line += ' ';
            line += letter;
            line += ' ';
            line += file == 8 ? '|' : ' ';
        }
        lines.Add(line);
        if (rank > 1) lines.Add("  |---+---+---+---+---+---+---+---|");
    }
    lines.Add(std::string(kBorderLine));
    lines.Add("    a   b   c   d   e   f   g   h");
    return lines.Text();
}

std::optional<TranslationTable> ReadTranslationTable(std::string_view bytes) {
    const auto lines = SplitLines(bytes);
    if (lines.size() < 4) return std::nullopt;
    TranslationTable table;
    Fill(table.light, lines[1]);
    Fill(table.dark, lines[2]);
    Fill(table.border, lines[3]);
    return table;
}

std::string FigurineDiagram(const Position& position, const TranslationTable& table,
                            const FigurineOptions& options) {
    const auto& b = table.border;
    TextLines lines;
    if (options.border) lines.Add(std::string(1, b[5]) + std::string(8, b[1]) + b[6]);
    for (int row = 0; row < 8; ++row) {
        std::string line;
        if (options.border) line += b[3];
        for (int column = 0; column < 8; ++column) {
            // With Black at the bottom, row 0 and column 0 give file 8 and rank 1, so h1 is drawn
            // top left.
            const int file = options.blackAtBottom ? 8 - column : column + 1;
            const int rank = options.blackAtBottom ? row + 1 : 8 - row;
            int code = position.At(file, rank);
            // Columns are counted as drawn, so the left half stays the left half on a turned
            // board.
            if (options.reversedKnights && column < 4) {
                if (code == piece::WhiteKnight) code = 13;
                if (code == piece::BlackKnight) code = 14;
            }
            // a1 gives 1 + 1 = 2, which is even and so dark.
            const bool dark = (file + rank) % 2 == 0;
            const auto& chars = dark ? table.dark : table.light;
            line += code < 15 ? chars[static_cast<std::size_t>(code)] : '?';
        }
        if (options.border) line += b[4];
        lines.Add(line);
    }
    if (options.border) lines.Add(std::string(1, b[7]) + std::string(8, b[2]) + b[8]);
    return lines.Text();
}

}  // namespace qor
