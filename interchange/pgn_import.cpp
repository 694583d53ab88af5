#include "interchange/pgn_import.h"

#include <algorithm>
#include <optional>

#include "core/bitboard_position.h"
#include "core/move_matching.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/comment_commands.h"
#include "interchange/move_token_reader.h"
#include "interchange/pgn_variations.h"

namespace qor {

namespace {

constexpr std::size_t kCollectedCommentWidth = 255;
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
    Importer(std::string_view text, const ImportOptions& options, ImportOutcome& outcome)
        : text_(text), options_(options), outcome_(outcome), session_(outcome.game->session) {}

    void Run() {
        if (!ReadHeader()) return;
        if (!StartFromSetUp()) return;
        ReadMoves();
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

    // Reads tags until the first move number; false when the text ends first.
    bool ReadHeader() {
        while (!AtEnd()) {
            const char c = At(pos_);
            if (c == '[') {
                ++pos_;
                ReadTag();
                continue;
            }
            // The "1" of a bare "0-1" (a game decided without moves) is no move number.
            if (IsDigit(c) && (pos_ == 0 || (!IsDigit(At(pos_ - 1)) && At(pos_ - 1) != '-'))) {
                std::size_t end = pos_;
                while (IsDigit(At(end)))
                    ++end;
                if (NumberAt(pos_, end) == FirstMoveNumber() && (At(end) == '.' || At(end) == ' '))
                    return true;
                pos_ = end;
                continue;
            }
            ++pos_;
        }
        return false;
    }

    // The value of the digits [from, end), or -1 when they are too many for a move number.
    long NumberAt(std::size_t from, std::size_t end) const {
        if (end - from > kNumberDigits) return -1;
        long value = 0;
        for (std::size_t i = from; i < end; ++i)
            value = value * 10 + (At(i) - '0');
        return value;
    }

    long FirstMoveNumber() const { return setUpUsed() ? fenMoveNumber_ : 1; }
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
        if (!value.empty()) ApplyTag(name, value);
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
            header.Tournament = tournament + value;
        } else if (name == "Date") {
            header.StartDate = UnlessUnknown(value);
        } else if (name == "White") {
            header.White = UnlessUnknown(value);
        } else if (name == "Black") {
            header.Black = UnlessUnknown(value);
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
            header.Comment = comment + name + " : " + value;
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
            } else if (c == closer) {
                closer = '\0';
                continue;
            } else if (c == '[' && closer == '}' && Raw(pos_) == '%') {
                if (const auto next = ReadCommentCommand(text_, pos_ - 1, times_)) {
                    pos_ = AfterCommand(text_, *next, comment);
                    continue;
                }
            }
            // Brackets belong to the layout of the comment, not to its text.
            if (c == '$' || c == '{' || c == '(' || c == '[' || c == '}' || c == ')' || c == ']')
                continue;
            Collect(comment, c);
        }
        return false;
    }

    static void Collect(std::string& comment, char c) {
        if (comment.size() < kCollectedCommentWidth) comment += c;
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
            const bool token = SkipToToken(comment);
            TakeVariationsAndTimes(comment);
            if (!token || AtResult()) DropDaysTotals(comment);
            if (!token) {
                if (!comment.empty()) s.app.currentNode->Comment = comment;
                return;
            }
            s.app.currentNode->Comment = comment;
            if (ReadResult()) return;

            const bool castlingWithZeros = At(pos_) == '0' && At(pos_ + 1) == '-';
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

ImportOutcome ImportMoveText(std::string_view text, const ImportOptions& options) {
    ImportOutcome outcome;
    outcome.game = std::make_unique<SeparateGame>();
    Importer(text, options, outcome).Run();
    return outcome;
}

}  // namespace qor
