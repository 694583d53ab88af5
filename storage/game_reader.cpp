// Reading a native game file into the header and the tree.
//
// The file is read into memory once; the first pass over its node lines builds the nodes
// and notes each line's link Ids, the second resolves them through an Id table in which the
// earlier of two lines with the same Id wins. Before anything walks the tree, its links are
// checked to form one proper tree, and every move is checked against its position: a
// damaged structure or game line fails the load with the one message instead of hanging,
// crashing or ending the program; a variation move that does not fit is left out.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/position.h"
#include "core/refresh.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "storage/dictionaries.h"
#include "storage/eqor.h"
#include "storage/game_file.h"
#include "storage/game_replay.h"
#include "storage/recent_files.h"
#include "storage/text_file.h"
#include "storage/tree_links.h"
#include "storage/tree_moves_check.h"

namespace qor {

namespace {

// Splits a line at FS, one field at a time.
class FieldCursor {
  public:
    explicit FieldCursor(std::string_view line) : rest_(line) {}
    // The text up to the next FS, which is passed; false when no FS is left.
    bool Next(std::string_view& field) {
        // Fields are short: a plain scan beats a call to the library's search.
        std::size_t at = 0;
        while (at < rest_.size() && rest_[at] != kFieldSeparator)
            ++at;
        if (at == rest_.size()) return false;
        field = rest_.substr(0, at);
        rest_.remove_prefix(at + 1);
        return true;
    }
    // The text up to the next FS or the end of the line.
    std::string_view NextOrRest() {
        std::string_view field;
        if (Next(field)) return field;
        field = rest_;
        rest_ = {};
        return field;
    }
    std::string_view Rest() const { return rest_; }

  private:
    std::string_view rest_;
};

// Digits only, no sign or blank, within 32 bits.
std::optional<std::int32_t> ParseDigits(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// An optional "-" and digits within 16 bits: the days-taken field.
std::optional<std::int16_t> ParseDays(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    const auto magnitude = ParseDigits(negative ? text.substr(1) : text);
    if (!magnitude) return std::nullopt;
    const std::int32_t value = negative ? -*magnitude : *magnitude;
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t'))
        text.remove_prefix(1);
    return text;
}

// The leading digits of a text as a number, and the text after them.
std::optional<std::int32_t> LeadingNumber(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    const auto value = ParseDigits(text.substr(0, digits));
    if (value) text.remove_prefix(digits);
    return value;
}

// What line 2 says.
struct Flags {
    bool shortForms = false;  // "*"
    bool daysField = false;   // "L"
    bool setUp = false;       // "#"
    bool compressed = false;  // "C"
};

// The set-up lines, kept apart until the tree is reset so that a failure before then
// leaves the open game's start as it was.
struct SetUpStart {
    Position board;
    bool whiteMove = true;
    std::uint32_t castlingState = 0;
    int enPassantFile = 0;
};

// Link Ids of one node line; kNotANumber where the field was not a number.
constexpr std::int32_t kNotANumber = -1;
struct LineLinks {
    std::int32_t id = 0;
    std::int32_t parent = 0;
    std::int32_t firstChild = 0;
    std::int32_t nextSibling = 0;
};

// Id to node, the first line with an Id winning. Dense Ids (the usual case) index a vector.
class IdTable {
  public:
    IdTable(std::int32_t highestId, std::size_t count) {
        dense_ = static_cast<std::size_t>(highestId) <= 4 * count + 1024;
        if (dense_)
            direct_.assign(static_cast<std::size_t>(highestId) + 1, nullptr);
        else
            sparse_.reserve(count);
    }
    void Add(std::int32_t id, MoveNode* node) {
        if (dense_) {
            MoveNode*& slot = direct_[static_cast<std::size_t>(id)];
            if (slot == nullptr) slot = node;
        } else {
            sparse_.try_emplace(id, node);
        }
    }
    MoveNode* Find(std::int32_t id) const {
        if (id < 0) return nullptr;
        if (dense_) {
            return static_cast<std::size_t>(id) < direct_.size()
                       ? direct_[static_cast<std::size_t>(id)]
                       : nullptr;
        }
        const auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : it->second;
    }

  private:
    bool dense_ = true;
    std::vector<MoveNode*> direct_;
    std::unordered_map<std::int32_t, MoveNode*> sparse_;
};

class GameLoader {
  public:
    GameLoader(Session& session, bool showProgress, bool whole)
        : session_(session), app_(session.app), showProgress_(showProgress), whole_(whole) {}
    // Reads the given bytes instead of the file named by gameFileName.
    GameLoader(Session& session, std::string bytes)
        : session_(session),
          app_(session.app),
          showProgress_(false),
          whole_(true),
          given_(std::move(bytes)) {}

    GameLoadResult Run() {
        GameLoadResult result;
        try {
            Load();
            result.loaded = true;
        } catch (const EQOR& error) {
            result.line = failureLine_.value_or(next_);
            result.reason = error.what();
            result.notice = notice_;
            result.failure = kRestoreFailed;
            Fail();
        }
        return result;
    }

  private:
    void Gauge(int percent) {
        if (showProgress_) session_.view->Progress("Restoring the game", percent, 100);
    }

    std::string_view NextLine() {
        if (next_ >= lines_.size()) {
            failureLine_ = next_ + 1;
            throw EQOR(lines_.empty() ? "the file is empty" : "the file ends before this line");
        }
        return lines_[next_++];
    }

    // A failure at the line of node i (the lines of the nodes follow one another).
    [[noreturn]] void NodeFailure(std::size_t i, const std::string& reason) {
        failureLine_ = firstNodeLine_ + i;
        throw EQOR(reason);
    }

    void Load() {
        Gauge(0);
        app_.importRunning = false;

        auto bytes =
            given_ ? std::move(given_) : ReadWholeFile(PathFromName(app_.gameFileName.View()));
        if (!bytes) throw EQOR("the file cannot be read");
        text_ = std::move(*bytes);
        lines_ = SplitLines(text_);

        session_.view->SetCaption(CaptionText(session_));
        ReadHeader(NextLine());
        const std::int32_t count = ReadFlagLine(NextLine());
        std::optional<SetUpStart> setUp;
        if (flags_.setUp) setUp = ReadSetUpLines();
        if (flags_.compressed) dictionaries_ = ReadDictionaries(lines_, next_);

        ResetTree(setUp);
        if (app_.refreshSuspended && session_.header.ExcludedFromLibrary && !whole_) return;

        // With no node lines the root of NewGame stays, and so does its Id as the highest.
        if (count > 0) session_.tree.HighestId = 0;
        firstNodeLine_ = next_ + 1;
        Gauge(3);
        std::vector<LineLinks> links = ReadNodes(count);
        Gauge(5);
        LinkNodes(links);
        const int leftOut = CheckMoves();
        Gauge(100);
        AddToRecentFiles(session_);

        if (!flags_.shortForms) UpgradeOldFile(leftOut == 0);
        // The check of the moves above has made sure that the game line plays.
        if (!app_.refreshSuspended && !ReplayGameLine(session_)) {
            failureLine_ = 0;
            throw EQOR("the game line does not play");
        }
        app_.gameActive = true;
        Finish();
    }

    // Step 3: the header fields.
    void ReadHeader(std::string_view line) {
        GameHeader& header = session_.header;
        FieldCursor fields(line);
        std::string_view value;
        auto field = [&](auto& target, const char* name) {
            if (!fields.Next(value))
                throw EQOR(std::string("the header has no field separator after ") + name);
            target = value;
        };
        field(header.White, "White");
        field(header.Black, "Black");
        field(header.Tournament, "the event");
        field(header.StartDate, "the start date");
        field(header.AdjDate, "the adjudication date");
        field(header.MyRef, "my reference");
        header.Result = GameResult::Unknown;
        header.IPlayed = PlayedAs::Neither;
        if (!fields.Next(value)) {
            header.Comment = fields.Rest();
            return;
        }
        header.Comment = value;
        const std::string_view marks = fields.Rest();
        if (!marks.empty()) {
            switch (marks[0]) {
                case 'B':
                    header.Result = GameResult::BlackWin;
                    break;
                case 'D':
                    header.Result = GameResult::Draw;
                    break;
                case 'W':
                    header.Result = GameResult::WhiteWin;
                    break;
                default:
                    break;
            }
        }
        if (marks.size() > 1) {
            if (marks[1] == 'b') header.IPlayed = PlayedAs::Black;
            if (marks[1] == 'w') header.IPlayed = PlayedAs::White;
        }
    }

    // Step 4: the count, and the flags as the rest of the line.
    std::int32_t ReadFlagLine(std::string_view line) {
        std::string_view rest = SkipBlanks(line);
        const auto count = LeadingNumber(rest);
        if (!count) throw EQOR("the second line does not begin with the number of nodes");
        flagText_ = rest;
        for (char c : flagText_) {
            if (c == '*') flags_.shortForms = true;
            if (c == 'L') flags_.daysField = true;
            if (c == '#') flags_.setUp = true;
            if (c == 'C') flags_.compressed = true;
        }
        return *count;
    }

    // Step 5: the 64 squares, then the side to move, the castling state and an optional
    // en-passant target. Only positions
    // the set-up panel could have accepted are taken: anything else would trip the rules
    // later on.
    SetUpStart ReadSetUpLines() {
        SetUpStart start;
        ClearBoard(start.board);
        const std::string_view squares = NextLine();
        if (squares.size() < 64) throw EQOR("the set-up board has fewer than 64 squares");
        for (int i = 0; i < 64; ++i) {
            const char c = squares[static_cast<std::size_t>(i)];
            PieceCode code = piece::Empty;
            if (c > '0') {
                if (c - '0' > piece::BlackKing)
                    throw EQOR("square " + std::to_string(i + 1) + " of the set-up board is " +
                               std::string(1, c) + ", no piece");
                code = static_cast<PieceCode>(c - '0');
            }
            start.board.Put(i / 8 + 1, i % 8 + 1, code);
        }
        std::string_view side = NextLine();
        if (side.empty()) throw EQOR("the side to move of the set-up position is missing");
        start.whiteMove = side[0] == 'T';
        side = SkipBlanks(side.substr(1));
        const auto castling = LeadingNumber(side);
        if (!castling || *castling > 63)
            throw EQOR("the castling state of the set-up position is not a number from 0 to 63");
        start.castlingState = static_cast<std::uint32_t>(*castling);
        if (!SetUpIsPlayable(start)) {
            failureLine_ = next_ - 1;  // the board line
            throw EQOR("the set-up position cannot be played (kings, pawns, check or castling)");
        }
        // The en-passant target, when there is one, counts only where the capture is
        // possible, as a FEN's does.
        side = SkipBlanks(side);
        if (side.size() >= 2 && side[0] >= 'a' && side[0] <= 'h' &&
            side[1] == (start.whiteMove ? '6' : '3')) {
            start.enPassantFile = PossibleEnPassantFile(
                start.board, start.whiteMove ? Colour::White : Colour::Black, side[0] - 'a' + 1);
        }
        return start;
    }

    // One king of each colour, no pawn on the first or last rank, the side not to move not in
    // check, and every castling right backed by its king and rook on their home squares.
    static bool SetUpIsPlayable(const SetUpStart& start) {
        Position position = start.board;
        int whiteKings = 0;
        int blackKings = 0;
        for (int file = 1; file <= 8; ++file) {
            for (int rank = 1; rank <= 8; ++rank) {
                const PieceCode p = position.At(file, rank);
                whiteKings += p == piece::WhiteKing;
                blackKings += p == piece::BlackKing;
                if ((p == piece::WhitePawn || p == piece::BlackPawn) && (rank == 1 || rank == 8))
                    return false;
            }
        }
        if (whiteKings != 1 || blackKings != 1) return false;
        position.PlyCount = start.whiteMove ? 0 : 1;
        position.CastlingState = start.castlingState;
        if (IsKingAttacked(position, start.whiteMove ? Colour::Black : Colour::White)) return false;
        const std::uint32_t lost = start.castlingState;
        auto right = [lost](std::uint32_t kingBit, std::uint32_t rookBit) {
            return (lost & (kingBit | rookBit)) == 0;
        };
        auto holds = [&position](int file, int rank, PieceCode piece) {
            return position.At(file, rank) == piece;
        };
        using namespace castling;
        if (right(WhiteKingMoved, WhiteKingRookGone) &&
            !(holds(5, 1, piece::WhiteKing) && holds(8, 1, piece::WhiteRook)))
            return false;
        if (right(WhiteKingMoved, WhiteQueenRookGone) &&
            !(holds(5, 1, piece::WhiteKing) && holds(1, 1, piece::WhiteRook)))
            return false;
        if (right(BlackKingMoved, BlackKingRookGone) &&
            !(holds(5, 8, piece::BlackKing) && holds(8, 8, piece::BlackRook)))
            return false;
        if (right(BlackKingMoved, BlackQueenRookGone) &&
            !(holds(5, 8, piece::BlackKing) && holds(1, 8, piece::BlackRook)))
            return false;
        return true;
    }

    // Step 7: the empty game of NewGame, then the flags.
    void ResetTree(const std::optional<SetUpStart>& setUp) {
        session_.tree.SetUpStart = setUp.has_value();
        if (setUp) {
            session_.setUp.board = setUp->board;
            session_.setUp.whiteMove = setUp->whiteMove;
            session_.setUp.enPassantFile = setUp->enPassantFile;
            session_.position.CastlingState = setUp->castlingState;
        }
        app_.modified = false;  // the caller has asked about saving already
        NewGame(session_, false);
        treeReset_ = true;

        app_.internationalAsWell = false;
        session_.header.ExcludedFromLibrary = 0;
        for (char c : flagText_) {
            switch (c) {
                case 'E':
                    app_.moveLanguage = MoveLanguage::English;
                    break;
                case 'S':
                    app_.moveLanguage = MoveLanguage::Espanol;
                    break;
                case 'F':
                    app_.moveLanguage = MoveLanguage::Francais;
                    break;
                case 'G':
                    app_.moveLanguage = MoveLanguage::Deutsch;
                    break;
                case 'I':
                    app_.internationalAsWell = true;
                    break;
                case 'X':
                    session_.header.ExcludedFromLibrary = 1;
                    break;
                case 'W':
                    app_.viewSide = ViewOrientation::White;
                    break;
                case 'B':
                    app_.viewSide = ViewOrientation::Black;
                    break;
                case 'M':
                    app_.viewSide = ViewOrientation::SideToMove;
                    break;
                case 'N':
                    app_.viewSide = ViewOrientation::SideNotToMove;
                    break;
                default:
                    break;
            }
        }
    }

    // Step 10: one node per line, the last line filling the root.
    std::vector<LineLinks> ReadNodes(std::int32_t count) {
        // A count beyond the lines there are is found as a premature end; it must not size
        // anything first.
        const std::size_t expected =
            std::min(static_cast<std::size_t>(count), lines_.size() - next_);
        std::vector<LineLinks> links;
        links.reserve(expected);
        nodes_.reserve(expected);
        std::string expanded;
        std::string scratch;
        for (std::int32_t i = 0; i < count; ++i) {
            std::string_view line = NextLine();
            if (flags_.compressed) {
                ExpandLine(dictionaries_, line, expanded, scratch);
                line = expanded;
            }
            MoveNode* node = app_.rootNode;
            if (i + 1 < count) {
                node = new MoveNode;
                ++session_.tree.NodeCount;
            }
            nodes_.push_back(node);
            links.push_back(ReadNodeLine(line, *node));
        }
        if (!nodes_.empty()) session_.view->NodeCountChanged(session_.tree.NodeCount);
        return links;
    }

    LineLinks ReadNodeLine(std::string_view line, MoveNode& node) {
        FieldCursor fields(line);
        LineLinks links;
        std::string_view idText;
        if (!fields.Next(idText)) idText = line;
        const auto id = ParseDigits(idText);
        if (!id) {
            notice_ = "Node " + std::string(idText);
            throw EQOR("the node Id \"" + std::string(idText.substr(0, 20)) + "\" is not a number");
        }
        node.Id = *id;
        links.id = *id;
        if (*id > session_.tree.HighestId) session_.tree.HighestId = *id;

        std::string_view value;
        const auto missing = [](const char* field) {
            return EQOR(std::string("no field separator after ") + field);
        };
        std::int32_t* targets[] = {&links.parent, &links.firstChild, &links.nextSibling};
        const char* names[] = {"the parent Id", "the first child Id", "the next sibling Id"};
        for (std::size_t t = 0; t < 3; ++t) {
            if (!fields.Next(value)) throw missing(names[t]);
            *targets[t] = ParseDigits(value).value_or(kNotANumber);
        }
        if (!fields.Next(value)) throw missing("the game-move flag");
        if (value.empty() || (value[0] != 'F' && value[0] != 'T'))
            throw EQOR("the game-move flag is not T or F");
        node.IsGameMove = value[0] == 'T' ? 1 : 0;
        if (!fields.Next(value)) throw missing("the Received date");
        node.Received = value;
        if (!fields.Next(value)) throw missing("the Sent date");
        node.Sent = value;
        if (!fields.Next(value)) throw missing("the comment");
        if (!node.Marks.Empty()) node.Marks = {};
        if (!value.empty() && value[0] == '[') {
            // Control characters read as blanks, as the comment keeps them, before the
            // commands are looked for: the file written next time reads the same.
            std::string field(value);
            for (char& c : field) {
                if (static_cast<unsigned char>(c) < 32) c = ' ';
            }
            node.Comment = SplitCommentField(field, node.Marks);
        } else {
            node.Comment = value;
        }
        node.DaysTaken = -1;
        node.IsMate = 0;

        std::string longMove;
        if (flags_.shortForms) {
            if (!fields.Next(value)) throw missing("the long move");
            longMove = value;
            if (flags_.daysField) {
                // Without a separator the short form is the rest and the days field is empty.
                node.ShortMove = fields.NextOrRest();
                const auto days = ParseDays(fields.Rest());
                if (!days) {
                    notice_ = "Elapsed";
                    if (fields.Rest().empty()) throw EQOR("the days taken are missing");
                    throw EQOR("the days taken \"" + std::string(fields.Rest().substr(0, 20)) +
                               "\" are not a number");
                }
                node.DaysTaken = *days;
            } else {
                node.ShortMove = fields.Rest();
            }
        } else {
            longMove = fields.NextOrRest();
            node.ShortMove = "#";
        }
        // Captures were once marked with "*".
        if (longMove.size() > 3 && longMove[3] == '*') longMove[3] = 'x';
        node.LongMove = longMove;
        return links;
    }

    // Step 12: the links, then the check that they make one tree.
    void LinkNodes(const std::vector<LineLinks>& links) {
        const std::size_t count = links.size();
        if (count == 0) return;
        IdTable table(session_.tree.HighestId, count);
        for (std::size_t i = 0; i < count; ++i)
            table.Add(links[i].id, nodes_[i]);

        std::size_t i = 0;
        auto lookUp = [&table, &i, this](std::int32_t id, const char* field) -> MoveNode* {
            if (id == 0) return nullptr;
            if (id == kNotANumber) NodeFailure(i, std::string(field) + " is not a number");
            MoveNode* node = table.Find(id);
            if (node == nullptr) {
                notice_ = "Missing ID : " + std::to_string(id);
                NodeFailure(i, std::string(field) + " " + std::to_string(id) +
                                   " names no node of the file");
            }
            return node;
        };
        for (; i < count; ++i) {
            const LineLinks& line = links[i];
            if (line.id == 0) NodeFailure(i, "the node Id is 0");
            MoveNode* node = table.Find(line.id);
            node->Parent = lookUp(line.parent, "the parent Id");
            node->FirstChild = lookUp(line.firstChild, "the first child Id");
            node->NextSibling = lookUp(line.nextSibling, "the next sibling Id");
            const std::size_t done = i + 1;
            if (done % 10 == 5) Gauge(static_cast<int>(5 + done * 95 / count));
        }
        if (!LinksFormOneTree(*app_.rootNode, nodes_)) {
            failureLine_ = 0;
            throw EQOR("the links of the node lines do not form one tree");
        }
        linked_ = true;
    }

    // Every move against its position, once, before anything replays the tree: a game-line
    // move that does not fit fails the load; a variation move that does not fit is left out
    // with the moves below it, and the user is told how many went. Returns that number.
    int CheckMoves() {
        const TreeMovesCheck check = CheckTreeMoves(session_);
        if (!check.gameLineFits) {
            failureLine_ = 0;
            throw EQOR("a move of the game line is not legal in its position");
        }
        if (check.leftOut > 0)
            session_.platform.ShowMessage(LeftOutMovesMessage(check.leftOut), MessageKind::Warning);
        return check.leftOut;
    }

    // Step 14: short forms for a file written before version 1.3, saved at once in the
    // current layout by the installed Save command (a session without one, such as a
    // read-only look at a file, leaves the file as it is). A game that lost moves to the
    // check is not saved behind the user's back: the file stays as it was until they save.
    void UpgradeOldFile(bool save) {
        if (!ComputeShortFormsOfOldFile(session_)) {
            failureLine_ = 0;
            throw EQOR("the moves of this old file do not read");
        }
        // The old layout had no short form for the root either.
        app_.rootNode->ShortMove = "Start";
        flags_.shortForms = true;
        if (save && session_.saveGame) session_.saveGame(session_);
        // Bulk work expects the board at the root, where the upgrade did not leave it.
        if (app_.refreshSuspended) GoToStart(session_);
    }

    // Step 17.
    void Finish() {
        app_.modified = false;
        session_.view->HideProgress();
        session_.view->SetCaption(CaptionText(session_));
        session_.view->SetDeleteLastMoveEnabled(false);
    }

    // Nodes read so far are dropped and the tree is the empty game of NewGame.
    void DropNodes() {
        if (!linked_) {
            // The links may be anything: free the nodes by the list, never by a walk.
            for (MoveNode* node : nodes_) {
                if (node == app_.rootNode) continue;
                delete node;
                --session_.tree.NodeCount;
            }
            app_.rootNode->Parent = nullptr;
            app_.rootNode->FirstChild = nullptr;
            app_.rootNode->NextSibling = nullptr;
        }
        nodes_.clear();
        app_.modified = false;
        NewGame(session_, false);
    }

    void Fail() {
        if (treeReset_) DropNodes();
        app_.gameFileName = "";
        app_.modified = false;
        session_.view->HideProgress();
        session_.view->SetCaption(CaptionText(session_));
    }

    Session& session_;
    AppState& app_;
    bool showProgress_;
    bool whole_;                        // every game read in full, even during bulk work
    std::optional<std::string> given_;  // the bytes to read, when not the file's
    std::string text_;
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
    std::string flagText_;
    Flags flags_;
    Dictionaries dictionaries_;
    std::vector<MoveNode*> nodes_;  // one per node line, the root last
    bool treeReset_ = false;
    bool linked_ = false;
    std::size_t firstNodeLine_ = 0;  // the line of the first node, counted from 1
    // Where a failure lies when it is not the line last read; 0 for the tree as a whole.
    std::optional<std::size_t> failureLine_;
    std::string notice_;  // the program's own box before the one message
};

}  // namespace

void ShowLoadFailure(Session& session, const GameLoadResult& result) {
    if (!result.notice.empty()) session.platform.ShowMessage(result.notice);
    session.platform.ShowMessage(result.Message());
}

GameLoadResult ReadGameFile(Session& session, bool showProgress) {
    session.app.gameFileStamp = {};
    GameLoadResult result = GameLoader(session, showProgress, false).Run();
    // Remembered for the game open in the window, so that Save can tell a change made by
    // something else; bulk work reads thousands of files and saves none of them.
    if (result.loaded && !session.app.refreshSuspended)
        session.app.gameFileStamp = StampOf(PathFromName(session.app.gameFileName.View()));
    return result;
}

GameLoadResult ReadGame(std::string bytes, Game& game) {
    // The checks and the upgrade of old files run the window's operations: on a session of
    // their own, out of sight, whose game is then handed over.
    HeadlessPlatform platform;
    Session work(platform);
    work.app.refreshSuspended = true;
    // A failure before the tree is read leaves this empty game.
    NewGame(work, false);
    GameLoadResult result = GameLoader(work, std::move(bytes)).Run();
    for (const RecordedMessage& shown : platform.messages) {
        if (shown.kind == MessageKind::Warning) result.warning = shown.text;
    }
    game = std::move(work.game);
    return result;
}

GameLoadResult ReadGame(const std::filesystem::path& file, Game& game) {
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        game = Game();
        StartNewTree(game);
        GameLoadResult result;
        result.reason = "the file cannot be read";
        result.failure = kRestoreFailed;
        return result;
    }
    return ReadGame(std::move(*bytes), game);
}

GameLoadResult ReadWholeGameFile(Session& session) {
    return GameLoader(session, false, session.app.refreshSuspended).Run();
}

bool LoadGame(Session& session, bool showProgress) {
    const GameLoadResult result = ReadGameFile(session, showProgress);
    if (!result.loaded) ShowLoadFailure(session, result);
    return result.loaded;
}

bool LoadWholeGame(Session& session) {
    const GameLoadResult result = ReadWholeGameFile(session);
    if (!result.loaded) ShowLoadFailure(session, result);
    return result.loaded;
}

std::string CaptionText(const Session& session) {
    const std::string name = session.app.gameFileName.Str();
    return (session.app.refreshSuspended ? "Analysing : " : "QOR Chess : ") + name;
}

}  // namespace qor
