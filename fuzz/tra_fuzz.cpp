// A character translation file from outside, read as the figurine diagram reads it, then
// drawn on a few boards in every layout.
//
// The reader takes any bytes: lines of any length (short ones are completed), too few lines
// (refused), bytes above 127. Every diagram drawn from an accepted table must have its fixed
// shape and hold only characters of the table or "?".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/position.h"
#include "fuzz/fuzz_harness.h"
#include "interchange/board_diagrams.h"
#include "storage/text_file.h"

namespace {

using namespace qor;
using fuzz::Finding;

bool InTable(const TranslationTable& table, char c) {
    if (c == '?') return true;
    for (char t : table.light)
        if (t == c) return true;
    for (char t : table.dark)
        if (t == c) return true;
    for (char t : table.border)
        if (t == c) return true;
    return false;
}

void CheckDiagram(const Position& position, const TranslationTable& table,
                  const FigurineOptions& options) {
    const std::string text = FigurineDiagram(position, table, options);
    const auto lines = SplitLines(text);
    const std::size_t rows = options.border ? 10 : 8;
    if (lines.size() != rows) Finding("a diagram of " + std::to_string(lines.size()) + " lines");
    for (std::string_view line : lines) {
        if (line.size() != rows) Finding("a diagram line of " + std::to_string(line.size()));
        for (char c : line) {
            if (!InTable(table, c)) Finding("a character from outside the table");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto table = ReadTranslationTable(bytes);
    if (SplitLines(bytes).size() >= 4 && !table) Finding("a file of four lines refused");
    if (!table) return 0;

    // The initial position, and one holding every code up to 15 (15 and up are "?").
    Position every = InitialPosition();
    for (int i = 0; i < 64; ++i)
        every.Put(i % 8 + 1, i / 8 + 1, static_cast<PieceCode>(i % 16));
    for (const Position& position : {InitialPosition(), every}) {
        for (int layout = 0; layout < 8; ++layout) {
            FigurineOptions options;
            options.border = (layout & 1) != 0;
            options.blackAtBottom = (layout & 2) != 0;
            options.reversedKnights = (layout & 4) != 0;
            CheckDiagram(position, *table, options);
        }
    }
    return 0;
}
