#include "interchange/pgn_import.h"

#include <algorithm>
#include <optional>

#include "core/bitboard_position.h"
#include "core/long_text.h"
#include "core/move_matching.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/comment_commands.h"
#include "interchange/move_token_reader.h"
#include "interchange/pgn_variations.h"

namespace qor {

namespace {

// Comments between two moves are collected up to what a move's comment holds, and a little
// beyond, so that a cut is noticed and named.
constexpr std::size_t kCollectedCommentWidth = kLongTextWidth + 1;
constexpr std::size_t kNumberDigits = 9;  // a longer run is no move number of any game

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// The sixth field of a FEN, the number of the move to be played; 1 when it says nothing.
long FullMoveNumber(std::string_view fen) {
    std::size_t field = 0;
    std::size_t i = 0;
    while (i < fen.size()) {
        while (i < fen.size() && fen[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < fen.size() && fen[i] != ' ')
            ++i;
        if (start == i) break;
        if (field++ == 5) {
            long number = 0;
            for (std::size_t d = start; d < i; ++d) {
                if (!IsDigit(fen[d]) || d - start >= kNumberDigits) return 1;
                number = number * 10 + (fen[d] - '0');
            }
            return number > 0 ? number : 1;
        }
    }
    return 1;
}

class Importer {
  public:
    Importer(std::string_view text, const ImportOptions& options,
             std::span<const std::size_t> folded, ImportOutcome& outcome)
        : text_(text),
          options_(options),
          folded_(folded),
          outcome_(outcome),
          session_(outcome.game->session) {}

    void Run() {
        if (ReadHeader() && StartFromSetUp()) ReadMoves();
        if (foldedNames_ > 0 || foldedComments_ > 0) {
            auto counted = [](int n, const char* one, const char* many) {
                return std::to_string(n) + " " + (n == 1 ? one : many);
            };
            std::string what;
            if (foldedNames_ > 0) what = counted(foldedNames_, "name", "names");
            if (foldedNames_ > 0 && foldedComments_ > 0) what += " and ";
            if (foldedComments_ > 0) what += counted(foldedComments_, "comment", "comments");
            outcome_.messages.push_back(what + " folded to their closest Windows-1252 form");
        }
    }

  private:
    // The character at i with control characters read as blanks; '\0' past the end.
    char At(std::size_t i) const {
        if (i >= text_.size()) return '\0';
        const char c = text_[i];
        return static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
    char Raw(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    void Stop(std::string message) {
        outcome_.messages.push_back(std::move(message));
        outcome_.stopped = true;
    }

    // ---- Header ---------------------------------------------------------------------------

    // Reads tags until the first move number; false when the text ends first. Comments
    // ("{...}", and ";" to the line end) are passed over whole, so that a digit inside one
    // starts no move text; those after the last tag are read again by the move phase as the
    // start position's comment.
    bool ReadHeader() {
        constexpr std::size_t kNone = std::string_view::npos;
        std::size_t firstComment = kNone;
        while (!AtEnd()) {
            const char c = At(pos_);
            if (c == '[') {
                ++pos_;
                ReadTag();
                firstComment = kNone;
                continue;
            }
            if (c == '{' || c == ';') {
                if (firstComment == kNone) firstComment = pos_;
                const std::size_t close = c == '{' ? text_.find('}', pos_ + 1) : LineEndAt(pos_);
                pos_ = close == std::string_view::npos ? text_.size() : close + 1;
                continue;
            }
            // The "1" of a bare "0-1" (a game decided without moves) is no move number.
            if (IsDigit(c) && (pos_ == 0 || (!IsDigit(At(pos_ - 1)) && At(pos_ - 1) != '-'))) {
                std::size_t end = pos_;
                while (IsDigit(At(end)))
                    ++end;
                if (StartsMoveText(NumberAt(pos_, end), At(end))) {
                    if (firstComment != kNone) pos_ = firstComment;
                    return true;
                }
                pos_ = end;
                continue;
            }
            ++pos_;
        }
        // A game without moves may still have its comment (a study's introduction).
        if (firstComment == kNone) return false;
        pos_ = firstComment;
        return true;
    }

    // The index of the line end at or after i, or npos.
    std::size_t LineEndAt(std::size_t i) const {
        while (i < text_.size() && !IsLineEnd(text_[i]))
            ++i;
        return i < text_.size() ? i : std::string_view::npos;
    }

    // A number followed by `after` that opens the move text: "1." or "1 "; in a game set up
    // from a FEN also the FEN's move number, or any number with its "." (such games are often
    // numbered from their own first move).
    bool StartsMoveText(long number, char after) const {
        if (number <= 0 || (after != '.' && after != ' ')) return false;
        if (!setUpUsed()) return number == 1;
        return number == fenMoveNumber_ || number == 1 || after == '.';
    }

    // The value of the digits [from, end), or -1 when they are too many for a move number.
    long NumberAt(std::size_t from, std::size_t end) const {
        if (end - from > kNumberDigits) return -1;
        long value = 0;
        for (std::size_t i = from; i < end; ++i)
            value = value * 10 + (At(i) - '0');
        return value;
    }

    bool setUpUsed() const { return fen_.has_value() && setUp_ != "0"; }

    // After the "[": a name, a quoted value, the closing "]". A tag that breaks off (a "]"
    // before its value, a line end inside it, an empty value) is passed over.
    void ReadTag() {
        while (At(pos_) == ' ' && !IsLineEnd(Raw(pos_)))
            ++pos_;
        std::string name;
        for (char c = Raw(pos_); c != '"' && c != ' '; c = Raw(pos_)) {
            if (c == ']' || c == '\0' || IsLineEnd(c)) return;
            name += At(pos_);
            ++pos_;
        }
        for (char c = Raw(pos_); c != '"'; c = Raw(pos_)) {
            if (c == ']' || c == '\0' || IsLineEnd(c)) return;
            ++pos_;
        }
        ++pos_;
        const std::size_t valueStart = pos_;
        std::string value;
        for (char c = Raw(pos_); c != '"'; c = Raw(pos_)) {
            if (c == '\0' || IsLineEnd(c)) return;
            if (c == '\\' && (Raw(pos_ + 1) == '"' || Raw(pos_ + 1) == '\\')) ++pos_;
            value += At(pos_);
            ++pos_;
        }
        ++pos_;
        for (char c = Raw(pos_); c != ']' && c != '[' && c != '\0' && !IsLineEnd(c); c = Raw(pos_))
            ++pos_;
        if (Raw(pos_) == ']') ++pos_;
        if (value.empty()) return;
        if (FoldedWithin(valueStart, pos_)) ++foldedNames_;
        ApplyTag(name, value);
    }

    static std::string UnlessUnknown(const std::string& value) {
        return value == "?" ? std::string() : value;
    }

    void ApplyTag(const std::string& name, const std::string& value) {
        GameHeader& header = session_.header;
        if (name == "Event" || name == "Site" || name == "Round") {
            if (value == "?") return;
            // Values joined by two blanks; none trails, so a game read back keeps its name.
            std::string tournament = header.Tournament.Str();
            if (!tournament.empty()) tournament += "  ";
            StoreText(header.Tournament, tournament + value, "The event, site and round");
        } else if (name == "Date") {
            header.StartDate = UnlessUnknown(value);
        } else if (name == "White") {
            StoreText(header.White, UnlessUnknown(value), "White's name");
        } else if (name == "Black") {
            StoreText(header.Black, UnlessUnknown(value), "Black's name");
        } else if (name == "TimeControl") {
            header.AdjDate = UnlessUnknown(value);
        } else if (name == "Result") {
            if (value == "1-0") {
                header.Result = GameResult::WhiteWin;
            } else if (value == "0-1") {
                header.Result = GameResult::BlackWin;
            } else if (value == "1/2-1/2") {
                header.Result = GameResult::Draw;
            } else if (value != "*") {
                outcome_.messages.push_back(name + "=" + value + "?");
            }
        } else if (name == "FEN") {
            fen_ = value;
            fenMoveNumber_ = FullMoveNumber(value);
        } else if (name == "SetUp") {
            setUp_ = value;
        } else if (value != "?") {
            // "?" is PGN's unknown value: nothing to keep.
            std::string comment = header.Comment.Str();
            if (!comment.empty()) comment += ";  ";
            // Once the game comment is full, a further tag would only repeat the notice.
            if (comment.size() > decltype(header.Comment)::Capacity()) return;
            StoreText(header.Comment, comment + name + " : " + value,
                      "The game comment (the other tags)");
        }
    }

    // A FEN tag (unless SetUp says "0") starts the game from its position; its move number
    // field numbers the moves.
    bool StartFromSetUp() {
        if (!setUpUsed()) return true;
        Session& s = session_;
        const std::size_t messagesBefore = outcome_.game->platform.messages.size();
        PrepareSetUpState(s);
        bool accepted = ReadFenLine(s, *fen_) == FenOutcome::Read;
        SetUpCheck check;
        if (accepted) {
            check = CheckSetUp(s);
            accepted = check.verdict == SetUpVerdict::Accepted;
        }
        // The set-up's own notices ("NB Castling checks amended") and refusals are the game's.
        const auto& shown = outcome_.game->platform.messages;
        for (std::size_t i = messagesBefore; i < shown.size(); ++i)
            outcome_.messages.push_back(shown[i].text);
        s.app.setUpMode = false;
        if (!accepted) {
            outcome_.stopped = true;
            s.tree.SetUpStart = false;
            NewGame(s, false);
            return false;
        }
        s.tree.SetUpStart = true;
        s.position.CastlingState = check.castlingState;
        NewGame(s, false);
        return true;
    }

    // ---- Moves ------------------------------------------------------------------------------

    // Passes over what lies between two tokens and collects the comments met there; false
    // at the end of the text.
    bool SkipToToken(std::string& comment) {
        char closer = '\0';
        int depth = 0;         // parentheses open in a variation
        bool inBrace = false;  // a {comment} inside a variation, whose ")" do not count
        while (!AtEnd()) {
            const char c = At(pos_++);
            if (closer == '\0') {
                switch (c) {
                    case '$':
                    case '!':
                    case '?':
                        pos_ = ReadGlyph(text_, pos_ - 1, times_.marks, outcome_.messages);
                        continue;
                    case '{':
                        closer = '}';
                        SeparateComments(comment);
                        continue;
                    case ';':
                        // A comment to the end of the line.
                        closer = '\n';
                        SeparateComments(comment);
                        continue;
                    case '(':
                        if (options_.variations) {
                            const std::size_t close = ClosingParenthesis(text_, pos_);
                            variations_.push_back({pos_, close, comment.size()});
                            pos_ = std::min(close + 1, text_.size());
                            continue;
                        }
                        closer = ')';
                        depth = 1;
                        continue;
                    case '[':
                        closer = ']';
                        continue;
                    default:
                        break;
                }
                if (IsDigit(c) || IsLetter(c)) {
                    --pos_;
                    return true;
                }
                continue;
            }
            if (closer == ')') {
                if (inBrace) {
                    if (c == '}') {
                        inBrace = false;
                    } else {
                        Collect(comment, c);
                    }
                    continue;
                }
                if (c == '{') {
                    inBrace = true;
                    continue;
                }
                if (c == '(') {
                    ++depth;
                    continue;
                }
                if (c == ')' && --depth == 0) {
                    closer = '\0';
                    continue;
                }
            } else if (c == closer || (closer == '\n' && IsLineEnd(Raw(pos_ - 1)))) {
                closer = '\0';
                continue;
            } else if (c == '[' && (closer == '}' || closer == '\n') && Raw(pos_) == '%') {
                if (const auto next = ReadCommentCommand(text_, pos_ - 1, times_)) {
                    pos_ = AfterCommand(text_, *next, comment);
                    continue;
                }
            }
            // A comment in braces (or to the line end) is text, kept word for word with its
            // brackets and the commands left in it; in the other kinds brackets are layout.
            const bool text = closer == '}' || closer == '\n';
            if (!text &&
                (c == '$' || c == '{' || c == '(' || c == '[' || c == '}' || c == ')' || c == ']'))
                continue;
            Collect(comment, c);
        }
        return false;
    }

    static void Collect(std::string& comment, char c) {
        if (comment.size() < kCollectedCommentWidth) comment += c;
    }

    // Two comments between the same moves are read as one, their words kept apart.
    void SeparateComments(std::string& comment) {
        if (comment.empty() || comment.back() == ' ') return;
        Collect(comment, ' ');
        separatorEnd_ = comment.size();
    }

    // A text of the game stored into a field that holds less: cut, and the cut named.
    template <typename Field>
    void StoreText(Field& field, std::string_view text, const std::string& what) {
        if (text.size() > Field::Capacity()) {
            outcome_.messages.push_back(what + " cut to " + std::to_string(Field::Capacity()) +
                                        " characters");
        }
        field = text;
    }

    void StoreComment(MoveNode& node, const std::string& comment) {
        if (comment.size() <= decltype(node.Comment)::Capacity()) {
            node.Comment = comment;
            return;
        }
        std::string what = "The comment ";
        if (node.Parent == nullptr) {
            what += "before the first move";
        } else {
            what += "of move " + MoveName(node);
        }
        StoreText(node.Comment, comment, what);
    }

    // "12. e4" or "12... e5" for a node of the game line just played.
    std::string MoveName(const MoveNode& node) const {
        const long ply =
            session_.position.PlyCount - 1 + (setUpUsed() ? 2 * (fenMoveNumber_ - 1) : 0);
        std::string_view move = node.ShortMove.View();
        if (move.starts_with(' ')) move.remove_prefix(1);
        return std::to_string(ply / 2 + 1) + (ply % 2 == 0 ? ". " : "... ") + std::string(move);
    }

    // The number before the first move. A set-up game is numbered from it, as other readers
    // do, whatever the FEN's move field says; a number written as Black's ("1...") where
    // White is to move contradicts the position and stops the import with a message that
    // says so. False when it stops.
    bool TakeFirstMoveNumber() {
        std::size_t end = pos_;
        while (IsDigit(At(end)))
            ++end;
        if (end == pos_) return true;
        const long number = NumberAt(pos_, end);
        std::size_t dots = end;
        while (At(dots) == '.' || (dots > end && At(dots) == ' ' && At(dots + 1) == '.'))
            ++dots;
        const bool blacksNumber = std::count(text_.begin() + static_cast<long>(end),
                                             text_.begin() + static_cast<long>(dots), '.') >= 2;
        if (blacksNumber && session_.position.SideToMove() == Colour::White) {
            Stop("Move numbers contradict the side to move: " + std::to_string(number) +
                 "... is a move of Black, but White is to move in " +
                 (setUpUsed() ? "the FEN's position" : "the starting position"));
            return false;
        }
        if (setUpUsed() && number > 0) fenMoveNumber_ = number;
        return true;
    }

    long ExpectedMoveNumber() const {
        const long offset = setUpUsed() ? 2 * (fenMoveNumber_ - 1) : 0;
        return (session_.position.PlyCount + offset) / 2 + 1;
    }

    bool AtResult() const {
        const char c = At(pos_);
        const char next = At(pos_ + 1);
        return (c == '1' && (next == '-' || next == '/')) ||
               (c == '0' && next == '-' && At(pos_ + 2) == '1');
    }

    // A result token ends the import; true when one stands here.
    bool ReadResult() {
        const char c = At(pos_);
        const char next = At(pos_ + 1);
        std::optional<GameResult> result;
        if (c == '1' && next == '-') {
            result = GameResult::WhiteWin;
        } else if (c == '1' && next == '/') {
            result = GameResult::Draw;
        } else if (c == '0' && next == '-' && At(pos_ + 2) == '1') {
            result = GameResult::BlackWin;
        }
        if (!result) return false;
        GameHeader& header = session_.header;
        if (header.Result != GameResult::Unknown && header.Result != *result)
            outcome_.messages.push_back("PGN result contradicted");
        header.Result = *result;
        return true;
    }

    // Whether a character folded to its Windows-1252 form stands in the text's [from, to).
    bool FoldedWithin(std::size_t from, std::size_t to) const {
        const auto first = std::lower_bound(folded_.begin(), folded_.end(), from);
        return first != folded_.end() && *first < to;
    }

    void ReadMoves() {
        Session& s = session_;
        std::string comment;
        // The generator's form of the position, kept move by move; none for the rare set-up
        // position it does not take, whose moves then come from the board each time.
        std::optional<bitboard::BitboardPosition> board = bitboard::ToBitboardPosition(s.position);
        // Filled by each match with the moves the token could name.
        MoveChoice moves;
        while (true) {
            comment.clear();
            separatorEnd_ = std::string::npos;
            const std::size_t skipFrom = pos_;
            const bool token = SkipToToken(comment);
            if (!comment.empty() && FoldedWithin(skipFrom, pos_)) ++foldedComments_;
            TakeVariationsAndTimes(comment);
            if (!token || AtResult()) {
                DropDaysTotals(comment);
                // The blank that set the totals apart from the comment before them goes too.
                if (comment.size() == separatorEnd_) comment.pop_back();
            }
            if (!token) {
                if (!comment.empty()) StoreComment(*s.app.currentNode, comment);
                return;
            }
            StoreComment(*s.app.currentNode, comment);
            if (ReadResult()) return;

            const bool castlingWithZeros = At(pos_) == '0' && At(pos_ + 1) == '-';
            if (outcome_.plies == 0 && !castlingWithZeros && !TakeFirstMoveNumber()) return;
            if (s.position.SideToMove() == Colour::White) {
                if (!IsDigit(At(pos_))) return Stop("Move number was expected here");
                std::size_t end = pos_;
                while (IsDigit(At(end)))
                    ++end;
                if (NumberAt(pos_, end) != ExpectedMoveNumber())
                    return Stop("Move numbers out of sync");
                pos_ = end;
                if (At(pos_) == '.') ++pos_;
            } else if (!castlingWithZeros) {
                while (IsDigit(At(pos_)))
                    ++pos_;
                while (At(pos_) == '.')
                    ++pos_;
            }

            // "21.*": the game ends unfinished after its last move's number, as the
            // program's own PGN writes it.
            std::size_t after = pos_;
            while (At(after) == ' ')
                ++after;
            if (At(after) == '*') return;

            const MoveTokenText read = ReadMoveToken(text_, pos_);
            pos_ = read.next;
            TokenOutcome match;
            if (board) {
                match = MatchMoveTokenOn(*board, moves, read.token, read.suffix, options_.language,
                                         options_.yahoo);
            } else {
                moves = MoveChoice(s.position);
                match = MatchMoveToken(moves, read.token, read.suffix, options_.language,
                                       options_.yahoo);
            }
            if (!match.Found()) return Stop(match.Message());
            const LegalMove& legal = moves.At(match.index);
            if (options_.variations) {
                previous_ = s.position;
                AddGameMoveNode(s, legal.move, LongForm(legal), ShortFormAmong(moves, match.index));
            } else {
                AddNewMoveNode(s, legal.move, LongForm(legal), ShortFormAmong(moves, match.index));
            }
            if (board) {
                const Move& m = legal.move;
                bitboard::MakeMove(*board, bitboard::SquareOf(m.FromFile, m.FromRank),
                                   bitboard::SquareOf(m.ToFile, m.ToRank), m.Kind);
            }
            ++outcome_.plies;
        }
    }

    // The variations and comment commands met since the last move belong to it.
    void TakeVariationsAndTimes(std::string& comment) {
        Session& s = session_;
        if (!variations_.empty()) {
            const long offset = setUpUsed() ? 2 * (fenMoveNumber_ - 1) : 0;
            VariationBuilder(s, text_, options_, offset, clocks_, outcome_.messages)
                .Build(*s.app.currentNode, previous_, variations_, comment);
            variations_.clear();
        }
        if (times_.Any() && s.app.currentNode->Parent != nullptr) {
            if (!clocksSet_) {
                clocks_.SetTimeControl(s.header.AdjDate.View());
                clocksSet_ = true;
            }
            clocks_.Apply(*s.app.currentNode, times_);
        }
        AddMarks(*s.app.currentNode, times_.marks);
        times_ = {};
    }

    std::string_view text_;
    const ImportOptions& options_;
    std::span<const std::size_t> folded_;  // sorted offsets of folded characters in text_
    int foldedNames_ = 0;                  // tag values that hold a folded character
    int foldedComments_ = 0;               // comments that do
    // Where the blank put between two comments of one move ends, npos when none was put.
    std::size_t separatorEnd_ = std::string::npos;
    ImportOutcome& outcome_;
    Session& session_;
    std::size_t pos_ = 0;
    std::optional<std::string> fen_;
    std::string setUp_;
    long fenMoveNumber_ = 1;
    std::vector<VariationSpan> variations_;
    Position previous_;  // before the last move of the game line, for its variations
    MoveTimes times_;
    MoveClocks clocks_;
    bool clocksSet_ = false;
};

}  // namespace

ImportOutcome ImportMoveText(std::string_view text, const ImportOptions& options,
                             std::span<const std::size_t> folded) {
    ImportOutcome outcome;
    outcome.game = std::make_unique<SeparateGame>();
    Importer(text, options, folded, outcome).Run();
    return outcome;
}

}  // namespace qor
