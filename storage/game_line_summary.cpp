#include "storage/game_line_summary.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/fixed_text.h"
#include "storage/dictionaries.h"
#include "storage/eqor.h"
#include "storage/game_file.h"

namespace qor {

namespace {

// The text up to the next FS, which is passed; false when no FS is left.
bool NextField(std::string_view& rest, std::string_view& field) {
    const std::size_t at = rest.find(kFieldSeparator);
    if (at == std::string_view::npos) return false;
    field = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}

std::string_view NextFieldOrRest(std::string_view& rest) {
    std::string_view field;
    if (NextField(rest, field)) return field;
    field = rest;
    rest = {};
    return field;
}

// A field as the game details and the move details hold it: cut to its width, control
// characters turned into blanks.
template <std::size_t Width>
std::string Cut(std::string_view text) {
    if constexpr (Width < 256) {
        return FixedText<Width>(text).Str();
    } else {
        return LongText<Width>(text).Str();
    }
}

// The lines of a text as the reader splits them: ended by LF, a CR before the LF dropped, a
// last line without an end counted.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : rest_(text) {}
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) {
            line = rest_;
            rest_ = {};
            return true;
        }
        line = rest_.substr(0, end > 0 && rest_[end - 1] == '\r' ? end - 1 : end);
        rest_.remove_prefix(end + 1);
        return true;
    }

  private:
    std::string_view rest_;
};

// A decimal field of at most ten digits within 32 bits, up to the FS that ends it; the
// cursor stops after that FS. False for an empty field, any other character or no FS.
bool LinkField(const char*& at, const char* end, std::int32_t& value) {
    std::int64_t number = 0;
    int digits = 0;
    while (at < end && *at != kFieldSeparator) {
        if (*at < '0' || *at > '9' || ++digits > 10) return false;
        number = number * 10 + (*at - '0');
        ++at;
    }
    if (at == end || digits == 0 || number > std::numeric_limits<std::int32_t>::max()) return false;
    ++at;
    value = static_cast<std::int32_t>(number);
    return true;
}

bool ReadHeader(std::string_view line, GameLineSummary& summary) {
    std::string_view rest = line;
    std::string_view fields[6];
    for (std::string_view& field : fields) {
        if (!NextField(rest, field)) return false;
    }
    summary.white = Cut<decltype(GameHeader::White)::Capacity()>(fields[0]);
    summary.black = Cut<decltype(GameHeader::Black)::Capacity()>(fields[1]);
    summary.tournament = Cut<decltype(GameHeader::Tournament)::Capacity()>(fields[2]);
    std::string_view comment;
    if (!NextField(rest, comment)) return true;  // the whole rest is the comment
    if (!rest.empty()) {
        if (rest[0] == 'W') summary.result = GameResult::WhiteWin;
        if (rest[0] == 'B') summary.result = GameResult::BlackWin;
        if (rest[0] == 'D') summary.result = GameResult::Draw;
    }
    if (rest.size() > 1) {
        if (rest[1] == 'w') summary.played = PlayedAs::White;
        if (rest[1] == 'b') summary.played = PlayedAs::Black;
    }
    return true;
}

}  // namespace

// What the walk needs of the node lines, kept from one file to the next.
struct GameLineReader::Tables {
    struct Node {
        std::int32_t id = 0;
        std::int32_t firstChild = 0;
        std::int32_t nextSibling = 0;
        bool gameMove = false;
        std::string_view line;  // as stored (compressed in a compressed file)
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::vector<Node> nodes;
    std::vector<std::size_t> direct;  // Id to line, for Ids not far above the line count
    std::unordered_map<std::int32_t, std::size_t> sparse;
    bool dense = true;
    std::optional<Dictionaries> dictionaries;
    std::vector<std::string_view> dictionaryLines;
    std::string expanded;
    std::string scratch;
    bool shortForms = false;
    bool daysField = false;

    // The node line as the fields read it, expanded when the file is compressed.
    bool Expand(std::string_view stored, std::string_view& line) {
        if (!dictionaries) {
            line = stored;
            return true;
        }
        try {
            ExpandLine(*dictionaries, stored, expanded, scratch);
        } catch (const EQOR&) {
            return false;
        }
        line = expanded;
        return true;
    }

    // Fields 1 to 5 of a node line: the Id, the parent (a number, not used), the first
    // child and the next sibling, and "T" or "F".
    bool ReadLinks(std::string_view stored, Node& node) {
        std::string_view line;
        if (!Expand(stored, line)) return false;
        const char* at = line.data();
        const char* const end = at + line.size();
        std::int32_t parent = 0;
        if (!LinkField(at, end, node.id) || !LinkField(at, end, parent) ||
            !LinkField(at, end, node.firstChild) || !LinkField(at, end, node.nextSibling))
            return false;
        if (node.id == 0 || at == end || (*at != 'T' && *at != 'F')) return false;
        node.gameMove = *at == 'T';
        node.line = stored;
        return true;
    }

    // The Id table; the earlier line wins for an Id that occurs twice, as it does for the
    // full reader.
    void IndexIds() {
        std::int32_t highest = 0;
        for (const Node& node : nodes)
            highest = std::max(highest, node.id);
        dense = static_cast<std::size_t>(highest) <= 4 * nodes.size() + 1024;
        if (dense) {
            direct.assign(static_cast<std::size_t>(highest) + 1, kNone);
        } else {
            sparse.clear();
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (dense) {
                std::size_t& slot = direct[static_cast<std::size_t>(nodes[i].id)];
                if (slot == kNone) slot = i;
            } else {
                sparse.try_emplace(nodes[i].id, i);
            }
        }
    }

    std::optional<std::size_t> Find(std::int32_t id) const {
        if (dense) {
            if (static_cast<std::size_t>(id) >= direct.size()) return std::nullopt;
            const std::size_t index = direct[static_cast<std::size_t>(id)];
            if (index == kNone) return std::nullopt;
            return index;
        }
        const auto it = sparse.find(id);
        if (it == sparse.end()) return std::nullopt;
        return it->second;
    }

    // From the root (the last line) along the game child of each ring of children, as the
    // board's end-of-game command goes; the line of the last game move. A ring or a game
    // line that goes round in a circle ends the walk as a damaged file.
    std::optional<std::size_t> WalkGameLine(int& plies) const {
        const std::size_t count = nodes.size();
        std::size_t at = count - 1;
        std::size_t steps = 0;
        for (;;) {
            const std::int32_t firstChild = nodes[at].firstChild;
            if (firstChild == 0) return at;
            const std::optional<std::size_t> first = Find(firstChild);
            if (!first) return std::nullopt;
            // Round the ring from the first child's sibling back to the first child, as
            // the tree's own search for the game child goes.
            std::size_t child = *first;
            std::optional<std::size_t> game;
            do {
                if (++steps > 2 * count + 2) return std::nullopt;
                const std::int32_t sibling = nodes[child].nextSibling;
                if (sibling == 0) break;
                const std::optional<std::size_t> next = Find(sibling);
                if (!next) return std::nullopt;
                child = *next;
                if (nodes[child].gameMove) game = child;
            } while (!game && child != *first);
            if (!game) return at;
            at = *game;
            ++plies;
        }
    }

    // The dates and the move texts of one node line, in the layout the flags give.
    bool ReadMove(std::size_t index, GameLineSummary& summary) {
        std::string_view rest;
        if (!Expand(nodes[index].line, rest)) return false;
        std::string_view skipped;
        for (int k = 0; k < 5; ++k)
            NextField(rest, skipped);
        std::string_view received, sent, comment;
        if (!NextField(rest, received) || !NextField(rest, sent) || !NextField(rest, comment))
            return false;
        summary.received = Cut<15>(received);
        summary.sent = Cut<15>(sent);
        if (!shortForms) {
            summary.longMove = Cut<14>(NextFieldOrRest(rest));
        } else {
            std::string_view longMove;
            if (!NextField(rest, longMove)) return false;
            summary.longMove = Cut<14>(longMove);
            summary.shortMove = Cut<14>(daysField ? NextFieldOrRest(rest) : rest);
        }
        // Captures were once marked with "*".
        if (summary.longMove.size() > 3 && summary.longMove[3] == '*') summary.longMove[3] = 'x';
        return true;
    }

    std::optional<GameLineSummary> Read(std::string_view bytes) {
        GameLineSummary summary;
        LineCursor lines(bytes);
        std::string_view header, flags;
        if (!lines.Next(header) || !lines.Next(flags) || !ReadHeader(header, summary))
            return std::nullopt;
        while (!flags.empty() && (flags[0] == ' ' || flags[0] == '\t'))
            flags.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < flags.size() && flags[digits] >= '0' && flags[digits] <= '9')
            ++digits;
        if (digits == 0 || digits > 10) return std::nullopt;
        std::int64_t count = 0;
        for (std::size_t i = 0; i < digits; ++i)
            count = count * 10 + (flags[i] - '0');
        if (count > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        flags.remove_prefix(digits);
        bool setUp = false;
        bool compressed = false;
        shortForms = false;
        daysField = false;
        for (char c : flags) {
            switch (c) {
                case '*':
                    shortForms = true;
                    break;
                case 'L':
                    daysField = true;
                    break;
                case '#':
                    setUp = true;
                    break;
                case 'C':
                    compressed = true;
                    break;
                case 'E':
                    summary.language = MoveLanguage::English;
                    break;
                case 'S':
                    summary.language = MoveLanguage::Espanol;
                    break;
                case 'F':
                    summary.language = MoveLanguage::Francais;
                    break;
                case 'G':
                    summary.language = MoveLanguage::Deutsch;
                    break;
                default:
                    break;
            }
        }
        if (setUp) {
            std::string_view squares, side;
            if (!lines.Next(squares) || !lines.Next(side) || squares.size() < 64 || side.empty())
                return std::nullopt;
            summary.whiteStarts = side[0] == 'T';
        }
        dictionaries.reset();
        if (compressed) {
            dictionaryLines.clear();
            std::string_view line;
            for (int k = 0; k < kDictionaryCount && lines.Next(line); ++k)
                dictionaryLines.push_back(line);
            std::size_t next = 0;
            try {
                dictionaries = ReadDictionaries(dictionaryLines, next);
            } catch (const EQOR&) {
                return std::nullopt;
            }
        }
        nodes.clear();
        std::string_view line;
        // The count must not size anything before the lines are there.
        for (std::int64_t i = 0; i < count; ++i) {
            if (!lines.Next(line)) return std::nullopt;
            Node& node = nodes.emplace_back();
            if (!ReadLinks(line, node)) return std::nullopt;
        }
        if (nodes.empty()) return summary;
        IndexIds();
        const std::optional<std::size_t> last = WalkGameLine(summary.plies);
        if (!last) return std::nullopt;
        if (summary.plies > 0 && !ReadMove(*last, summary)) return std::nullopt;
        return summary;
    }
};

GameLineReader::GameLineReader() : tables_(std::make_unique<Tables>()) {}
GameLineReader::~GameLineReader() = default;

std::optional<GameLineSummary> GameLineReader::Read(std::string_view bytes) {
    return tables_->Read(bytes);
}

std::optional<GameLineSummary> ReadGameLineSummary(std::string_view bytes) {
    return GameLineReader().Read(bytes);
}

}  // namespace qor
