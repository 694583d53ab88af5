/*
 * Turns a game into text: PGN, plain text or HTML, in the layouts of TextStyle. GameTextOf gathers
 * the tree, the header and a start position on which the moves can be played; RenderGameText then
 * puts together the tags or header lines, the moves and the result. The moves are built first,
 * although they stand below the tags, because the replay in LineWalk feeds the namer that the ECO
 * tag asks for its code. An HTML text is left without its closing body and html tags, so that a
 * caller can go on with the page.
 */
#include "interchange/game_text.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/fatal_error.h"
#include "core/move_matching.h"
#include "core/notation.h"
#include "core/position_codes.h"
#include "game/comment_marks.h"
#include "game/date_reading.h"
#include "game/game_tree.h"
#include "interchange/pgn_movetext.h"
#include "interchange/text_lines.h"

namespace qor {

// The result points into the source for the nodes and the header, so it must not outlive the
// source; only the start position is its own.
GameText GameTextOf(const Game& source) {
    GameText game;
    game.root = source.rootNode;
    game.current = source.currentNode;
    game.header = &source.header;
    game.setUpStart = source.tree.SetUpStart;
    Position& start = game.start;
    // The whole array is marked off the board first; the squares of files and ranks 1 to 8 are
    // then filled over it.
    start.Board.fill(piece::OffBoard);
    // An even count means White is to move. Only a set-up position can start with Black, and then
    // at 1.
    start.PlyCount = source.tree.SetUpStart && !source.start.whiteMove ? 1 : 0;
    start.CastlingState = game.root != nullptr ? game.root->CastlingState : 0;
    start.EnPassantFile = 0;
    if (source.tree.SetUpStart) {
        for (int f = 1; f <= 8; ++f)
            for (int r = 1; r <= 8; ++r)
                start.Put(f, r, source.start.board.At(f, r));
    } else {
        PlaceInitialPieces(start);
    }
    return game;
}

// The same game with the file name added, which only the session knows.
GameText GameTextOf(const Session& session) {
    GameText game = GameTextOf(session.game);
    game.fileName = session.app.gameFileName.Str();
    return game;
}

// Takes over the notation settings alone; the other options keep their defaults.
TextOptions NotationOf(const Session& session) {
    TextOptions options;
    options.language = session.app.moveLanguage;
    options.shortAlgebraic = session.settings.shortAlgebraic;
    options.internationalAsWell = session.app.internationalAsWell;
    return options;
}

std::string_view ResultToken(GameResult result) {
    switch (result) {
        case GameResult::WhiteWin:
            return "1-0";
        case GameResult::BlackWin:
            return "0-1";
        case GameResult::Draw:
            return "1/2-1/2";
        // Shares the "*" below with any value outside the enumeration.
        case GameResult::Unknown:
            break;
    }
    return "*";
}

std::string PgnTagLine(std::string_view name, std::string_view value) {
    std::string line = "[" + std::string(name) + " \"";
    // PGN writes an unknown value as a question mark, so an empty field still gives a complete
    // tag.
    if (value.empty()) line += '?';
    for (char c : value) {
        // A double quote would end the value early and becomes an apostrophe; a backslash is the
        // escape sign in PGN strings and is doubled. The value 5" board comes out as 5' board.
        if (c == '"')
            line += '\'';
        else if (c == '\\')
            line += "\\\\";
        else
            line += c;
    }
    return line + "\"]";
}

bool IsAtLastGameMove(const MoveNode& node) {
    // Variations may still follow the node; only a further game move makes this false.
    return node.IsGameMove && NextGameChild(node) == nullptr;
}

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            // Quotes are replaced as well, so that the text can also stand inside an attribute
            // value, as the applet listing uses it.
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string HtmlTitle(const GameHeader& header) {
    std::string title;
    // One name is enough for the pair, the other then showing as a question mark: "? - Black". The
    // title is returned unescaped, and whoever puts it on a page has to escape it.
    if (!header.White.empty() || !header.Black.empty()) {
        title = (header.White.empty() ? std::string("?") : header.White.Str()) + " - " +
                (header.Black.empty() ? std::string("?") : header.Black.Str());
    }
    if (!header.Tournament.empty()) title += (title.empty() ? "" : ", ") + header.Tournament.Str();
    return title.empty() ? "Chess game" : title;
}

namespace {

std::string Translated(std::string_view text, MoveLanguage language) {
    std::string result(text);
    if (language == MoveLanguage::English) return result;
    for (char& c : result)
        c = DisplayLetter(language, c);
    return result;
}

std::string CommentText(const MoveNode& node, bool html) {
    std::string comment = node.Comment.Str();
    for (char& c : comment) {
        // The caller puts the comment between braces, so a brace inside it would end it early.
        if (c == '{') c = '(';
        if (c == '}') c = ')';
    }
    return html ? HtmlEscaped(comment) : comment;
}

// The game line played on a position as its moves are written, when a namer wants the
// positions: one replay gives the opening's name and the mate sign of the last move.
class LineWalk {
  public:
    LineWalk(const GameText& game, OpeningNamer* namer) : position_(game.start), namer_(namer) {
        // Without a namer nothing is replayed: Step returns at once and Token leaves the mate sign
        // to MateSigns.
        if (namer_ == nullptr) return;
        namer_->Start();
        on_ = true;
        // The last game move is looked up beforehand, so that Step knows whether the replay has to
        // go on to the end for its mate sign or may stop once the namer has enough.
        const MoveNode* last = nullptr;
        for (const MoveNode* node = NextGameChild(*game.root); node != nullptr;
             node = NextGameChild(*node))
            last = node;
        // Only a check that ends its line can be mate (as MateSigns sees it).
        if (last != nullptr && last->FirstChild == nullptr) {
            const std::string token = PgnMoveText(*last);
            mateTest_ = !token.empty() && token.back() == '+';
        }
    }

    // Plays the node's move, the moves before it played already.
    void Step(const MoveNode& node) {
        if (!on_) return;
        // Nobody needs the positions any more. The moves that follow get their tokens from
        // MateSigns.
        if (!namer_->WantsMore() && !mateTest_) {
            on_ = false;
            return;
        }
        try {
            // Cuts the entry back to its two leading blanks and puts the move after them, the form
            // in which moves are passed to DecodeLongMoveIn.
            entry_.resize(2);
            entry_ += node.LongMove.View();
            ApplyMove(position_, DecodeLongMoveIn(position_, entry_), node.Id);
        } catch (const FatalError&) {
            // A move that cannot be played ends the replay but not the text. The namer is told if
            // it was still waiting, and at_ stays on the move before, so position_ is not used for
            // this node.
            if (namer_->WantsMore()) namer_->Failed();
            on_ = false;
            return;
        }
        if (namer_->WantsMore()) namer_->After(node, position_);
        at_ = &node;
    }

    // The node's PGN token with "#" for a mate, from the position played; the plies are those
    // of the line up to the node. Without that position, as MateSigns gives it.
    std::string Token(const MoveNode& node, int plies, MateSigns& mates) const {
        // position_ counts only if the node was the last one stepped to.
        if (!on_ || at_ != &node) return mates.Token(node);
        std::string move = PgnMoveText(node);
        // MateSigns plays no more plies than its budget for a whole game.
        constexpr int kMatePlies = 4'000'000;
        // A check becomes mate when the line ends there and the side to move has no move. The list
        // of moves is the costly part and comes last, after the tests that rule out most nodes.
        if (!move.empty() && move.back() == '+' && node.FirstChild == nullptr &&
            plies <= kMatePlies && MoveChoice(position_).size() == 0)
            move.back() = '#';
        return move;
    }

  private:
    Position position_;
    OpeningNamer* namer_;
    bool on_ = false;
    bool mateTest_ = false;
    // The node whose move was played last on position_; nullptr before the first.
    const MoveNode* at_ = nullptr;
    std::string entry_ = "  ";
};

struct MoveLines {
    std::vector<std::string> lines;
    // The index of the line being filled. While anyMove is false there are no lines and it points
    // at nothing.
    std::size_t current = 0;
    bool anyMove = false;
    bool lastByWhite = false;  // the last move stands in White's place of its pair
    int lastNumber = 0;
};

MoveLines BuildMoveLines(const GameText& game, TextStyle style, const TextOptions& options) {
    const bool pgn = options.pgn;
    const bool linePerPair = !pgn && style != TextStyle::Semicolons;
    const std::string separator = linePerPair ? "\t" : " ";
    MoveLines result;
    std::vector<std::string>& lines = result.lines;
    // Called before a move is added, so lines break between moves: a line of 60 characters still
    // takes the next move with its comment and may end well beyond. At least one line must exist
    // already.
    auto wrap = [&result, &lines] {
        if (lines[result.current].size() > 60) {
            lines.emplace_back();
            result.current = lines.size() - 1;
        }
    };

    // PGN numbers from the start position (ply 0 is White's first move); the other layouts
    // count the first move as White's whatever the side to move.
    int ply = pgn ? game.start.PlyCount % 2 : 0;
    int played = 0;
    // One object for the whole line, begun at the start date and handed to the comment of each
    // move in turn.
    SentDates sentDates(game.header->StartDate.View());
    MateSigns mates(game.start);
    LineWalk walk(game, pgn ? options.namer : nullptr);
    for (const MoveNode* node = NextGameChild(*game.root); node != nullptr;
         node = NextGameChild(*node), ++played) {
        // Has to come before Token, which needs the position after this move.
        walk.Step(*node);
        ++ply;
        const int number = (ply + 1) / 2;
        const bool white = ply % 2 == 1;
        // The side that really moved decides the numeric code of castling.
        const bool byBlack = (game.start.PlyCount + played) % 2 == 1;
        std::string move;
        std::string international;
        if (pgn) {
            move = walk.Token(*node, played + 1, mates) + NagTokens(node->Marks);
        } else {
            move =
                Translated(options.shortAlgebraic ? node->ShortMove.View() : node->LongMove.View(),
                           options.language);
            if (!move.empty() && move.front() == ' ') move.erase(0, 1);
            move += MoveGlyphText(node->Marks);
            // Only the move and its glyphs are escaped here; CommentText escapes the comment
            // itself, and doing both again on the finished line would spoil the entities.
            if (options.html) move = HtmlEscaped(move);
            if (options.internationalAsWell)
                international = " (" + InternationalDigits(node->LongMove.View(), byBlack) + ")";
        }
        const std::string comment =
            pgn ? PgnCommentOf(*node, options, sentDates)
                : (options.comments && !node->Comment.empty() ? CommentText(*node, options.html)
                                                              : "");
        const bool withComment = !comment.empty();

        if (white) {
            std::string text =
                std::to_string(number) + "." + (pgn ? "" : separator) + move + international;
            if (withComment) text += " {" + comment + "}";
            // The first White move has no line to join yet, so it opens one in the running layouts
            // too.
            if (linePerPair || number == 1) {
                if (style == TextStyle::Semicolons && !pgn) text += ",";
                lines.push_back(text);
                result.current = lines.size() - 1;
            } else {
                wrap();
                lines[result.current] += text;
                if (style == TextStyle::Semicolons) lines[result.current] += ",";
            }
        } else if (pgn && lines.empty()) {
            // A set-up game with Black to move.
            std::string text = std::to_string(number) + "... " + move;
            if (withComment) text += "  {" + comment + "}";
            lines.push_back(text + " ");
            result.current = 0;
        } else if (linePerPair) {
            // Each White move has added one line, and outside PGN the first move counts as
            // White's, so pair 1 is at index 0.
            std::string& line = lines[static_cast<std::size_t>(number - 1)];
            line += separator + move + international;
            if (withComment) line += "  {" + comment + "}";
        } else {
            wrap();
            std::string& line = lines[result.current];
            line += separator + move + international;
            if (withComment) line += "  {" + comment + "}";
            // The blank after a Black move parts it from the next number: PGN runs "1.e4 e5
            // 2.Nf3". The closing "*" in RenderGameText counts on this blank.
            line += pgn ? " " : ";  ";
        }
        result.anyMove = true;
        result.lastByWhite = white;
        result.lastNumber = number;
    }
    if (linePerPair && result.anyMove) result.current = lines.size() - 1;
    return result;
}

}  // namespace

std::string RenderGameText(const GameText& game, TextStyle style, const TextOptions& options) {
    const GameHeader& header = *game.header;
    const bool pgn = options.pgn;
    // PGN wins over HTML when both are asked for.
    const bool html = options.html && !pgn;
    const bool linePerPair = !pgn && style != TextStyle::Semicolons;
    const std::string separator = linePerPair ? "\t" : " ";
    // PGN is a whole game whatever the correspondence setting: a reader needs the moves.
    const int pairs = pgn ? kDefaultCorrespondenceMoves : options.correspondenceMoves;
    auto text = [html](std::string_view field) {
        return html ? HtmlEscaped(field) : std::string(field);
    };

    const DaysTotalsResult days = DaysTotals(*game.root);
    // Fills the namer on the way, so it has to stay ahead of the ECO tag and is needed even when
    // its lines are replaced by those with variations.
    MoveLines moves = BuildMoveLines(game, style, options);
    if (pgn && options.variations && moves.anyMove) {
        moves.lines = PgnMovetextWithVariations(game, options);
        // Relies on at least one line coming back for a game that has moves.
        moves.current = moves.lines.size() - 1;
    }
    const std::string_view result = ResultToken(header.Result);
    const bool unknown = header.Result == GameResult::Unknown;
    // In PGN the day totals are a comment, which must come before the termination marker.
    const bool pgnDays = pgn && days.found;
    if (pgn && unknown && moves.anyMove && !pgnDays) {
        // A move number before the marker would announce a move that never comes.
        moves.lines[moves.current] += moves.lastByWhite || options.variations ? " *" : "*";
    }

    TextLines out;
    if (html)
        out.Add("<html><head><title>" + HtmlEscaped(HtmlTitle(header)) +
                "</title></head><body><center><strong>");
    if (pgn) {
        out.Add(PgnTagLine("Event", header.Tournament));
        out.Add(PgnTagLine("Site", header.Comment));
        out.Add(PgnTagLine("Date", PgnDateTag(header.StartDate)));
        out.Add(PgnTagLine("Round", ""));
        out.Add(PgnTagLine("White", header.White));
        out.Add(PgnTagLine("Black", header.Black));
        out.Add(PgnTagLine("Result", result));
        out.Add(PgnTagLine("TimeControl", header.AdjDate));
        // A namer has seen the replayed line by now and its code goes before the one in the
        // options.
        out.Add(PgnTagLine("ECO", options.namer != nullptr ? options.namer->Code() : options.eco));
        if (game.setUpStart) {
            out.Add(PgnTagLine("SetUp", "1"));
            out.Add(PgnTagLine("FEN", FenOf(game.start, MoveLanguage::English, nullptr)));
        }
        // PGN wants an empty line between the tags and the moves.
        out.Add("");
    } else {
        const std::string br = html ? "<br>" : "";
        if (style != TextStyle::Correspondence) {
            for (std::string_view field :
                 {header.Tournament.View(), header.MyRef.View(), header.Comment.View()}) {
                if (!field.empty()) out.Add(br + text(field));
            }
            if (!header.StartDate.empty()) out.Add(br + "Start : " + text(header.StartDate));
            if (!header.AdjDate.empty()) out.Add(br + "Adj. : " + text(header.AdjDate));
            if (html) out.Add("<br>");
        }
        // The last move alone is given without the names of the players.
        if (pairs != kJustTheLastMove && (!header.White.empty() || !header.Black.empty()))
            out.Add(separator + text(header.White) + " - " + text(header.Black));
        if (html) out.Add("</strong></center><br>");
    }

    // The start position's comment stands before the first move, where a reader takes it
    // back from.
    if (pgn && options.comments && style != TextStyle::GameDetails) {
        // With the arrows and squares of the start position; it has no Sent date.
        SentDates none{std::string_view()};
        if (const std::string comment = PgnCommentOf(*game.root, options, none); !comment.empty())
            out.Add("{" + comment + "}");
    }

    if (style != TextStyle::GameDetails && moves.anyMove) {
        if (pairs == kJustTheLastMove) {
            // The move the game stands at, which need not be the last of the game line.
            if (game.current != nullptr) {
                std::string move =
                    Translated(options.shortAlgebraic ? game.current->ShortMove.View()
                                                      : game.current->LongMove.View(),
                               options.language);
                if (!move.empty() && move.front() == ' ') move.erase(0, 1);
                out.Add(move + MoveGlyphText(game.current->Marks));
            }
        } else {
            std::size_t first = 0;
            if (style == TextStyle::Correspondence) {
                const std::size_t n =
                    static_cast<std::size_t>(pairs) + (moves.lastByWhite ? 2u : 1u);
                // With 3 pairs and ten lines, current is 9: after a Black move n is 4 and the
                // output starts at index 5, after a White move n is 5 and it starts at 4. A
                // shorter game is given whole, which also keeps the unsigned difference from
                // wrapping.
                if (moves.current >= n) first = moves.current - n;
            }
            for (std::size_t i = first; i <= moves.current; ++i)
                out.Add(moves.lines[i]);
        }
    }

    const bool dayLine =
        days.found && style != TextStyle::Semicolons && style != TextStyle::GameDetails;
    const std::string dayText = "Total days : White = " + std::to_string(days.white) +
                                ", Black = " + std::to_string(days.black);
    if (pgn) {
        if (pgnDays) out.Add("{" + dayText + "}");
        // The marker stands once in a PGN game: an unknown result after moves without day totals
        // was already added to the last line, and the other cases are written here.
        if (!unknown || pgnDays || !moves.anyMove) out.Add(std::string(result));
    } else {
        // An unknown result is left out of plain text, and a page gets its result from the caller
        // that closes it.
        if (!html && !unknown) out.Add(std::string(result));
        if (dayLine) {
            out.Add("");
            out.Add(dayText);
        }
    }
    // Two empty lines part this text from what is put after it; a single move goes without them.
    if (pairs != kJustTheLastMove) {
        out.Add("");
        out.Add("");
    }
    return out.Text();
}

}  // namespace qor
