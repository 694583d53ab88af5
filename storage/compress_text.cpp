#include "storage/compress_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "storage/dictionaries.h"
#include "storage/eqor.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr int kSlots = 2048;
constexpr std::int8_t kNotAssigned = 127;
constexpr std::array<int, kDictionaryCount> kMultipliers{1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
// A group must occur more often than this to earn a dictionary entry.
constexpr int kMinimumCount = 3;
constexpr std::string_view kLineEnd = "\r\n";

// A group's three characters in one number, first character lowest.
std::uint32_t GroupKey(const char* group) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(group[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(group[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(group[2])) << 16;
}

// The text of an empty slot: the bytes FD, FE, FF.
constexpr std::uint32_t kEmptyKey = 0xFFFEFDu;

char HexDigit(int value) {
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

}  // namespace

int GroupSlot(const char* group, int dictionary) {
    unsigned h = 0;
    for (int i = 0; i < 3; ++i)
        h = static_cast<unsigned char>(group[i]) ^ (h << 3);
    const unsigned salt =
        static_cast<unsigned>(kMultipliers[static_cast<std::size_t>(dictionary)] * 53);
    return static_cast<int>((h ^ (h >> 8) ^ salt) & (kSlots - 1));
}

// The slot table kept as three arrays (count, text, assigned index per slot), so that
// emptying it and sorting by count run over plain memory.
struct Compressor::Tables {
    // A slot number in the sort order, with its count beside it so that sorting reads the
    // counts in order.
    struct Ranked {
        std::uint16_t count;
        std::uint16_t slot;
    };

    std::array<std::uint16_t, kSlots> counts;
    std::array<std::uint32_t, kSlots> texts;
    std::array<std::int8_t, kSlots> indexes;
    std::array<Ranked, kSlots> order;
    std::array<std::uint32_t, kMaxDictionaryEntries> dictionary;

    Ranked& At(int i) { return order[static_cast<std::size_t>(i)]; }

    // Sorts order[lo..hi] by descending count. Equal counts end where this very partition
    // puts them, which decides the entries' order in the dictionary. Only the first 94
    // places are ever read, and a part that starts beyond them cannot change them (each
    // part is sorted on its own), so such parts are left unsorted.
    void Sort(int lo, int hi) {
        int i = lo;
        int j = hi;
        const int pivot = At((lo + hi) / 2).count;
        while (i <= j) {
            while (At(i).count > pivot)
                ++i;
            while (At(j).count < pivot)
                --j;
            if (i <= j) {
                if (i != j) std::swap(At(i), At(j));
                ++i;
                --j;
            }
        }
        if (lo < j) Sort(lo, j);
        if (i < hi && i < kMaxDictionaryEntries) Sort(i, hi);
    }

    void Empty() {
        counts.fill(0);
        texts.fill(kEmptyKey);
        indexes.fill(kNotAssigned);
    }

    // order[s] := s, with the counts just made.
    void RankAll() {
        for (int s = 0; s < kSlots; ++s)
            At(s) = {counts[static_cast<std::size_t>(s)], static_cast<std::uint16_t>(s)};
    }

    void CountGroups(const std::vector<std::string>& nodeLines, int k) {
        for (const std::string& line : nodeLines) {
            for (std::size_t p = 0; p + 3 <= line.size(); ++p) {
                const char* group = line.data() + p;
                const auto slot = static_cast<std::size_t>(GroupSlot(group, k));
                const std::uint32_t key = GroupKey(group);
                if (texts[slot] == kEmptyKey) {
                    texts[slot] = key;
                    counts[slot] = 1;
                } else if (texts[slot] == key) {
                    // A 16-bit count held at its top instead of wrapping to nothing, so the
                    // most frequent group of a huge game keeps its place.
                    if (counts[slot] != UINT16_MAX) ++counts[slot];
                }
            }
        }
    }

    // The dictionary: the most frequent groups, at most 94, each seen more than three times.
    int Choose() {
        int n = 0;
        while (n < kMaxDictionaryEntries && At(n).count > kMinimumCount) {
            const std::size_t slot = At(n).slot;
            dictionary[static_cast<std::size_t>(n)] = texts[slot];
            indexes[slot] = static_cast<std::int8_t>(n);
            ++n;
        }
        return n;
    }

    // Replaces the chosen groups by codes, left to right; a code's characters are never part
    // of a later group of the same dictionary. Returns the number of codes written.
    std::int64_t Replace(std::vector<std::string>& nodeLines, int k, int n, std::string& scratch) {
        std::int64_t replaced = 0;
        const char marker = static_cast<char>(kFirstMarker + k);
        for (std::string& line : nodeLines) {
            scratch.clear();
            std::size_t p = 0;
            while (p < line.size()) {
                if (p + 3 <= line.size()) {
                    const char* group = line.data() + p;
                    const auto slot = static_cast<std::size_t>(GroupSlot(group, k));
                    if (indexes[slot] < n && texts[slot] == GroupKey(group)) {
                        scratch += marker;
                        scratch += static_cast<char>(kFirstIndexChar + indexes[slot]);
                        ++replaced;
                        p += 3;
                        continue;
                    }
                }
                scratch += line[p++];
            }
            line.swap(scratch);
        }
        return replaced;
    }

    std::string DictionaryLine(int n) const {
        std::string line{HexDigit(n / 16), HexDigit(n % 16)};
        for (int a = 0; a < n; ++a) {
            const std::uint32_t entry = dictionary[static_cast<std::size_t>(a)];
            for (int shift = 0; shift < 24; shift += 8)
                line += static_cast<char>((entry >> shift) & 0xFFu);
        }
        return line;
    }
};

namespace {

// The written text must read back, through the reader's own dictionary reading and
// expansion, as the node lines it came from. Lines that already held marker characters (a
// file edited by hand) would not: such a file is left uncompressed rather than spoiled.
bool ExpandsBack(std::string_view written, std::size_t first,
                 const std::vector<std::string_view>& original) {
    const std::vector<std::string_view> lines = SplitLines(written);
    if (lines.size() != original.size() + kDictionaryCount) return false;
    try {
        const std::size_t plain = std::min(first, original.size());
        for (std::size_t i = 0; i < plain; ++i) {
            const bool same = i == 1 ? lines[i].size() == original[i].size() + 1 &&
                                           lines[i].substr(0, original[i].size()) == original[i]
                                     : lines[i] == original[i];
            if (!same) return false;
        }
        std::size_t next = plain;
        const Dictionaries dictionaries = ReadDictionaries(lines, next);
        for (std::size_t i = plain; i < original.size(); ++i) {
            if (ExpandLine(dictionaries, lines[next++]) != original[i]) return false;
        }
        return true;
    } catch (const EQOR&) {
        return false;
    }
}

}  // namespace

Compressor::Compressor() : tables_(std::make_unique<Tables>()) {}
Compressor::~Compressor() = default;

CompressedText Compressor::Compress(std::string_view fileText, const CompressHooks& hooks) {
    CompressedText result;
    const std::vector<std::string_view> lines = SplitLines(fileText);
    for (std::string_view line : lines)
        result.oldSize += static_cast<std::int64_t>(line.size()) + 2;
    if (hooks.linesRead) hooks.linesRead(result.oldSize);
    std::int64_t saving = -1;  // the letter "C"

    // Without a flag line there is no game to compress.
    if (lines.size() < 2) return result;
    if (lines[1].find('C') != std::string_view::npos) {
        result.outcome = CompressOutcome::Already;
        return result;
    }
    const std::size_t first = lines[1].find('#') != std::string_view::npos ? 4 : 2;
    std::vector<std::string> nodeLines;
    if (first < lines.size())
        nodeLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());

    std::vector<std::string> dictionaryLines;
    dictionaryLines.reserve(kDictionaryCount);
    std::string scratch;
    Tables& t = *tables_;
    for (int k = 0; k < kDictionaryCount; ++k) {
        if (hooks.abandoned && hooks.abandoned()) {
            result.outcome = CompressOutcome::Abandoned;
            return result;
        }
        t.Empty();
        t.CountGroups(nodeLines, k);
        t.RankAll();
        t.Sort(0, kSlots - 1);
        const int n = t.Choose();
        saving -= 3 * n + 4;
        saving += t.Replace(nodeLines, k, n, scratch);
        dictionaryLines.push_back(t.DictionaryLine(n));
        if (hooks.afterDictionary) hooks.afterDictionary();
    }

    result.saving = saving;
    if (saving <= 0) return result;

    std::string out;
    out.reserve(static_cast<std::size_t>(result.oldSize - saving));
    for (std::size_t i = 0; i < first && i < lines.size(); ++i) {
        out += lines[i];
        if (i == 1) out += 'C';
        out += kLineEnd;
    }
    for (const std::string& line : dictionaryLines) {
        out += line;
        out += kLineEnd;
    }
    for (const std::string& line : nodeLines) {
        out += line;
        out += kLineEnd;
    }
    if (!ExpandsBack(out, first, lines)) {
        result.saving = 0;
        return result;
    }
    result.text = std::move(out);
    result.outcome = CompressOutcome::Compressed;
    return result;
}

CompressedText CompressGameText(std::string_view fileText, const CompressHooks& hooks) {
    return Compressor().Compress(fileText, hooks);
}

}  // namespace qor
