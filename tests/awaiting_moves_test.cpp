// Games awaiting a move: the quick reader of a game file's header and game line against the
// full reader, the dates players write, and the rows of the report over real game files.
#include <gtest/gtest.h>

#include "core/notation.h"
#include "reports/awaiting_moves.h"
#include "storage/compress_text.h"
#include "storage/game_line_summary.h"
#include "storage_test_support.h"
#include "support/fen_position.h"
#include "support/test_names.h"

namespace qor {
namespace {

using namespace storage_test;

constexpr char FS = kFieldSeparator;
constexpr Date kToday{2026, 12, 22};

// --- The quick reader against LoadGame ---

// What LoadGame makes of the same file, in the summary's terms.
GameLineSummary FromFullLoad(const std::filesystem::path& file) {
    HeadlessPlatform platform;
    RecordingView view;
    Session session(platform, view);
    session.app.gameFileName = file.string();
    EXPECT_TRUE(LoadGame(session, false));
    GameLineSummary expected;
    expected.white = AsWritten(session.header.White);
    expected.black = AsWritten(session.header.Black);
    expected.tournament = AsWritten(session.header.Tournament);
    expected.result = session.header.Result;
    expected.played = session.header.IPlayed;
    expected.language = session.app.moveLanguage;
    // Without a set-up start White moves first whatever setUp holds, so its side counts only when
    // SetUpStart is true.
    expected.whiteStarts = !session.tree.SetUpStart || session.setUp.whiteMove;
    const std::vector<int> line = GameLineIds(session);
    // GameLineIds counts the start node too, so a line of three Ids is two plies.
    expected.plies = static_cast<int>(line.size()) - 1;
    const MoveNode* last = session.app.rootNode;
    while (NextGameChild(*last) != nullptr)
        last = NextGameChild(*last);
    // With no game moves the walk stays at the root. The move texts and dates then keep their
    // defaults, so the quick reader must not hand out the start node's own "Start node" and
    // "Start".
    if (last != session.app.rootNode) {
        expected.received = AsWritten(last->Received);
        expected.sent = AsWritten(last->Sent);
        expected.longMove = AsWritten(last->LongMove);
        expected.shortMove = AsWritten(last->ShortMove);
    }
    return expected;
}

void ExpectSameSummary(const GameLineSummary& got, const GameLineSummary& want) {
    EXPECT_EQ(got.white, want.white);
    EXPECT_EQ(got.black, want.black);
    EXPECT_EQ(got.tournament, want.tournament);
    EXPECT_EQ(got.result, want.result);
    EXPECT_EQ(got.played, want.played);
    EXPECT_EQ(got.language, want.language);
    EXPECT_EQ(got.whiteStarts, want.whiteStarts);
    EXPECT_EQ(got.plies, want.plies);
    EXPECT_EQ(got.received, want.received);
    EXPECT_EQ(got.sent, want.sent);
    EXPECT_EQ(got.longMove, want.longMove);
    EXPECT_EQ(got.shortMove, want.shortMove);
}

TEST(GameLineSummary, AgreesWithTheFullReaderOnRandomTreesPlainAndCompressed) {
    ScratchFolder folder;
    const std::vector<std::string> setUps = {"", "r3k2r/8/8/8/8/8/8/R3K2R",
                                             "8/5k2/8/8/3Q4/8/1K6/8"};
    // Seeds 1 to 12 already pair each of the three set-ups with each of the four languages, as 3
    // and 4 share no factor; the other six add further trees. Seed 4, for example, uses setUps[1]
    // and language 0.
    for (unsigned seed = 1; seed <= 18; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HeadlessPlatform platform;
        Session writer(platform);
        std::mt19937 random(seed);
        const std::string& setUp = setUps[seed % setUps.size()];
        StartGame(writer, setUp, seed % 2 == 0);
        GrowRandomTree(writer, random, 60 + static_cast<int>(seed) * 10);
        writer.header.White = "Smith, J.";
        writer.header.Black = "M\xfcller";
        writer.header.Tournament = "Cup " + std::to_string(seed);
        writer.header.IPlayed = seed % 2 == 0 ? PlayedAs::White : PlayedAs::Black;
        writer.app.moveLanguage = static_cast<MoveLanguage>(seed % 4);
        const std::filesystem::path plain = folder / ("plain" + std::to_string(seed) + ".qor");
        ASSERT_TRUE(WriteGame(writer, plain.string()));
        const std::string bytes = ReadBytes(plain);
        const std::optional<GameLineSummary> got = ReadGameLineSummary(bytes);
        ASSERT_TRUE(got.has_value());
        const GameLineSummary want = FromFullLoad(plain);
        ExpectSameSummary(*got, want);

        const CompressedText packed = CompressGameText(bytes);
        // A C at the end of the count line marks a compressed tree. This makes sure that a
        // compressed text is compared below and not the plain one a second time.
        ASSERT_NE(packed.text.find("C\r\n"), std::string::npos);
        const std::optional<GameLineSummary> unpacked = ReadGameLineSummary(packed.text);
        ASSERT_TRUE(unpacked.has_value());
        ExpectSameSummary(*unpacked, want);
    }
}

TEST(GameLineSummary, ReadsTheStoredFixturesAsTheFullReaderDoes) {
    for (const char* name : {"plain.qor", "compressed.qor", "setup-plain.qor",
                             "setup-compressed.qor", "star-without-days.qor"}) {
        SCOPED_TRACE(name);
        const std::optional<GameLineSummary> got = ReadGameLineSummary(ReadBytes(Fixture(name)));
        ASSERT_TRUE(got.has_value());
        ExpectSameSummary(*got, FromFullLoad(Fixture(name)));
    }
}

TEST(GameLineSummary, AFileWithoutShortFormsGivesTheLongFormWithItsCaptureMark) {
    // The full reader would rewrite this file in the new layout, so it is read here alone.
    const std::optional<GameLineSummary> got = ReadGameLineSummary(ReadBytes(Fixture("pre13.qor")));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->plies, 3);
    // The blank in front stands where a piece letter would, as in "Ng8-f6", and the capture keeps
    // its x. The short form stays empty, as the quick reader does not work it out.
    EXPECT_EQ(got->longMove, " e4xd5");
    EXPECT_EQ(got->shortMove, "");
    EXPECT_EQ(got->played, PlayedAs::White);
    EXPECT_EQ(got->result, GameResult::WhiteWin);
}

// A game of two moves (root 1, e4 2, e5 3) with one piece changed.
std::string TwoMoveGame(std::string_view header =
                            "A\x1c"
                            "B\x1c"
                            "Ev\x1c\x1c\x1c\x1c\x1cUw",
                        std::string_view e5 =
                            "3\x1c"
                            "2\x1c"
                            "0\x1c"
                            "3\x1cT",
                        std::string_view count = "3") {
    // The literals above are cut between \x1c and a following B, E or digit, because a hex escape
    // takes in as many hex digits as it finds: "\x1cB" would be one character 0x1cB. The count on
    // the second line is the number of nodes, the start node included.
    std::string text = std::string(header) + "\r\n" + std::string(count) + " LEW*\r\n";
    text += std::string(e5) + FS + "12 Dec" + FS + FS + FS + " e7-e5" + FS + " e5" + FS + "-1\r\n";
    text += std::string("2") + FS + "1" + FS + "3" + FS + "2" + FS + "T" + FS + FS + FS + FS +
            " e2-e4" + FS + " e4" + FS + "-1\r\n";
    text += std::string("1") + FS + "0" + FS + "2" + FS + "0" + FS + "T" + FS + FS + FS + FS +
            "Start node" + FS + "Start" + FS + "-1\r\n";
    return text;
}

TEST(GameLineSummary, ReadsAHandWrittenGame) {
    const std::optional<GameLineSummary> got = ReadGameLineSummary(TwoMoveGame());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->plies, 2);
    EXPECT_EQ(got->received, "12 Dec");
    EXPECT_EQ(got->shortMove, " e5");
    EXPECT_TRUE(got->WhiteToMove());
}

TEST(GameLineSummary, CutsTheTextsAsTheGameDetailsHoldThem) {
    // Control characters become blanks and long names stop at their widths.
    const std::string longName(5000, 'x');
    const std::optional<GameLineSummary> got = ReadGameLineSummary(
        TwoMoveGame("A\tB\x1c" + longName + "\x1c" + "Ev\x1c\x1c\x1c\x1c\x1cUw"));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->white, "A B");
    // Of 5000 characters the first 4096 stay; a name that is too long is cut and the file is not
    // refused for it.
    EXPECT_EQ(got->black, std::string(4096, 'x'));
}

TEST(GameLineSummary, RefusesDamagedFiles) {
    // Each text must be refused as a whole, with no half-filled summary. The header of the
    // readable game above has seven separators; "five separators" has two fewer, while "header
    // only" has seven but no count line after it.
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"header only",
         "A\x1c"
         "B\x1c\x1c\x1c\x1c\x1c\x1cUw"},
        {"five separators", TwoMoveGame("A\x1c"
                                        "B\x1c\x1c\x1c\x1cUw")},
        {"count above the lines", TwoMoveGame({},
                                              "3\x1c"
                                              "2\x1c"
                                              "0\x1c"
                                              "3\x1cT",
                                              "4")},
        {"no count", TwoMoveGame({},
                                 "3\x1c"
                                 "2\x1c"
                                 "0\x1c"
                                 "3\x1cT",
                                 "x")},
        {"Id not a number", TwoMoveGame({},
                                        "x\x1c"
                                        "2\x1c"
                                        "0\x1c"
                                        "3\x1cT")},
        {"neither T nor F", TwoMoveGame({},
                                        "3\x1c"
                                        "2\x1c"
                                        "0\x1c"
                                        "3\x1cQ")},
        {"child Id nobody has", TwoMoveGame({},
                                            "3\x1c"
                                            "2\x1c"
                                            "9\x1c"
                                            "3\x1cT")},
        {"game line in a circle", TwoMoveGame({},
                                              "3\x1c"
                                              "2\x1c"
                                              "2\x1c"
                                              "3\x1cT")},
        {"compressed without dictionaries",
         "A\x1c"
         "B\x1c\x1c\x1c\x1c\x1c\x1cUw\r\n0 LEW*C\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadGameLineSummary(c.text).has_value()) << c.name;
    }
}

// --- Dates as players write them ---

TEST(ParseMoveDate, ReadsTheFormsOfTheDateButtonsAndOfTypedDates) {
    struct Case {
        const char* text;
        std::optional<Date> date;
    };
    // A day and month without a year take the latest such date not after today: "22 Dec" stays in
    // 2026, "23 Dec" falls in 2025. A year of two digits may lie one year ahead, so 27 is 2027,
    // while 99 becomes 1999. Days out of range are refused and not carried over: "31 Apr 26" does
    // not become 1 May, and "3/13/2026" is not turned round into 13 March. "Jne" is taken for
    // June, "Mxr" for nothing, and a year of three digits fails.
    const Case cases[] = {
        {"2026.03.07", Date{2026, 3, 7}}, {"2026-3-7", Date{2026, 3, 7}},
        {"7 Mar 26", Date{2026, 3, 7}},   {"7Mar2026", Date{2026, 3, 7}},
        {"17 Jne 26", Date{2026, 6, 17}}, {"17 july 26", Date{2026, 7, 17}},
        {"7 Mar", Date{2026, 3, 7}},      {"22 Dec", Date{2026, 12, 22}},  // today
        {"23 Dec", Date{2025, 12, 23}},    // no year: not after today
        {"29 Feb", Date{2024, 2, 29}},     // back to the last leap year
        {"07/03/2026", Date{2026, 3, 7}},  // day first
        {"7.3.26", Date{2026, 3, 7}},     {"7/3", Date{2026, 3, 7}},
        {" 1 Jan 99 ", Date{1999, 1, 1}},  // two digits more than a year ahead: last century
        {"1 Jan 27", Date{2027, 1, 1}},   {"", std::nullopt},
        {"soon", std::nullopt},           {"2026.13.01", std::nullopt},
        {"31 Apr 26", std::nullopt},      {"2026.??.??", std::nullopt},
        {"12 Mxr", std::nullopt},         {"3/13/2026", std::nullopt},
        {"1 2 3 4", std::nullopt},        {"7 Mar 202", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseMoveDate(c.text, kToday), c.date) << "\"" << c.text << "\"";
    }
}

// --- Rows of real game files ---

struct AwaitingCase {
    // A case names just the members it changes, in the order declared here, as designated
    // initializers require. Left alone, they describe an unfinished game of mine as White from the
    // usual start; side must be set for a game that is to be listed.
    std::string name{};
    PlayedAs played = PlayedAs::White;
    GameResult result = GameResult::Unknown;
    std::string setUp{};  // a placement with Black to move, or none
    std::vector<std::string_view> moves{};
    std::vector<std::string_view> variation{};  // played from the start after the game line
    std::string received{};                     // of the last game move
    std::string sent{};
    // What the row says; no side when the game is not listed.
    std::optional<AwaitingSide> side{};
    WaitingSince source = WaitingSince::FileChanged;
    std::optional<long> days{};
    std::string lastMove{};
};

class AwaitingRows : public ::testing::TestWithParam<AwaitingCase> {};

// File changed on 1 December, today 22 December: 21 days when no field gives a date.
constexpr Date kFileChanged{2026, 12, 1};

TEST_P(AwaitingRows, ListTheGameInItsSectionWithItsWait) {
    const AwaitingCase& c = GetParam();
    ScratchFolder folder;
    HeadlessPlatform platform;
    RecordingView view;
    Session session(platform, view);
    if (!c.setUp.empty()) {
        // The board, the side to move and SetUpStart are set before NewGame, so that the game
        // begins from them and its first move is "1... Kd7" and not "1. Kd7".
        session.setUp.board = testing::BoardFromFen(c.setUp);
        session.setUp.whiteMove = false;
        session.tree.SetUpStart = true;
        session.position.CastlingState = 63;
    }
    NewGame(session, false);
    RebuildLegalMoves(session);
    // The variation enters the tree before the game moves. A reader that followed the moves first
    // added would end at 2. c4 in the last case; the report has to follow the game line that
    // MarkGameToHere sets.
    for (std::string_view move : c.variation)
        Play(session, move);
    GoToNode(session, *session.app.rootNode, false);
    for (std::string_view move : c.moves)
        Play(session, move);
    // This comes after the last game move, because it marks the path to the current node. With no
    // moves that node is the root, and the game line is empty.
    MarkGameToHere(session, *session.app.currentNode);
    session.app.currentNode->Received = c.received;
    session.app.currentNode->Sent = c.sent;
    session.header.White = "Me, Myself";
    session.header.Black = "Other, Ann";
    session.header.Tournament = "Email Cup";
    // The names are written for White and change places for Black, so "Other, Ann" is the opponent
    // on either side.
    if (c.played == PlayedAs::Black) std::swap(session.header.White, session.header.Black);
    session.header.IPlayed = c.played;
    session.header.Result = c.result;
    const std::filesystem::path file = folder / "game.qor";
    ASSERT_TRUE(WriteGame(session, file.string()));

    HeadlessPlatform reportPlatform;
    reportPlatform.clock.date = kToday;
    // The file's time comes from the platform, not from the disk where the file was written just
    // now, so the fallback wait is 21 days on each run.
    reportPlatform.fileTimes[file] = {kFileChanged, 9, 0, 0};
    const AwaitingReport report = GamesAwaiting(folder.path(), reportPlatform);
    EXPECT_TRUE(report.messages.empty());
    // An empty side compares unequal to TheirMove, so for an unlisted game this is myMove and the
    // other list is theirMove, and the two checks below find both sections empty.
    const std::vector<AwaitingRow>& listed =
        c.side == AwaitingSide::TheirMove ? report.theirMove : report.myMove;
    const std::vector<AwaitingRow>& other =
        c.side == AwaitingSide::TheirMove ? report.myMove : report.theirMove;
    EXPECT_TRUE(other.empty());
    if (!c.side) {
        EXPECT_TRUE(listed.empty());
        return;
    }
    ASSERT_EQ(listed.size(), 1u);
    const AwaitingRow& row = listed[0];
    EXPECT_EQ(row.side, *c.side);
    EXPECT_EQ(row.opponent, "Other, Ann");
    EXPECT_EQ(row.event, "Email Cup");
    EXPECT_EQ(row.source, c.source);
    EXPECT_EQ(row.days, c.days);
    EXPECT_EQ(LastMoveText(row, true), c.lastMove);
    EXPECT_EQ(row.file, file);
}

// The side to move follows from who starts and the number of plies: three plies from White's start
// leave Black to move, one ply from Black's start leaves White. The wait runs from Received when
// the move is mine and from Sent when it is theirs; in "received missing" the Sent date of 20
// December is passed over and the file time gives 21 days, not 2. A game with a result, or with
// Neither as player, has no side and must not be listed.
const AwaitingCase kAwaitingCases[] = {
    {.name = "my turn as White",
     .moves = {"e4", "e5"},
     .received = "2026.12.20",
     .side = AwaitingSide::MyMove,
     .source = WaitingSince::Received,
     .days = 2,
     .lastMove = "1... e5"},
    {.name = "their turn as White",
     .moves = {"e4", "e5", "Nf3"},
     .received = "2026.12.20",
     .sent = "20 Dec",
     .side = AwaitingSide::TheirMove,
     .source = WaitingSince::Sent,
     .days = 2,
     .lastMove = "2. Nf3"},
    {.name = "my turn as Black",
     .played = PlayedAs::Black,
     .moves = {"d4"},
     .received = "15/12/2026",
     .side = AwaitingSide::MyMove,
     .source = WaitingSince::Received,
     .days = 7,
     .lastMove = "1. d4"},
    {.name = "their turn as Black at the start",
     .played = PlayedAs::Black,
     .side = AwaitingSide::TheirMove,
     .days = 21},
    {.name = "my first move as White", .side = AwaitingSide::MyMove, .days = 21},
    {.name = "not my game", .played = PlayedAs::Neither, .moves = {"e4", "e5"}},
    {.name = "finished", .result = GameResult::Draw, .moves = {"e4", "e5"}},
    {.name = "lost", .result = GameResult::BlackWin, .moves = {"e4"}},
    {.name = "set up with Black to move, my move as Black",
     .played = PlayedAs::Black,
     .setUp = "4k3/8/8/8/8/8/4P3/4K3",
     .side = AwaitingSide::MyMove,
     .days = 21},
    {.name = "set up with Black to move, their reply to me as Black",
     .played = PlayedAs::Black,
     .setUp = "4k3/8/8/8/8/8/4P3/4K3",
     .moves = {"Kd7"},
     .sent = "2026.12.21",
     .side = AwaitingSide::TheirMove,
     .source = WaitingSince::Sent,
     .days = 1,
     .lastMove = "1... Kd7"},
    {.name = "received missing gives the file time",
     .moves = {"e4", "c5"},
     .sent = "2026.12.20",
     .side = AwaitingSide::MyMove,
     .days = 21,
     .lastMove = "1... c5"},
    {.name = "received not a date gives the file time",
     .moves = {"e4", "c5"},
     .received = "by post",
     .side = AwaitingSide::MyMove,
     .days = 21,
     .lastMove = "1... c5"},
    {.name = "variations do not move the last move",
     .moves = {"e4", "e5"},
     .variation = {"d4", "d5", "c4"},
     .received = "21 Dec 26",
     .side = AwaitingSide::MyMove,
     .source = WaitingSince::Received,
     .days = 1,
     .lastMove = "1... e5"},
};

// GoogleTest takes letters, digits and underscores in a test name, so the blanks and commas of the
// case names cannot be passed on as they are.
INSTANTIATE_TEST_SUITE_P(Cases, AwaitingRows, ::testing::ValuesIn(kAwaitingCases),
                         [](const auto& test) { return testing::TestNameFrom(test.param.name); });

// --- The report over a folder ---

// Writes a game in which I play White and am to move after 1. e4 e5, received on a date.
std::filesystem::path MyTurnGame(const std::filesystem::path& file, std::string_view received,
                                 int extraPlies = 0) {
    HeadlessPlatform platform;
    RecordingView view;
    Session session(platform, view);
    NewGame(session, false);
    RebuildLegalMoves(session);
    PlayLine(session, {"e4", "e5"});
    // Knights out and back keep the game going as long as asked, ending with Black's move.
    for (int i = 0; i < extraPlies; ++i) {
        // Four plies bring the knights home again, so the moves stay legal however long the game
        // gets. An even extraPlies ends on Black's move and leaves me to move: with 120 the last
        // index is 119, 119 % 4 is 3, and the move is Ng8.
        static constexpr std::string_view kDance[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
        Play(session, kDance[i % 4]);
    }
    session.app.currentNode->Received = received;
    session.header.White = "Me";
    session.header.Black = file.stem().string();
    session.header.IPlayed = PlayedAs::White;
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(WriteGame(session, file.string()));
    return file;
}

TEST(GamesAwaiting, OrdersLongestWaitFirstOverSubfoldersAndNamesUnreadableFiles) {
    ScratchFolder folder;
    MyTurnGame(folder / "b.qor", "2026.12.10");
    MyTurnGame(folder / "sub" / "a.qor", "2026.11.30");
    MyTurnGame(folder / "sub" / "c.qor", "2026.12.10");
    // A long game, compressed: read through its dictionaries.
    const auto packed = MyTurnGame(folder / "sub" / "packed.qor", "2026.12.15", 120);
    const CompressedText compressed = CompressGameText(ReadBytes(packed));
    ASSERT_NE(compressed.text.find("C\r\n"), std::string::npos);
    WriteBytes(packed, compressed.text);
    WriteBytes(folder / "broken.qor", "not a game\r\n");
    // This file is no more a game than broken.qor but has another extension, so it must be passed
    // over without a message.
    WriteBytes(folder / "notes.txt", "not a game either\r\n");

    HeadlessPlatform platform;
    platform.clock.date = kToday;
    const AwaitingReport report = GamesAwaiting(folder.path(), platform);
    std::vector<std::string> order;
    for (const AwaitingRow& row : report.myMove)
        order.push_back(row.opponent + " " + std::to_string(row.days.value_or(-1)));
    // Equal waits keep the order of their paths.
    EXPECT_EQ(order, (std::vector<std::string>{"a 22", "b 12", "c 12", "packed 7"}));
    // Two plies and 120 more make 122, which is Black's 61st move.
    EXPECT_EQ(LastMoveText(report.myMove[3], true), "61... Ng8");
    EXPECT_TRUE(report.theirMove.empty());
    EXPECT_EQ(report.messages,
              std::vector<std::string>{"Cannot read " + (folder / "broken.qor").string()});
    EXPECT_EQ(report.unreadable, std::vector<std::filesystem::path>{folder / "broken.qor"});
    // Reading a folder can take long, so the report has to give the platform its turn for pending
    // events on the way.
    EXPECT_GT(platform.pendingEventCalls, 0);
}

TEST(GamesAwaiting, AFileWithoutShortFormsGetsItsLastMoveInShortFormAndIsLeftAsItWas) {
    ScratchFolder folder;
    std::string bytes = ReadBytes(Fixture("pre13.qor"));
    // The same game still in progress: 1. e4 d5 2. exd5, Black to move.
    const std::size_t marks = bytes.find("Ww\r\n");
    ASSERT_NE(marks, std::string::npos);
    bytes.replace(marks, 2, "Uw");
    WriteBytes(folder / "old.qor", bytes);
    HeadlessPlatform platform;
    platform.clock.date = kToday;
    const AwaitingReport report = GamesAwaiting(folder.path(), platform);
    ASSERT_EQ(report.theirMove.size(), 1u);
    // The file stores the long form alone, so the short one has to be worked out from the moves
    // before it.
    EXPECT_EQ(LastMoveStored(report.theirMove[0]), "exd5");
    EXPECT_EQ(LastMoveText(report.theirMove[0], false), "2. e4xd5");
    EXPECT_EQ(ReadBytes(folder / "old.qor"), bytes);
}

TEST(LastMoveText, NumbersTheMoveAndShowsItInTheGamesNotation) {
    struct Case {
        int plies;
        bool whiteStarts;
        MoveLanguage language;
        bool shortAlgebraic;
        std::string shortMove;
        std::string longMove;
        std::string text;
    };
    // From White's start the move number is (plies + 1) / 2, with dots after an even count: 4
    // plies give "2...". From Black's start it is plies / 2 + 1, with dots after an odd count: 1
    // gives "1...", 2 gives "2.". The stored forms use English letters and a blank for a pawn; the
    // text drops the blank and changes the letter by language, N to S in German, Q to D in French.
    // Without a short form the long one is shown, and no plies give no text.
    const Case cases[] = {
        {1, true, MoveLanguage::English, true, " e4", " e2-e4", "1. e4"},
        {2, true, MoveLanguage::English, true, "Nf6", "Ng8-f6", "1... Nf6"},
        {2, true, MoveLanguage::English, false, "Nf6", "Ng8-f6", "1... Ng8-f6"},
        {1, false, MoveLanguage::English, true, "Kd7", "Ke8-d7", "1... Kd7"},
        {2, false, MoveLanguage::English, true, "Kd1", "Ke1-d1", "2. Kd1"},
        {3, true, MoveLanguage::Deutsch, true, "Nf3", "Ng1-f3", "2. Sf3"},
        {3, true, MoveLanguage::Francais, false, "Qh5", "Qd1-h5", "2. Dd1-h5"},
        {4, true, MoveLanguage::English, true, "", "Bf8*c5", "2... Bf8*c5"},  // no short form
        {0, true, MoveLanguage::English, true, "", "", ""},
    };
    for (const Case& c : cases) {
        AwaitingRow row;
        row.plies = c.plies;
        row.whiteStarts = c.whiteStarts;
        row.language = c.language;
        row.shortMove = c.shortMove;
        row.longMove = c.longMove;
        EXPECT_EQ(LastMoveText(row, c.shortAlgebraic), c.text) << c.text;
    }
}

}  // namespace
}  // namespace qor
