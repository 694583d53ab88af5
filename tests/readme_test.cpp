// The README describes what the checkout holds: every folder it lists exists, and every menu
// command it names ("Tools > Backup") is one this build provides.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "shell/logic/commands.h"

namespace qor {
namespace {

// The build supplies the root of the checkout; the README and the folders it lists are both looked
// up below it.
const std::filesystem::path kSourceDir = QOR_SOURCE_DIR;

// A file that cannot be opened gives an empty string and no error, which is why the folder test
// asserts on the text first.
std::string ReadmeText() {
    std::ifstream in(kSourceDir / "README.md", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A caption as a reader sees it: without the "&" marks and the key shown after the blanks.
std::string Shown(std::string_view caption) {
    std::string shown;
    // Without a double blank, find gives npos and the whole caption is read. "&Backup  F5" is cut
    // to "&Backup" and becomes "Backup".
    for (char c : caption.substr(0, caption.find("  ")))
        if (c != '&') shown += c;
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return shown;
}

std::string MenuPath(MenuId menu) {
    // Climbs parent by parent to a top-level menu and puts the outer names first. It ends only
    // because the parents reach MenuId::None.
    const MenuInfo& info = MenuInfoOf(menu);
    const std::string own = Shown(info.caption);
    return info.parent == MenuId::None ? own : MenuPath(info.parent) + " > " + own;
}

TEST(Readme, ListsOnlyFoldersThatExist) {
    const std::string text = ReadmeText();
    ASSERT_FALSE(text.empty());
    // Needs a line break before the row and a name of lower-case letters and underscores; a row
    // with a digit or an inner slash is passed over.
    const std::regex row(R"(\n\| `([a-z_]+)/` \|)");
    int rows = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
        // Counted so that a table in another format fails instead of passing with nothing checked.
        ++rows;
        const std::string folder = (*it)[1];
        EXPECT_TRUE(std::filesystem::is_directory(kSourceDir / folder)) << folder << "/";
    }
    EXPECT_GT(rows, 0) << "the folder table";
}

TEST(Readme, NamesOnlyMenuCommandsThisBuildProvides) {
    std::vector<std::string> provided;
    for (const CommandInfo& row : AllCommands())
        if (row.available && row.menu != MenuId::None && !row.caption.empty())
            provided.push_back(MenuPath(row.menu) + " > " + Shown(row.caption));
    const std::string text = ReadmeText();
    for (const MenuInfo& menu : Menus()) {
        if (menu.parent != MenuId::None) continue;
        const std::string start = Shown(menu.caption) + " > ";
        for (std::size_t at = text.find(start); at != std::string::npos;
             at = text.find(start, at + 1)) {
            // Sixty characters must hold the whole path, since a shorter piece never compares
            // equal. Only the beginning has to match, so the text may run on after the command.
            const std::string named = text.substr(at, 60);
            const bool known = std::any_of(
                provided.begin(), provided.end(),
                [&](const std::string& path) { return named.compare(0, path.size(), path) == 0; });
            EXPECT_TRUE(known) << named.substr(0, named.find_first_of(",.;:)`\n"));
        }
    }
}

// Words that speak of a feature, with the command that shows the feature is built.
TEST(Readme, SpeaksOfFeaturesOnlyOnceTheyAreBuilt) {
    struct Case {
        const char* words;
        Command command;
    };
    const Case cases[] = {
        {"PGN", Command::ImportPgnFile},
        {"Genius", Command::ImportGenius},
        {"HTML", Command::ExportClipboard},
        {"ECO", Command::Eco},
        {"position library", Command::LibraryLoad},
        {"text editor", Command::TextEditor},
        {"e-mail", Command::EmailWindow},
        {"shortcut texts", Command::ShortcutTexts},
        {"line-end conversion", Command::UnixToDos},
        {"text search", Command::TextSearch},
    };
    const std::string text = ReadmeText();
    for (const Case& c : cases) {
        // The check runs one way: absent words ask nothing of the command. The search heeds upper
        // and lower case.
        if (text.find(c.words) != std::string::npos) {
            EXPECT_TRUE(IsAvailable(c.command)) << "the README speaks of " << c.words;
        }
    }
}

}  // namespace
}  // namespace qor
