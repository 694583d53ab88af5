// Writing game files: the exact layout, the text-field rules, the flag letters, set-up
// lines, and saving that never harms the file already on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "storage/file_commands.h"
#include "storage/text_file.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;

constexpr char FS = kFieldSeparator;

class WriterTest : public ::testing::Test {
  protected:
    WriterTest() : session(platform, view) {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    std::string Name(std::string_view file) const { return (folder / file).string(); }

    HeadlessPlatform platform;
    RecordingView view;
    Session session;
    ScratchFolder folder;
};

TEST_F(WriterTest, NewGameWithE4IsWrittenByteForByte) {
    session.header.ExcludedFromLibrary = 1;  // as the New command leaves a new game
    Play(session, "e4");
    const std::string expected =
        std::string() + FS + FS + FS + FS + FS + FS + FS + "U-\r\n" + "2 LEXW*\r\n" +
        // the move, then the root
        "2" + FS + "1" + FS + "0" + FS + "2" + FS + "T" + FS + FS + FS + FS + " e2-e4" + FS +
        " e4" + FS + "-1\r\n" + "1" + FS + "0" + FS + "2" + FS + "0" + FS + "T" + FS + FS + FS +
        FS + "Start node" + FS + "Start" + FS + "-1\r\n";
    ASSERT_TRUE(WriteGame(session, Name("e4.qor")));
    EXPECT_EQ(ReadBytes(folder / "e4.qor"), expected);
    EXPECT_EQ(session.app.gameFileName.View(), Name("e4.qor"));
    EXPECT_FALSE(session.app.modified);
}

TEST_F(WriterTest, HeaderFieldsFollowTheTextFieldRules) {
    GameHeader& h = session.header;
    h.White = "Smith, J.   ";
    h.Black = "   ";  // blanks only: one blank
    h.Tournament = " ";
    h.StartDate = " 1 Mar 1999";  // leading blanks stay
    h.AdjDate = "";
    h.MyRef = "ref";
    h.Comment = "";  // an empty comment still ends in FS and the two characters
    h.Result = GameResult::Draw;
    h.IPlayed = PlayedAs::Black;
    const std::string text = FormatGame(session);
    const std::string line1 = text.substr(0, text.find("\r\n"));
    EXPECT_EQ(line1, std::string("Smith, J.") + FS + " " + FS + " " + FS + " 1 Mar 1999" + FS + FS +
                         "ref" + FS + FS + "Db");
}

struct FlagCase {
    const char* name;
    MoveLanguage language;
    bool international;
    bool excluded;
    ViewOrientation side;
    const char* expected;
};

class FlagLetters : public WriterTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagLetters, AreWrittenInTheirFixedOrder) {
    const FlagCase& c = GetParam();
    session.app.moveLanguage = c.language;
    session.app.internationalAsWell = c.international;
    session.header.ExcludedFromLibrary = c.excluded;
    session.app.viewSide = c.side;
    const std::string text = FormatGame(session);
    const std::size_t start = text.find("\r\n") + 2;
    EXPECT_EQ(text.substr(start, text.find("\r\n", start) - start), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagLetters,
                         ::testing::Values(FlagCase{"Plain", MoveLanguage::English, false, false,
                                                    ViewOrientation::White, "1 LEW*"},
                                           FlagCase{"Spanish", MoveLanguage::Espanol, false, false,
                                                    ViewOrientation::Black, "1 LSB*"},
                                           FlagCase{"French", MoveLanguage::Francais, true, false,
                                                    ViewOrientation::SideToMove, "1 LFIM*"},
                                           FlagCase{"German", MoveLanguage::Deutsch, true, true,
                                                    ViewOrientation::SideNotToMove, "1 LGIXN*"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WriterTest, SetUpStartWritesTheSquaresFileByFileAndTheSideToMove) {
    // White king e1, rook h1, pawn a2; black king e8; Black to move, White may castle short.
    const Position board = testing::BoardFromFen("4k3/8/8/8/8/8/P7/4K2R");
    session.setUp.board = board;
    session.setUp.whiteMove = false;
    session.tree.SetUpStart = true;
    session.position.CastlingState = castling::WhiteQueenRookGone | castling::BlackKingMoved;
    NewGame(session, false);
    const std::string text = FormatGame(session);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1], "1 LEW*#");
    // a1..a8, b1..b8, ..., h1..h8: a2 pawn (1), e1 king (6), e8 black king (<), h1 rook (2).
    EXPECT_EQ(lines[2],
              "01000000"
              "00000000"
              "00000000"
              "00000000"
              "6000000<"
              "00000000"
              "00000000"
              "20000000");
    EXPECT_EQ(lines[3], "F10");
}

TEST_F(WriterTest, ControlCharactersInTextsCannotBreakTheLayout) {
    Play(session, "e4");
    session.app.currentNode->Comment = std::string("one") + FS + "two\r\nthree";
    session.header.White = std::string("A") + FS + "B";
    const std::string text = FormatGame(session);
    // header, flags and two node lines; each node line has exactly ten separators
    std::size_t lineCount = 0;
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lineCount;
    EXPECT_EQ(lineCount, 4u);
    EXPECT_NE(text.find("one two  three"), std::string::npos);
    EXPECT_NE(text.find(std::string("A B") + FS), std::string::npos);
}

// Long texts are written whole, each between its separators, so that a reader which cuts a
// field on assignment still finds every other field; read back they are whole again.
TEST_F(WriterTest, LongTextsAreWrittenWholeBetweenTheirSeparators) {
    Play(session, "e4");
    const std::string comment(4096, 'c');
    session.app.currentNode->Comment = comment;
    session.header.White = std::string(4096, 'w');
    session.header.Tournament = std::string(5000, 't');
    session.header.Comment = std::string(4096, 'g');
    ASSERT_TRUE(WriteGame(session, Name("long.qor")));
    const std::string text = ReadBytes(folder / "long.qor");
    const std::vector<std::string_view> lines = SplitLines(text);
    ASSERT_GE(lines.size(), 4u);
    std::vector<std::string_view> header;
    for (std::string_view rest = lines[0];;) {
        const std::size_t at = rest.find(FS);
        header.push_back(rest.substr(0, at));
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    ASSERT_EQ(header.size(), 8u);
    EXPECT_EQ(header[0], std::string(4096, 'w'));
    EXPECT_EQ(header[2], std::string(5000, 't'));
    EXPECT_EQ(header[6], std::string(4096, 'g'));
    EXPECT_EQ(header[7], "U-");
    const std::string_view move = lines[2];
    EXPECT_EQ(std::count(move.begin(), move.end(), FS), 10);
    EXPECT_NE(move.find(std::string(1, FS) + comment + FS + " e2-e4" + FS), std::string::npos);

    HeadlessPlatform reader;
    Session back(reader);
    back.app.gameFileName = Name("long.qor");
    ASSERT_TRUE(LoadGame(back, false));
    EXPECT_EQ(back.app.rootNode->FirstChild->Comment.Str(), comment);
    EXPECT_EQ(back.header.White, session.header.White);
    EXPECT_EQ(back.header.Tournament, session.header.Tournament);
    EXPECT_EQ(back.header.Comment, session.header.Comment);
}

TEST_F(WriterTest, SavingReplacesTheFileAndLeavesNothingElseBehind) {
    WriteBytes(folder / "game.qor", "old contents");
    ASSERT_TRUE(WriteGame(session, Name("game.qor")));
    EXPECT_EQ(ReadBytes(folder / "game.qor"), FormatGame(session));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.qor"});
}

TEST_F(WriterTest, SavingIntoAMissingFolderFailsAndKeepsNameAndModified) {
    session.app.gameFileName = "earlier.qor";
    session.app.modified = true;
    const std::string name = Name("no-such-folder/game.qor");
    EXPECT_FALSE(WriteGame(session, name));
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Cannot open " + name});
    EXPECT_EQ(session.app.gameFileName.View(), "earlier.qor");
    EXPECT_TRUE(session.app.modified);
}

// A write that fails half way (the file-size limit stands in for a full disk) leaves the old
// file as it was and no temporary file beside it.
TEST_F(WriterTest, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
    PlayLine(session, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"});
    const std::string old = "the only copy of an earlier game";
    WriteBytes(folder / "game.qor", old);
    session.app.modified = true;

    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WriteGame(session, Name("game.qor"));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(folder / "game.qor"), old);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"game.qor"});
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Cannot open " + Name("game.qor")});
}

// ---- Temporary files (mended: a write cut off left its temporary file for good, and names
// of 242 bytes and more could not be saved, their temporary names being too long) ---------

// A child process writes the file and is ended half way, as kill -9 or a power cut would end
// it. Returns the name of the temporary file it leaves behind.
std::string WriteCutOffHalfWay(const ScratchFolder& folder, std::string_view target) {
    const std::vector<std::string> before = folder.Names();
    const pid_t child = fork();
    if (child == 0) {
        struct rlimit noCore {};
        setrlimit(RLIMIT_CORE, &noCore);
        struct rlimit small {};
        small.rlim_cur = small.rlim_max = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        signal(SIGXFSZ, SIG_DFL);  // ends the process at once, in the middle of the write
        ReplaceFileContents(folder / target, std::string(1000, 'x'));
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the write was not cut off";
    std::vector<std::string> left;
    for (const std::string& name : folder.Names()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) left.push_back(name);
    }
    EXPECT_EQ(left.size(), 1u);
    return left.empty() ? "" : left[0];
}

void MakeOld(const std::filesystem::path& file) {
    std::filesystem::last_write_time(
        file, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
}

TEST_F(WriterTest, AWriteRemovesWhatAnEarlierWriteOfItsTargetLeftBehind) {
    WriteBytes(folder / "game.qor", "old contents");
    // One that may belong to a write going on now stays.
    const std::string fresh = WriteCutOffHalfWay(folder, "game.qor");
    const std::string stale = WriteCutOffHalfWay(folder, "game.qor");
    EXPECT_EQ(stale.size(), 30u) << stale;
    MakeOld(folder / stale);
    // Left by an earlier version, which named them after the target.
    const std::string older = "~game.qor.0badf00d.tmp";
    WriteBytes(folder / older, "older still");
    MakeOld(folder / older);
    // Another target's stays too.
    const std::string otherTarget = WriteCutOffHalfWay(folder, "other.qor");
    MakeOld(folder / otherTarget);

    ASSERT_TRUE(WriteGame(session, Name("game.qor")));
    EXPECT_EQ(ReadBytes(folder / "game.qor"), FormatGame(session));
    std::vector<std::string> expected = {"game.qor", otherTarget, fresh};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
}

// The game file name may be kept relative to the current folder, so its last part can use
// all 255 bytes a file name may have.
TEST_F(WriterTest, NamesOfEveryLengthAFileSystemTakesCanBeSaved) {
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    for (std::size_t length : {241u, 242u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'g') + ".qor";
        EXPECT_TRUE(WriteGame(session, name)) << ::testing::PrintToString(platform.MessageTexts());
        // Saving over it goes through a temporary file as well.
        EXPECT_TRUE(WriteGame(session, name));
        EXPECT_EQ(ReadBytes(folder / name), FormatGame(session));
        std::filesystem::remove(folder / name);
    }
    std::filesystem::current_path(saved);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(WriterTest, AReadOnlyFileIsNotReplaced) {
    WriteBytes(folder / "kept.qor", "protected");
    std::filesystem::permissions(folder / "kept.qor", std::filesystem::perms::owner_read);
    EXPECT_FALSE(WriteGame(session, Name("kept.qor")));
    EXPECT_EQ(ReadBytes(folder / "kept.qor"), "protected");
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Cannot open " + Name("kept.qor")});
}

TEST(BackupName, CutsAtTheFirstDotOfTheFileNameOnly) {
    EXPECT_EQ(BackupNameFor("C:\\games\\smith.qor"), "C:\\games\\smith.bak");
    EXPECT_EQ(BackupNameFor("/home/me/a.b.qor"), "/home/me/a.bak");
    EXPECT_EQ(BackupNameFor("/home/my.games/x.qor"), "/home/my.games/x.bak");
    EXPECT_EQ(BackupNameFor("/home/me/plain"), "/home/me/plain.bak");
}

TEST_F(WriterTest, TheBackupSettingKeepsThePreviousFile) {
    session.settings.backupFiles = true;
    WriteBytes(folder / "game.qor", "previous game");
    ASSERT_TRUE(WriteGame(session, Name("game.qor")));
    EXPECT_EQ(ReadBytes(folder / "game.bak"), "previous game");
    EXPECT_EQ(ReadBytes(folder / "game.qor"), FormatGame(session));

    // A first save has nothing to keep; without the setting nothing is kept.
    ASSERT_TRUE(WriteGame(session, Name("new.qor")));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.bak"));
    session.settings.backupFiles = false;
    WriteBytes(folder / "other.qor", "x");
    ASSERT_TRUE(WriteGame(session, Name("other.qor")));
    EXPECT_FALSE(std::filesystem::exists(folder / "other.bak"));
}

TEST_F(WriterTest, SavingPutsTheFileAtTheTopOfTheRecentFiles) {
    ASSERT_TRUE(WriteGame(session, Name("game.qor")));
    EXPECT_EQ(session.settings.recentFiles[0].caption, "&1 " + Name("game.qor"));
    EXPECT_TRUE(session.settings.recentFiles[0].visible);
}

}  // namespace
}  // namespace qor
