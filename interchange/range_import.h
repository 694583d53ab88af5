// Importing a numbered range of the games of a PGN file into a new folder, one game file
// each ("0001.qor", "0002.qor", ...; five places and more for ranges past 9,999). Games that stop
// at a fault keep what was read; their whole PGN texts are also written to one file in the folder,
// to be mended and read again.
// Each game file appears whole or not at all (a temporary file and a rename), and while the
// import runs a marker file in the folder records what it is doing, so that an import cut off
// (killed, the machine off) can be resumed with the games not yet written.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "interchange/pgn_game_stream.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"

namespace qor {

inline constexpr std::string_view kInvalidRange = "Invalid range of Game numbers";
// The file in the new folder that holds the PGN texts of the games that did not import whole.
inline constexpr std::string_view kNotImportedFileName = "not-imported.pgn";
// The marker in the folder while an import runs: what is imported and the games that stopped.
inline constexpr std::string_view kImportMarkerName = ".qor-import";

struct RangeImportRequest {
    std::filesystem::path folder;  // made by the import; it must not exist yet
    std::filesystem::path source;  // the PGN file, kept in the marker so a resume can check it
    int from = 1;
    int to = 1;
    ImportOptions options;
    bool excludeFromLibrary = true;  // "Exclude from Library"
    unsigned threads = 1;            // games imported side by side
    // Counts the games done as they are done, for a progress display; may be null.
    std::atomic<int>* done = nullptr;
    // Continue the interrupted import in `folder` (which must hold its marker): the range and
    // options are those of the marker, and only the games without a file are imported.
    bool resume = false;
};

// What the marker of an import that did not finish says about it.
struct InterruptedImport {
    std::filesystem::path source;
    int from = 0;
    int to = 0;
    ImportOptions options;
    bool excludeFromLibrary = true;
    std::vector<int> stopped;  // games already written that did not import whole
};

// The interrupted import in the folder, if its marker is there and readable.
std::optional<InterruptedImport> FindInterruptedImport(const std::filesystem::path& folder);

// The request that resumes it: its folder, range and options, with resume set.
RangeImportRequest ResumeRequest(const std::filesystem::path& folder,
                                 const InterruptedImport& interrupted);

// "FOLDER holds an import of SOURCE that did not finish".
std::string InterruptedImportText(const std::filesystem::path& folder,
                                  const InterruptedImport& interrupted);

// One game that did not import whole, or imported with a notice.
struct GameReport {
    int number = 0;
    std::size_t line = 0;
    std::vector<std::string> messages;
    bool stopped = false;
};

enum class RangeImportVerdict {
    Done,
    InvalidRange,
    FolderNotMade,
    Interrupted,  // the folder holds an import that did not finish: it may be resumed
    Running,      // another import is writing into the folder now
};

// A file of the import that could not be written, with the system's reason.
struct UnwrittenFile {
    std::string name;
    std::error_code reason;
};

struct RangeImportOutcome {
    RangeImportVerdict verdict = RangeImportVerdict::Done;
    // With every verdict but Done the program's message; nothing is imported then.
    std::string message;
    int games = 0;                          // game files written by this run
    int kept = 0;                           // written by the run it resumed
    int keptWhole = 0;                      // of those, the games read to their end
    int whole = 0;                          // games read to their end
    long long plies = 0;                    // moves imported in all
    std::vector<GameReport> reports;        // in game order
    std::vector<UnwrittenFile> unwritten;   // files that could not be written
    std::filesystem::path notImportedFile;  // empty when every game imported whole
    // The PGN file could not be read to the end of the range (a read failure, or it became
    // shorter while it was read): the games after are missing, and the marker stays.
    std::error_code unread;
};

// The file name of game `number` of a range that ends at `last`: the number right-aligned
// with zeros in as many places as `last` needs, at least four ("0001.qor" up to 9,999 games,
// "00001.qor" from 10,000), ".qor", so that the names sort by bytes as by number.
std::string RangeFileName(int number, int last);

RangeImportOutcome ImportRange(const PgnFile& file, const RangeImportRequest& request);
// The same from a file streamed from the disk: memory stays the same whatever its length.
RangeImportOutcome ImportRange(PgnGameStream& stream, const RangeImportRequest& request);

}  // namespace qor
