/*
 * Turns a Unicode character into the Windows-1252 bytes that stand for it. The character's own
 * byte is asked for first; failing that, three sources of folded forms are tried in turn: a
 * directly indexed table for U+0100 to U+017F, a rule that drops combining marks, and a sorted
 * table searched by bisection. Results are views into storage that lasts as long as the program,
 * either string literals or a static table of bytes, so callers neither own nor free them. An
 * empty view means the character is dropped, while nullopt means no form is known, and the two
 * must be kept apart.
 */
#include "core/character_folding.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/text_encoding.h"

namespace qor {

namespace {

// Latin Extended-A, U+0100 to U+017F, one form per character, the code page's own bytes
// where it has the letter (Œ, Š, Ÿ, Ž and their small forms).
constexpr std::array<std::string_view, 128> kLatinExtendedA = {
    "A",    "a",    "A",    "a",    "A", "a",    "C",    "c",  // U+0100
    "C",    "c",    "C",    "c",    "C", "c",    "D",    "d",  // U+0108
    "D",    "d",    "E",    "e",    "E", "e",    "E",    "e",  // U+0110
    "E",    "e",    "E",    "e",    "G", "g",    "G",    "g",  // U+0118
    "G",    "g",    "G",    "g",    "H", "h",    "H",    "h",  // U+0120
    "I",    "i",    "I",    "i",    "I", "i",    "I",    "i",  // U+0128
    "I",    "i",    "IJ",   "ij",   "J", "j",    "K",    "k",  // U+0130
    "k",    "L",    "l",    "L",    "l", "L",    "l",    "L",  // U+0138
    "l",    "L",    "l",    "N",    "n", "N",    "n",    "N",  // U+0140
    "n",    "'n",   "N",    "n",    "O", "o",    "O",    "o",  // U+0148
    "\xD6", "\xF6", "\x8C", "\x9C", "R", "r",    "R",    "r",  // U+0150
    "R",    "r",    "S",    "s",    "S", "s",    "S",    "s",  // U+0158
    "\x8A", "\x9A", "T",    "t",    "T", "t",    "T",    "t",  // U+0160
    "U",    "u",    "U",    "u",    "U", "u",    "U",    "u",  // U+0168
    "\xDC", "\xFC", "U",    "u",    "W", "w",    "Y",    "y",  // U+0170
    "\x9F", "Z",    "z",    "Z",    "z", "\x8E", "\x9E", "s",  // U+0178
};

// One entry of the sorted table. An entry for U+0100 to U+017F or U+0300 to U+036F would have no
// effect, because FoldedForm answers for those ranges before it searches here.
struct Fold {
    // The search key; it must be greater than the code of the entry before it.
    char32_t code;
    // Windows-1252 bytes, not UTF-8, from none to three of them: U+200B gives "", U+2194 gives
    // "<->". It views a literal, so it can be handed out without a copy.
    std::string_view form;
};

// Everything else that is folded, sorted by code: the letters of Latin Extended-B and
// Latin Extended Additional (Vietnamese among them) without their marks, spaces, dashes,
// quotes and primes, arrows and signs of comparison, the figurine pieces as their letters and
// the two evaluation signs the code page lacks.
constexpr Fold kFolds[] = {
    {0x0180, "b"},    {0x0181, "B"},   {0x018F, "E"},    {0x01A0, "O"},    {0x01A1, "o"},
    {0x01AF, "U"},    {0x01B0, "u"},   {0x01CD, "A"},    {0x01CE, "a"},    {0x01CF, "I"},
    {0x01D0, "i"},    {0x01D1, "O"},   {0x01D2, "o"},    {0x01D3, "U"},    {0x01D4, "u"},
    {0x01D5, "U"},    {0x01D6, "u"},   {0x01D7, "U"},    {0x01D8, "u"},    {0x01D9, "U"},
    {0x01DA, "u"},    {0x01DB, "U"},   {0x01DC, "u"},    {0x01DE, "A"},    {0x01DF, "a"},
    {0x01E0, "A"},    {0x01E1, "a"},   {0x01E6, "G"},    {0x01E7, "g"},    {0x01E8, "K"},
    {0x01E9, "k"},    {0x01EA, "O"},   {0x01EB, "o"},    {0x01EC, "O"},    {0x01ED, "o"},
    {0x01F0, "j"},    {0x01F4, "G"},   {0x01F5, "g"},    {0x01F8, "N"},    {0x01F9, "n"},
    {0x01FA, "A"},    {0x01FB, "a"},   {0x0200, "A"},    {0x0201, "a"},    {0x0202, "A"},
    {0x0203, "a"},    {0x0204, "E"},   {0x0205, "e"},    {0x0206, "E"},    {0x0207, "e"},
    {0x0208, "I"},    {0x0209, "i"},   {0x020A, "I"},    {0x020B, "i"},    {0x020C, "O"},
    {0x020D, "o"},    {0x020E, "O"},   {0x020F, "o"},    {0x0210, "R"},    {0x0211, "r"},
    {0x0212, "R"},    {0x0213, "r"},   {0x0214, "U"},    {0x0215, "u"},    {0x0216, "U"},
    {0x0217, "u"},    {0x0218, "S"},   {0x0219, "s"},    {0x021A, "T"},    {0x021B, "t"},
    {0x021E, "H"},    {0x021F, "h"},   {0x0226, "A"},    {0x0227, "a"},    {0x0228, "E"},
    {0x0229, "e"},    {0x022A, "O"},   {0x022B, "o"},    {0x022C, "O"},    {0x022D, "o"},
    {0x022E, "O"},    {0x022F, "o"},   {0x0230, "O"},    {0x0231, "o"},    {0x0232, "Y"},
    {0x0233, "y"},    {0x0259, "e"},   {0x02B9, "'"},    {0x02BA, "\""},   {0x02BB, "'"},
    {0x02BC, "'"},    {0x02C8, "'"},   {0x02D0, ":"},    {0x1E00, "A"},    {0x1E01, "a"},
    {0x1E02, "B"},    {0x1E03, "b"},   {0x1E04, "B"},    {0x1E05, "b"},    {0x1E06, "B"},
    {0x1E07, "b"},    {0x1E08, "C"},   {0x1E09, "c"},    {0x1E0A, "D"},    {0x1E0B, "d"},
    {0x1E0C, "D"},    {0x1E0D, "d"},   {0x1E0E, "D"},    {0x1E0F, "d"},    {0x1E10, "D"},
    {0x1E11, "d"},    {0x1E12, "D"},   {0x1E13, "d"},    {0x1E14, "E"},    {0x1E15, "e"},
    {0x1E16, "E"},    {0x1E17, "e"},   {0x1E18, "E"},    {0x1E19, "e"},    {0x1E1A, "E"},
    {0x1E1B, "e"},    {0x1E1C, "E"},   {0x1E1D, "e"},    {0x1E1E, "F"},    {0x1E1F, "f"},
    {0x1E20, "G"},    {0x1E21, "g"},   {0x1E22, "H"},    {0x1E23, "h"},    {0x1E24, "H"},
    {0x1E25, "h"},    {0x1E26, "H"},   {0x1E27, "h"},    {0x1E28, "H"},    {0x1E29, "h"},
    {0x1E2A, "H"},    {0x1E2B, "h"},   {0x1E2C, "I"},    {0x1E2D, "i"},    {0x1E2E, "I"},
    {0x1E2F, "i"},    {0x1E30, "K"},   {0x1E31, "k"},    {0x1E32, "K"},    {0x1E33, "k"},
    {0x1E34, "K"},    {0x1E35, "k"},   {0x1E36, "L"},    {0x1E37, "l"},    {0x1E38, "L"},
    {0x1E39, "l"},    {0x1E3A, "L"},   {0x1E3B, "l"},    {0x1E3C, "L"},    {0x1E3D, "l"},
    {0x1E3E, "M"},    {0x1E3F, "m"},   {0x1E40, "M"},    {0x1E41, "m"},    {0x1E42, "M"},
    {0x1E43, "m"},    {0x1E44, "N"},   {0x1E45, "n"},    {0x1E46, "N"},    {0x1E47, "n"},
    {0x1E48, "N"},    {0x1E49, "n"},   {0x1E4A, "N"},    {0x1E4B, "n"},    {0x1E4C, "O"},
    {0x1E4D, "o"},    {0x1E4E, "O"},   {0x1E4F, "o"},    {0x1E50, "O"},    {0x1E51, "o"},
    {0x1E52, "O"},    {0x1E53, "o"},   {0x1E54, "P"},    {0x1E55, "p"},    {0x1E56, "P"},
    {0x1E57, "p"},    {0x1E58, "R"},   {0x1E59, "r"},    {0x1E5A, "R"},    {0x1E5B, "r"},
    {0x1E5C, "R"},    {0x1E5D, "r"},   {0x1E5E, "R"},    {0x1E5F, "r"},    {0x1E60, "S"},
    {0x1E61, "s"},    {0x1E62, "S"},   {0x1E63, "s"},    {0x1E64, "S"},    {0x1E65, "s"},
    {0x1E66, "S"},    {0x1E67, "s"},   {0x1E68, "S"},    {0x1E69, "s"},    {0x1E6A, "T"},
    {0x1E6B, "t"},    {0x1E6C, "T"},   {0x1E6D, "t"},    {0x1E6E, "T"},    {0x1E6F, "t"},
    {0x1E70, "T"},    {0x1E71, "t"},   {0x1E72, "U"},    {0x1E73, "u"},    {0x1E74, "U"},
    {0x1E75, "u"},    {0x1E76, "U"},   {0x1E77, "u"},    {0x1E78, "U"},    {0x1E79, "u"},
    {0x1E7A, "U"},    {0x1E7B, "u"},   {0x1E7C, "V"},    {0x1E7D, "v"},    {0x1E7E, "V"},
    {0x1E7F, "v"},    {0x1E80, "W"},   {0x1E81, "w"},    {0x1E82, "W"},    {0x1E83, "w"},
    {0x1E84, "W"},    {0x1E85, "w"},   {0x1E86, "W"},    {0x1E87, "w"},    {0x1E88, "W"},
    {0x1E89, "w"},    {0x1E8A, "X"},   {0x1E8B, "x"},    {0x1E8C, "X"},    {0x1E8D, "x"},
    {0x1E8E, "Y"},    {0x1E8F, "y"},   {0x1E90, "Z"},    {0x1E91, "z"},    {0x1E92, "Z"},
    {0x1E93, "z"},    {0x1E94, "Z"},   {0x1E95, "z"},    {0x1E96, "h"},    {0x1E97, "t"},
    {0x1E98, "w"},    {0x1E99, "y"},   {0x1E9E, "\xDF"}, {0x1EA0, "A"},    {0x1EA1, "a"},
    {0x1EA2, "A"},    {0x1EA3, "a"},   {0x1EA4, "A"},    {0x1EA5, "a"},    {0x1EA6, "A"},
    {0x1EA7, "a"},    {0x1EA8, "A"},   {0x1EA9, "a"},    {0x1EAA, "A"},    {0x1EAB, "a"},
    {0x1EAC, "A"},    {0x1EAD, "a"},   {0x1EAE, "A"},    {0x1EAF, "a"},    {0x1EB0, "A"},
    {0x1EB1, "a"},    {0x1EB2, "A"},   {0x1EB3, "a"},    {0x1EB4, "A"},    {0x1EB5, "a"},
    {0x1EB6, "A"},    {0x1EB7, "a"},   {0x1EB8, "E"},    {0x1EB9, "e"},    {0x1EBA, "E"},
    {0x1EBB, "e"},    {0x1EBC, "E"},   {0x1EBD, "e"},    {0x1EBE, "E"},    {0x1EBF, "e"},
    {0x1EC0, "E"},    {0x1EC1, "e"},   {0x1EC2, "E"},    {0x1EC3, "e"},    {0x1EC4, "E"},
    {0x1EC5, "e"},    {0x1EC6, "E"},   {0x1EC7, "e"},    {0x1EC8, "I"},    {0x1EC9, "i"},
    {0x1ECA, "I"},    {0x1ECB, "i"},   {0x1ECC, "O"},    {0x1ECD, "o"},    {0x1ECE, "O"},
    {0x1ECF, "o"},    {0x1ED0, "O"},   {0x1ED1, "o"},    {0x1ED2, "O"},    {0x1ED3, "o"},
    {0x1ED4, "O"},    {0x1ED5, "o"},   {0x1ED6, "O"},    {0x1ED7, "o"},    {0x1ED8, "O"},
    {0x1ED9, "o"},    {0x1EDA, "O"},   {0x1EDB, "o"},    {0x1EDC, "O"},    {0x1EDD, "o"},
    {0x1EDE, "O"},    {0x1EDF, "o"},   {0x1EE0, "O"},    {0x1EE1, "o"},    {0x1EE2, "O"},
    {0x1EE3, "o"},    {0x1EE4, "U"},   {0x1EE5, "u"},    {0x1EE6, "U"},    {0x1EE7, "u"},
    {0x1EE8, "U"},    {0x1EE9, "u"},   {0x1EEA, "U"},    {0x1EEB, "u"},    {0x1EEC, "U"},
    {0x1EED, "u"},    {0x1EEE, "U"},   {0x1EEF, "u"},    {0x1EF0, "U"},    {0x1EF1, "u"},
    {0x1EF2, "Y"},    {0x1EF3, "y"},   {0x1EF4, "Y"},    {0x1EF5, "y"},    {0x1EF6, "Y"},
    {0x1EF7, "y"},    {0x1EF8, "Y"},   {0x1EF9, "y"},    {0x2002, " "},    {0x2003, " "},
    {0x2004, " "},    {0x2005, " "},   {0x2006, " "},    {0x2007, " "},    {0x2008, " "},
    {0x2009, " "},    {0x200A, " "},   {0x200B, ""},     {0x200C, ""},     {0x200D, ""},
    {0x200E, ""},     {0x200F, ""},    {0x2010, "-"},    {0x2011, "-"},    {0x2012, "-"},
    {0x2015, "\x97"}, {0x2016, "||"},  {0x201B, "'"},    {0x201F, "\""},   {0x2024, "."},
    {0x2025, ".."},   {0x2027, "-"},   {0x202F, "\xA0"}, {0x2032, "'"},    {0x2033, "\""},
    {0x2035, "'"},    {0x2036, "\""},  {0x2043, "-"},    {0x2044, "/"},    {0x205F, " "},
    {0x2060, ""},     {0x2190, "<-"},  {0x2192, "->"},   {0x2194, "<->"},  {0x21D2, "=>"},
    {0x2212, "-"},    {0x2213, "-/+"}, {0x2215, "/"},    {0x2219, "\xB7"}, {0x2248, "~"},
    {0x2260, "!="},   {0x2264, "<="},  {0x2265, ">="},   {0x2654, "K"},    {0x2655, "Q"},
    {0x2656, "R"},    {0x2657, "B"},   {0x2658, "N"},    {0x2659, "P"},    {0x265A, "K"},
    {0x265B, "Q"},    {0x265C, "R"},   {0x265D, "B"},    {0x265E, "N"},    {0x265F, "P"},
    {0x2A71, "=/+"},  {0x2A72, "+/="}, {0xFEFF, ""},
};

// Compares each entry with its predecessor while compiling, so the check costs nothing when the
// program runs.
constexpr bool IsSorted() {
    // Starts at 1 because entry 0 has no predecessor. The >= rejects equal codes as well as
    // falling ones: with a duplicate, the search would find the first entry and the second would
    // be dead.
    for (std::size_t i = 1; i < std::size(kFolds); ++i)
        if (kFolds[i - 1].code >= kFolds[i].code) return false;
    return true;
}
// A new entry put in the wrong place stops the build here; otherwise the bisection could step past
// codes that are in the table and report them as unknown.
static_assert(IsSorted(), "the fold table is searched by halves");

// The byte of a Windows-1252 character as a text of one character.
std::string_view OwnByte(unsigned char byte) {
    // A view needs a character that outlives the call, which the parameter does not, so each byte
    // value gets a lasting cell here. The table is static and filled once, on the first call.
    static const std::array<char, 256> bytes = [] {
        std::array<char, 256> all{};
        // Cell i holds byte i, so the byte itself serves as the index. The counter is wider than a
        // byte, since one of 8 bits would wrap from 255 to 0 and never end the loop.
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<char>(i);
        return all;
    }();
    // The length is given outright because the cells are not terminated strings: byte 0 is a text
    // of one character too, and the next cell follows directly.
    return {&bytes[byte], 1};
}

// Looks only at the folding rules and does not ask whether the code page has the character itself;
// both callers settle that separately.
std::optional<std::string_view> FoldedForm(char32_t code) {
    // The offset into the block is the index: U+0142 (ł) gives 0x42, entry 66, which is "l". The
    // table must keep all 128 entries in code order; one left out would shift those after it and
    // leave an empty form at the end, which reads as "drop this character".
    if (code >= 0x0100 && code <= 0x017F) return kLatinExtendedA[code - 0x0100];
    // Combining marks of decomposed text: the letter before them stays, the mark goes.
    if (code >= 0x0300 && code <= 0x036F) return std::string_view();
    // Finds the first entry whose code is not below the one sought, which need not be a match:
    // U+2191 is not in the table and lands on U+2192.
    const auto* found = std::lower_bound(std::begin(kFolds), std::end(kFolds), code,
                                         [](const Fold& f, char32_t c) { return f.code < c; });
    // The end test must come first, since a code above the last entry, U+FEFF, leaves nothing to
    // dereference. The equality test turns away near hits such as U+2191.
    if (found != std::end(kFolds) && found->code == code) return found->form;
    return std::nullopt;
}

}  // namespace

// The own byte takes precedence over any fold. U+0151 (ő) has none and becomes "\xF6", the byte of
// ö.
std::optional<std::string_view> Windows1252FormOf(char32_t code) {
    // The condition tests whether there is a byte, not its value, so a byte of 0 still counts as
    // found.
    if (const std::optional<unsigned char> own = Windows1252OfUnicode(code)) return OwnByte(*own);
    return FoldedForm(code);
}

// Characters folded to nothing count as well, because an empty form is still a form: U+200B gives
// true, a character with no known form false.
bool IsFolded(char32_t code) {
    // The first test is needed because the Latin Extended-A table also lists letters the code page
    // has, such as U+0160 (Š); by the second test alone they would pass for folded. The order of
    // precedence must stay the same as in Windows1252FormOf, or the two would disagree.
    return !Windows1252OfUnicode(code).has_value() && FoldedForm(code).has_value();
}

}  // namespace qor
