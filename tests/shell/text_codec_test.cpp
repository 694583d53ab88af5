/*
 * Checks the conversions between Windows-1252 bytes and QString, the decoding of path texts, and
 * the change of Windows file filters into Qt ones.
 */
#include "shell/text_codec.h"

#include <gtest/gtest.h>

#include "shell/qt_platform.h"

namespace qor {
namespace {

TEST(ShellTextCodec, AccentedNamesAndTheHighControlRange) {
    struct Case {
        std::string bytes;
        QString text;
    };
    const Case cases[] = {
        {"Fran\xE7"
         "ais",
         QString::fromUtf8("Français")},
        {"Mat\xE9riel", QString::fromUtf8("Matériel")},
        {"Espa\xF1ol", QString::fromUtf8("Español")},
        {"M\xFCller", QString::fromUtf8("Müller")},
        {"\x80 \x8A\x8C\x8E \x9A\x9C\x9E\x9F", QString::fromUtf8("€ ŠŒŽ šœžŸ")},
        {"\x93quoted\x94 \x96 \x97 \x85", QString::fromUtf8("“quoted” – — …")},
        {"\xAB=\xBB", QString::fromUtf8("«=»")},
        {"\xA0", QString(QChar(0xA0))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromCp1252(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(ToCp1252(c.text), c.bytes) << c.bytes;
    }
}

TEST(ShellTextCodec, EveryByteSurvivesARoundTrip) {
    std::string all;
    // Starts at 1, leaving out the null byte. Bytes such as 0x81 have no character in
    // Windows-1252, yet they must come back unchanged too.
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
}

TEST(ShellTextCodec, CharactersOutsideTheCodePageAreFoldedOrBecomeQuestionMarks) {
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Ж♞ ok")), "?N ok");
    // The ő becomes ö (0xF6), while đ and ć lose their marks; the dash has its own byte, 0x96.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Đorđević – Benkő")), "Dordevic \x96 Benk\xf6");
    // The emoji takes two UTF-16 units in a QString but gives a single question mark.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a😀b")), "a?b");
}

TEST(ShellTextCodec, PathTextsAreUtf8WhenTheyCanBe) {
    EXPECT_EQ(FromPathText("/home/anne/Parties fran\xC3\xA7"
                           "aises/g1.qor"),
              QString::fromUtf8("/home/anne/Parties françaises/g1.qor"));
    // 0xE7 followed by a plain letter is not valid UTF-8, so the text is read as Windows-1252.
    EXPECT_EQ(FromPathText("C:\\Fran\xE7"
                           "ais.qor"),
              QString::fromUtf8("C:\\Français.qor"));
    EXPECT_EQ(FromPathText("QOR Chess : /tmp/a.qor"), QString("QOR Chess : /tmp/a.qor"));
}

TEST(ShellFileFilter, WindowsFiltersBecomeQtFilters) {
    struct Case {
        std::string filter;
        QString expected;
    };
    // An extension is listed in both cases but not twice: "*.txt;*.TXT" stays two patterns. "*.*"
    // becomes "*", which in Qt also matches names without a dot.
    const Case cases[] = {
        {"Games (*.qor)|*.qor", "Games (*.qor *.QOR)"},
        {"Games (*.qor)|*.qor|All (*.*)|*.*", "Games (*.qor *.QOR);;All (*)"},
        {"PGN  (*.PGN)|*.PGN", "PGN (*.PGN *.pgn)"},
        {"Text|*.txt;*.TXT", "Text (*.txt *.TXT)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileFilter(c.filter), c.expected) << c.filter;
}

}  // namespace
}  // namespace qor
