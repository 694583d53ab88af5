// Importing a numbered range of the games of a PGN file into a new folder, one game file
// each ("0001.qor", "0002.qor", ...; five places and more for ranges past 9,999). Games that stop
// at a fault keep what was read; their whole PGN texts are also written to one file in the folder,
// to be mended and read again.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"

namespace qor {

inline constexpr std::string_view kInvalidRange = "Invalid range of Game numbers";
// The file in the new folder that holds the PGN texts of the games that did not import whole.
inline constexpr std::string_view kNotImportedFileName = "not-imported.pgn";

struct RangeImportRequest {
    std::filesystem::path folder;  // made by the import; it must not exist yet
    int from = 1;
    int to = 1;
    ImportOptions options;
    bool excludeFromLibrary = true;  // "Exclude from Library"
    unsigned threads = 1;            // games imported side by side
    // Counts the games done as they are done, for a progress display; may be null.
    std::atomic<int>* done = nullptr;
};

// One game that did not import whole, or imported with a notice.
struct GameReport {
    int number = 0;
    std::size_t line = 0;
    std::vector<std::string> messages;
    bool stopped = false;
};

enum class RangeImportVerdict { Done, InvalidRange, FolderNotMade };

struct RangeImportOutcome {
    RangeImportVerdict verdict = RangeImportVerdict::Done;
    // With InvalidRange and FolderNotMade the program's message; nothing is imported then.
    std::string message;
    int games = 0;                          // game files written
    int whole = 0;                          // games read to their end
    long long plies = 0;                    // moves imported in all
    std::vector<GameReport> reports;        // in game order
    std::vector<std::string> unwritten;     // files that could not be written
    std::filesystem::path notImportedFile;  // empty when every game imported whole
};

// The file name of game `number` of a range that ends at `last`: the number right-aligned
// with zeros in as many places as `last` needs, at least four ("0001.qor" up to 9,999 games,
// "00001.qor" from 10,000), ".qor", so that the names sort by bytes as by number.
std::string RangeFileName(int number, int last);

RangeImportOutcome ImportRange(const PgnFile& file, const RangeImportRequest& request);

}  // namespace qor
