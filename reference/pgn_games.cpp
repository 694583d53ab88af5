#include "reference/pgn_games.h"

#include <algorithm>

#include "interchange/pgn_encoding.h"
#include "reference/position_key.h"

namespace qor::reference {

void GameSplitter::Feed(const char* data, std::size_t size, std::vector<std::uint64_t>& starts,
                        std::vector<std::uint64_t>& lines) {
    State state = state_;
    bool seenMoves = seenMoves_;
    std::uint64_t lineEnds = lineEnds_;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            ++lineEnds;
            if (state != State::Comment) state = State::LineStart;
            continue;
        }
        switch (state) {
            case State::LineStart:
                // Blanks, and a UTF-8 byte-order mark, keep the line's start.
                if (c == ' ' || c == '\t' || c == '\r' || c == '\xEF' || c == '\xBB' || c == '\xBF')
                    break;
                if (c == '[') {
                    if (seenMoves) {
                        starts.push_back(offset_ + i);
                        lines.push_back(lineEnds + 1);
                        seenMoves = false;
                    }
                    state = State::RestOfLine;
                } else if (c == '%') {
                    state = State::RestOfLine;
                } else {
                    seenMoves = true;
                    state = c == '{' ? State::Comment : c == ';' ? State::RestOfLine : State::Text;
                }
                break;
            case State::Text:
                if (c == '{') {
                    state = State::Comment;
                } else if (c == ';') {
                    state = State::RestOfLine;
                }
                break;
            case State::Comment:
                if (c == '}') state = State::Text;
                break;
            case State::RestOfLine:
                break;
        }
    }
    state_ = state;
    seenMoves_ = seenMoves;
    lineEnds_ = lineEnds;
    offset_ += size;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string TagText(std::string_view value) {
    if (IsAscii(value)) return std::string(value);
    return Windows1252FromFileBytes(value);
}

int Digits(std::string_view text, std::size_t most) {
    if (text.empty() || text.size() > most) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

GameResult ResultOf(std::string_view text) {
    if (text == "1-0") return GameResult::WhiteWins;
    if (text == "0-1") return GameResult::BlackWins;
    if (text == "1/2-1/2") return GameResult::Draw;
    return GameResult::Unknown;
}

bool IsResultToken(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

bool EndsWithResult(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    std::size_t start = text.size();
    while (start > 0 && !IsBlank(text[start - 1]) && text[start - 1] != '}' &&
           text[start - 1] != ')')
        --start;
    return IsResultToken(text.substr(start));
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Tags, in the order they are met, with the movetext that follows.
struct Tags {
    std::string_view white, black, event, date, result, whiteElo, blackElo, fen, variant;
    bool setUp = false;
    bool fenGiven = false;
    bool variantGiven = false;
};

// Reads the tag section at `at`, leaving `at` at the movetext.
void ReadTags(std::string_view text, std::size_t& at, Tags& tags) {
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at]))
            ++at;
        if (at >= text.size()) return;
        const char c = text[at];
        if (c == '%' && (at == 0 || text[at - 1] == '\n')) {
            while (at < text.size() && text[at] != '\n')
                ++at;
            continue;
        }
        if (c != '[') return;
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at + 1, end - at - 1);
        at = end;
        std::size_t i = 0;
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t nameStart = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '"' && line[i] != ']')
            ++i;
        const std::string_view name = line.substr(nameStart, i - nameStart);
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size() || line[i] != '"') continue;
        const std::size_t valueStart = ++i;
        // Values with escapes are rare; the escapes are kept, which the names we read never
        // need undone.
        while (i < line.size() && line[i] != '"') {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            ++i;
        }
        const std::string_view value = line.substr(valueStart, i - valueStart);
        if (name == "White") {
            tags.white = value;
        } else if (name == "Black") {
            tags.black = value;
        } else if (name == "Event") {
            tags.event = value;
        } else if (name == "Date") {
            tags.date = value;
        } else if (name == "Result") {
            tags.result = value;
        } else if (name == "WhiteElo") {
            tags.whiteElo = value;
        } else if (name == "BlackElo") {
            tags.blackElo = value;
        } else if (name == "FEN") {
            tags.fen = value;
            tags.fenGiven = true;
        } else if (name == "SetUp") {
            tags.setUp = value == "1";
        } else if (name == "Variant") {
            tags.variant = value;
            tags.variantGiven = true;
        }
    }
}

bool IsStandardVariant(std::string_view variant) {
    const std::string lower = Lower(variant);
    return lower.empty() || lower == "standard" || lower == "chess" || lower == "normal" ||
           lower == "from position" || lower == "international";
}

bool IsAnnotation(std::string_view token) {
    return std::all_of(token.begin(), token.end(), [](char c) {
        return c == '!' || c == '?' || c == '+' || c == '-' || c == '=' || c == '/' || c == '#' ||
               c == '~' || c == '.';
    });
}

// The spare top bit of a packed move: set when Black made it.
std::uint16_t MoverBit(const BitboardPosition& position) {
    return position.sideToMove == Colour::Black ? kBlackMoves : 0;
}

bool EndsToken(char c) {
    return IsBlank(c) || c == '{' || c == '}' || c == '(' || c == ')' || c == ';' || c == '$' ||
           c == '[' || c == ']';
}

// Walks the game's main line: calls visit(key, ply, packedMove) for each position before a
// half-move below depth, and visit(key, ply, 0) for the position where the line ends when
// that is below depth. Returns the problem, empty when the line could be read.
template <class Visit>
std::string WalkMainLine(std::string_view text, std::size_t at, const Tags& tags, int depth,
                         GameResult* tokenResult, Visit visit) {
    BitboardPosition position = InitialFastPosition();
    if (tags.variantGiven && !IsStandardVariant(tags.variant))
        return "it is a game of another variant (" + TagText(tags.variant) + ")";
    if (tags.fenGiven || tags.setUp) {
        const auto board = PositionFromFen(tags.fen);
        if (!board) return "its FEN tag cannot be read";
        const auto fast = FastPosition(*board);
        if (!fast) return "its FEN tag gives no position of chess";
        position = *fast;
    }
    int ply = 0;
    int variationDepth = 0;
    const int firstMoveIsBlack = position.sideToMove == Colour::Black ? 1 : 0;
    while (at < text.size()) {
        const char c = text[at];
        if (IsBlank(c)) {
            ++at;
            continue;
        }
        if (c == '{') {
            const std::size_t end = text.find('}', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        if (c == ';' || (c == '%' && (at == 0 || text[at - 1] == '\n'))) {
            const std::size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
            continue;
        }
        if (c == '(') {
            ++variationDepth;
            ++at;
            continue;
        }
        if (c == ')') {
            if (variationDepth > 0) --variationDepth;
            ++at;
            continue;
        }
        if (c == '$' || c == '}' || c == ']' || c == '[') {
            ++at;
            while (c == '$' && at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !EndsToken(text[end]))
            ++end;
        std::string_view token = text.substr(at, end - at);
        at = end;
        if (variationDepth > 0) continue;
        if (IsResultToken(token)) {
            if (tokenResult) *tokenResult = ResultOf(token);
            break;
        }
        if (!token.starts_with("0-0") && token[0] >= '0' && token[0] <= '9') {
            std::size_t skip = 0;
            while (skip < token.size() && token[skip] >= '0' && token[skip] <= '9')
                ++skip;
            while (skip < token.size() && token[skip] == '.')
                ++skip;
            token.remove_prefix(skip);
            if (token.empty()) continue;
        }
        if (IsAnnotation(token) || token == "e.p." || token == "ep") continue;
        if (ply >= depth) return {};
        const auto move = DecodeMoveText(position, token);
        if (!move) {
            const int moveNumber = (ply + firstMoveIsBlack) / 2 + 1;
            const bool byBlack = (ply + firstMoveIsBlack) % 2 == 1;
            return "the move " + std::to_string(moveNumber) + (byBlack ? "... " : ". ") +
                   TagText(token) + " cannot be played";
        }
        visit(PositionKey(position), ply,
              static_cast<std::uint16_t>(PackMove(ToReference(*move)) | MoverBit(position)));
        bitboard::MakeMove(position, move->from, move->to, move->kind);
        ++ply;
    }
    if (ply < depth) visit(PositionKey(position), ply, MoverBit(position));
    return {};
}

}  // namespace

void ParseGame(std::string_view text, std::uint64_t offset, std::uint64_t line, int depth,
               ParsedGame& game) {
    game = ParsedGame{};
    std::size_t at = 0;
    if (text.starts_with("\xEF\xBB\xBF")) at = 3;
    for (; at < text.size() && IsBlank(text[at]); ++at)
        if (text[at] == '\n') ++line;
    game.offset = offset + at;
    game.line = line;
    if (at >= text.size()) return;
    game.empty = false;
    Tags tags;
    ReadTags(text, at, tags);
    game.white = TagText(tags.white);
    game.black = TagText(tags.black);
    game.event = TagText(tags.event);
    if (tags.date.size() >= 4) {
        const int year = Digits(tags.date.substr(0, 4), 4);
        if (year > 0) game.year = year;
    }
    game.whiteElo = std::max(0, Digits(tags.whiteElo, 5));
    game.blackElo = std::max(0, Digits(tags.blackElo, 5));
    if (game.whiteElo > 65535) game.whiteElo = 0;
    if (game.blackElo > 65535) game.blackElo = 0;
    game.result = ResultOf(tags.result);
    game.setUp = tags.fenGiven || tags.setUp;
    game.ended = EndsWithResult(text);
    GameResult tokenResult = GameResult::Unknown;
    game.keys.reserve(static_cast<std::size_t>(depth) + 1);
    game.moves.reserve(static_cast<std::size_t>(depth) + 1);
    game.problem = WalkMainLine(text, at, tags, depth, &tokenResult,
                                [&game](std::uint64_t key, int, std::uint16_t move) {
                                    for (std::uint64_t seen : game.keys)
                                        if (seen == key) return;
                                    game.keys.push_back(key);
                                    game.moves.push_back(move);
                                });
    if (tags.result.empty() || tags.result == "*") {
        if (tokenResult != GameResult::Unknown) game.result = tokenResult;
    }
    if (!game.problem.empty()) {
        game.keys.clear();
        game.moves.clear();
    }
}

int PlyOfKey(std::string_view text, std::uint64_t key, int depth) {
    std::size_t at = 0;
    if (text.starts_with("\xEF\xBB\xBF")) at = 3;
    Tags tags;
    ReadTags(text, at, tags);
    int found = -1;
    WalkMainLine(text, at, tags, depth, nullptr,
                 [&found, key](std::uint64_t seen, int ply, std::uint16_t) {
                     if (found < 0 && seen == key) found = ply;
                 });
    return found;
}

}  // namespace qor::reference
