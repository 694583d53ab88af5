#include "storage/dictionaries.h"

#include <algorithm>

#include "storage/eqor.h"

namespace qor {

namespace {

// No node line the program writes comes near this; an expansion that reaches it can only be
// a dictionary feeding on itself.
constexpr std::size_t kMaxExpandedLength = 1 << 16;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw EQOR("a dictionary line does not begin with two hex digits");
}

// The index character at line[at] as an entry of the dictionary.
const std::string& EntryAt(std::string_view line, std::size_t at,
                           const std::vector<std::string>& entries) {
    if (at >= line.size()) throw EQOR("a compressed line ends after a dictionary mark");
    const int index = static_cast<unsigned char>(line[at]) - kFirstIndexChar;
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        throw EQOR("a compressed line names a dictionary entry that is not there");
    return entries[static_cast<std::size_t>(index)];
}

// The rest of the text, expanded as repeated replacement of the first code would take it:
// after a replacement the search goes on at the start of the inserted entry. Needed only
// for an entry holding its own dictionary's marker, which the compressor never writes.
void ExpandFeedingOnItself(std::string_view rest, char marker,
                           const std::vector<std::string>& entries, std::string& out) {
    // The unread text, reversed so that its next character sits at the back.
    std::string pending(rest.rbegin(), rest.rend());
    std::size_t expansions = 0;
    while (!pending.empty()) {
        const char c = pending.back();
        pending.pop_back();
        if (c != marker) {
            out.push_back(c);
            continue;
        }
        if (pending.empty()) throw EQOR("a compressed line ends after a dictionary mark");
        const std::string& entry = EntryAt(std::string_view(&pending.back(), 1), 0, entries);
        pending.pop_back();
        // A short entry that names itself would go round without growing: count the turns.
        if (++expansions > kMaxExpandedLength ||
            out.size() + pending.size() + entry.size() > kMaxExpandedLength)
            throw EQOR("a dictionary entry expands without end");
        pending.append(entry.rbegin(), entry.rend());
    }
}

// Replaces every code of one dictionary in a single scan; out is scratch space.
void ExpandMarker(std::string& line, char marker, const std::vector<std::string>& entries,
                  std::string& out) {
    std::size_t at = line.find(marker);
    if (at == std::string::npos) return;
    out.assign(line, 0, at);
    while (at != std::string::npos) {
        const std::string& entry = EntryAt(line, at + 1, entries);
        if (entry.find(marker) != std::string::npos) {
            ExpandFeedingOnItself(std::string_view(line).substr(at), marker, entries, out);
            break;
        }
        out += entry;
        const std::size_t next = line.find(marker, at + 2);
        out.append(line, at + 2, (next == std::string::npos ? line.size() : next) - (at + 2));
        at = next;
    }
    if (out.size() > kMaxExpandedLength) throw EQOR("a dictionary entry expands without end");
    line.swap(out);
}

}  // namespace

Dictionaries ReadDictionaries(const std::vector<std::string_view>& lines, std::size_t& next) {
    Dictionaries dictionaries;
    for (int k = 0; k < kDictionaryCount; ++k) {
        if (next >= lines.size()) throw EQOR("the file ends before its twelve dictionary lines");
        const std::string_view line = lines[next++];
        if (line.size() < 2) throw EQOR("a dictionary line does not begin with two hex digits");
        const int count = 16 * HexDigit(line[0]) + HexDigit(line[1]);
        if (count > kMaxDictionaryEntries) throw EQOR("a dictionary has too many entries");
        auto& entries = dictionaries.entries[static_cast<std::size_t>(k)];
        entries.reserve(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            // An entry ends early only at the end of the line; the ones after it are empty.
            const std::size_t at = std::min(line.size(), 2 + 3 * i);
            entries.emplace_back(line.substr(at, 3));
        }
    }
    return dictionaries;
}

void ExpandLine(const Dictionaries& dictionaries, std::string_view text, std::string& line,
                std::string& scratch) {
    line.assign(text);
    for (int k = kDictionaryCount - 1; k >= 0; --k) {
        ExpandMarker(line, static_cast<char>(kFirstMarker + k),
                     dictionaries.entries[static_cast<std::size_t>(k)], scratch);
    }
}

std::string ExpandLine(const Dictionaries& dictionaries, std::string_view text) {
    std::string line;
    std::string scratch;
    ExpandLine(dictionaries, text, line, scratch);
    return line;
}

}  // namespace qor
