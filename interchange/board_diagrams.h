// Board diagrams as text: the fixed-pitch text diagram and the figurine diagram drawn with a
// chess font through a character translation file (".tra").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/position.h"
#include "core/session.h"

namespace qor {

// The 18 lines of the text diagram, White at the bottom, piece letters in the language
// (lower case for Black).
std::string TextDiagram(const Position& position, MoveLanguage language);

// A character translation file: line 1 free text; line 2 the characters for square contents
// 0 to 14 on light squares (13 and 14 are the White and Black knights facing the other way);
// line 3 the same on dark squares; line 4 nine border characters (the first unused, then top,
// bottom, left and right edges, then the top-left, top-right, bottom-left and bottom-right
// corners).
struct TranslationTable {
    std::array<char, 15> light{};
    std::array<char, 15> dark{};
    std::array<char, 9> border{};
};

// Reads the bytes of a translation file; lines shorter than their 15 (or 9) characters are
// completed with "?". nullopt when the file has fewer than four lines.
std::optional<TranslationTable> ReadTranslationTable(std::string_view bytes);

inline constexpr std::string_view kTranslationFileFailed =
    "Could not open the TRA file or invalid content";

struct FigurineOptions {
    bool border = true;
    bool blackAtBottom = false;    // any orientation choice but White turns the board round
    bool reversedKnights = false;  // knights in the four left-hand columns face the other way
};

// The figurine diagram, one line per row (with the border lines when asked).
std::string FigurineDiagram(const Position& position, const TranslationTable& table,
                            const FigurineOptions& options);

}  // namespace qor
