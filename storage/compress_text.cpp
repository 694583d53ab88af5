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
// The text of an empty slot.
constexpr std::array<char, 3> kEmptyText{'\xFD', '\xFE', '\xFF'};
constexpr std::array<int, kDictionaryCount> kMultipliers{1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
// A group must occur more often than this to earn a dictionary entry.
constexpr int kMinimumCount = 3;
constexpr std::string_view kLineEnd = "\r\n";

struct Slot {
    std::uint16_t count = 0;
    std::array<char, 3> text = kEmptyText;
    std::int8_t index = kNotAssigned;
};

bool SameGroup(const std::array<char, 3>& text, const char* group) {
    return text[0] == group[0] && text[1] == group[1] && text[2] == group[2];
}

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

struct Compressor::Tables {
    std::array<Slot, kSlots> slots;
    std::array<int, kSlots> order;
    std::array<std::array<char, 3>, kMaxDictionaryEntries> dictionary;

    int Count(int slot) const { return slots[static_cast<std::size_t>(slot)].count; }

    // Sorts order[lo..hi] by descending count. Equal counts end where this very partition
    // puts them, which decides the entries' order in the dictionary.
    void Sort(int lo, int hi) {
        int i = lo;
        int j = hi;
        const int pivot = Count(order[static_cast<std::size_t>((lo + hi) / 2)]);
        while (i <= j) {
            while (Count(order[static_cast<std::size_t>(i)]) > pivot)
                ++i;
            while (Count(order[static_cast<std::size_t>(j)]) < pivot)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(order[static_cast<std::size_t>(i)],
                              order[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        }
        if (lo < j) Sort(lo, j);
        if (i < hi) Sort(i, hi);
    }

    void Empty() {
        slots.fill(Slot{});
        for (int s = 0; s < kSlots; ++s)
            order[static_cast<std::size_t>(s)] = s;
    }

    void CountGroups(const std::vector<std::string>& nodeLines, int k) {
        for (const std::string& line : nodeLines) {
            for (std::size_t p = 0; p + 3 <= line.size(); ++p) {
                const char* group = line.data() + p;
                Slot& slot = slots[static_cast<std::size_t>(GroupSlot(group, k))];
                if (slot.text == kEmptyText) {
                    slot.text = {group[0], group[1], group[2]};
                    slot.count = 1;
                } else if (SameGroup(slot.text, group)) {
                    // A 16-bit count held at its top instead of wrapping to nothing, so the
                    // most frequent group of a huge game keeps its place.
                    if (slot.count != UINT16_MAX) ++slot.count;
                }
            }
        }
    }

    // The dictionary: the most frequent groups, at most 94, each seen more than three times.
    int Choose() {
        int n = 0;
        while (n < kMaxDictionaryEntries &&
               Count(order[static_cast<std::size_t>(n)]) > kMinimumCount) {
            Slot& slot = slots[static_cast<std::size_t>(order[static_cast<std::size_t>(n)])];
            dictionary[static_cast<std::size_t>(n)] = slot.text;
            slot.index = static_cast<std::int8_t>(n);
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
                    const Slot& slot = slots[static_cast<std::size_t>(GroupSlot(group, k))];
                    if (slot.index < n && SameGroup(slot.text, group)) {
                        scratch += marker;
                        scratch += static_cast<char>(kFirstIndexChar + slot.index);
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
            const auto& entry = dictionary[static_cast<std::size_t>(a)];
            line.append(entry.data(), entry.size());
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
