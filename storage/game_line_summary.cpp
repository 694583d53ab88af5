#include "storage/game_line_summary.h"

#include <charconv>
#include <unordered_map>
#include <vector>

#include "storage/dictionaries.h"
#include "storage/eqor.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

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

std::optional<std::int32_t> Digits(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

std::string Cut(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, width));
}

// What the walk needs of one node line.
struct NodeLinks {
    std::int32_t firstChild = 0;
    std::int32_t nextSibling = 0;
    bool gameMove = false;
};

bool ReadHeader(std::string_view line, GameLineSummary& summary) {
    std::string_view rest = line;
    std::string_view fields[6];
    for (std::string_view& field : fields) {
        if (!NextField(rest, field)) return false;
    }
    summary.white = Cut(fields[0], 24);
    summary.black = Cut(fields[1], 24);
    summary.tournament = Cut(fields[2], 64);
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

class SummaryReader {
  public:
    explicit SummaryReader(std::string_view bytes) : lines_(SplitLines(bytes)) {}

    std::optional<GameLineSummary> Read() {
        GameLineSummary summary;
        if (lines_.size() < 2 || !ReadHeader(lines_[0], summary)) return std::nullopt;
        std::string_view flags = lines_[1];
        while (!flags.empty() && (flags[0] == ' ' || flags[0] == '\t'))
            flags.remove_prefix(1);
        std::size_t digits = 0;
        while (digits < flags.size() && flags[digits] >= '0' && flags[digits] <= '9')
            ++digits;
        const std::optional<std::int32_t> count = Digits(flags.substr(0, digits));
        if (!count) return std::nullopt;
        flags.remove_prefix(digits);
        bool setUp = false;
        bool compressed = false;
        for (char c : flags) {
            switch (c) {
                case '*':
                    shortForms_ = true;
                    break;
                case 'L':
                    daysField_ = true;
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
        std::size_t next = 2;
        if (setUp) {
            if (lines_.size() < 4 || lines_[2].size() < 64 || lines_[3].empty())
                return std::nullopt;
            summary.whiteStarts = lines_[3][0] == 'T';
            next = 4;
        }
        try {
            if (compressed) dictionaries_ = ReadDictionaries(lines_, next);
        } catch (const EQOR&) {
            return std::nullopt;
        }
        const auto nodeCount = static_cast<std::size_t>(*count);
        if (lines_.size() - next < nodeCount) return std::nullopt;
        first_ = next;
        if (nodeCount == 0) return summary;
        if (!ReadLinks(nodeCount)) return std::nullopt;
        const std::optional<std::size_t> last = WalkGameLine(nodeCount, summary.plies);
        if (!last) return std::nullopt;
        if (summary.plies > 0 && !ReadMove(*last, summary)) return std::nullopt;
        return summary;
    }

  private:
    // A node line, expanded when the file is compressed.
    bool Line(std::size_t index, std::string_view& line) {
        const std::string_view stored = lines_[first_ + index];
        if (!dictionaries_) {
            line = stored;
            return true;
        }
        try {
            ExpandLine(*dictionaries_, stored, expanded_, scratch_);
        } catch (const EQOR&) {
            return false;
        }
        line = expanded_;
        return true;
    }

    // The links and the move flag of every node line, and the Id table; the earlier line
    // wins for an Id that occurs twice, as it does for the full reader.
    bool ReadLinks(std::size_t count) {
        nodes_.resize(count);
        std::vector<std::int32_t> ids(count);
        std::int32_t highest = 0;
        for (std::size_t i = 0; i < count; ++i) {
            std::string_view rest;
            if (!Line(i, rest)) return false;
            std::string_view id, parent, child, sibling;
            if (!NextField(rest, id) || !NextField(rest, parent) || !NextField(rest, child) ||
                !NextField(rest, sibling) || rest.empty())
                return false;
            const auto idValue = Digits(id);
            const auto childValue = Digits(child);
            const auto siblingValue = Digits(sibling);
            if (!idValue || *idValue == 0 || !childValue || !siblingValue) return false;
            if (rest[0] != 'T' && rest[0] != 'F') return false;
            ids[i] = *idValue;
            highest = std::max(highest, *idValue);
            nodes_[i] = {*childValue, *siblingValue, rest[0] == 'T'};
        }
        dense_ = static_cast<std::size_t>(highest) <= 4 * count + 1024;
        if (dense_) direct_.assign(static_cast<std::size_t>(highest) + 1, kNone);
        for (std::size_t i = 0; i < count; ++i) {
            if (dense_) {
                std::size_t& slot = direct_[static_cast<std::size_t>(ids[i])];
                if (slot == kNone) slot = i;
            } else {
                sparse_.try_emplace(ids[i], i);
            }
        }
        return true;
    }

    std::optional<std::size_t> Find(std::int32_t id) const {
        if (dense_) {
            if (static_cast<std::size_t>(id) >= direct_.size()) return std::nullopt;
            const std::size_t index = direct_[static_cast<std::size_t>(id)];
            if (index == kNone) return std::nullopt;
            return index;
        }
        const auto it = sparse_.find(id);
        if (it == sparse_.end()) return std::nullopt;
        return it->second;
    }

    // From the root (the last line) along the first game move of each ring of children,
    // as the board's end-of-game command goes; the line of the last game move. A ring or a
    // line that goes round in a circle ends the walk as a damaged file.
    std::optional<std::size_t> WalkGameLine(std::size_t count, int& plies) {
        std::size_t at = count - 1;
        std::size_t steps = 0;
        for (;;) {
            const std::int32_t firstChild = nodes_[at].firstChild;
            if (firstChild == 0) return at;
            const std::optional<std::size_t> first = Find(firstChild);
            if (!first) return std::nullopt;
            // Round the ring from the first child's sibling back to the first child, as
            // the tree's own search for the game child goes.
            std::size_t child = *first;
            std::optional<std::size_t> game;
            do {
                if (++steps > 2 * count + 2) return std::nullopt;
                const std::int32_t sibling = nodes_[child].nextSibling;
                if (sibling == 0) break;
                const std::optional<std::size_t> next = Find(sibling);
                if (!next) return std::nullopt;
                child = *next;
                if (nodes_[child].gameMove) game = child;
            } while (!game && child != *first);
            if (!game) return at;
            at = *game;
            ++plies;
        }
    }

    // The dates and the move texts of one node line, in the layout the flags give.
    bool ReadMove(std::size_t index, GameLineSummary& summary) {
        std::string_view rest;
        if (!Line(index, rest)) return false;
        std::string_view skipped;
        for (int k = 0; k < 5; ++k)
            NextField(rest, skipped);
        std::string_view received, sent, comment;
        if (!NextField(rest, received) || !NextField(rest, sent) || !NextField(rest, comment))
            return false;
        summary.received = Cut(received, 15);
        summary.sent = Cut(sent, 15);
        if (!shortForms_) {
            summary.longMove = Cut(NextFieldOrRest(rest), 14);
        } else {
            std::string_view longMove;
            if (!NextField(rest, longMove)) return false;
            summary.longMove = Cut(longMove, 14);
            summary.shortMove = Cut(daysField_ ? NextFieldOrRest(rest) : rest, 14);
        }
        // Captures were once marked with "*".
        if (summary.longMove.size() > 3 && summary.longMove[3] == '*') summary.longMove[3] = 'x';
        return true;
    }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::vector<std::string_view> lines_;
    std::optional<Dictionaries> dictionaries_;
    std::string expanded_;
    std::string scratch_;
    std::size_t first_ = 0;
    bool shortForms_ = false;
    bool daysField_ = false;
    std::vector<NodeLinks> nodes_;
    bool dense_ = true;
    std::vector<std::size_t> direct_;
    std::unordered_map<std::int32_t, std::size_t> sparse_;
};

}  // namespace

std::optional<GameLineSummary> ReadGameLineSummary(std::string_view bytes) {
    return SummaryReader(bytes).Read();
}

}  // namespace qor
