/*
 * Cuts a PGN stream into games and reduces each game to its tags, early position keys and packed
 * moves. GameSplitter works on raw bytes and yields offsets and line numbers; ParseGames hands a
 * stretch of text to the shared reader, which calls back into IndexVisitor. There a game runs
 * through BeginGame, its tags, Start, a Visit for each main-line half-move within the depth, and
 * EndGame, with ply_ and position_ advancing together. PlyOfKey walks the same path with wantedKey
 * set, so its half-moves agree with the positions stored.
 */
#include "reference/pgn_games.h"

#include <algorithm>
#include <optional>

#include "interchange/pgn_encoding.h"
#include "interchange/pgn_reader.h"
#include "interchange/pgn_visitor.h"
#include "reference/position_key.h"

namespace qor::reference {

// The state lives on between calls, so a piece may end anywhere, even inside a comment or a tag
// line. Pieces must come in file order without gaps, because offset_ is the sum of the sizes fed
// so far.
void GameSplitter::Feed(const char* data, std::size_t size, std::vector<std::uint64_t>& starts,
                        std::vector<std::uint64_t>& lines) {
    State state = state_;
    bool seenMoves = seenMoves_;
    std::uint64_t lineEnds = lineEnds_;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            ++lineEnds;
            // A brace comment may span lines, so a "[" that opens a line inside it starts no game.
            if (state != State::Comment) state = State::LineStart;
            continue;
        }
        switch (state) {
            case State::LineStart:
                // Blanks, and a UTF-8 byte-order mark, keep the line's start.
                if (c == ' ' || c == '\t' || c == '\r' || c == '\xEF' || c == '\xBB' || c == '\xBF')
                    break;
                if (c == '[') {
                    // Only the first tag line after moves starts a game; the rest of that tag
                    // block finds seenMoves false. After two line ends the recorded line is 3.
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
                // What follows the brace is text, not a line start, so a "[" right after it starts
                // no game.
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

// Gives -1 for an empty, overlong or non-numeric text. The limit on the length also keeps value
// from overflowing: five digits reach 99999 at most.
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

// The last token may follow a comment or variation without a blank, as in "{good}1-0", so } and )
// bound it too.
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

bool IsStandardVariant(std::string_view variant) {
    const std::string lower = Lower(variant);
    return lower.empty() || lower == "standard" || lower == "chess" || lower == "normal" ||
           lower == "from position" || lower == "international";
}

// The spare top bit of a packed move: set when Black made it.
std::uint16_t MoverBit(const BitboardPosition& position) {
    return position.sideToMove == Colour::Black ? kBlackMoves : 0;
}

// Takes what the index keeps from the games the shared PGN reader walks: the tags, and the
// main line's positions up to the depth, each once per game. With `wantedKey`, only notes
// the ply at which each game first reaches that position.
class IndexVisitor : public PgnVisitor {
  public:
    IndexVisitor(std::string_view text, std::uint64_t offset, std::uint64_t line, int depth,
                 std::vector<ParsedGame>& games)
        : text_(text), offset_(offset), line_(line), depth_(depth), games_(games) {}

    std::optional<std::uint64_t> wantedKey;
    std::vector<int> plies;  // with wantedKey: per game

    void BeginGame(const PgnGamePlace& place) override {
        games_.emplace_back();
        ParsedGame& g = games_.back();
        g.offset = offset_ + place.offset;
        g.line = line_ + place.line - 1;
        g.empty = false;
        g.keys.reserve(static_cast<std::size_t>(depth_) + 1);
        g.moves.reserve(static_cast<std::size_t>(depth_) + 1);
        fen_.clear();
        variant_.clear();
        // One visitor serves all games of a text, so what the previous game left must be cleared
        // here; position_ and firstIsBlack_ are set in Start.
        fenGiven_ = setUp_ = variantGiven_ = started_ = done_ = false;
        variations_ = 0;
        ply_ = 0;
        tagResult_ = tokenResult_ = GameResult::Unknown;
        tagResultGiven_ = false;
        plies.push_back(-1);
    }

    void Tag(std::string_view name, std::string_view value) override {
        ParsedGame& g = games_.back();
        if (name == "White") {
            g.white = TagText(value);
        } else if (name == "Black") {
            g.black = TagText(value);
        } else if (name == "Event") {
            g.event = TagText(value);
        } else if (name == "Date") {
            if (value.size() >= 4) {
                const int year = Digits(value.substr(0, 4), 4);
                if (year > 0) g.year = year;
            }
        } else if (name == "Result") {
            tagResult_ = ResultOf(value);
            // A "*" tag leaves the decision to the result token in the moves. Any other value,
            // even an unknown one, outranks the token.
            tagResultGiven_ = value != "*";
        } else if (name == "WhiteElo" || name == "BlackElo") {
            // Text that is no number, and values beyond 16 bits such as 70000, become 0.
            int elo = std::max(0, Digits(value, 5));
            if (elo > 65535) elo = 0;
            (name == "WhiteElo" ? g.whiteElo : g.blackElo) = elo;
        } else if (name == "FEN") {
            fen_ = value;
            fenGiven_ = true;
        } else if (name == "SetUp") {
            setUp_ = value == "1";
        } else if (name == "Variant") {
            variant_ = value;
            variantGiven_ = true;
        }
    }

    bool EndTags() override { return Start(); }

    bool Move(const PgnMove& move) override {
        if (!started_ && !Start()) return false;
        if (variations_ > 0) return true;
        if (done_) return false;
        ParsedGame& g = games_.back();
        // With depth 2 the moves at ply 0 and 1 are stored and the third ends the walk undecoded,
        // so a bad move beyond the depth does not make the game unreadable.
        if (ply_ >= depth_) {
            done_ = true;
            return false;
        }
        const auto decoded = DecodeMoveText(position_, move.san);
        if (!decoded) {
            // Counted from the game's own start, not from the FEN's move number: ply 3 is "2... "
            // when White began, and ply 0 is "1... " when Black began.
            const int moveNumber = (ply_ + firstIsBlack_) / 2 + 1;
            const bool byBlack = (ply_ + firstIsBlack_) % 2 == 1;
            g.problem = "the move " + std::to_string(moveNumber) + (byBlack ? "... " : ". ") +
                        TagText(move.san) + " cannot be played";
            done_ = true;
            return false;
        }
        // Must come before MakeMove: the key, the mover bit and the move all belong to the
        // position before the move.
        Visit(static_cast<std::uint16_t>(PackMove(ToReference(*decoded)) | MoverBit(position_)));
        bitboard::MakeMove(position_, decoded->from, decoded->to, decoded->kind);
        ++ply_;
        return true;
    }

    void BeginVariation() override { ++variations_; }
    void EndVariation() override {
        if (variations_ > 0) --variations_;
    }
    void Result(std::string_view result) override { tokenResult_ = ResultOf(result); }

    void EndGame(const PgnGamePlace& place) override {
        if (!started_) Start();
        ParsedGame& g = games_.back();
        // The last position of a game shorter than the depth is stored too, with the move bits 0.
        // A game of exactly depth half-moves is kept out by ply_, since only a further move would
        // set done_.
        if (!done_ && g.problem.empty() && ply_ < depth_) Visit(MoverBit(position_));
        g.result =
            tagResultGiven_ || tokenResult_ == GameResult::Unknown ? tagResult_ : tokenResult_;
        g.setUp = fenGiven_ || setUp_;
        const std::size_t end = std::min(place.end, text_.size());
        g.ended =
            place.offset < end && EndsWithResult(text_.substr(place.offset, end - place.offset));
        // Positions gathered before the bad move are dropped, so a game gives its positions in
        // full or not at all.
        if (!g.problem.empty()) {
            g.keys.clear();
            g.moves.clear();
        }
    }

  private:
    // The start position, or the reason the game cannot be read.
    bool Start() {
        started_ = true;
        ParsedGame& g = games_.back();
        position_ = InitialFastPosition();
        if (variantGiven_ && !IsStandardVariant(variant_)) {
            g.problem = "it is a game of another variant (" + TagText(variant_) + ")";
        } else if (fenGiven_ || setUp_) {
            const auto board = PositionFromFen(fen_);
            const auto fast = board ? FastPosition(*board) : std::nullopt;
            if (!board) {
                g.problem = "its FEN tag cannot be read";
            } else if (!fast) {
                g.problem = "its FEN tag gives no position of chess";
            } else {
                position_ = *fast;
            }
        }
        firstIsBlack_ = position_.sideToMove == Colour::Black ? 1 : 0;
        // With a problem set, Move refuses at once and EndGame stores no last position.
        done_ = !g.problem.empty();
        return !done_;
    }

    void Visit(std::uint16_t move) {
        const std::uint64_t key = PositionKey(position_);
        if (wantedKey) {
            if (plies.back() < 0 && key == *wantedKey) plies.back() = ply_;
            return;
        }
        ParsedGame& g = games_.back();
        // A game counts once per position, with its first move there: after Nf3 Nf6 Ng1 Ng8 the
        // start position returns at ply 4 and is passed over. The list holds at most depth keys,
        // so the search stays short.
        for (std::uint64_t seen : g.keys)
            if (seen == key) return;
        g.keys.push_back(key);
        g.moves.push_back(move);
    }

    std::string_view text_;
    std::uint64_t offset_;
    std::uint64_t line_;
    int depth_;
    std::vector<ParsedGame>& games_;
    BitboardPosition position_{};
    std::string fen_, variant_;
    bool fenGiven_ = false, setUp_ = false, variantGiven_ = false;
    bool started_ = false, done_ = false;
    int variations_ = 0;
    int ply_ = 0;
    int firstIsBlack_ = 0;
    GameResult tagResult_ = GameResult::Unknown, tokenResult_ = GameResult::Unknown;
    bool tagResultGiven_ = false;
};

// The offset moves on with the text, so game offsets still point into the file.
std::string_view WithoutMark(std::string_view text, std::uint64_t& offset) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
        offset += 3;
    }
    return text;
}

}  // namespace

void ParseGames(std::string_view text, std::uint64_t offset, std::uint64_t line, int depth,
                std::vector<ParsedGame>& games) {
    text = WithoutMark(text, offset);
    // Visitor and reader must get the same text, since EndGame cuts from it by the reader's
    // places.
    IndexVisitor visitor(text, offset, line, depth, games);
    PgnReader reader(visitor);
    reader.Read(text);
}

void ParseGame(std::string_view text, std::uint64_t offset, std::uint64_t line, int depth,
               ParsedGame& game) {
    std::vector<ParsedGame> games;
    ParseGames(text, offset, line, depth, games);
    game = games.empty() ? ParsedGame{} : std::move(games.front());
}

// Ply 0 is the position before the first move. The answer is for the first game of the text only.
int PlyOfKey(std::string_view text, std::uint64_t key, int depth) {
    std::uint64_t offset = 0;
    text = WithoutMark(text, offset);
    std::vector<ParsedGame> games;
    IndexVisitor visitor(text, offset, 1, depth, games);
    visitor.wantedKey = key;
    PgnReader reader(visitor);
    reader.Read(text);
    return visitor.plies.empty() ? -1 : visitor.plies.front();
}

}  // namespace qor::reference
