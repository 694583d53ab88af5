// The short form read from a game file against its long form: what a short form of the move
// may look like, and the damage that makes it say another move. A game file with such a
// short form loads with the move's own short form in its place, so that its PGN is SAN and
// reads back; the quick reader of the game line leaves it out.
#include <gtest/gtest.h>

#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "storage/game_line_summary.h"
#include "storage/short_form_fit.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

TEST(ShortFormFit, AcceptsTheFormsOfTheMoveAndRefusesOthers) {
    struct Case {
        const char* shortForm;
        const char* longForm;
        bool fits;
    };
    for (const Case& c : {
             Case{" e4", " e2-e4", true},
             {"Nf3", "Ng1-f3", true},
             {"Ngf3", "Ng1-f3", true},
             {"N1f3", "Ng1-f3", true},
             {"Ng1f3", "Ng1-f3", true},
             {"Nxd4", "Nf3xd4", true},
             {" cxd4", " c5xd4", true},
             {" exd6 e.p.", " e5xd6 e.p.", true},
             {" cxb8 =N", " c7xb8 =N", true},
             {" e8 =Q +", " e7-e8 =Q +", true},
             {"Qh4 +", "Qd8-h4 #", true},
             {" O-O", " O-O", true},
             {" O-O-O +", " O-O-O +", true},
             // Damage.
             {" czd4", " c5xd4", false},
             {"N!d4", "Nf3xd4", false},
             {" e5", " e2-e4", false},
             {"Bf3", "Ng1-f3", false},
             {"Nxf3", "Ng1-f3", false},
             {"Nf3", "Ne1xf3", false},
             {" dxd4", " c5xd4", false},
             {" xd4", " c5xd4", false},
             {" ce4", " e2-e4", false},
             {"Nhf3", "Ng1-f3", false},
             {"Nf3 +", "Ng1-f3", false},
             {" e8 =R", " e7-e8 =Q", false},
             {" e8", " e7-e8 =Q", false},
             {" O-O-O", " O-O", false},
             {"", " e2-e4", false},
             {"Start", " e2-e4", false},
             // Texts longer than any field, as a caller may pass.
             {"                                        e4", " e2-e4", true},
             {" exd6 e.p. e.p. e.p. e.p. e.p. e.p. e.p. e.p.", " e5xd6 e.p.", true},
             {"Nf3 and a long tail of damaged text after it", "Ng1-f3", false},
         }) {
        EXPECT_EQ(ShortFormFits(c.shortForm, c.longForm), c.fits)
            << '"' << c.shortForm << "\" for \"" << c.longForm << '"';
    }
}

TEST(ShortFormFit, ADamagedShortFormLoadsAsTheMovesOwnAndItsPgnReadsBack) {
    ScratchFolder folder;
    ImportOutcome imported = ImportMoveText("1. e4 c5 2. Nf3 d6 3. d4 cxd4 4. Nxd4 *", {});
    const std::string file = (folder / "game.qor").string();
    ASSERT_TRUE(WriteGame(imported.game->session, file));
    std::string bytes = ReadBytes(file);
    for (const auto& [from, to] :
         {std::pair{"\x1c cxd4\x1c", "\x1c czd4\x1c"}, std::pair{"\x1cNxd4\x1c", "\x1cN!d4\x1c"}}) {
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, std::string_view(from).size(), to);
    }
    WriteBytes(file, bytes);

    HeadlessPlatform platform;
    Session session(platform);
    session.app.gameFileName = file;
    ASSERT_TRUE(LoadGame(session, false));
    TextOptions options;
    options.pgn = true;
    const std::string pgn = RenderGameText(GameTextOf(session), TextStyle::Newlines, options);
    EXPECT_NE(pgn.find("1.e4 c5 2.Nf3 d6 3.d4 cxd4 4.Nxd4 *"), std::string::npos) << pgn;
    const ImportOutcome back = ImportMoveText(pgn, {});
    EXPECT_FALSE(back.stopped) << back.messages.back();
    EXPECT_EQ(back.plies, 7);
}

// "Rd1" where both rooks reach d1 says the right move but cannot be followed: it loads as
// "Rad1", and so the PGN reads back. A disambiguation that is enough stays.
TEST(ShortFormFit, AnAmbiguousShortFormLoadsAsTheMovesOwn) {
    struct Case {
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {{"Rd1", "Rad1"}, {"R1d1", "Rad1"}, {"Rad1", "Rad1"}, {"Ra1d1", "Ra1d1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ScratchFolder folder;
        ImportOutcome imported = ImportMoveText(
            "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4K3/R6R w - - 0 1\"]\n\n1. Rad1 Ke7 *", {});
        const std::string file = (folder / "game.qor").string();
        ASSERT_TRUE(WriteGame(imported.game->session, file));
        std::string bytes = ReadBytes(file);
        const std::size_t at = bytes.find("\x1cRad1\x1c");
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at + 1, 4, c.stored);
        WriteBytes(file, bytes);

        HeadlessPlatform platform;
        Session session(platform);
        session.app.gameFileName = file;
        ASSERT_TRUE(LoadGame(session, false));
        EXPECT_EQ(session.app.rootNode->FirstChild->ShortMove.View(), c.loaded);
        TextOptions options;
        options.pgn = true;
        const std::string pgn = RenderGameText(GameTextOf(session), TextStyle::Newlines, options);
        const ImportOutcome back = ImportMoveText(pgn, {});
        EXPECT_FALSE(back.stopped) << pgn;
        EXPECT_EQ(back.plies, 2);
    }
}

// "1 d4" beside " d2-d4": the awaiting list's quick reader shows no short form (the list
// then shows the long form), the loader makes " d4", and the PGN says 1.d4.
TEST(ShortFormFit, TheQuickReaderLeavesOutADamagedLastShortForm) {
    ScratchFolder folder;
    ImportOutcome imported = ImportMoveText("1. d4 *", {});
    const std::string file = (folder / "game.qor").string();
    ASSERT_TRUE(WriteGame(imported.game->session, file));
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find("\x1c d4\x1c");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5,
                  "\x1c"
                  "1 d4\x1c");

    const std::optional<GameLineSummary> summary = ReadGameLineSummary(bytes);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->longMove, " d2-d4");
    EXPECT_EQ(summary->shortMove, "");

    WriteBytes(file, bytes);
    HeadlessPlatform platform;
    Session session(platform);
    session.app.gameFileName = file;
    ASSERT_TRUE(LoadGame(session, false));
    EXPECT_EQ(session.app.rootNode->FirstChild->ShortMove.View(), " d4");
    TextOptions options;
    options.pgn = true;
    const std::string pgn = RenderGameText(GameTextOf(session), TextStyle::Newlines, options);
    EXPECT_NE(pgn.find("\n1.d4 *"), std::string::npos) << pgn;
}

}  // namespace
}  // namespace qor
