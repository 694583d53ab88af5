// Library > Load from the window: a failed load names the file and what is wrong with it.
#include <gtest/gtest.h>

#include "library/position_library.h"
#include "library_test_support.h"
#include "platform/headless_platform.h"
#include "shell/logic/library_menu.h"

namespace qor {
namespace {

using namespace library_test;

class LibraryLoadMessage : public ::testing::Test {
  protected:
    // Load1Click looks for the library files in the start directory, so it is pointed at the
    // scratch folder.
    void SetUp() override { session.app.startDirectory = folder.path().string(); }
    // Makes the library from the games saved in the folder, so a test saves them first. A failed
    // ASSERT leaves this helper but not the test that called it.
    void Build() {
        LibraryCreation request;
        request.startFolder = folder.path();
        request.depth = 24;
        ASSERT_TRUE(CreateLibrary(session, request).written);
    }

    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session{platform};
    PositionLibrary library;
};

TEST_F(LibraryLoadMessage, AFailedLoadNamesTheFileAndTheReason) {
    StartGame(session, {"e4", "e5", "Nf3"});
    SaveAs(session, folder / "a.qor", GameResult::Draw, PlayedAs::White);
    Build();
    // Whole copies of both files, from which every case below cuts just one, so the message can
    // only be about that one.
    const std::string positions = ReadBytes(folder / "LibFile2.dat");
    const std::string games = ReadBytes(folder / "LibFile1.dat");
    const std::string failed(kLibraryLoadFailed);
    struct Case {
        const char* what;
        std::string games;
        std::string positions;
        std::string expected;
    };
    // One full position record and three bytes more end inside the second record, while twenty
    // bytes do not fill even the first game record.
    const Case cases[] = {
        {"a cut position record", games, positions.substr(0, kPositionRecordSize + 3),
         failed + "\n" + (folder / "LibFile2.dat").string() + ": it ends inside record 2"},
        {"a cut game record", games.substr(0, 20), positions,
         failed + "\n" + (folder / "LibFile1.dat").string() + ": record 1 is cut off"},
    };
    for (const Case& c : cases) {
        // Both files are written anew, or the damage of the case before would still be there.
        WriteBytes(folder / "LibFile1.dat", c.games);
        WriteBytes(folder / "LibFile2.dat", c.positions);
        // The complete message list is compared, so the message of the case before has to go.
        platform.messages.clear();
        const LibraryLoadDisplay display = Load1Click(session, library);
        EXPECT_TRUE(display.summary.empty()) << c.what;
        EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{c.expected}) << c.what;
    }
}

TEST_F(LibraryLoadMessage, MissingFilesAreNamedWithTheSystemsReason) {
    // Nothing was built, so both files are missing. One message comes, and it names the games
    // file.
    Load1Click(session, library);
    ASSERT_EQ(platform.MessageTexts().size(), 1u);
    EXPECT_EQ(platform.MessageTexts()[0], std::string(kLibraryLoadFailed) + "\n" +
                                              (folder / "LibFile1.dat").string() +
                                              ": No such file or directory");
}

}  // namespace
}  // namespace qor
