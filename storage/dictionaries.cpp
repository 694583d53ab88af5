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
    throw EQOR("Hex char?");
}

// Replaces every code of one dictionary. The text is taken exactly as repeated replacement
// of the first code would take it: after a replacement the search goes on at the start of
// the inserted entry, so a code completed by an entry's last character is found too.
void ExpandMarker(std::string& line, char marker, const std::vector<std::string>& entries) {
    if (line.find(marker) == std::string::npos) return;
    // The unread text, reversed so that its next character sits at the back.
    std::string pending(line.rbegin(), line.rend());
    std::string out;
    out.reserve(line.size() + line.size() / 2);
    std::size_t expansions = 0;
    while (!pending.empty()) {
        const char c = pending.back();
        pending.pop_back();
        if (c != marker) {
            out.push_back(c);
            continue;
        }
        if (pending.empty()) throw EQOR("Corrupt file");
        const int index = static_cast<unsigned char>(pending.back()) - kFirstIndexChar;
        pending.pop_back();
        if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
            throw EQOR("Corrupt file");
        const std::string& entry = entries[static_cast<std::size_t>(index)];
        // A short entry that names itself would go round without growing: count the turns.
        if (++expansions > kMaxExpandedLength ||
            out.size() + pending.size() + entry.size() > kMaxExpandedLength)
            throw EQOR("Corrupt file");
        pending.append(entry.rbegin(), entry.rend());
    }
    line = std::move(out);
}

}  // namespace

Dictionaries ReadDictionaries(const std::vector<std::string_view>& lines, std::size_t& next) {
    Dictionaries dictionaries;
    for (int k = 0; k < kDictionaryCount; ++k) {
        if (next >= lines.size()) throw EQOR("Corrupt file");
        const std::string_view line = lines[next++];
        if (line.size() < 2) throw EQOR("Hex char?");
        const int count = 16 * HexDigit(line[0]) + HexDigit(line[1]);
        if (count > kMaxDictionaryEntries) throw EQOR("Corrupt file");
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

std::string ExpandLine(const Dictionaries& dictionaries, std::string_view text) {
    std::string line(text);
    for (int k = kDictionaryCount - 1; k >= 0; --k) {
        ExpandMarker(line, static_cast<char>(kFirstMarker + k),
                     dictionaries.entries[static_cast<std::size_t>(k)]);
    }
    return line;
}

}  // namespace qor
