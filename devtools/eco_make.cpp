/*
 * Builds the bytes of an opening table and its side tables from named lines. A TableMaker fills
 * the caller's EcoFiles in three passes: each line has its name split and its moves replayed into
 * a Draft; each draft then gets a parent, found among the lines or made as a name entry; Write at
 * last numbers the entries and appends text, records, hashes and material in step. The parent pass
 * needs the indexes by name and by moves complete, and Write needs the final order, since a parent
 * can stand further down than its child. A line that fails ends the work with a message.
 */
#include "devtools/eco_make.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "cli/game_arguments.h"
#include "library/eco_table.h"
#include "library/library_key.h"
#include "library/position_hash.h"

namespace qor::devtools {

namespace {

// The closing line: the program leaves the last line out of matching.
constexpr std::string_view kClosingText = "0lichess chess-openings, CC0 1.0";

// The words the table abbreviates, as the program writes them out again.
constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {
    {"Attack", "#A"}, {"Counter Attack", "#C"}, {"Defence", "#D"}, {"Gambit", "#G"},
    {"Indian", "#I"}, {"King", "#K"},           {"Opening", "#O"}, {"Queen", "#Q"},
    {"System", "#S"}, {"Variation", "#V"}};

using Parts = std::vector<std::string>;

// One entry of the table before it has its number: a source line, or a bare name that borrows
// code, key, hash and material from the line that first asked for it.
struct Draft {
    std::string code;
    Parts parts;
    std::vector<std::string> moves;  // empty for an entry of a name alone
    LibraryKey key;
    std::uint64_t hash = 0;      // PositionHash of the line's position
    std::uint64_t material = 0;  // EcoMaterialOf the line's position
    int parent = -1;             // index into the drafts, -1 for a top entry
};

// A from at or past the end gives an empty text. Make and LineParent both build the keys of
// byMoves_ with this, so they must pass the same separator.
std::string Join(const std::vector<std::string>& words, std::size_t from, std::string_view by) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) text += by;
        text += words[i];
    }
    return text;
}

Parts Parent(const Parts& parts) {
    // Needs at least one part, as end() - 1 is invalid on an empty list; the callers ask for
    // size() > 1 first.
    return Parts(parts.begin(), parts.end() - 1);
}

// Replays the moves from the initial position; the key of the final position, or the
// program's messages.
struct Replayed {
    LibraryKey key;
    std::uint64_t hash = 0;
    std::uint64_t material = 0;
};

std::optional<Replayed> ReplayKey(const EcoSourceLine& line, std::string& error) {
    std::ostringstream messages;
    cli::ToolSession tool(messages);
    cli::PositionArguments arguments;
    arguments.moves = line.moves;
    if (!cli::SetUpGame(tool.session, arguments)) {
        std::string text = messages.str();
        // Trailing line ends go, since the text is put into a message that main ends with its own.
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        error = line.origin + ": the moves do not replay: " + text;
        return std::nullopt;
    }
    const Position& position = tool.session.position;
    return Replayed{ComputeLibraryKey(position), PositionHash(position), EcoMaterialOf(position)};
}

// One abbreviation more, the leftmost word there is; false when none is left.
bool AbbreviateOnce(std::string& text) {
    // npos is the largest size_t, so the first hit is below it, while a word that is not found
    // gives npos and never passes the test in the loop.
    std::size_t best = std::string::npos;
    const std::pair<std::string_view, std::string_view>* chosen = nullptr;
    for (const auto& abbreviation : kAbbreviations) {
        const std::size_t at = text.find(abbreviation.first);
        // The leftmost start decides between words that overlap: "Counter Attack" starts eight
        // characters before the "Attack" inside it, so it turns into "#C" and not into "Counter
        // #A".
        if (at < best) {
            best = at;
            chosen = &abbreviation;
        }
    }
    if (chosen == nullptr) return false;
    // Each replacement is at least two characters shorter, and no "#" pair contains a word of the
    // table, so the loops that call this come to an end.
    text.replace(best, chosen->first.size(), chosen->second);
    return true;
}

// The name abbreviated as far as it takes to fit in room characters; nullopt if it never does.
std::optional<std::string> Abbreviated(std::string name, std::size_t room) {
    // With room 8, "King's Gambit" (13) goes to "#K's Gambit" (11) and then "#K's #G" (7). A name
    // that fits at once stays as it is.
    while (name.size() > room) {
        if (!AbbreviateOnce(name)) return std::nullopt;
    }
    return name;
}

// The name cut to room: last parts dropped, then the characters beyond room, never
// leaving a "#" without its letter.
std::string Cut(const std::string& name, std::size_t room) {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = name.find(", ", start);
        // For the last part comma is npos, and npos - start is still long enough to reach the end
        // of the name.
        parts.push_back(name.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    while (parts.size() > 1) {
        // A part goes before the first try because AddLine comes here only when the whole name,
        // fully abbreviated, is too long for this room.
        parts.pop_back();
        // Joined again from the unabbreviated parts, so a shorter name gets no more abbreviations
        // than it needs itself.
        std::string shorter = Join(parts, 0, ", ");
        while (shorter.size() > room && AbbreviateOnce(shorter)) {
        }
        if (shorter.size() <= room) return shorter;
    }
    std::string text = parts[0];
    while (text.size() > room && AbbreviateOnce(text)) {
    }
    text.resize(std::min(text.size(), room));
    // With room 7, "Sharp Variation" becomes "Sharp #V" (8), is cut to "Sharp #" and ends here as
    // "Sharp".
    while (!text.empty() && (text.back() == '#' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Serves one call of Make, since its lists and maps only grow. The EcoFiles it refers to belongs
// to the caller and must outlive it.
class TableMaker {
  public:
    explicit TableMaker(EcoFiles& files) : files_(files) {}

    bool Make(const std::vector<EcoSourceLine>& lines) {
        if (!Replay(lines)) return false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // Keeps the line with the fewest moves for each name, the earlier one on a tie.
            // contains comes first because operator[] on a new name would insert 0, which is a
            // valid line index.
            if (!byName_.contains(lines_[i].parts) ||
                lines_[i].moves.size() < lines_[byName_[lines_[i].parts]].moves.size())
                byName_[lines_[i].parts] = static_cast<int>(i);
            // Of two lines with the same moves the later one stays in the index.
            byMoves_[Join(lines_[i].moves, 0, " ")] = static_cast<int>(i);
        }
        // The entries in file order: each line after the name entries it called for.
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            // NameEntry reads this at any depth of its recursion, to know which line's code and
            // position to borrow.
            current_ = static_cast<int>(i);
            lines_[i].parent = LineParent(i);
            order_.push_back({false, static_cast<int>(i)});
        }
        Write();
        return true;
    }

  private:
    struct Slot {
        bool nameEntry;
        int index;  // into names_ or lines_
    };

    bool Replay(const std::vector<EcoSourceLine>& lines) {
        for (const EcoSourceLine& line : lines) {
            Draft draft;
            draft.code = line.code;
            const auto name = TableName(line.name);
            if (!name) {
                files_.error = line.origin + ": the name has a character the table cannot hold";
                return false;
            }
            draft.parts = NameParts(*name);
            draft.moves = line.moves;
            // ReplayKey puts its message straight into files_.error, so a plain return is enough
            // here.
            const auto key = ReplayKey(line, files_.error);
            if (!key) return false;
            draft.key = key->key;
            draft.hash = key->hash;
            draft.material = key->material;
            lines_.push_back(std::move(draft));
        }
        return true;
    }

    // Draft numbers: lines 0..n-1, name entries n and on.
    int LineParent(std::size_t i) {
        const Draft& line = lines_[i];
        // Starts one move short of the full line, so a line cannot find itself, and goes down so
        // that the longest fitting prefix wins. A prefix with an unrelated name is passed over and
        // shorter ones are still tried.
        for (std::size_t length = line.moves.size() - 1; length > 0; --length) {
            const std::vector<std::string> prefix(
                line.moves.begin(), line.moves.begin() + static_cast<std::ptrdiff_t>(length));
            const auto found = byMoves_.find(Join(prefix, 0, " "));
            if (found == byMoves_.end()) continue;
            const Parts& other = lines_[found->second].parts;
            if (other == line.parts || (line.parts.size() > 1 && other == Parent(line.parts)))
                return found->second;
        }
        // Reached when no prefix fits: a name of several parts hangs under the name one level up,
        // a name of one part is a top entry.
        return line.parts.size() > 1 ? NameEntry(Parent(line.parts)) : -1;
    }

    // The entry that stands for a name: its shortest line, or an entry of its own.
    int NameEntry(const Parts& parts) {
        // The order matters: a name that some line carries, even a later one, gets no entry of its
        // own, and made_ keeps a second request from adding the same name twice.
        if (const auto found = byName_.find(parts); found != byName_.end()) return found->second;
        if (const auto made = made_.find(parts); made != made_.end()) return made->second;
        Draft draft;
        draft.code = lines_[current_].code;
        draft.key = lines_[current_].key;
        draft.hash = lines_[current_].hash;
        draft.material = lines_[current_].material;
        draft.parts = parts;
        // The recursion runs before this draft is stored, so upper levels come first in names_ and
        // order_, and the size used for the number below already counts them.
        draft.parent = parts.size() > 1 ? NameEntry(Parent(parts)) : -1;
        names_.push_back(std::move(draft));
        const int number = static_cast<int>(lines_.size() + names_.size() - 1);
        made_[parts] = number;
        order_.push_back({true, static_cast<int>(names_.size() - 1)});
        return number;
    }

    const Draft& DraftOf(int number) const {
        const auto n = static_cast<std::size_t>(number);
        // With 10 lines, number 9 is the last line and number 12 is names_[2]. This holds because
        // lines_ no longer grows once Replay is done.
        return n < lines_.size() ? lines_[n] : names_[n - lines_.size()];
    }

    void Write() {
        std::vector<std::uint64_t> hashes;
        std::vector<std::uint64_t> materials;
        // Identifiers are the line numbers.
        std::map<int, int> idOf;
        // A pass of its own, as a parent may come later in order_ than its child and its number
        // must be known when the child is written.
        for (std::size_t k = 0; k < order_.size(); ++k) {
            const Slot& slot = order_[k];
            const int number =
                slot.nameEntry ? static_cast<int>(lines_.size()) + slot.index : slot.index;
            idOf[number] = static_cast<int>(k + 1);
        }
        for (std::size_t k = 0; k < order_.size(); ++k) {
            const Slot& slot = order_[k];
            const Draft& draft = slot.nameEntry ? names_[static_cast<std::size_t>(slot.index)]
                                                : lines_[static_cast<std::size_t>(slot.index)];
            const Draft* parent = draft.parent >= 0 ? &DraftOf(draft.parent) : nullptr;
            const std::string prefix =
                std::to_string(k + 1) + "," + std::to_string(parent ? idOf[draft.parent] : 0) + ",";
            // The code may be left out only where the parent has the same one.
            AddLine(prefix, draft, parent != nullptr && parent->code == draft.code);
            files_.lib += EcoRecordBytes(draft.key);
            hashes.push_back(draft.hash);
            materials.push_back(draft.material);
        }
        files_.nameEntries = static_cast<int>(names_.size());
        const std::string closing =
            std::to_string(order_.size() + 1) + ",0," + std::string(kClosingText);
        // The closing line is cut at the line width without abbreviations, so a longer entry
        // number costs it characters at its end.
        files_.dat += closing.substr(0, kEcoLineWidth) + "\r\n";
        files_.lib += EcoRecordBytes(LibraryKey{});
        hashes.push_back(0);  // the closing line takes no part in matching
        materials.push_back(0);
        // Both side tables are made from the finished lib, so this comes after the closing record;
        // hashes and materials hold one value for each record, in the same order.
        files_.hashes = EcoHashTableBytes(files_.lib, hashes);
        files_.material = EcoHashTableBytes(files_.lib, materials);
        files_.lines = static_cast<int>(order_.size() + 1);
    }

    void AddLine(const std::string& prefix, const Draft& draft, bool codeMayGo) {
        // A name of five parts is written at level 3 with parts three to five joined as its text.
        const std::size_t level = std::min<std::size_t>(draft.parts.size(), 3);
        const std::string name =
            draft.parts.size() <= 3 ? draft.parts.back() : Join(draft.parts, 2, ", ");
        const char levelChar = static_cast<char>('0' + level);
        // The 1 is the level digit. With a width of 40, prefix "12,3," and code "B20" the name has
        // 40 - 5 - 3 - 1 = 31 characters, or 34 without the code.
        const std::size_t withCode = kEcoLineWidth - prefix.size() - draft.code.size() - 1;
        const std::size_t withoutCode = withCode + draft.code.size();
        std::string line;
        // The full name is tried again for the wider room in the next branch, so dropping the code
        // can also save abbreviations.
        if (const auto fits = Abbreviated(name, withCode)) {
            line = prefix + draft.code + levelChar + *fits;
        } else if (const auto fitsAlone = Abbreviated(name, withoutCode); codeMayGo && fitsAlone) {
            line = prefix + levelChar + *fitsAlone;
        } else {
            // Counts only names that lose text here; abbreviating a name or leaving out its code
            // does not count.
            ++files_.shortened;
            line = codeMayGo ? prefix + levelChar + Cut(name, withoutCode)
                             : prefix + draft.code + levelChar + Cut(name, withCode);
        }
        files_.dat += line + "\r\n";
    }

    EcoFiles& files_;
    std::vector<Draft> lines_;
    std::vector<Draft> names_;
    std::vector<Slot> order_;
    std::map<Parts, int> byName_;
    std::map<Parts, int> made_;
    std::map<std::string, int> byMoves_;
    int current_ = 0;
};

// The code point at text[i], advancing i; -1 for a broken sequence.
long NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Takes sequences of one to three bytes. A stray continuation byte or a four-byte lead gives
    // -1.
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
    // A sequence that runs past the end of the text is refused before its bytes are read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return -1;
    long point = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : (lead & 0x0F);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is
        // E9.
        point = point << 6 | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return point;
}

void ReplaceWord(std::string& text, std::string_view from, std::string_view to) {
    // After each hit the search goes on past the length of to, so text just put in is not searched
    // again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        const std::size_t end = at + from.size();
        // Only the character after the word is looked at. The cast is needed because isalpha is
        // undefined for negative char values, which bytes above 7F can be.
        const bool wholeWord =
            end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
        if (wholeWord) text.replace(at, from.size(), to);
    }
}

}  // namespace

std::optional<std::string> TableName(std::string_view utf8Name) {
    std::string name;
    for (std::size_t i = 0; i < utf8Name.size();) {
        const long point = NextCodePoint(utf8Name, i);
        if (point < 0) return std::nullopt;
        // In these ranges the code point and the single byte have the same value, so a cast is
        // enough; 80 to 9F are refused.
        if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
            name += static_cast<char>(point);
        } else if (point == 0x107) {  // c with acute, as in Bogdanović: not in the code page
            name += 'c';
        } else {
            return std::nullopt;
        }
    }
    ReplaceWord(name, "Defense", "Defence");
    // A call of its own, because "Defense" followed by "s" is not a whole word for the call above.
    ReplaceWord(name, "Defenses", "Defences");
    return name;
}

std::vector<std::string> NameParts(std::string_view name) {
    std::vector<std::string> parts;
    std::string_view rest = name;
    // Only the first ": " divides; a later one stays inside its part, and so does a comma before
    // the colon.
    if (const std::size_t colon = name.find(": "); colon != std::string_view::npos) {
        parts.emplace_back(name.substr(0, colon));
        rest = name.substr(colon + 2);
    }
    while (true) {
        const std::size_t comma = rest.find(", ");
        // Runs at least once, so even an empty name gives one part, and AddLine can rely on
        // parts.back().
        parts.emplace_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 2);
    }
    return parts;
}

EcoFiles MakeEcoFiles(const std::vector<EcoSourceLine>& lines) {
    EcoFiles files;
    TableMaker maker(files);
    // The maker writes into files through its reference; on failure the message stays in error,
    // which is what main tests.
    if (!maker.Make(lines)) {
        files.dat.clear();
        files.lib.clear();
    }
    return files;
}

}  // namespace qor::devtools
