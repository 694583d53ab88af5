// Building the position library: the two record layouts byte for byte, the walk over a
// game's tree, and the run over a folder of game files.
#include <gtest/gtest.h>

#include "cli/game_arguments.h"
#include "library/hash_side_file.h"
#include "library/position_hash.h"
#include "library_test_support.h"
#include "platform/headless_platform.h"
#include "storage/file_commands.h"

namespace qor {
namespace {

using namespace library_test;
namespace fs = std::filesystem;

// Pins down how the position library is made from saved games, from single records up to a run
// over a folder. The record tests encode and decode fixed values and compare raw bytes. The
// LibraryWalk tests grow a game in a session and compare CollectGamePositions with positions
// replayed node by node. The LibraryCreate tests save games into a scratch folder, call
// CreateLibrary and read the written files back from disk. One session both makes the games and
// runs the creation, so a game has to be saved before the next one is started.
TEST(LibraryFiles, GameRecordIsLengthTextZerosAndLittleEndianTime) {
    const GameRecord record{"sub/a.qor Wb", 0x5A3C6E21u};
    const auto bytes = EncodeGameRecord(record);
    EXPECT_EQ(bytes[0], 12);
    EXPECT_EQ(std::string(bytes.data() + 1, 12), "sub/a.qor Wb");
    // The text takes bytes 1 to 12 and the time starts at 124, so bytes 13 to 123 are padding and
    // must be zero.
    for (std::size_t i = 13; i < 124; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // The time 0x5A3C6E21 is stored lowest byte first, whatever the byte order of the machine: 21
    // 6E 3C 5A.
    EXPECT_EQ(std::string(bytes.data() + 124, 4), std::string("\x21\x6E\x3C\x5A", 4));
    const auto back = DecodeGameRecord(std::string_view(bytes.data(), bytes.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, record.text);
    EXPECT_EQ(back->modificationTime, record.modificationTime);
}

// A record is 16 bytes, little-endian throughout: 40000 is 0x9C40 and gives 40 9C 00 00, -7 in
// two's complement gives F9 FF FF FF, and the four key words follow from W[0] to W[3], two bytes
// each.
TEST(LibraryFiles, PositionRecordIsNumberIdAndFourWords) {
    LibraryKey key;
    key.W[0] = 0x0102;
    key.W[1] = 0x0304;
    key.W[2] = 0x0506;
    key.W[3] = 0xA0B0;
    std::string bytes;
    AppendPositionRecord(bytes, {40000, -7, key.Packed()});
    // The length 16 has to be given, because the literal holds zero bytes and would otherwise end
    // at the first of them.
    EXPECT_EQ(bytes, std::string("\x40\x9C\x00\x00"
                                 "\xF9\xFF\xFF\xFF"
                                 "\x02\x01\x04\x03\x06\x05\xB0\xA0",
                                 16));
    EXPECT_EQ(DecodePositionRecord(bytes.data()), (LibraryEntry{40000, -7, key.Packed()}));
}

// Each case spoils one rule of a game record and keeps the full 128 bytes, so the refusal comes
// from the content; the check after the loop covers a record one byte short.
TEST(LibraryFiles, RecordsThatMakeNoSenseAreRefused) {
    struct Case {
        const char* what;
        std::string text;
        // Kept apart from the text so that a record can claim more than it holds: the first case
        // says 124 over a text of 8 characters.
        int length;
    };
    const Case cases[] = {
        {"length beyond 123", "a.qor W-", 124},
        {"no blank", "a.qorW-", 7},
        {"no path", " W-", 3},
        {"a zero byte in the text", std::string("a\0.qor W-", 9), 9},
    };
    for (const Case& c : cases) {
        std::string bytes(128, '\0');
        bytes[0] = static_cast<char>(c.length);
        bytes.replace(1, c.text.size(), c.text);
        EXPECT_FALSE(DecodeGameRecord(bytes)) << c.what;
    }
    EXPECT_FALSE(DecodeGameRecord(std::string(127, '\0'))) << "a cut record";
}

// A game text is the path, a blank, a result letter and a colour letter. Paths may hold blanks
// themselves, so the split cannot be made at the first one: "/my games/old one.qor Db" keeps both
// of its inner blanks in the path.
TEST(LibraryFiles, GameTextsAndTheirParts) {
    EXPECT_EQ(MakeGameText("a b/c.qor", GameResult::WhiteWin, PlayedAs::White), "a b/c.qor Ww");
    EXPECT_EQ(MakeGameText("x.qor", GameResult::BlackWin, PlayedAs::Black), "x.qor Bb");
    EXPECT_EQ(MakeGameText("x.qor", GameResult::Draw, PlayedAs::Neither), "x.qor D-");
    EXPECT_EQ(MakeGameText("x.qor", GameResult::Unknown, PlayedAs::Neither), "x.qor U-");
    const auto parts = SplitGameText("/my games/old one.qor Db");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->path, "/my games/old one.qor");
    EXPECT_EQ(parts->result, 'D');
    EXPECT_EQ(parts->colour, 'b');
    // A text with the colour letter missing still splits; its colour then yields an empty word
    // instead of a refusal.
    const auto short_ = SplitGameText("x.qor W");
    ASSERT_TRUE(short_);
    EXPECT_EQ(ColourWord(short_->colour), "");
    // The half sign is the single byte BD here, while the command line tool prints it as the two
    // UTF-8 bytes C2 BD.
    EXPECT_EQ(ResultText('D'), "\xBD-\xBD");
    EXPECT_EQ(ResultText('U'), "");
}

TEST(LibraryFiles, DosDateAndTime) {
    // The date is the high word and the time the low word. The year counts from 1980, so 2024 is
    // 44, and seconds are kept in steps of two, so 58 becomes 29.
    EXPECT_EQ(DosDateTime({{2024, 3, 5}, 13, 45, 58}),
              std::uint32_t{(44u << 9 | 3u << 5 | 5u) << 16 | (13u << 11 | 45u << 5 | 29u)});
    // Years before 1980 cannot be expressed in this form, so 1970 gives the earliest date instead
    // of wrapping round.
    EXPECT_EQ(DosDateTime({{1970, 1, 1}, 0, 0, 0}), DosDateTime({{1980, 1, 1}, 0, 0, 0}));
}

class LibraryWalk : public ::testing::Test {
  protected:
    // The walk's entries and strong hashes against the path replayed from the root for every
    // node (the hashes worked out whole).
    void ExpectTheReplay(int maxDepth, const std::string& what) {
        // The 3 is an arbitrary game number handed to both sides, so the comparison also shows
        // that the walk stamps it on its records.
        const auto expected = ReplayedPositions(session, 3, maxDepth);
        std::vector<std::uint64_t> expectedHashes;
        MoveNode* root = session.app.rootNode;
        WalkPostOrderToDepth(
            root,
            [&](MoveNode& node) {
                // The start position gets no record, so it must give no hash either; one extra
                // here would put the hashes out of step with the entries.
                if (&node == root) return;
                // Puts the node's position on the session's board, which the hash on the next line
                // is computed from.
                GoToNode(session, node, false);
                expectedHashes.push_back(PositionHash(session.position));
            },
            maxDepth);
        std::vector<LibraryEntry> walked;
        std::vector<std::uint64_t> hashes;
        CollectGamePositions(session.game, 3, maxDepth, walked, &hashes);
        // Entries are compared in order, so a walk that visits the right nodes in another order
        // fails too. A failed assertion ends just this helper, and the calling test goes on to its
        // next depth.
        ASSERT_EQ(walked, expected) << what;
        ASSERT_EQ(hashes, expectedHashes) << what;
    }

    // Declared before the session, which is constructed from it: members are built in this order
    // and destroyed in reverse.
    HeadlessPlatform platform;
    Session session{platform};
};

TEST_F(LibraryWalk, OneWalkGivesTheRecordsOfReplayingFromTheRoot) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        StartGame(session, {});
        storage_test::GrowRandomTree(session, random, 120);
        // The depths run from no half-moves at all, through 23, which is what the default library
        // depth of 24 comes to, up to 400, far above the 120 given to GrowRandomTree.
        for (int maxDepth : {0, 1, 5, 23, 400})
            ExpectTheReplay(maxDepth,
                            "seed " + std::to_string(seed) + " depth " + std::to_string(maxDepth));
    }
}

TEST_F(LibraryWalk, FromASetUpStartWithBlackToMove) {
    cli::PositionArguments start;
    start.fen = "r3k2r/pppq1ppp/2n5/3pp3/3PP3/2N5/PPPQ1PPP/R3K2R b KQkq - 0 1";
    for (unsigned seed = 1; seed <= 4; ++seed) {
        // The set-up is repeated for each seed, so every tree grows from the bare position and not
        // on top of the last one.
        ASSERT_TRUE(cli::SetUpGame(session, start));
        std::mt19937 random(seed);
        storage_test::GrowRandomTree(session, random, 80);
        ExpectTheReplay(23, "seed " + std::to_string(seed));
    }
}

TEST_F(LibraryWalk, CastlingEnPassantAndPromotionOnTheWay) {
    // The line covers an en passant capture, a promotion that takes the rook on h8, and castling
    // on both wings, moves that change more squares than a plain one does.
    StartGame(session, {"e4", "d5", "e5", "f5", "exf6 e.p.", "Nc6", "fxg7", "Be6", "gxh8 =Q", "Qd7",
                        "Nf3", "O-O-O", "Be2", "a6", "O-O"});
    // Branches off after four half-moves, so Nf3 stands in place of the en passant capture.
    AddVariation(session, 4, {"Nf3", "e6", "d4", "c5", "dxc5"});
    ExpectTheReplay(23, "castling, en passant, promotion");
    // 15 half-moves of the game line and 5 of the variation; the start position is not counted.
    EXPECT_EQ(ReplayedPositions(session, 1, 23).size(), 20u);
}

TEST_F(LibraryWalk, DepthCountsGameLineAndLateVariation) {
    // 30 half-moves of knights going to and fro, then a variation from half-move 20 on.
    std::vector<std::string_view> line;
    // Four half-moves bring the knights home again, so the same placements keep coming back. The
    // count of 23 below therefore also shows that repeated positions are not merged.
    const std::string_view cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    for (int i = 0; i < 30; ++i)
        line.push_back(cycle[i % 4]);
    StartGame(session, {});
    for (std::string_view move : line)
        Play(session, move);
    // Half-move 20 of the game line is Ng8; the variation plays Nc6 there and goes on.
    AddVariation(session, 19, {"Nc6", "Nc3", "Nb8", "Nb1", "Nc6", "Nc3"});
    std::vector<LibraryEntry> records;
    // The limit is counted from the root and not from the branching point: the variation covers
    // half-moves 20 to 25, of which 20 to 23 are within it, hence 4 records.
    CollectGamePositions(session.game, 1, 23, records);
    int game = 0;
    int variation = 0;
    // The sign of the node id tells the two apart: positive for the game line, negative for
    // variations.
    for (const LibraryEntry& e : records)
        (e.nodeId > 0 ? game : variation) += 1;
    EXPECT_EQ(game, 23);
    EXPECT_EQ(variation, 4);
}

class LibraryCreate : public ::testing::Test {
  protected:
    // The depth asked for is one more than the number of half-moves kept, so the default of 24
    // matches a walk with maxDepth 23.
    LibraryCreationOutcome Create(int depth = 24, int jobs = 0) {
        LibraryCreation request;
        request.startFolder = folder.path();
        request.depth = depth;
        request.jobs = jobs;
        // Values are appended and not cleared here, so a test that compares the gauge over several
        // runs has to empty it in between.
        request.gauge = [this](int percent) { gauge.push_back(percent); };
        return CreateLibrary(session, request);
    }
    std::vector<GameRecord> Games() { return DecodeGames(ReadBytes(folder / "LibFile1.dat")); }
    std::vector<LibraryEntry> Positions() {
        return DecodePositions(ReadBytes(folder / "LibFile2.dat"));
    }

    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session{platform};
    std::vector<int> gauge;
};

TEST_F(LibraryCreate, ExcludedGameGetsALineAndNoRecordsOrNumber) {
    StartGame(session, {"e4", "e5"});
    SaveAs(session, folder / "a.qor", GameResult::WhiteWin, PlayedAs::White);
    StartGame(session, {"d4"});
    SaveAs(session, folder / "b.qor", GameResult::Draw, PlayedAs::Black, true);
    StartGame(session, {"c4", "c5", "Nc3"});
    SaveAs(session, folder / "c.qor", GameResult::BlackWin, PlayedAs::Neither);

    const LibraryCreationOutcome outcome = Create();
    ASSERT_TRUE(outcome.written) << outcome.message;
    EXPECT_EQ(outcome.filesFound, 3);
    EXPECT_EQ(outcome.gamesIncluded, 2);
    // Two positions from a.qor and three from c.qor; the single move of the excluded b.qor adds
    // nothing.
    EXPECT_EQ(outcome.positions, 5);
    ASSERT_EQ(outcome.memoLines.size(), 1u);
    EXPECT_EQ(outcome.memoLines[0].text, "Excluding " + (folder / "b.qor").string());
    // Leaving a game out because it was saved as excluded is the expected outcome and does not
    // count as a failure.
    EXPECT_FALSE(outcome.memoLines[0].failed);
    EXPECT_EQ(outcome.message, "Library information from 2 files, 5 positions.  Reload RIDUzure");

    const auto games = Games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].text, "a.qor Ww");
    EXPECT_EQ(games[1].text, "c.qor B-");
    EXPECT_EQ(games[0].modificationTime,
              DosDateTime(*platform.FileModificationTime(folder / "a.qor")));
    std::vector<int> numbers;
    for (const LibraryEntry& e : Positions())
        numbers.push_back(e.gameNumber);
    // c.qor is game 2 although it is the third file, since numbers point into the game list, where
    // b.qor has no record.
    EXPECT_EQ(numbers, (std::vector<int>{1, 1, 2, 2, 2}));
    // One value at the start and one after each file found, the excluded one included, rounded
    // down: 1 of 3 is 33, 2 of 3 is 66.
    EXPECT_EQ(gauge, (std::vector<int>{0, 33, 66, 100}));
}

TEST_F(LibraryCreate, VariationMovesHaveNegativeIdsAndTheFileFollowsTheWalk) {
    StartGame(session, {"e4", "e5", "Nf3"});
    AddVariation(session, 1, {"c5", "Nf3"});
    SaveAs(session, folder / "g.qor", GameResult::Unknown, PlayedAs::White);
    // Replayed while the session still holds the game, to serve as the expected content and order
    // of the position file.
    const auto expected = ReplayedPositions(session, 1, 23);
    ASSERT_TRUE(Create().written);
    EXPECT_EQ(Positions(), expected);
    int negative = 0;
    for (const LibraryEntry& e : expected)
        negative += e.nodeId < 0;
    EXPECT_EQ(negative, 2);
}

TEST_F(LibraryCreate, PathsAreStoredBelowTheStartFolderAndDotFoldersAreLeftOut) {
    StartGame(session, {"e4"});
    SaveAs(session, folder / "my games" / "club 1999" / "x.qor", GameResult::Draw, PlayedAs::White);
    SaveAs(session, folder / ".hidden" / "y.qor", GameResult::Draw, PlayedAs::White);
    // The leading dot counts for file names as well as for folders: this one lies in an ordinary
    // folder and is left out too.
    SaveAs(session, folder / "sub" / ".z.qor", GameResult::Draw, PlayedAs::White);
    const auto outcome = Create();
    ASSERT_TRUE(outcome.written);
    const auto games = Games();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].text, "my games/club 1999/x.qor Dw");
}

TEST_F(LibraryCreate, AGameWhosePathWillNotFitIsLeftOutWithALine) {
    StartGame(session, {"e4"});
    // "a/" and 118 characters with " Dw" make the 123 a record holds; one more does not fit.
    const std::string fits = std::string(114, 'f') + ".qor";
    // With "b/" and " Dw" this comes to 2 + 119 + 3 = 124 characters, one too many.
    const std::string tooLong = std::string(115, 'g') + ".qor";
    SaveAs(session, folder / "a" / fits, GameResult::Draw, PlayedAs::White);
    SaveAs(session, folder / "b" / tooLong, GameResult::Draw, PlayedAs::White);
    const auto outcome = Create();
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.gamesIncluded, 1);
    EXPECT_EQ(outcome.failures, 1);
    ASSERT_EQ(outcome.memoLines.size(), 1u);
    EXPECT_TRUE(outcome.memoLines[0].failed);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what the line says after the path is left open.
    EXPECT_EQ(outcome.memoLines[0].text.rfind("Excluding " + (folder / "b" / tooLong).string(), 0),
              0u);
    const auto games = Games();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].text, "a/" + fits + " Dw");
    EXPECT_EQ(games[0].text.size(), 123u);
    for (const LibraryEntry& e : Positions())
        EXPECT_EQ(e.gameNumber, 1);
}

TEST_F(LibraryCreate, AnUnreadableGameIsLeftOutAndNamed) {
    // A file that cannot be read counts as a failure but does not stop the run: the good game is
    // still recorded and the files are written.
    WriteBytes(folder / "bad.qor", "not a game\r\n");
    StartGame(session, {"e4"});
    SaveAs(session, folder / "good.qor", GameResult::Draw, PlayedAs::White);
    const auto outcome = Create();
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.gamesIncluded, 1);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(Games().at(0).text, "good.qor Dw");
}

TEST_F(LibraryCreate, DepthsAtTheEnds) {
    StartGame(session, {"e4", "e5", "Nf3", "Nc6", "Bb5"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    // Depth d keeps the first d - 1 half-moves of this five-move line: 1 gives none, 2 gives one
    // and 6 gives all five. The huge value must act as no limit, without overflow.
    const std::pair<int, std::int64_t> cases[] = {{1, 0}, {2, 1}, {6, 5}, {2'000'000'000, 5}};
    for (const auto& [depth, positions] : cases)
        EXPECT_EQ(Create(depth).positions, positions) << depth;
}

TEST_F(LibraryCreate, ANewRunReplacesBothFiles) {
    StartGame(session, {"e4", "e5"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    ASSERT_TRUE(Create().written);
    fs::remove(folder / "a.qor");
    // With no games left the run still succeeds and writes both files, now of zero length; had it
    // skipped them, the records of the removed game would stay behind.
    const auto outcome = Create();
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.message, "Library information from 0 files, 0 positions.  Reload RIDUzure");
    EXPECT_EQ(ReadBytes(folder / "LibFile1.dat"), "");
    EXPECT_EQ(ReadBytes(folder / "LibFile2.dat"), "");
}

// A game file whose variation holds a rook that jumps its pawn: the reader leaves the
// variation out and says so.
std::string GameWithAnUnfitVariation() {
    const std::string FS(1, kFieldSeparator);
    // Takes the line by value, since the commas that make the node numbers readable here are
    // turned into field separators in the copy.
    auto node = [&](std::string line, const char* game, const char* move) {
        std::replace(line.begin(), line.end(), ',', kFieldSeparator);
        return line + FS + game + FS + FS + FS + FS + move + FS + move + FS + "-1\r\n";
    };
    return std::string(7, kFieldSeparator) + "U-\r\n4 LEW*\r\n" + node("4,3,0,4", "F", " e7-e5") +
           node("3,1,4,2", "F", "Ra1-a3") + node("2,1,0,3", "T", " e2-e4") +
           node("1,0,2,0", "T", "Start node");
}

// Files read side by side are taken in the order of the scan: the three files, the lines,
// the gauge and the messages the readings showed (on the caller's platform, file by file)
// are those of a single reader, whatever the number of threads.
TEST_F(LibraryCreate, GamesReadSideBySideGiveWhatOneReaderGives) {
    // A fixed seed gives the same games on each execution, so a difference between thread counts
    // can be repeated.
    std::mt19937 random(77);
    const char* folders[] = {"", "club", "club/2001", "mail"};
    for (int i = 0; i < 48; ++i) {
        SaveRandomGame(session, random,
                       folder / folders[i % 4] / ("g" + std::to_string(i) + ".qor"),
                       5 + static_cast<int>(random() % 50));
    }
    StartGame(session, {"d4", "d5"});
    SaveAs(session, folder / "club" / "excluded.qor", GameResult::Draw, PlayedAs::White, true);
    WriteBytes(folder / "club" / "g2.5.qor", "not a game\r\n");
    WriteBytes(folder / "mail" / "g1x.qor", GameWithAnUnfitVariation());
    WriteBytes(folder / "g30x.qor", "still not a game\r\n");
    // A folder whose name ends like a game file; it must not be taken for one.
    fs::create_directories(folder / "mail" / "odd.qor");

    struct Run {
        std::string files;
        std::vector<std::string> lines;
        std::vector<int> gauge;
        std::vector<std::string> messages;
    };
    auto run = [this](int jobs) {
        // The gauge and the platform's messages outlive a run, so without clearing them the second
        // run would be compared with its own results added to the first.
        gauge.clear();
        platform.messages.clear();
        const LibraryCreationOutcome outcome = Create(24, jobs);
        EXPECT_TRUE(outcome.written) << outcome.message;
        Run result;
        for (std::string_view name : {kGameFileName, kPositionFileName, kLibraryHashFileName})
            result.files += ReadBytes(folder / name) + "|";
        for (const auto& line : outcome.memoLines)
            result.lines.push_back(line.text + (line.failed ? " !" : ""));
        result.gauge = gauge;
        result.messages = platform.MessageTexts();
        return result;
    };
    // The reading with one job is the yardstick; the fixed expectations are checked on it, and the
    // other runs are then compared with it alone.
    const Run one = run(1);
    EXPECT_EQ(one.lines.size(), 4u) << ::testing::PrintToString(one.lines);
    ASSERT_EQ(one.messages.size(), 3u) << ::testing::PrintToString(one.messages);
    // In the order of the scan: g30x.qor, club/g2.5.qor, mail/g1x.qor.
    EXPECT_EQ(one.messages[0].rfind(std::string(kRestoreFailed), 0), 0u);
    EXPECT_EQ(one.messages[1].rfind(std::string(kRestoreFailed), 0), 0u);
    EXPECT_NE(one.messages[2].find("left out"), std::string::npos);
    // A 0 at the start and one step for each of 52 files: 48 random games, the excluded one, two
    // unreadable ones and the one with the unfit variation. The folder odd.qor adds no step.
    EXPECT_EQ(one.gauge.size(), 53u);
    for (const int jobs : {2, 5, 16}) {
        const Run many = run(jobs);
        EXPECT_EQ(many.files, one.files) << jobs;
        EXPECT_EQ(many.lines, one.lines) << jobs;
        EXPECT_EQ(many.gauge, one.gauge) << jobs;
        EXPECT_EQ(many.messages, one.messages) << jobs;
    }
}

// A file of the layout before short forms is saved in the current one as it is read, by the
// caller's Save command (the threads that read the other files have none), and the library
// keeps the time of the file as saved. Without a Save command the file stays as it was.
TEST_F(LibraryCreate, AnOldFileIsSavedByTheCallersSaveCommand) {
    const std::string old = ReadBytes(storage_test::Fixture("pre13.qor"));
    WriteBytes(folder / "old.qor", old);
    StartGame(session, {"e4"});
    SaveAs(session, folder / "new.qor", GameResult::Draw, PlayedAs::White);

    LibraryCreationOutcome outcome = Create(24, 3);
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(ReadBytes(folder / "old.qor"), old);
    const std::int64_t positions = outcome.positions;

    InstallSaveCommand(session);
    outcome = Create(24, 3);
    ASSERT_TRUE(outcome.written);
    // Saving in the current layout changes the bytes of the file but not the number of positions
    // taken from it.
    EXPECT_EQ(outcome.positions, positions);
    const std::string saved = ReadBytes(folder / "old.qor");
    EXPECT_NE(saved, old);
    EXPECT_NE(saved.find("\r\n5 LEW*\r\n"), std::string::npos);
    const auto games = Games();
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[1].text.substr(0, 8), "old.qor ");
    // The time is read after the run, so it is that of the rewritten file. A record with the time
    // from before the save would make the game look changed at the next look-up.
    EXPECT_EQ(games[1].modificationTime,
              DosDateTime(*platform.FileModificationTime(folder / "old.qor")));
}

}  // namespace
}  // namespace qor
