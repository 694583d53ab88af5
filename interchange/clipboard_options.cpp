/*
 * Converts the option boxes to their two stored characters and back. Both directions must use the
 * same bit for the same box, or saved settings would come back under other boxes.
 */
#include "interchange/clipboard_options.h"

namespace qor {

namespace {

bool Bit(char c, int bit) {
    // The base value 96 is 64 + 32, so it never touches the bits 1 to 16 tested here and need not
    // be subtracted first.
    return (static_cast<unsigned char>(c) & bit) != 0;
}

char Character(std::initializer_list<std::pair<bool, int>> boxes) {
    // With pgnComment and semicolonsComment ticked this gives 96 + 1 + 4 = 101, the letter "e".
    int value = 96;
    for (const auto& [ticked, bit] : boxes) {
        if (ticked) value += bit;
    }
    return static_cast<char>(value);
}

}  // namespace

ClipboardBoxes BoxesFromCharacters(const std::array<char, 2>& characters) {
    const char first = characters[0];
    const char second = characters[1];
    ClipboardBoxes boxes;
    boxes.pgnComment = Bit(first, 1);
    boxes.newlinesComment = Bit(first, 2);
    boxes.semicolonsComment = Bit(first, 4);
    boxes.variationGameComment = Bit(first, 8);
    boxes.variationNumbers = Bit(first, 16);
    boxes.appletCalls = Bit(second, 1);
    boxes.fullGbr = Bit(second, 2);
    boxes.variationComments = Bit(second, 4);
    return boxes;
}

std::array<char, 2> CharactersFromBoxes(const ClipboardBoxes& boxes) {
    return {Character({{boxes.pgnComment, 1},
                       {boxes.newlinesComment, 2},
                       {boxes.semicolonsComment, 4},
                       {boxes.variationGameComment, 8},
                       {boxes.variationNumbers, 16}}),
            Character({{boxes.appletCalls, 1}, {boxes.fullGbr, 2}, {boxes.variationComments, 4}})};
}

}  // namespace qor
