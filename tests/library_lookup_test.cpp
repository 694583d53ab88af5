// Loading the library, looking positions up, the hit list and going to a hit, saving, Ignore,
// and the move statistics.
#include <gtest/gtest.h>

#include "library/hit_list.h"
#include "library/move_statistics.h"
#include "library/position_library.h"
#include "library_test_support.h"
#include "platform/headless_platform.h"

namespace qor {
namespace {

using namespace library_test;
namespace fs = std::filesystem;

// Fixture for tests that run over a real folder on disk. The usual path is to save games into the
// folder, call Build to write the library files, call Load to read them back, and then look up a
// position. A change to a game or its file time only counts as a later change if it comes after
// Build, and it is noticed by a following Load or look-up. The session, its open game and the
// library are shared by all steps of one test, so a look-up depends on what the session was left
// with.
class LibraryHits : public ::testing::Test {
  protected:
    // A failed ASSERT_TRUE here returns from Build only and the calling test runs on, which is why
    // the tests assert the load that follows on their own.
    void Build(int depth = 24) {
        LibraryCreation request;
        request.startFolder = folder.path();
        request.depth = depth;
        ASSERT_TRUE(CreateLibrary(session, request).written);
    }
    // The file times come from the headless platform, so a test can make a game look changed by
    // setting platform.fileTimes before this call.
    LibraryLoadOutcome Load() {
        return LoadLibrary(library, folder.path(), PlatformFileTimes(platform));
    }
    // The hits of the position after the moves, with no game file open.
    HitList HitsAfter(std::initializer_list<std::string_view> moves) {
        // StartGame leaves the session on the position after the last move, and that is the
        // position LookUp asks about.
        StartGame(session, moves);
        // LookUp leaves out the game that is open in the session. With the name empty no stored
        // game is taken for the open one, so a game saved a moment ago is listed too.
        session.app.gameFileName = "";
        // LookUp gives no list while Ignore is on, and value() would then throw. A test that
        // expects no list calls LookUp itself.
        return LookUp(session, library).value();
    }
    std::string Path(std::string_view name) const { return (folder / name).string(); }

    ScratchFolder folder;
    HeadlessPlatform platform;
    // Members are initialised in the order of declaration, so platform has to stay above session,
    // which is built from it.
    Session session{platform};
    PositionLibrary library;
};

// Both games pass through the position after e4 e5 Nf3 and part on the fourth half-move. With
// first.qor open at that position, only second.qor may be listed.
TEST_F(LibraryHits, TheOtherGameOfTheSamePositionIsOneHit) {
    StartGame(session, {"e4", "e5", "Nf3", "Nc6"});
    SaveAs(session, folder / "first.qor", GameResult::WhiteWin, PlayedAs::White);
    StartGame(session, {"e4", "e5", "Nf3", "d6"});
    SaveAs(session, folder / "second.qor", GameResult::Draw, PlayedAs::Black);
    Build();
    ASSERT_TRUE(Load().loaded);

    session.app.gameFileName = Path("first.qor");
    ASSERT_TRUE(LoadGame(session, false));
    // Three steps from the root lead to Nf3, the last position the two games share.
    GoToNode(session, *NextGameChild(*NextGameChild(*NextGameChild(*session.app.rootNode))), false);
    const HitList hits = LookUp(session, library).value();
    ASSERT_EQ(hits.rows.size(), 1u);
    EXPECT_EQ(hits.ButtonCaption(), "1 hit");
    const HitRow& row = hits.rows[0];
    // The half sign is the single byte BD, as in Latin-1, and not the two bytes of UTF-8.
    EXPECT_EQ(row.result, "\xBD-\xBD");
    EXPECT_EQ(row.colour, "Black");
    EXPECT_EQ(row.folder, folder.path().string() + "/");
    EXPECT_EQ(row.fileName, "second.qor");
    // The node Id is kept as text, padded on the left to four characters. Nf3 is the third move
    // and has Id 4.
    EXPECT_EQ(row.nodeId, "   4");
    EXPECT_EQ(hits.TotalText(), "0 White, 1 Drawn, 0 Black.");
}

// The files are read as g0 to g3 and listed from g3 down to g0. A game with an unknown result is
// still a hit, but its result text is empty and it enters none of the totals: four hits give 2
// White, 0 Drawn and 1 Black.
TEST_F(LibraryHits, HitsComeInTheReverseOfTheFileOrderWithTheirCounts) {
    const GameResult results[] = {GameResult::WhiteWin, GameResult::BlackWin, GameResult::Unknown,
                                  GameResult::WhiteWin};
    for (int i = 0; i < 4; ++i) {
        StartGame(session, {"d4", "d5"});
        SaveAs(session, folder / ("g" + std::to_string(i) + ".qor"), results[i], PlayedAs::White);
    }
    Build();
    ASSERT_TRUE(Load().loaded);
    const HitList hits = HitsAfter({"d4", "d5"});
    std::vector<std::string> names;
    for (const HitRow& row : hits.rows)
        names.push_back(row.fileName + " " + row.result);
    EXPECT_EQ(names,
              (std::vector<std::string>{"g3.qor 1-0", "g2.qor ", "g1.qor 0-1", "g0.qor 1-0"}));
    EXPECT_EQ(hits.ButtonCaption(), "4 hits");
    EXPECT_EQ(hits.TotalText(), "2 White, 0 Drawn, 1 Black.");
}

TEST_F(LibraryHits, WhichPositionsMeet) {
    // The move lists are only views of arrays that live as long as the cases array, so a Case must
    // not be kept beyond it.
    struct Case {
        const char* what;
        std::initializer_list<std::string_view> stored;
        std::initializer_list<std::string_view> looked;
        std::size_t hits;
    };
    // In the castling case both lines end with the same pieces on the same squares, but the
    // looked-up line has moved the h-rooks and come back. The queen's trip to h5, f3 and d1 uses
    // three half-moves, so only the side to move differs, and that still hits. After e5 d5 a white
    // pawn stands beside the d-pawn and the en-passant file counts; with the pawns on e4 and d4 it
    // does not. Depth 8 reaches the position after seven half-moves, but not the one after eight.
    const Case cases[] = {
        {"transposition", {"Nf3", "d5", "d4"}, {"d4", "d5", "Nf3"}, 1},
        {"a lost castling right",
         {"Nf3", "Nf6", "Ng5", "Ng4", "Nf3", "Nf6"},
         {"Nf3", "Nf6", "Rg1", "Rg8", "Rh1", "Rh8"},
         0},
        {"the side to move", {"e4", "e5"}, {"e4", "e5", "Qh5", "Nc6", "Qf3", "Nb8", "Qd1"}, 1},
        {"the en-passant file",
         {"e4", "a6", "e5", "d5"},
         {"e4", "d6", "e5", "a6", "Nf3", "d5", "Ng1"},
         0},
        {"no en passant without a pawn beside",
         {"e4", "a6", "d4", "d5"},
         {"e4", "d6", "d4", "a6", "Nf3", "d5", "Ng1"},
         1},
        {"within the depth",
         {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6"},
         {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4"},
         1},
        {"beyond the depth",
         {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6"},
         {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6"},
         0},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, since games left from the case before would be
        // built into the library and add hits.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        StartGame(session, c.stored);
        SaveAs(session, folder / "stored.qor", GameResult::Draw, PlayedAs::White);
        Build(8);
        ASSERT_TRUE(Load().loaded) << c.what;
        EXPECT_EQ(HitsAfter(c.looked).rows.size(), c.hits) << c.what;
    }
}

// The variation branches off before the first move, so d4 and d5 are reached only through nodes
// that are not game moves. The blanks in the folder and file name matter as well, because a game
// record keeps the path, a blank and the result letters in one text.
TEST_F(LibraryHits, AVariationHitIsMarkedAndItsClickGoesToTheVariationNode) {
    StartGame(session, {"e4", "e5", "Nf3"});
    AddVariation(session, 0, {"d4", "d5"});
    SaveAs(session, folder / "my games" / "with variation.qor", GameResult::BlackWin,
           PlayedAs::White);
    Build();
    ASSERT_TRUE(Load().loaded);

    HitList hits = HitsAfter({"d4"});
    ASSERT_EQ(hits.rows.size(), 1u);
    // The question mark in front of the colour marks a hit inside a variation; a hit on a game
    // move shows the colour alone.
    EXPECT_EQ(hits.rows[0].colour, "? White");
    EXPECT_EQ(hits.rows[0].folder, Path("my games") + "/");
    EXPECT_EQ(hits.rows[0].fileName, "with variation.qor");

    hits = HitsAfter({"d4", "d5"});
    ASSERT_EQ(hits.rows.size(), 1u);
    // The session has no file open at this point, so GoToHit has to load the game before it can
    // look for the node.
    ASSERT_TRUE(GoToHit(session, hits.rows[0]));
    EXPECT_EQ(session.app.gameFileName.Str(), Path("my games/with variation.qor"));
    EXPECT_EQ(session.app.currentNode->LongMove.Str(), " d7-d5");
    EXPECT_EQ(session.app.currentNode->IsGameMove, 0);
    EXPECT_EQ(session.app.currentNode->Parent->LongMove.Str(), " d2-d4");
}

// The row is altered by hand to an Id the game does not have. GoToHit opens the file first and
// searches it afterwards, so it fails with a message while a.qor stays open.
TEST_F(LibraryHits, AHitWhoseNodeIsGoneSaysNotFound) {
    StartGame(session, {"e4", "e5"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    Build();
    ASSERT_TRUE(Load().loaded);
    HitRow row = HitsAfter({"e4", "e5"}).rows.at(0);
    row.nodeId = "  99";
    // Messages from the steps above are dropped, so that the comparison below sees only what
    // GoToHit says.
    platform.messages.clear();
    EXPECT_FALSE(GoToHit(session, row));
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Not found"});
    EXPECT_EQ(session.app.gameFileName.Str(), Path("a.qor"));
}

TEST_F(LibraryHits, ATouchedGameIsOmittedAndGivesNoHits) {
    StartGame(session, {"e4"});
    SaveAs(session, folder / "kept.qor", GameResult::Draw, PlayedAs::White);
    SaveAs(session, folder / "touched.qor", GameResult::Draw, PlayedAs::White);
    SaveAs(session, folder / "gone.qor", GameResult::Draw, PlayedAs::White);
    Build();
    // Both changes come after Build, so the records still describe the files as they were. One
    // file now has another time and the other is missing, and both are omitted in the same way.
    platform.fileTimes[folder / "touched.qor"] = DateTime{{2031, 5, 6}, 7, 8, 10};
    fs::remove(folder / "gone.qor");
    const LibraryLoadOutcome outcome = Load();
    EXPECT_TRUE(outcome.loaded);
    EXPECT_EQ(outcome.omittedPaths,
              (std::vector<std::string>{Path("gone.qor"), Path("touched.qor")}));
    // The message counts what is left in use, one file with its one position after e4, while the
    // caption below still counts all 3 games of the library.
    EXPECT_EQ(outcome.message, "Library information from 1 files, 1 positions.");
    EXPECT_EQ(LibraryCountCaption(library), "3 Library files");
    const HitList hits = HitsAfter({"e4"});
    ASSERT_EQ(hits.rows.size(), 1u);
    EXPECT_EQ(hits.rows[0].fileName, "kept.qor");
}

// A single look-up asks only the files of the games it would list, each once; a changed one
// is left out then, and the summary counts the library without it.
TEST_F(LibraryHits, WithTimesCheckedWhenHitOnlyTheListedGamesAreAsked) {
    // The two e4 games have one position each and the d4 d5 game has two, which makes the 4
    // positions reported after the load.
    StartGame(session, {"e4"});
    SaveAs(session, folder / "kept.qor", GameResult::Draw, PlayedAs::White);
    SaveAs(session, folder / "touched.qor", GameResult::Draw, PlayedAs::White);
    StartGame(session, {"d4", "d5"});
    SaveAs(session, folder / "other.qor", GameResult::Draw, PlayedAs::White);
    Build();
    platform.fileTimes[folder / "touched.qor"] = DateTime{{2031, 5, 6}, 7, 8, 10};
    platform.fileTimes[folder / "other.qor"] = DateTime{{2031, 5, 6}, 7, 8, 10};
    std::vector<std::string> asked;
    const FileTimeSource times = PlatformFileTimes(platform);
    // The library calls this again during the look-ups, not just while loading, so asked and times
    // have to live until the last HitsAfter.
    const FileTimeSource counting = [&asked, &times](const fs::path& file) {
        asked.push_back(file.filename().string());
        return times(file);
    };
    LibraryLoadScope scope;
    scope.times = FileTimeCheck::WhenHit;
    const LibraryLoadOutcome outcome = LoadLibrary(library, folder.path(), counting, scope);
    ASSERT_TRUE(outcome.loaded);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(outcome.omittedPaths.empty());
    EXPECT_EQ(outcome.message, "Library information from 3 files, 4 positions.");

    // The second round must give the same hit without asking again, so asked still holds two names
    // after both rounds.
    for (int round = 0; round < 2; ++round) {
        const HitList hits = HitsAfter({"e4"});
        ASSERT_EQ(hits.rows.size(), 1u);
        EXPECT_EQ(hits.rows[0].fileName, "kept.qor");
    }
    // The files are asked in the order of the hits, the reverse of the file order, so touched.qor
    // comes before kept.qor.
    EXPECT_EQ(asked, (std::vector<std::string>{"touched.qor", "kept.qor"}));
    EXPECT_EQ(library.OmittedPaths(), std::vector<std::string>{Path("touched.qor")});
    // Only touched.qor has been taken out. The changed time of other.qor goes unnoticed because it
    // gave no hit, so kept.qor with 1 position and other.qor with 2 remain.
    EXPECT_EQ(library.Summary(), "Library information from 2 files, 3 positions.");
}

TEST_F(LibraryHits, SavingAGameStopsItsHitsUntilTheNextLoad) {
    StartGame(session, {"c4"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    SaveAs(session, folder / "b.qor", GameResult::Draw, PlayedAs::White);
    Build();
    ASSERT_TRUE(Load().loaded);
    // From here on a save through WriteGame is reported to the library, which then stops listing
    // that file without a new load.
    ConnectLibraryToSaves(session, library);
    session.app.gameFileName = Path("a.qor");
    ASSERT_TRUE(LoadGame(session, false));
    ASSERT_TRUE(WriteGame(session, Path("a.qor")));
    // HitsAfter clears the open file name, so a.qor is missing because it was saved and not
    // because it is the open game.
    EXPECT_EQ(HitsAfter({"c4"}).rows.size(), 1u);
    EXPECT_EQ(HitsAfter({"c4"}).rows[0].fileName, "b.qor");
}

// Ignore1Click returns the state it leaves: true when Ignore is now on, false when it is now off.
// Without a loaded library it also returns false, and shows the message.
TEST_F(LibraryHits, IgnoreHidesTheHitsAndNeedsALoadedLibrary) {
    platform.messages.clear();
    EXPECT_FALSE(Ignore1Click(session, library));
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Library not yet loaded"});
    StartGame(session, {"e4"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    Build();
    ASSERT_TRUE(Load().loaded);
    EXPECT_TRUE(Ignore1Click(session, library));
    StartGame(session, {"e4"});
    // LookUp is called directly because Ignore gives no list at all, which is different from a
    // list without rows.
    EXPECT_FALSE(LookUp(session, library).has_value());
    EXPECT_FALSE(Ignore1Click(session, library));
    EXPECT_EQ(HitsAfter({"e4"}).rows.size(), 1u);
    // A new load switches Ignore off.
    Ignore1Click(session, library);
    ASSERT_TRUE(Load().loaded);
    EXPECT_FALSE(library.ignored);
}

// Libraries made before paths were stored relative hold full paths: those inside the start
// folder load (their side file, if any, no longer fits, so the hits are replayed); a path
// that leads out of it, written so or by "..", refuses the library.
TEST_F(LibraryHits, FullPathsLoadWhileTheyStayInTheStartFolder) {
    StartGame(session, {"e4", "e5"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    StartGame(session, {"e4", "c5"});
    SaveAs(session, folder / "b.qor", GameResult::Draw, PlayedAs::White);
    Build();
    std::string games;
    for (GameRecord record : DecodeGames(ReadBytes(folder / "LibFile1.dat"))) {
        // The text starts with the relative path, so joining the folder in front makes that path
        // full and leaves the result letters at the end as they were.
        record.text = (folder / record.text).string();
        const auto bytes = EncodeGameRecord(record);
        games.append(bytes.data(), bytes.size());
    }
    WriteBytes(folder / "LibFile1.dat", games);
    ASSERT_TRUE(Load().loaded);
    EXPECT_FALSE(library.HasHashes());
    EXPECT_EQ(HitsAfter({"e4"}).rows.size(), 2u);
    EXPECT_EQ(HitsAfter({"e4", "c5"}).rows.size(), 1u);

    // The first path is plainly elsewhere. The second begins with the start folder as text and
    // leaves it through the "..", so comparing the beginnings of the paths would not be enough to
    // refuse it.
    for (const std::string& outside :
         {fs::path("/elsewhere/a.qor").string(), (folder / ".." / "a.qor").string()}) {
        std::string forged = games;
        const auto bytes = EncodeGameRecord({outside + " D-", 0});
        // Game records have a fixed size, so the forged one replaces exactly the first record and
        // the rest of the file keeps its places.
        forged.replace(0, bytes.size(), bytes.data(), bytes.size());
        WriteBytes(folder / "LibFile1.dat", forged);
        const LibraryLoadOutcome outcome = Load();
        EXPECT_FALSE(outcome.loaded) << outside;
        EXPECT_EQ(outcome.problem, (folder / "LibFile1.dat").string() +
                                       ": record 1: the game path " + outside +
                                       " leads out of the folder");
        // The refused record is the first, so no game was read before it.
        EXPECT_TRUE(library.Games().empty());
    }
}

TEST_F(LibraryHits, MissingFilesFailTheLoad) {
    const LibraryLoadOutcome outcome = Load();
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.message, "Cannot load from the library files - use Library | Create");
    EXPECT_FALSE(library.loaded);
}

// Damaged files: the load stops at the first record that makes no sense, with the message;
// what came before it stays and gives hits.
TEST_F(LibraryHits, ADamagedFileStopsTheLoadWhereItGoesWrong) {
    // Each game has three positions. Records 1 to 3 of the position file therefore belong to game
    // 1 and records 4 to 6 to game 2, and the cuts below rely on that layout.
    StartGame(session, {"e4", "e5", "Nf3"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    StartGame(session, {"e4", "c5", "Nf3"});
    SaveAs(session, folder / "b.qor", GameResult::Draw, PlayedAs::White);
    Build();
    const std::string games = ReadBytes(folder / "LibFile1.dat");
    const std::string positions = ReadBytes(folder / "LibFile2.dat");
    ASSERT_EQ(positions.size(), 6 * kPositionRecordSize);
    // Makes one position record with key 0. Only its game number and node Id matter for these
    // cases.
    auto record = [&](int game, int id) {
        std::string bytes;
        AppendPositionRecord(bytes, {game, id, 0});
        return bytes;
    };
    struct Case {
        const char* what;
        std::string games;
        std::string positions;
        std::int64_t positionsKept;
        std::size_t gamesKept;
    };
    // Position records take 16 bytes and game records 128. Cutting at 16 * 4 + 9 leaves four whole
    // records and part of a fifth, so 4 are kept. Dropping the first 48 bytes leaves the three
    // records of game 2, after which a record of game 1 goes back. 200 bytes of games hold one
    // whole record and part of the next. Byte 128 is the text length of the second game. When the
    // game list fails, no positions are read, hence the 0.
    const Case cases[] = {
        {"a cut position record", games, positions.substr(0, 16 * 4 + 9), 4, 2},
        {"a game beyond the list", games, positions.substr(0, 32) + record(3, 5), 2, 2},
        {"game number 0", games, record(0, 2) + positions, 0, 2},
        {"node Id 0", games, positions.substr(0, 48) + record(2, 0), 3, 2},
        {"a game number going back", games, positions.substr(48) + record(1, 2), 3, 2},
        {"a cut game record", games.substr(0, 200), positions, 0, 1},
        {"a text length beyond 123", games.substr(0, 128) + "\xF0" + games.substr(129), positions,
         0, 1},
    };
    for (const Case& c : cases) {
        // Both files are written whole for each case, so damage from one case does not carry over
        // to the next.
        WriteBytes(folder / "LibFile1.dat", c.games);
        WriteBytes(folder / "LibFile2.dat", c.positions);
        const LibraryLoadOutcome outcome = Load();
        EXPECT_FALSE(outcome.loaded) << c.what;
        EXPECT_EQ(outcome.message, kLibraryLoadFailed) << c.what;
        EXPECT_EQ(library.PositionCount(), c.positionsKept) << c.what;
        EXPECT_EQ(library.Games().size(), c.gamesKept) << c.what;
    }
}

TEST_F(LibraryHits, GameNumbersBeyond32767) {
    // A library of 40,000 games, written directly: only the last has a position, and only its
    // file exists (the hit is confirmed by replaying it).
    std::string games;
    // Game numbers start at 1, so the last game is number 40000, too large for a signed 16-bit
    // number.
    for (int i = 1; i <= 40000; ++i) {
        const auto bytes = EncodeGameRecord({"g" + std::to_string(i) + ".qor W-", 0});
        games.append(bytes.data(), bytes.size());
    }
    StartGame(session, {"e4"});
    SaveAs(session, folder / "g40000.qor", GameResult::WhiteWin, PlayedAs::White);
    // The name is cleared so that the look-up does not leave g40000.qor out as the open game.
    session.app.gameFileName = "";
    std::string positions;
    AppendPositionRecord(positions, {40000, NextGameChild(*session.app.rootNode)->Id,
                                     ComputeLibraryKey(session.position).Packed()});
    WriteBytes(folder / "LibFile1.dat", games);
    WriteBytes(folder / "LibFile2.dat", positions);
    // Every record was written with file time 0, and this source answers 0 for each path. The
    // times agree, so the games without a file are not omitted.
    LibraryReader reader(folder.path(), [](const fs::path&) { return std::uint32_t{0}; });
    // The games have to be read first, because a position record is checked against the number of
    // games in the list.
    ASSERT_TRUE(reader.ReadGames(library, games));
    ASSERT_TRUE(reader.ReadPositions(library, positions));
    ASSERT_TRUE(reader.FinishPositions(library));
    const HitList hits = LookUp(session, library).value();
    ASSERT_EQ(hits.rows.size(), 1u);
    EXPECT_EQ(hits.rows[0].fileName, "g40000.qor");
}

// A load must replace what the library held. If it added to it, the second look-up would list each
// hit twice.
TEST_F(LibraryHits, LoadingTwiceGivesTheSameHits) {
    std::mt19937 random(7);
    for (int i = 0; i < 6; ++i)
        SaveRandomGame(session, random, folder / ("r" + std::to_string(i) + ".qor"), 40);
    Build();
    ASSERT_TRUE(Load().loaded);
    const auto first = HitsAfter({"e4"});
    ASSERT_TRUE(Load().loaded);
    const auto second = HitsAfter({"e4"});
    ASSERT_EQ(first.rows.size(), second.rows.size());
    for (std::size_t i = 0; i < first.rows.size(); ++i)
        EXPECT_EQ(first.rows[i].Path() + first.rows[i].nodeId,
                  second.rows[i].Path() + second.rows[i].nodeId);
}

// The whole road over a generated collection in nested folders: the files hold what the plain
// procedure (scan, read, replay every node from the root) gives, and every look-up lists
// exactly the entries a walk over the file from its end finds.
TEST_F(LibraryHits, BuildAndLookUpAgreeWithAPlainScan) {
    // The seed is fixed, so the same numbers are drawn on every run and a failure can be repeated.
    std::mt19937 random(2024);
    const char* folders[] = {"", "club", "club/1999 games", "email"};
    for (int i = 0; i < 40; ++i) {
        SaveRandomGame(session, random,
                       folder / folders[i % 4] / ("game" + std::to_string(i) + ".qor"),
                       10 + static_cast<int>(random() % 60));
    }
    // Depth 12 reaches the positions after up to eleven half-moves, which is why the plain replay
    // below is given 11.
    Build(12);

    std::vector<LibraryEntry> expected;
    std::vector<std::string> paths;
    ScanGameFiles(session, folder.path(), [&](const fs::path& file) {
        NewGame(session, false);
        session.app.refreshSuspended = true;
        ASSERT_TRUE(LoadGame(session, false));
        session.app.refreshSuspended = false;
        // The path is added before the replay, so that paths.size() is already the number of this
        // game, counted from 1.
        paths.push_back(file.string());
        const auto records = ReplayedPositions(session, static_cast<int>(paths.size()), 11);
        expected.insert(expected.end(), records.begin(), records.end());
    });
    // The comparison covers the order of the records too, and the expected lists below depend on
    // it.
    ASSERT_EQ(DecodePositions(ReadBytes(folder / "LibFile2.dat")), expected);
    ASSERT_EQ(DecodeGames(ReadBytes(folder / "LibFile1.dat")).size(), paths.size());

    ASSERT_TRUE(Load().loaded);
    session.app.gameFileName = "";
    for (std::size_t probe = 0; probe < expected.size(); probe += 7) {
        const std::uint64_t key = expected[probe].key;
        session.position = Position{};
        std::vector<std::string> plain;
        // Walking from the end gives the order in which the library has to list its matches.
        for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
            if (it->key == key)
                plain.push_back(paths[static_cast<std::size_t>(it->gameNumber) - 1] + " " +
                                std::to_string(it->nodeId));
        }
        std::vector<std::string> indexed;
        for (const LibraryEntry& e : library.Matches(LibraryKey::FromPacked(key)))
            indexed.push_back(library.Game(e.gameNumber)->path + " " + std::to_string(e.nodeId));
        ASSERT_EQ(indexed, plain) << probe;

        // A load for this one key keeps the same entries and counts the same library.
        PositionLibrary single;
        // Limited to one key, the load keeps only the entries of that key, so PositionCount equals
        // the number of matches. Its message must still count the whole library, just as the full
        // load does.
        LibraryLoadScope scope;
        scope.times = FileTimeCheck::WhenHit;
        scope.onlyKey = LibraryKey::FromPacked(key);
        const LibraryLoadOutcome outcome =
            LoadLibrary(single, folder.path(), PlatformFileTimes(platform), scope);
        ASSERT_TRUE(outcome.loaded);
        EXPECT_EQ(outcome.message, library.Summary());
        std::vector<std::string> kept;
        for (const LibraryEntry& e : single.Matches(LibraryKey::FromPacked(key)))
            kept.push_back(single.Game(e.gameNumber)->path + " " + std::to_string(e.nodeId));
        ASSERT_EQ(kept, plain) << probe;
        EXPECT_EQ(single.PositionCount(), static_cast<std::int64_t>(plain.size()));
    }
}

// Past the size where the index is sorted by its counting passes: every entry of a key is
// found, in the reverse of the file order.
TEST(LibraryIndex, ManyEntriesAreFoundInTheReverseOfTheFileOrder) {
    // 150,000 entries share 3000 keys, about 50 to a key, so each look-up has a long run of
    // entries whose order can go wrong.
    std::mt19937_64 random(11);
    std::vector<std::uint64_t> pool(3000);
    for (std::uint64_t& key : pool)
        key = random();
    std::vector<LibraryPosition> fileOrder;
    for (std::int32_t i = 0; i < 150'000; ++i) {
        LibraryPosition entry;
        // Twenty entries in a row belong to one game: entries 0 to 19 to game 1, entry 20 to game
        // 2, and the last one to game 7500.
        entry.gameNumber = i / 20 + 1;
        // Node Ids are unique and rise in file order, so comparing the Ids alone proves both which
        // entries were found and their order.
        entry.nodeId = i + 1;
        entry.key = pool[random() % pool.size()];
        fileOrder.push_back(entry);
    }
    PositionLibrary library;
    library.SetEntries(fileOrder, false);
    ASSERT_EQ(library.PositionCount(), 150'000);
    for (std::size_t k = 0; k < pool.size(); k += 37) {
        std::vector<std::int32_t> expected;
        for (auto it = fileOrder.rbegin(); it != fileOrder.rend(); ++it) {
            if (it->key == pool[k]) expected.push_back(it->nodeId);
        }
        std::vector<std::int32_t> found;
        for (const LibraryPosition& entry : library.Matches(LibraryKey::FromPacked(pool[k])))
            found.push_back(entry.nodeId);
        ASSERT_EQ(found, expected) << k;
    }
}

// The count for the current node takes in the moves below it but not the node itself. From the
// root that is e4, e5 and the variation move c5; from e4 it is one game move and one variation
// move.
TEST(MoveStatisticsForm, CountsGameAndVariationMoves) {
    HeadlessPlatform platform;
    Session session(platform);
    StartGame(session, {"e4", "e5"});
    AddVariation(session, 1, {"c5"});
    GoToNode(session, *session.app.rootNode, false);
    MoveStatistics at = CountMoves(session);
    EXPECT_EQ(at.overall, "Total : 2 game and 1 variation moves");
    EXPECT_EQ(at.at, "After Start : 2 game and 1 variation moves");
    GoToNode(session, *NextGameChild(*session.app.rootNode), false);
    at = CountMoves(session);
    EXPECT_EQ(at.at, "After e4 : 1 game and 1 variation moves");
    // The language changes only how the move is shown. It is still entered as Nf3 below and comes
    // out with the German knight letter as Sf3.
    session.app.moveLanguage = MoveLanguage::Deutsch;
    StartGame(session, {"Nf3"});
    EXPECT_EQ(CountMoves(session).at, "After Sf3 : 0 game and 0 variation moves");
}

}  // namespace
}  // namespace qor
