/*
 * Looks for a text in game files and records at most one hit per file. The two public functions
 * refuse an empty text, then hand the files to a FileSearcher, which reads a file into a buffer,
 * splits it into lines and tries the header line before the node lines. Plain files can go through
 * the finder in one piece; compressed ones are expanded line by line first, and a search that
 * leaves out the move texts also goes line by line. Hits, the file count and failure messages
 * gather in one SearchOutcome passed by reference.
 */
#include "reports/text_search.h"

#include <array>
#include <charconv>

#include "reports/header_line.h"
#include "storage/dictionaries.h"
#include "storage/eqor.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// The part of a node line that holds the game-move flag, the two dates and the comment: from
// its fifth field to the end of its eighth.
std::string_view FlagsDatesAndComment(std::string_view line) {
    // Passing four separators puts start on the fifth field. A line with fewer gives an empty
    // view, which no text of one or more bytes matches.
    std::size_t start = 0;
    for (int k = 0; k < 4; ++k) {
        start = line.find(kFieldSeparator, start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    // No step is made past the fourth separator, so end rests on the one that closes the eighth
    // field: with '|' as separator, a|b|c|d|e|f|g|h|i gives e|f|g|h. A line that ends sooner is
    // taken to its end.
    std::size_t end = start;
    for (int k = 0; k < 4 && end != std::string_view::npos; ++k) {
        end = line.find(kFieldSeparator, end);
        if (end != std::string_view::npos && k < 3) ++end;
    }
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Horspool's search over bytes seen through a table: the identity, or the upper case of the
// code page, so that a search without case costs no more than one with it.
class TextFinder {
  public:
    TextFinder(std::string_view needle, bool foldCase) : needle_(needle) {
        for (int c = 0; c < 256; ++c)
            fold_[c] = static_cast<unsigned char>(foldCase ? UpperCase1252(static_cast<char>(c))
                                                           : static_cast<char>(c));
        // The needle is folded once here, so Find has to fold only the bytes of the text.
        for (char& c : needle_)
            c = static_cast<char>(fold_[static_cast<unsigned char>(c)]);
        // How far the window may move when its last byte is the index. The needle's final byte is
        // left out of the loop, as its skip would be 0 and the search would stand still. For
        // "abcab": a 1, b 3, c 2, other bytes 5.
        skip_.fill(needle_.size());
        for (std::size_t k = 0; k + 1 < needle_.size(); ++k)
            skip_[static_cast<unsigned char>(needle_[k])] = needle_.size() - 1 - k;
    }

    // The position of the first match in the text, or npos.
    std::size_t Find(std::string_view text) const {
        const std::size_t m = needle_.size();
        // Without this, an empty needle would read before the start of the pattern below.
        if (m == 0) return 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const auto* pattern = reinterpret_cast<const unsigned char*>(needle_.data());
        for (std::size_t at = 0; at + m <= text.size();) {
            const unsigned char last = fold_[bytes[at + m - 1]];
            if (last == pattern[m - 1]) {
                std::size_t k = 0;
                while (k + 1 < m && fold_[bytes[at + k]] == pattern[k])
                    ++k;
                if (k + 1 == m) return at;
            }
            // Holds after a failure at any byte, since it lines up the window's last byte with its
            // next place in the needle. "abcab" in "abcxabcab" is tried at 0, moves by 1, then by
            // 3, and is found at 4.
            at += skip_[last];
        }
        return std::string_view::npos;
    }

  private:
    std::string needle_;
    std::array<unsigned char, 256> fold_{};
    std::array<std::size_t, 256> skip_{};
};

// Keeps a reference to the options, so they must outlive it. The buffers are members shared by
// successive searches, so one searcher handles one file at a time.
class FileSearcher {
  public:
    explicit FileSearcher(const SearchOptions& options)
        : options_(options), finder_(options.text, !options.matchCase) {}

    void Search(const fs::path& file, SearchOutcome& outcome) {
        // Counted before reading, so a file that fails to open is still part of the total.
        ++outcome.files;
        if (!ReadWholeFileInto(file, bytes_)) {
            outcome.messages.push_back(file.string() + " could not be opened");
            return;
        }
        try {
            SearchText(file, bytes_, outcome);
        } catch (const EQOR&) {
            outcome.messages.push_back(file.string() + " could not be opened");
        }
    }

  private:
    void SearchText(const fs::path& file, const std::string& bytes, SearchOutcome& outcome) {
        const std::vector<std::string_view> lines = SplitLines(bytes);
        if (lines.empty()) return;
        // A header tail with neither 'w' nor 'b' takes the file out of the count again, so the
        // tally covers only the files that were eligible.
        if (options_.mineOnly) {
            const HeaderFields header = SplitHeaderLine(lines[0]);
            if (header.tail.find_first_of("wb") == std::string_view::npos) {
                --outcome.files;
                return;
            }
        }
        if (Matches(lines[0], false)) return Hit(file, lines[0], outcome);
        if (lines.size() < 2) return;
        std::size_t next = 2;
        const bool compressed = lines[1].find('C') != std::string_view::npos;
        if (lines[1].find('#') != std::string_view::npos) next += 2;
        // In one piece, a text holding a line end could match across two lines, so it takes the
        // loop below, as do compressed files and searches without move texts.
        if (!compressed && options_.moves &&
            options_.text.find_first_of("\r\n") == std::string::npos)
            return SearchRest(file, bytes, lines, next, outcome);
        std::optional<Dictionaries> dictionaries;
        if (compressed && next <= lines.size()) dictionaries = ReadDictionaries(lines, next);
        for (; next < lines.size(); ++next) {
            std::string_view line = lines[next];
            if (dictionaries) {
                ExpandLine(*dictionaries, line, expanded_, scratch_);
                line = expanded_;
            }
            if (Matches(line, true)) return Hit(file, line, outcome);
        }
    }

    // A text without line ends matches within one line, so the node lines of a plain file
    // can be searched as one piece; the line of the first match is the hit.
    void SearchRest(const fs::path& file, std::string_view bytes,
                    const std::vector<std::string_view>& lines, std::size_t next,
                    SearchOutcome& outcome) {
        if (next >= lines.size()) return;
        // The line views point into bytes, so the pointer difference is the offset of the first
        // node line. Lines split from another buffer would make it meaningless.
        const std::size_t start = static_cast<std::size_t>(lines[next].data() - bytes.data());
        const std::string_view rest = bytes.substr(start);
        const std::size_t at = finder_.Find(rest);
        if (at == std::string_view::npos) return;
        // The line end before the match marks where its line starts; none means the first node
        // line. The view then runs on to the end of the file, which does no harm because Hit cuts
        // it at the first separator.
        const std::size_t lineStart = rest.rfind('\n', at);
        Hit(file, rest.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1), outcome);
    }

    bool Matches(std::string_view line, bool moveLine) const {
        return finder_.Find(moveLine && !options_.moves ? FlagsDatesAndComment(line) : line) !=
               std::string_view::npos;
    }

    static void Hit(const fs::path& file, std::string_view line, SearchOutcome& outcome) {
        SearchHit hit;
        hit.file = file;
        hit.folder = file.parent_path().string();
        if (hit.folder.empty() || hit.folder.back() != '/') hit.folder += '/';
        hit.name = file.filename().string();
        // Copied out of the buffer, which the next file or expanded line overwrites.
        hit.firstField = std::string(line.substr(0, line.find(kFieldSeparator)));
        outcome.hits.push_back(std::move(hit));
    }

    const SearchOptions& options_;
    TextFinder finder_;
    std::string bytes_;
    std::string expanded_;
    std::string scratch_;
};

}  // namespace

std::optional<int> SearchHit::NodeId() const {
    int id = 0;
    const char* end = firstField.data() + firstField.size();
    const auto [ptr, error] = std::from_chars(firstField.data(), end, id);
    // The whole field must be a number that fits an int: "12" gives 12, while "12a", an empty
    // field and an overflowing one give none.
    if (error != std::errc() || ptr != end || firstField.empty()) return std::nullopt;
    return id;
}

std::string SearchOutcome::Tally() const {
    return Plural(static_cast<long long>(hits.size()), "hit") + " out of " + Plural(files, "file");
}

SearchOutcome SearchGameFiles(const fs::path& folder, const SearchOptions& options,
                              Platform* platform) {
    SearchOutcome outcome;
    // An empty text matches at position 0 of whatever line it is tried on, so it is refused before
    // a file is read.
    if (options.text.empty()) {
        outcome.refusal = std::string(kNoTextGiven);
        return outcome;
    }
    FileSearcher searcher(options);
    ForEachGameFile(
        folder, [&](const fs::path& file) { searcher.Search(file, outcome); }, platform);
    return outcome;
}

SearchOutcome SearchGameFile(const fs::path& file, const SearchOptions& options) {
    SearchOutcome outcome;
    if (options.text.empty()) {
        outcome.refusal = std::string(kNoTextGiven);
        return outcome;
    }
    FileSearcher searcher(options);
    searcher.Search(file, outcome);
    return outcome;
}

}  // namespace qor
