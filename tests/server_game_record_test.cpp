// The record of what a server said of a game, kept beside its game file: written and read
// back whole, tolerant of what it does not know, and the clock arithmetic the lists sort by.
#include <gtest/gtest.h>

#include "storage/server_game_record.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;

// Nearly every field is set to something other than its default, so a field lost in writing or
// reading breaks the comparison of whole records. The link holds equals signs of its own, so a
// line may be split only at its first one.
ServerGameRecord Full() {
    ServerGameRecord r;
    r.server = "ICCF";
    r.gameId = "101";
    r.opponent = "M\xFCller";
    r.fetched = Date{2027, 1, 2};
    r.myTurn = true;
    r.hasWhite = true;
    r.myMinutes = 40 * 24 * 60;
    r.opponentMinutes = 3 * 24 * 60 + 5;
    r.timeControl = "10/50d";
    r.whiteElo = 2310;
    r.blackElo = 2255;
    r.eventDate = "2026-10-01";
    r.noEngines = true;
    r.noDatabases = true;
    r.link = "https://example.org/game?id=101&x=1";
    r.drawOffered = true;
    r.message = "Hello, draw?";
    r.lastMove = "12... Nf6";
    r.plies = 24;
    r.result = "Ongoing";
    return r;
}

TEST(ServerGameRecord, IsWrittenBesideTheGameAndReadBackWhole) {
    ScratchFolder folder;
    const std::filesystem::path game = folder / "0101.qor";
    // The record takes the name of the game file with another ending, and the game file itself
    // need not exist.
    EXPECT_EQ(ServerRecordPath(game), folder / "0101.xfcc");
    EXPECT_FALSE(ReadServerRecord(game));
    ASSERT_TRUE(WriteServerRecord(game, Full()));
    EXPECT_EQ(ReadServerRecord(game), Full());
    const std::string bytes = ReadBytes(folder / "0101.xfcc");
    EXPECT_EQ(bytes.rfind("QOR server game 1\r\n", 0), 0u);
    // Forty days are 40 * 24 * 60 = 57600 minutes, and the lines end in CR LF.
    EXPECT_NE(bytes.find("\r\nmyMinutes=57600\r\n"), std::string::npos) << bytes;

    // Written over, nothing of the attempt is left beside it.
    ServerGameRecord later = Full();
    later.message = "line one\nline two";  // a server's line break never splits the file
    ASSERT_TRUE(WriteServerRecord(game, later));
    EXPECT_EQ(ReadServerRecord(game)->message, "line one line two");
    // The folder holds just the record, so neither write left a helper file behind.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"0101.xfcc"}));
}

TEST(ServerGameRecord, ReadsWhatItKnowsAndPassesOverTheRest) {
    // LF lines, an unknown name (a later version's), values out of range or not numbers.
    const std::string text =
        "QOR server game 1\nid=7\nshoeSize=44\nmyMinutes=-5\nopponentMinutes=12x\n"
        "whiteElo=99999\nblackElo=2100\nfetched=2027-02-30\nnoEngines=yes\nnoBooks=1\n"
        "no equals sign here\nplies=30\n";
    // A bad value costs only its own field: a negative time, a number with letters after it, a
    // rating out of range and 30 February are each dropped. A flag counts as set for 1 but not for
    // yes.
    const std::optional<ServerGameRecord> r = ParseServerRecord(text);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gameId, "7");
    EXPECT_FALSE(r->myMinutes);
    EXPECT_FALSE(r->opponentMinutes);
    EXPECT_FALSE(r->whiteElo);
    EXPECT_EQ(r->blackElo, 2100);
    EXPECT_FALSE(r->fetched);
    EXPECT_FALSE(r->noEngines);
    EXPECT_TRUE(r->noBooks);
    EXPECT_EQ(r->plies, 30);

    // The first line must match in full, or the whole text is refused. Another version number, a
    // missing heading and a byte order mark each fail.
    for (const char* other : {"", "QOR server game 2\nid=7\n", "id=7\n", "\xEF\xBB\xBFQOR"})
        EXPECT_FALSE(ParseServerRecord(other)) << other;
}

TEST(ServerGameRecord, ClocksCountOnWhileItIsMyMove) {
    ServerGameRecord r = Full();  // my move, 40 days at the fetch on 2 January
    EXPECT_EQ(MyMinutesNow(r, {2027, 1, 2}), 40 * 24 * 60);
    // Ten days after the fetch, 30 of the 40 days are left.
    EXPECT_EQ(MyMinutesNow(r, {2027, 1, 12}), 30 * 24 * 60);
    EXPECT_EQ(MyMinutesNow(r, {2027, 3, 1}), 0);              // run out, never below
    // A date before the fetch must not add time, so the stored minutes stand.
    EXPECT_EQ(MyMinutesNow(r, {2026, 12, 1}), 40 * 24 * 60);  // a clock set back
    r.myTurn = false;
    EXPECT_EQ(MyMinutesNow(r, {2027, 1, 12}), 40 * 24 * 60);  // the opponent's clock runs

    r.myTurn = true;
    // 5 February is 34 days after the fetch and 7 February is 36, so the two dates lie on either
    // side of the limit.
    EXPECT_FALSE(TimeRunsShort(r, {2027, 2, 5}));  // 6 days left
    EXPECT_TRUE(TimeRunsShort(r, {2027, 2, 7}));   // 4 days left
    // With no minutes known, neither a warning nor a time per move can be given.
    r.myMinutes.reset();
    EXPECT_FALSE(TimeRunsShort(r, {2027, 2, 7}));
    EXPECT_FALSE(MinutesPerMoveLeft(r, {2027, 2, 7}));
}

TEST(ServerGameRecord, TimePerMoveSharesTheTimeOverTheMovesToTheControl) {
    struct Case {
        const char* name;
        const char* control;
        bool white;
        int plies;
        long expected;  // of 40 days
    };
    // In 10/50d the control comes every 10 moves. After 24 plies each side has made 12 moves, so 8
    // remain up to move 20. At exactly 10 moves the next 10 count, which also avoids a division by
    // zero. After 17 plies White has made 9 and has one to go. Without a control that can be read,
    // the whole time is returned undivided.
    for (const Case& c : {
             Case{"WhiteAfterTwelveMoves", "10/50d", true, 24, 40 * 24 * 60 / 8},
             Case{"BlackAfterTwelveMoves", "10/50d", false, 24, 40 * 24 * 60 / 8},
             Case{"WhiteAtTheControl", "10/50d", true, 20, 40 * 24 * 60 / 10},
             Case{"WhiteWithNineMadeAndOneToGo", "10/50d", true, 17, 40 * 24 * 60 / 1},
             Case{"IncrementHasNoControl", "30d+1d", true, 24, 40 * 24 * 60},
             Case{"UnreadableControl", "x/50d", true, 24, 40 * 24 * 60},
         }) {
        ServerGameRecord r = Full();
        r.myTurn = false;
        r.timeControl = c.control;
        r.hasWhite = c.white;
        r.plies = c.plies;
        EXPECT_EQ(MinutesPerMoveLeft(r, {2027, 1, 2}), c.expected) << c.name;
    }
}

TEST(ServerGameRecord, ClockTextAndTheEngineRule) {
    EXPECT_EQ(ClockText(std::nullopt), "?");
    EXPECT_EQ(ClockText(0L), "0m");
    EXPECT_EQ(ClockText(61L), "1h 1m");
    // Parts that are zero are left out, here the hours, but a time of zero still shows as 0m.
    EXPECT_EQ(ClockText(3L * 24 * 60 + 5), "3d 5m");

    const ServerGameRecord strict = Full();
    ServerGameRecord free = Full();
    free.noEngines = false;
    // The second argument says whether the game is finished and the third whether finished server
    // games may be analysed. That permission does not help while a game is in progress, and no
    // record or no engine ban means no refusal.
    EXPECT_FALSE(EngineRefusal(std::nullopt, false, false));
    EXPECT_FALSE(EngineRefusal(free, false, false));
    EXPECT_EQ(EngineRefusal(strict, false, true),
              "ICCF allows no engines in game 101 while it is in progress");
    EXPECT_NE(EngineRefusal(strict, true, false)->find("finished server games are not allowed"),
              std::string::npos);
    EXPECT_FALSE(EngineRefusal(strict, true, true));

    ServerGameRecord r;
    // An empty result and a pending adjudication still count as in progress, so the engine ban
    // holds for them. A cancelled game is finished.
    for (const auto& [result, finished] :
         std::vector<std::pair<const char*, bool>>{{"", false},
                                                   {"Ongoing", false},
                                                   {"AdjudicationPending", false},
                                                   {"WhiteWins", true},
                                                   {"Draw", true},
                                                   {"Cancelled", true}}) {
        r.result = result;
        EXPECT_EQ(ServerGameFinished(r), finished) << result;
    }
}

}  // namespace
}  // namespace qor
