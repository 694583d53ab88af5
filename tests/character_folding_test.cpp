// Characters outside Windows-1252 folded to their closest form: every letter of Latin
// Extended-A keeps its letter and its case, typographic signs their look, and only what has
// no form at all becomes "?".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/character_folding.h"
#include "core/text_encoding.h"
#include "interchange/pgn_encoding.h"

namespace qor {
namespace {

bool IsCapital(char32_t code) {
    if (code <= 0x137) return code % 2 == 0;
    if (code >= 0x139 && code <= 0x148) return code % 2 == 1;
    if (code >= 0x14A && code <= 0x177) return code % 2 == 0;
    if (code == 0x178) return true;
    if (code >= 0x179 && code <= 0x17E) return code % 2 == 1;
    return false;  // ĸ and ſ are small letters
}

bool IsCapitalByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
           c == 0x8C || c == 0x8E || c == 0x9F;
}
bool IsSmallByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7) || c == 0x9A || c == 0x9C ||
           c == 0x9E;
}

TEST(CharacterFolding, EveryLatinExtendedALetterKeepsItsLetterAndCase) {
    std::string utf8;
    for (char32_t code = 0x0100; code <= 0x017F; ++code) {
        SCOPED_TRACE(static_cast<unsigned>(code));
        AppendUtf8(utf8, code);
        const std::optional<std::string_view> form = Windows1252FormOf(code);
        ASSERT_TRUE(form.has_value());
        ASSERT_FALSE(form->empty());
        if (code == 0x0149) {  // ŉ, an apostrophe and n
            EXPECT_EQ(*form, "'n");
            continue;
        }
        for (char c : *form) {
            const auto byte = static_cast<unsigned char>(c);
            if (IsCapital(code)) {
                EXPECT_TRUE(IsCapitalByte(byte)) << *form;
            } else {
                EXPECT_TRUE(IsSmallByte(byte)) << *form;
            }
        }
    }
    // A name of all of them comes through without a "?"; the seven the code page has are
    // its own bytes, the rest are counted as folded.
    std::vector<std::size_t> folded;
    const std::string text = Windows1252FromFileBytes(utf8, &folded);
    EXPECT_EQ(text.find('?'), std::string::npos) << text;
    EXPECT_EQ(folded.size(), 128u - 7u);
}

TEST(CharacterFolding, GivesTheClosestForm) {
    struct Case {
        char32_t code;
        std::string form;
    };
    const Case cases[] = {
        {0x0110, "D"},    {0x0111, "d"},    {0x0107, "c"},    {0x0151, "\xf6"}, {0x0170, "\xdc"},
        {0x0142, "l"},    {0x015F, "s"},    {0x0131, "i"},    {0x0152, "\x8c"}, {0x0219, "s"},
        {0x021B, "t"},    {0x1EC5, "e"},    {0x01B0, "u"},    {0x2010, "-"},    {0x2212, "-"},
        {0x2015, "\x97"}, {0x201B, "'"},    {0x2032, "'"},    {0x2033, "\""},   {0x2009, " "},
        {0x202F, "\xa0"}, {0x2013, "\x96"}, {0x201C, "\x93"}, {0x2658, "N"},    {0x265B, "Q"},
        {0x2A72, "+/="},  {0x2213, "-/+"},  {0x0301, ""},     {0x200B, ""},     {0x00E9, "\xe9"},
        {'a', "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.code));
        const std::optional<std::string_view> form = Windows1252FormOf(c.code);
        ASSERT_TRUE(form.has_value());
        EXPECT_EQ(*form, c.form);
    }
    EXPECT_FALSE(Windows1252FormOf(0x1F600).has_value());  // an emoji has no form
    EXPECT_FALSE(Windows1252FormOf(0x0416).has_value());   // nor a Cyrillic letter
    EXPECT_TRUE(IsFolded(0x0110));
    EXPECT_FALSE(IsFolded(0x00E9));
    EXPECT_FALSE(IsFolded(0x1F600));
}

}  // namespace
}  // namespace qor
