/*
 * Builds the summary table from the header lines of the game files. GamesSummary checks the search
 * request, writes the title line and walks the files, and SummaryLineOfHeader filters and formats
 * each header line. A search by sound compares codes from SoundsLikeCode, computed once for the
 * search text and anew for the pieces of each searched field. The first file that cannot be read
 * ends the output, but the lines gathered before it stay in the outcome.
 */
#include "reports/games_summary.h"

#include "reports/header_line.h"
#include "storage/scan_game_files.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Expects a lower-case letter. Vowels, h, w, y and anything that is not a plain letter give the
// null character, which the caller takes as "adds nothing".
char SoundDigit(char c) {
    switch (c) {
        case 'b':
        case 'f':
        case 'p':
        case 'v':
            return '1';
        case 'c':
        case 'g':
        case 'j':
        case 'k':
        case 'q':
        case 's':
        case 'x':
        case 'z':
            return '2';
        case 'd':
        case 't':
            return '3';
        case 'l':
            return '4';
        case 'm':
        case 'n':
            return '5';
        case 'r':
            return '6';
        default:
            return '\0';
    }
}

// The search code need only be the beginning of the code at some position, so text after the
// sought word does no harm. "Mayer" has the code "m6" and is found in "Hans Meier" at the window
// that starts with "Meier". No window starts at the last character.
bool SoundsAlike(std::string_view field, std::string_view searchCode) {
    if (field.size() < 2) return false;
    for (std::size_t p = 0; p + 1 < field.size(); ++p) {
        const std::string code = SoundsLikeCode(field.substr(p, 20));
        if (code.compare(0, searchCode.size(), searchCode) == 0) return true;
    }
    return false;
}

// `upperText` must already be in upper case, since only the field is converted here.
bool Contains(std::string_view field, std::string_view upperText) {
    return UpperCase1252(field).find(upperText) != std::string::npos;
}

}  // namespace

std::string SoundsLikeCode(std::string_view text) {
    if (text.empty()) return "000000";
    // The first letter stays a letter and is not compared with the digit after it, so "pf" becomes
    // "p1".
    std::string code(1, LowerAscii(text[0]));
    for (std::size_t k = 1; k < text.size(); ++k)
        if (const char digit = SoundDigit(LowerAscii(text[k]))) code += digit;
    // Positions 2 to 4 counted from 1: only repeats near the front collapse.
    std::size_t i = 1;
    // Letters without a digit are already gone, so they do not keep repeats apart: "Mississippi"
    // is first "m222211" and ends as "m21". After an erase `i` stays put, so that a longer run
    // collapses completely.
    while (i + 1 < code.size() && i <= 3) {
        if (code[i] == code[i + 1]) {
            code.erase(i + 1, 1);
        } else {
            ++i;
        }
    }
    return code.substr(0, code.find('0'));
}

std::optional<std::string> SummaryLineOfHeader(std::string_view headerLine,
                                               const SummaryOptions& options,
                                               std::string_view searchCode) {
    // Without a search each line counts as matching from the start, and the field tests below are
    // skipped.
    bool match = !options.findSubstring;
    const std::string upperText = UpperCase1252(options.text);
    std::string out;
    std::string_view rest = headerLine;
    // The loop stops before Result because that column is not a field of its own: its letters are
    // in what remains of the line after the seventh separator.
    for (int box = 0; box < Result; ++box) {
        const std::size_t end = rest.find('\x1c');
        const std::string_view field = rest.substr(0, end);
        // When separators run out, the remaining fields are empty but still get their tabs, so the
        // columns stay aligned.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const bool searched =
            options.findSubstring &&
            (((box == White || box == Black) && options.inPlayers) ||
             (box == Event && options.inEvent) || (box == FileRef && options.inFileRef));
        if (searched && !match)
            match =
                options.soundsLike ? SoundsAlike(field, searchCode) : Contains(field, upperText);
        if (options.fields[box]) {
            out += field;
            out += '\t';
        }
    }
    // Case tells the two letters of the tail apart: lower-case w or b marks a game of mine,
    // upper-case W, B or D is the result. "Ww" is therefore mine and prints "1-0".
    const bool mine = rest.find_first_of("wb") != std::string_view::npos;
    if (options.fields[Result]) {
        if (rest.find('W') != std::string_view::npos) out += "1-0  ";
        if (rest.find('B') != std::string_view::npos) out += "0-1  ";
        if (rest.find('D') != std::string_view::npos)
            out += std::string{kOneHalf, '-', kOneHalf, ' ', ' '};
    }
    if (options.mineOnly && !mine) return std::nullopt;
    if (!match) return std::nullopt;
    return out;
}

SummaryOutcome GamesSummary(const fs::path& folder, const SummaryOptions& options,
                            Platform* platform) {
    SummaryOutcome outcome;
    // Refused before the walk, so a refusal comes with no lines at all, not even the title.
    if (options.findSubstring &&
        (options.text.empty() || !(options.inPlayers || options.inEvent || options.inFileRef))) {
        outcome.refusal = std::string(kNoSubstring);
        return outcome;
    }
    const std::string searchCode = SoundsLikeCode(options.text);
    std::string title;
    for (int box = 0; box < kSummaryFields; ++box) {
        if (!options.fields[box]) continue;
        if (!title.empty()) title += '\t';
        title += kSummaryCaptions[box];
    }
    outcome.lines.push_back(title);
    // Empty until the first file, so that file gets a folder line even when it lies directly in
    // the start folder.
    std::optional<fs::path> lastFolder;
    ForEachGameFile(
        folder,
        [&](const fs::path& file) {
            // The walk itself goes on after a failure; this skips the later files and keeps the
            // first failing path.
            if (outcome.unreadable) return;
            // The folder line is written before the filters run, so a folder whose games are all
            // left out still appears.
            if (file.parent_path() != lastFolder) {
                outcome.lines.emplace_back();
                outcome.lines.push_back(file.parent_path().string());
                lastFolder = file.parent_path();
            }
            const std::optional<std::string> line = ReadHeaderLine(file);
            if (!line) {
                outcome.unreadable = file;
                return;
            }
            if (auto row = SummaryLineOfHeader(*line, options, searchCode))
                outcome.lines.push_back(std::move(*row));
        },
        platform);
    return outcome;
}

// The last line gets its CR LF too.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

}  // namespace qor
