// The eight option boxes of the Copy to Clipboard dialog, kept in the settings file as two
// characters: each starts at 96 and each ticked box adds its bit.
#pragma once

#include <array>

namespace qor {

struct ClipboardBoxes {
    bool pgnComment = true;             // "&& Comment?" beside "&PGN format"
    bool newlinesComment = false;       // "&& Comment?" beside "Moves with &Newlines"
    bool semicolonsComment = false;     // "&& Comment?" beside "Moves with &Semicolons"
    bool variationGameComment = false;  // "&& (Game) Comment?"
    bool variationNumbers = false;      // "Variation #s"
    bool appletCalls = false;           // "Applet calls"
    bool fullGbr = false;               // "Full notation"
    bool variationComments = false;     // "Variation Comments"
    bool operator==(const ClipboardBoxes&) const = default;
};

inline constexpr std::array<char, 2> kDefaultClipboardCharacters{'a', '`'};  // 97 and 96

ClipboardBoxes BoxesFromCharacters(const std::array<char, 2>& characters);
std::array<char, 2> CharactersFromBoxes(const ClipboardBoxes& boxes);

// The "Format" radio group of the board image.
enum class BoardImageFormat { Bitmap = 0, Text = 1, Figurine = 2, FigurineNoBorder = 3 };

}  // namespace qor
