/*
 * Carries out the clipboard, PGN and Genius imports and the Genius export for the session's
 * window. An import of one game reads the text or file into a separate game, then TakeOver shows
 * the messages, moves that game into the session and redraws. The PGN listing runs in steps:
 * ChoosePgnFile picks the file, ListingGrid and SearchListing serve the dialog, then
 * ImportListedGame takes one game or ImportSelection writes a range to a folder without replacing
 * the open game. The reading options come from the application state through OptionsOf, which must
 * run before the Yahoo switch is cleared.
 */
#include "shell/logic/import_commands.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "core/refresh.h"
#include "game/adopt_game.h"
#include "game/game_tree.h"
#include "interchange/pgn_import.h"
#include "shell/logic/clipboard_continuation.h"
#include "storage/file_commands.h"
#include "storage/text_file.h"
#include "tools/email_composition.h"

namespace qor {

namespace {

constexpr std::size_t kCaptionDetails = 60;
// Applies separately to the games that stopped at a fault and to those with notices, so a summary
// can list up to 40 games.
constexpr std::size_t kSummaryGames = 20;
constexpr unsigned kMostThreads = 8;

// Folds only A to Z and leaves bytes above 127 as they are, so accented letters match only in the
// same case.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty part matches every text, so a search for nothing stops at the first cell looked at. The
// size test and the sum in the loop condition avoid an unsigned subtraction that could wrap.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        std::size_t j = 0;
        while (j < part.size() && Lower(text[i + j]) == Lower(part[j]))
            ++j;
        if (j == part.size()) return true;
    }
    return false;
}

// Takes digits with blanks around them: " 12 " gives 12, while "", "-3" and "1 2" give nullopt.
// The limit of nine digits keeps the value at or below 999999999, which fits a 32-bit int, so stoi
// cannot throw.
std::optional<int> WholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoi(std::string(text));
}

// The game read goes over into the window's session in the language it was read in; its
// messages are shown first, the end-of-game announcements of the rebuilt move list after.
void TakeOver(Session& session, Game&& game, const std::vector<std::string>& messages) {
    for (const std::string& message : messages)
        session.platform.ShowMessage(message);
    AdoptGame(session, std::move(game));
    // The Yahoo option holds for one import only. Options for this import must therefore be taken
    // before the call.
    session.app.yahooNotation = false;
    session.view->Redraw();
}

// The game a PGN import read.
Game& GameOf(ImportOutcome& outcome) {
    // The outcome must hold a game, since the pointer is followed without a test. Callers move
    // from the returned reference, after which only the outcome's other members, such as its
    // messages, are still of use.
    return outcome.game->session.game;
}

ImportOptions OptionsOf(const Session& session) {
    ImportOptions options;
    options.language = session.app.moveLanguage;
    options.yahoo = session.app.yahooNotation;
    options.variations = session.app.importVariations;
    return options;
}

}  // namespace

bool ImportClipboardCommand(Session& session) {
    const std::optional<std::string> text = session.platform.ClipboardText();
    if (!text) {
        session.platform.ShowMessage(kNoClipboardText);
        return false;
    }
    // The opponent's reply to the open game: offered to be added to it, received today.
    if (const std::optional<ClipboardContinuation> found =
            FindContinuation(session, *text, OptionsOf(session))) {
        const Answer answer = session.platform.Confirm(
            "The clipboard continues this game. Add " + found->shown + " to it?",
            Buttons::YesNoCancel);
        // Cancel leaves the open game untouched. No falls through to the ordinary import below,
        // which first asks about saving.
        if (answer == Answer::Cancel) return false;
        if (answer == Answer::Yes) {
            AddContinuation(session, *found);
            session.platform.ShowMessage("Added " + found->shown + ", received today");
            return true;
        }
    }
    if (!OfferToSaveGame(session)) return false;
    ImportOutcome outcome = ImportMoveText(*text, OptionsOf(session));
    session.app.gameFileName = "";
    TakeOver(session, std::move(GameOf(outcome)), outcome.messages);
    return true;
}

std::optional<std::filesystem::path> ChoosePgnFile(Session& session) {
    if (!OfferToSaveGame(session)) return std::nullopt;
    FileDialogOptions options;
    options.filter = kPgnFilter;
    options.defaultExtension = "pgn";
    options.initialFolder = PathFromName(session.app.gamesDirectory.View());
    std::optional<std::filesystem::path> chosen = session.platform.OpenFileDialog(options);
    // Cleared only once a file is chosen; a cancelled dialog leaves the setting alone.
    if (chosen) session.app.daysPresent = false;
    return chosen;
}

// The title takes row 0, so the game at index i of the file stands in row i + 1.
std::vector<ListingRow> ListingGrid(const PgnFile& file) {
    std::vector<ListingRow> grid;
    grid.reserve(file.Games().size() + 1);
    grid.push_back({"#", "Line", "  Details"});
    for (const PgnGameRow& row : file.Games())
        grid.push_back({std::to_string(row.number), std::to_string(row.line), row.details});
    return grid;
}

// Goes row by row and, within a row, from left to right. The title row is searched too when `from`
// is 0, and a `from` past the last row simply ends in the message. To find the next match, a
// caller passes the row after the last one found.
std::optional<GridCell> SearchListing(Session& session, const std::vector<ListingRow>& grid,
                                      std::string_view text, std::size_t from) {
    for (std::size_t row = from; row < grid.size(); ++row) {
        for (std::size_t column = 0; column < grid[row].size(); ++column) {
            if (ContainsNoCase(grid[row][column], text)) return GridCell{row, column};
        }
    }
    session.platform.ShowMessage(kNotFound);
    return std::nullopt;
}

bool ImportListedGame(Session& session, const PgnFile& file, std::size_t index,
                      bool excludeFromLibrary) {
    // The index counts games from 0, without the title row of the grid.
    if (index >= file.Games().size()) return false;
    const std::string_view text = file.GameText(index);
    // The game's text is a clipboard text like any other: CR LF line ends whatever the
    // file has, in the e-mail window too, and ready for Save Clipboard.
    const std::string clipboardText = WithCrLfLineEnds(text);
    session.platform.SetClipboardText(clipboardText);
    session.platform.PasteIntoEmailWindow(clipboardText);
    session.app.saveClipboardEnabled = true;
    // By now the clipboard and the e-mail window already have the text, and they keep it even if
    // the import is called off here.
    if (!OfferToSaveGame(session)) return false;
    ImportOutcome outcome = ImportMoveText(text, OptionsOf(session), file.FoldedIn(index));
    // Set on the imported game before it is moved into the session, so that the flag travels with
    // it.
    GameOf(outcome).header.ExcludedFromLibrary = excludeFromLibrary ? 1 : 0;
    session.app.gameFileName = CutTo(file.Games()[index].details, kCaptionDetails);
    TakeOver(session, std::move(GameOf(outcome)), outcome.messages);
    return true;
}

std::string RangeImportSummary(const RangeImportOutcome& outcome, int requested,
                               const std::filesystem::path& folder) {
    // Counted as qor import counts: the games read to their end out of those asked for; a
    // game that stopped at a fault is saved with its moves but is not counted as imported.
    const int whole = outcome.whole + outcome.keptWhole;
    const int saved = outcome.games + outcome.kept;
    std::string text = std::to_string(whole) + " of " + std::to_string(requested) +
                       (requested == 1 ? " game" : " games") + " imported into " + folder.string();
    if (outcome.kept > 0) {
        text += "\r\n" + std::to_string(outcome.kept) +
                (outcome.kept == 1 ? " game file was" : " game files were") +
                " written before the interruption";
    }
    if (saved > whole) {
        const int partial = saved - whole;
        text += "\r\n" + std::to_string(partial) + (partial == 1 ? " game" : " games") +
                " saved with the moves read up to a fault";
    }
    std::size_t shown = 0;
    std::size_t stopped = 0;
    for (const GameReport& report : outcome.reports) {
        if (!report.stopped) continue;
        ++stopped;
        // Stopped games past the limit are still counted, though not listed: 23 of them give 20
        // lines and then "... and 3 more".
        if (shown == kSummaryGames) continue;
        ++shown;
        // The last message of a stopped game is shown as its cause, so a stopped report must carry
        // at least one message.
        text += "\r\nGame " + std::to_string(report.number) + " (line " +
                std::to_string(report.line) + "): " + report.messages.back();
    }
    if (stopped > kSummaryGames)
        text += "\r\n... and " + std::to_string(stopped - kSummaryGames) + " more";
    if (!outcome.notImportedFile.empty())
        text += "\r\nTheir PGN texts are in " + outcome.notImportedFile.string();
    for (const UnwrittenFile& file : outcome.unwritten)
        text += "\r\n" + WriteFailureText(folder / file.name, file.reason);
    // The marker still lying in the folder after the run tells that games remain to be written.
    if (std::filesystem::exists(folder / kImportMarkerName))
        text +=
            "\r\nOnce the cause is mended, import into the same folder again to write the "
            "games not yet written.";
    // Games read to their end with a notice: a variation kept as comment, a Result tag.
    std::size_t noticed = 0;
    for (const GameReport& report : outcome.reports) {
        if (report.stopped) continue;
        // Counts before testing, so that the total stays right for the closing line once the limit
        // is passed.
        if (++noticed > kSummaryGames) continue;
        text += "\r\nGame " + std::to_string(report.number) + " (line " +
                std::to_string(report.line) + ") imported whole: ";
        for (std::size_t i = 0; i < report.messages.size(); ++i)
            text += (i > 0 ? "; " : "") + report.messages[i];
    }
    if (noticed > kSummaryGames)
        text += "\r\n... and " + std::to_string(noticed - kSummaryGames) + " more with notices";
    return text;
}

RangeImportOutcome ImportSelection(Session& session, const PgnFile& file, std::string_view fromText,
                                   std::string_view toText, std::string_view folderName,
                                   bool excludeFromLibrary, const std::filesystem::path& source) {
    RangeImportRequest request;
    const std::optional<int> from = WholeNumber(fromText);
    const std::optional<int> to = WholeNumber(toText);
    // Text that is not a whole number becomes 0, and the range is left for ImportRange to judge
    // through its verdict.
    request.from = from.value_or(0);
    request.to = to.value_or(0);
    request.folder = PathFromName(session.app.startDirectory.View()) / PathFromName(folderName);
    request.options = OptionsOf(session);
    request.excludeFromLibrary = excludeFromLibrary;
    // hardware_concurrency may return 0 when the number is unknown; the clamp then gives one
    // thread, and 16 would give 8.
    request.threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    request.source = source;
    RangeImportOutcome outcome = ImportRange(file, request);
    if (outcome.verdict == RangeImportVerdict::Interrupted) {
        const std::optional<InterruptedImport> interrupted = FindInterruptedImport(request.folder);
        std::error_code error;
        // With the error code, equivalent returns false instead of throwing when a path is empty
        // or missing, so no resume is offered then. When it is not offered, or is declined, the
        // verdict stays Interrupted and its message is shown further down.
        if (interrupted && std::filesystem::equivalent(interrupted->source, source, error) &&
            session.platform.Confirm(outcome.message + ". Resume it, importing only the games "
                                                       "not yet written?",
                                     Buttons::YesNo) == Answer::Yes) {
            // ResumeRequest replaces the whole request, range and options included, so the thread
            // count is carried over by hand.
            const unsigned threads = request.threads;
            request = ResumeRequest(request.folder, *interrupted);
            request.threads = threads;
            outcome = ImportRange(file, request);
        }
    }
    session.app.yahooNotation = false;
    if (outcome.verdict != RangeImportVerdict::Done) {
        session.platform.ShowMessage(outcome.message);
        return outcome;
    }
    session.platform.ShowMessage(
        RangeImportSummary(outcome, request.to - request.from + 1, request.folder));
    return outcome;
}

bool ImportGeniusCommand(Session& session, std::filesystem::path& lastGeniusFolder) {
    FileDialogOptions options;
    options.title = "Genius";
    options.filter = kGeniusImportFilter;
    options.defaultExtension = "gam";
    options.initialFolder = lastGeniusFolder;
    const std::optional<std::filesystem::path> chosen = session.platform.OpenFileDialog(options);
    if (!chosen) return false;
    lastGeniusFolder = chosen->parent_path();
    GeniusImportOutcome outcome = ImportGeniusFile(*chosen);
    // The details given to the new game stay with it.
    outcome.game.header = session.header;
    std::vector<std::string> messages;
    if (!outcome.result.loaded) messages.push_back(outcome.result.failure);
    session.app.gameFileName = "Genius : " + chosen->filename().string();
    TakeOver(session, std::move(outcome.game), messages);
    // Set after the takeover, so that this value is the one that stands. A file that failed to
    // load still replaces the game and returns true, but leaves it marked unmodified.
    session.app.modified = outcome.result.loaded;
    return true;
}

bool ExportGeniusCommand(Session& session, std::filesystem::path& lastGeniusFolder) {
    // Refused before the dialog opens, so no file name is asked for in vain.
    if (session.tree.SetUpStart) {
        session.platform.ShowMessage(kGeniusSetUpRefused);
        return false;
    }
    FileDialogOptions options;
    options.filter = kGeniusExportFilter;
    options.defaultExtension = "gam";
    options.initialFolder = lastGeniusFolder;
    const std::optional<std::filesystem::path> chosen = session.platform.SaveFileDialog(options);
    if (!chosen) return false;
    // Remembered as soon as a file is chosen, even if the writing then fails.
    lastGeniusFolder = chosen->parent_path();
    const GeniusExportOutcome outcome = ExportGeniusFile(session.game, *chosen);
    if (!outcome.written) {
        // A nonzero reason adds the text for the write failure on a second line; otherwise the
        // outcome's message stands alone.
        session.platform.ShowMessage(outcome.reason ? outcome.message + "\r\n" +
                                                          WriteFailureText(*chosen, outcome.reason)
                                                    : outcome.message);
        return false;
    }
    return true;
}

}  // namespace qor
