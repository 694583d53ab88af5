// The side file of strong hashes and the switch of the library's files: the layout of the
// side file, what a load does with a side file that is missing, damaged or made for other
// files, and that a build which fails or is cut off at any step leaves a library that loads.
#include <gtest/gtest.h>

#include "library/hash_side_file.h"
#include "library/hit_list.h"
#include "library/library_switch.h"
#include "library/position_hash.h"
#include "library/position_library.h"
#include "library_test_support.h"
#include "platform/headless_platform.h"

namespace qor {
namespace {

using namespace library_test;
namespace fs = std::filesystem;

TEST(HashSideFile, LayoutRoundTripAndRefusals) {
    const std::uint64_t hashes[] = {0x0102030405060708ull, 0xFFFFFFFFFFFFFFFFull};
    const std::string bytes = EncodeHashSideFile(0xAABBCCDDEEFF0011ull, hashes);
    ASSERT_EQ(bytes.size(), kHashSideHeaderSize + 16);
    EXPECT_EQ(bytes.substr(0, 8), std::string("QORHASH\x01", 8));
    EXPECT_EQ(bytes.substr(8, 8), std::string("\x02\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(bytes.substr(16, 8), std::string("\x11\0\xFF\xEE\xDD\xCC\xBB\xAA", 8));
    EXPECT_EQ(bytes.substr(32, 8), std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8));
    const auto decoded = DecodeHashSideFile(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->binding, 0xAABBCCDDEEFF0011ull);
    EXPECT_EQ(decoded->hashes, std::vector<std::uint64_t>(std::begin(hashes), std::end(hashes)));

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = bytes;
    flipped[40] ^= 0x10;
    std::string recounted = bytes;
    recounted[8] = 1;
    const Case refused[] = {
        {"empty", ""},
        {"the header alone, cut", bytes.substr(0, 20)},
        {"another magic", "QORHASH\x02" + bytes.substr(8)},
        {"a hash cut off", bytes.substr(0, bytes.size() - 3)},
        {"a byte more", bytes + "x"},
        {"a hash more", bytes + std::string(8, '\0')},
        {"a count that does not fit the size", recounted},
        {"a flipped bit in a hash", flipped},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(DecodeHashSideFile(c.bytes)) << c.what;
}

TEST(HashSideFile, ChecksumIsTheSameHoweverTheBytesAreCut) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>(i * 7 + i / 13);
    const std::uint64_t whole = ChecksumOf(bytes);
    for (std::size_t piece : {1u, 3u, 31u, 32u, 33u, 999u}) {
        Checksum64 sum;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            sum.Add(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(sum.Value(), whole) << piece;
    }
    // Neighbouring inputs differ: a changed byte, a byte more, zeros of another length.
    std::string changed = bytes;
    changed[500] ^= 1;
    EXPECT_NE(ChecksumOf(changed), whole);
    EXPECT_NE(ChecksumOf(bytes + '\0'), whole);
    EXPECT_NE(ChecksumOf(std::string(32, '\0')), ChecksumOf(std::string(64, '\0')));
}

class LibrarySideFile : public ::testing::Test {
  protected:
    void SetUp() override {
        StartGame(session, {"e4", "e5", "Nf3"});
        SaveAs(session, folder / "one.qor", GameResult::WhiteWin, PlayedAs::White);
        StartGame(session, {"e4", "e5", "Nf3", "Nc6"});
        SaveAs(session, folder / "two.qor", GameResult::Draw, PlayedAs::Black);
        StartGame(session, {"d4", "d5"});
        SaveAs(session, folder / "three.qor", GameResult::BlackWin, PlayedAs::Black);
    }
    std::string Build() {
        LibraryCreation request;
        request.startFolder = folder.path();
        const LibraryCreationOutcome outcome = CreateLibrary(session, request);
        return outcome.written ? "" : outcome.message;
    }
    LibraryLoadOutcome Load() {
        return LoadLibrary(library, folder.path(), PlatformFileTimes(platform));
    }
    // The hits after the moves, as "file id" texts in the order of the names (the order of
    // the hit list follows the scan, which is not at issue here).
    std::string HitsAfter(std::initializer_list<std::string_view> moves) {
        StartGame(session, moves);
        session.app.gameFileName = "";
        std::vector<std::string> rows;
        const std::optional<HitList> hits = LookUp(session, library);
        EXPECT_TRUE(hits);
        if (hits) {
            for (const HitRow& row : hits->rows)
                rows.push_back(row.fileName + row.nodeId + ";");
        }
        std::sort(rows.begin(), rows.end());
        std::string text;
        for (const std::string& row : rows)
            text += row;
        return text;
    }
    std::string HitsAfterLoad() {
        EXPECT_TRUE(Load().loaded);
        return HitsAfter({"e4", "e5", "Nf3"});
    }
    fs::path File(std::string_view name) const { return folder / name; }

    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session{platform};
    PositionLibrary library;
};

TEST_F(LibrarySideFile, BuildWritesOneHashPerPositionForTheseFiles) {
    ASSERT_EQ(Build(), "");
    const std::string games = ReadBytes(File("LibFile1.dat"));
    const std::string positions = ReadBytes(File("LibFile2.dat"));
    const auto side = DecodeHashSideFile(ReadBytes(File(kLibraryHashFileName)));
    ASSERT_TRUE(side);
    ASSERT_EQ(side->hashes.size(), positions.size() / kPositionRecordSize);
    EXPECT_EQ(side->binding, ChecksumOf(games + positions));
    // Each record's hash is that of its node's position, the game replayed from its start.
    const auto gameRecords = DecodeGames(games);
    const auto records = DecodePositions(positions);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string text = gameRecords[records[i].gameNumber - 1].text;
        NewGame(session, false);
        session.app.gameFileName = (folder / text.substr(0, text.rfind(' '))).string();
        ASSERT_TRUE(LoadGame(session, false));
        MoveNode* node = nullptr;
        WalkPostOrder(session.app.rootNode, [&](MoveNode& n) {
            if (n.Id == std::abs(records[i].nodeId)) node = &n;
        });
        ASSERT_NE(node, nullptr);
        GoToNode(session, *node, false);
        EXPECT_EQ(side->hashes[i], PositionHash(session.position)) << i;
    }
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LibFile1.dat", "LibFile2.dat", "LibHash.dat",
                                               "one.qor", "three.qor", "two.qor"}));
}

// Whatever became of the side file, the load succeeds, says what it always says, and gives
// the same hits: confirmed by replay where the side file cannot be believed.
TEST_F(LibrarySideFile, AMissingDamagedOrStaleSideFileFallsBackToReplayAndSaysNothing) {
    ASSERT_EQ(Build(), "");
    ASSERT_TRUE(Load().loaded);
    ASSERT_TRUE(library.HasHashes());
    const std::string message = Load().message;
    const std::string expected = HitsAfter({"e4", "e5", "Nf3"});
    ASSERT_EQ(expected, "one.qor   4;two.qor   4;");

    // The side file of another build, over a game more.
    StartGame(session, {"c4"});
    SaveAs(session, folder / "four.qor", GameResult::Draw, PlayedAs::White);
    ASSERT_EQ(Build(), "");
    const std::string stale = ReadBytes(File(kLibraryHashFileName));
    fs::remove(File("four.qor"));
    ASSERT_EQ(Build(), "");
    const std::string fresh = ReadBytes(File(kLibraryHashFileName));
    std::string flipped = fresh;
    flipped[kHashSideHeaderSize + 9] ^= 4;
    std::string wrongBinding = fresh;
    wrongBinding[16] ^= 1;

    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // none: no side file
        bool believed;
    };
    const Case cases[] = {
        {"as built", fresh, true},
        {"missing", std::nullopt, false},
        {"empty", "", false},
        {"cut off", fresh.substr(0, fresh.size() - 8), false},
        {"a flipped bit", flipped, false},
        {"for other files", wrongBinding, false},
        {"of another build", stale, false},
        {"noise", std::string(4096, '\x5A'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(File(kLibraryHashFileName));
        if (c.bytes) WriteBytes(File(kLibraryHashFileName), *c.bytes);
        const LibraryLoadOutcome outcome = Load();
        EXPECT_TRUE(outcome.loaded);
        EXPECT_EQ(outcome.message, message);
        EXPECT_EQ(outcome.problem, "");
        EXPECT_EQ(library.HasHashes(), c.believed);
        EXPECT_EQ(HitsAfter({"e4", "e5", "Nf3"}), expected);
        EXPECT_EQ(HitsAfter({"d4", "d5"}), "three.qor   3;");
        EXPECT_EQ(HitsAfter({"e4", "c5"}), "");
    }
}

TEST_F(LibrarySideFile, WithoutTheSideFileAGameThatChangedSinceTheLoadGivesNoFalseHit) {
    ASSERT_EQ(Build(), "");
    fs::remove(File(kLibraryHashFileName));
    ASSERT_TRUE(Load().loaded);
    // Another program rewrites one.qor after the load with another game of the same Ids.
    StartGame(session, {"d4", "e5", "Nf3"});
    SaveAs(session, folder / "one.qor", GameResult::WhiteWin, PlayedAs::White);
    EXPECT_EQ(HitsAfter({"e4", "e5", "Nf3"}), "two.qor   4;");
}

// A failure while the new files are written leaves the old library, and says which file
// and why.
TEST_F(LibrarySideFile, AFailedBuildLeavesTheOldLibraryAndNamesTheFile) {
    ASSERT_EQ(Build(), "");
    const std::string oldGames = ReadBytes(File("LibFile1.dat"));
    const std::string oldPositions = ReadBytes(File("LibFile2.dat"));
    const std::string oldHashes = ReadBytes(File(kLibraryHashFileName));
    StartGame(session, {"e4", "e5", "Nf3", "Nf6"});
    SaveAs(session, folder / "four.qor", GameResult::WhiteWin, PlayedAs::White);

    // A folder where the new side file is to be written: the third file cannot be made.
    for (const char* blocked : {"LibFile2.dat.new", "LibFile1.dat.new", "LibHash.dat.new"}) {
        SCOPED_TRACE(blocked);
        fs::create_directories(File(blocked) / "inside");
        const std::string failure = Build();
        std::string live(blocked);
        live.resize(live.size() - 4);
        EXPECT_EQ(failure.rfind("Cannot create " + File(live).string() + ": ", 0), 0u) << failure;
        EXPECT_NE(failure.find("exists"), std::string::npos) << failure;
        EXPECT_EQ(ReadBytes(File("LibFile1.dat")), oldGames);
        EXPECT_EQ(ReadBytes(File("LibFile2.dat")), oldPositions);
        EXPECT_EQ(ReadBytes(File(kLibraryHashFileName)), oldHashes);
        EXPECT_FALSE(fs::exists(File(kLibrarySwitchMarker)));
        for (const char* staged : {"LibFile2.dat.new", "LibFile1.dat.new", "LibHash.dat.new"}) {
            if (std::string(staged) != blocked) EXPECT_FALSE(fs::exists(File(staged))) << staged;
        }
        ASSERT_TRUE(Load().loaded);
        EXPECT_TRUE(library.HasHashes());
        EXPECT_EQ(HitsAfter({"e4", "e5", "Nf3"}), "one.qor   4;two.qor   4;");
        fs::remove_all(File(blocked));
    }
    ASSERT_EQ(Build(), "");
    ASSERT_TRUE(Load().loaded);
    EXPECT_EQ(HitsAfter({"e4", "e5", "Nf3"}), "four.qor   4;one.qor   4;two.qor   4;");
}

// Every step at which a build can be stopped, set up by hand: before the marker the old
// library loads; after it the new one, whichever renames were done; the files then stand
// finished under their own names.
TEST_F(LibrarySideFile, ABuildCutOffAtAnyStepLeavesALibraryThatLoads) {
    ASSERT_EQ(Build(), "");
    const std::string oldHits = HitsAfterLoad();
    const std::array<std::string, 3> names = {"LibFile2.dat", "LibFile1.dat", "LibHash.dat"};
    std::array<std::string, 3> oldFiles;
    for (std::size_t i = 0; i < 3; ++i)
        oldFiles[i] = ReadBytes(File(names[i]));
    StartGame(session, {"e4", "e5", "Nf3", "Nf6"});
    SaveAs(session, folder / "four.qor", GameResult::WhiteWin, PlayedAs::White);
    ASSERT_EQ(Build(), "");
    const std::string newHits = HitsAfterLoad();
    ASSERT_NE(newHits, oldHits);
    std::array<std::string, 3> newFiles;
    for (std::size_t i = 0; i < 3; ++i)
        newFiles[i] = ReadBytes(File(names[i]));

    struct Case {
        const char* what;
        int staged;  // files written under the staged name, in the order of writing
        bool marker;
        int renamed;  // of those, already renamed
    };
    const Case cases[] = {
        {"killed while the first file is written", 1, false, 0},
        {"killed before the marker", 3, false, 0},
        {"killed after the marker", 3, true, 0},
        {"killed after the first rename", 3, true, 1},
        {"killed after the second rename", 3, true, 2},
        {"killed before the marker was removed", 3, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i < 3; ++i) {
            WriteBytes(File(names[i]), oldFiles[i]);
            fs::remove(File(names[i] + ".new"));
        }
        for (int i = 0; i < c.staged; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // The first file of the first case is cut halfway.
            const std::string bytes = c.staged == 1 ? newFiles[k].substr(0, 20) : newFiles[k];
            WriteBytes(File(names[k] + (i < c.renamed ? "" : ".new")), bytes);
        }
        fs::remove(File(kLibrarySwitchMarker));
        if (c.marker) WriteBytes(File(kLibrarySwitchMarker), "");

        EXPECT_EQ(HitsAfterLoad(), c.marker ? newHits : oldHits);
        EXPECT_TRUE(library.HasHashes());
        if (c.marker) {
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(ReadBytes(File(names[i])), newFiles[i]) << names[i];
                EXPECT_FALSE(fs::exists(File(names[i] + ".new")));
            }
            EXPECT_FALSE(fs::exists(File(kLibrarySwitchMarker)));
        }
        // The next build goes through whatever was left.
        ASSERT_EQ(Build(), "");
        EXPECT_EQ(HitsAfterLoad(), newHits);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(fs::exists(File(names[i] + ".new")));
    }
}

// A switch cut off after the marker, in a folder where it cannot be finished (here the old
// game list's name is taken by a folder, so the rename fails): the load reads the new files
// where they stand, and a build says what is in the way.
TEST_F(LibrarySideFile, ASwitchThatCannotBeFinishedIsReadWhereItStands) {
    StartGame(session, {"e4", "e5", "Nf3", "Nf6"});
    SaveAs(session, folder / "four.qor", GameResult::WhiteWin, PlayedAs::White);
    ASSERT_EQ(Build(), "");
    const std::string newHits = HitsAfterLoad();
    for (std::string_view name : {"LibFile1.dat", "LibFile2.dat", "LibHash.dat"})
        fs::rename(File(name), File(std::string(name) + ".new"));
    WriteBytes(File(kLibrarySwitchMarker), "");
    fs::create_directories(File("LibFile1.dat") / "in the way");

    EXPECT_EQ(HitsAfterLoad(), newHits);
    EXPECT_TRUE(library.HasHashes());
    EXPECT_TRUE(fs::exists(File(kLibrarySwitchMarker)));
    const std::string failure = Build();
    EXPECT_EQ(failure.rfind("Cannot create " + File("LibFile1.dat").string() + ": ", 0), 0u)
        << failure;
    EXPECT_EQ(HitsAfterLoad(), newHits);

    fs::remove_all(File("LibFile1.dat"));
    EXPECT_EQ(HitsAfterLoad(), newHits);
    EXPECT_FALSE(fs::exists(File(kLibrarySwitchMarker)));
    EXPECT_FALSE(fs::exists(File("LibFile1.dat.new")));
}

}  // namespace
}  // namespace qor
