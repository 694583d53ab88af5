#include "shell/logic/game_score.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "core/notation.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"

namespace qor {

namespace {

// The move that continues the line through this node: the game child of a game move (none
// when the game line ends here, even if variations go on), else the first child.
const MoveNode* ContinuationOf(const MoveNode& node) {
    if (node.IsGameMove) return NextGameChild(node);
    return node.FirstChild;
}

// Lays the score out paragraph by paragraph. A line is written move by move; after a move
// that has alternatives, each alternative is written as a line of its own one indent deeper,
// and the interrupted line goes on in a new paragraph. The lines under way are kept on an
// explicit stack.
class ScoreWriter {
  public:
    explicit ScoreWriter(const ScoreInput& input) : input_(input) {}

    GameScore Write() {
        const MoveNode* root = input_.root;
        if (root == nullptr) return std::move(score_);
        lines_.push_back(Line{nullptr, root, input_.startPly, 0, false});
        if (!root->Comment.empty()) {
            StartParagraphIfNeeded(lines_.back());
            Comment(lines_.back(), root->Comment.Str());
        }
        while (!lines_.empty())
            Step();
        if (input_.result != GameResult::Unknown && root->FirstChild != nullptr) {
            if (afterGameLineParagraph_ || score_.paragraphs.empty())
                score_.paragraphs.push_back(ScoreParagraph{0, {}});
            Append(score_.paragraphs.back(), " ", 0, false, false);
            Append(score_.paragraphs.back(), std::string(ResultToken(input_.result)), 0, true,
                   false);
        }
        return std::move(score_);
    }

  private:
    struct Line {
        const MoveNode* first;  // a variation's first move, until it is written
        const MoveNode* at;     // the move written last (the root at the start of the game line)
        int ply;                // plies played before the next move of the line
        int indent;
        bool variation;
        bool numberNext = true;  // the next move shows its number even if Black's
        bool paragraphNext = true;
        bool opened = false;  // a variation's opening bracket is written
        // Alternatives to `main` (children of `parent`) being written, in ring order.
        const MoveNode* parent = nullptr;
        const MoveNode* main = nullptr;
        const MoveNode* nextAlternative = nullptr;
    };

    void Step() {
        Line& line = lines_.back();
        if (line.parent != nullptr) {
            NextAlternative();
            return;
        }
        if (line.first != nullptr) {
            const MoveNode* first = line.first;
            line.first = nullptr;
            Move(line, *first);
            line.at = first;
            ++line.ply;
            return;
        }
        const MoveNode* at = line.at;
        if (at->FirstChild == nullptr) {
            EndLine();
            return;
        }
        const MoveNode* main = ContinuationOf(*at);
        if (main != nullptr) Move(line, *main);
        if (main == nullptr || main->NextSibling != main) {
            line.parent = at;
            line.main = main;
            line.nextAlternative = at->FirstChild;
            return;
        }
        line.at = main;
        ++line.ply;
    }

    // Writes the next alternative as a line of its own, or goes on after the last one.
    void NextAlternative() {
        Line& line = lines_.back();
        while (line.nextAlternative != nullptr) {
            const MoveNode* candidate = line.nextAlternative;
            line.nextAlternative = candidate->NextSibling != line.parent->FirstChild
                                       ? candidate->NextSibling
                                       : nullptr;
            if (candidate == line.main) continue;
            const Line variation{candidate, line.parent, line.ply, line.indent + 1, true};
            lines_.push_back(variation);
            return;
        }
        const MoveNode* main = line.main;
        line.parent = nullptr;
        line.main = nullptr;
        line.paragraphNext = true;
        line.numberNext = true;
        if (main == nullptr) {
            EndLine();
            return;
        }
        line.at = main;
        ++line.ply;
    }

    void EndLine() {
        const Line& line = lines_.back();
        // The closing bracket goes where the line's last words stand, which may be the last
        // of its own variations.
        if (line.variation && !score_.paragraphs.empty())
            Append(score_.paragraphs.back(), ")", 0, false, false);
        if (!line.variation) afterGameLineParagraph_ = line.paragraphNext;
        lines_.pop_back();
    }

    void StartParagraphIfNeeded(Line& line) {
        if (!line.paragraphNext) return;
        line.paragraphNext = false;
        line.numberNext = true;
        score_.paragraphs.push_back(ScoreParagraph{line.indent, {}});
    }

    void Move(Line& line, const MoveNode& node) {
        StartParagraphIfNeeded(line);
        ScoreParagraph& paragraph = score_.paragraphs.back();
        const bool bold = node.IsGameMove != 0;
        if (line.variation && !line.opened) {
            Append(paragraph, " ", 0, false, false);
            Append(paragraph, "(", 0, false, false);
            line.opened = true;
        }
        const bool black = line.ply % 2 == 1;
        const std::string number = std::to_string(line.ply / 2 + 1);
        Append(paragraph, " ", 0, bold, false);
        if (!black)
            Append(paragraph, number + ".", 0, bold, false);
        else if (line.numberNext)
            Append(paragraph, number + "...", 0, bold, false);
        Append(paragraph, ScoreMoveText(node, input_.notation, black), node.Id, bold, false);
        line.numberNext = false;
        if (&node == input_.current)
            score_.current = ScorePlace{score_.paragraphs.size() - 1, paragraph.runs.size() - 1};
        // The position signs, then a mark for arrows or squares drawn on the board there.
        if (const std::string signs = PositionSignText(node.Marks); !signs.empty())
            Append(paragraph, signs, 0, bold, false);
        if (node.Marks.DrawsAnything())
            Append(paragraph, std::string(kDrawnMarksSign), 0, false, false);
        if (!node.Comment.empty()) Comment(line, node.Comment.Str());
    }

    void Comment(Line& line, std::string text) {
        // A paragraph holds one line: line breaks and other control characters of a comment
        // (from an imported game, say) show as blanks.
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        }
        ScoreParagraph& paragraph = score_.paragraphs.back();
        Append(paragraph, " ", 0, false, false);
        Append(paragraph, std::move(text), 0, false, true);
        line.numberNext = true;
    }

    // Adds text to the paragraph; text without a node and of the same look joins the run
    // before it.
    static void Append(ScoreParagraph& paragraph, std::string text, std::int32_t node, bool bold,
                       bool comment) {
        if (text == " " && (paragraph.runs.empty() || paragraph.runs.back().text.ends_with('(')))
            return;
        if (node == 0 && !paragraph.runs.empty()) {
            ScoreRun& last = paragraph.runs.back();
            if (last.node == 0 && last.bold == bold && last.comment == comment) {
                last.text += text;
                return;
            }
        }
        paragraph.runs.push_back(ScoreRun{std::move(text), node, bold, comment});
    }

    const ScoreInput& input_;
    GameScore score_;
    std::vector<Line> lines_;
    bool afterGameLineParagraph_ = false;
};

}  // namespace

std::optional<ScorePlace> GameScore::PlaceOf(std::int32_t node) const {
    if (node == 0) return std::nullopt;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        const std::vector<ScoreRun>& runs = paragraphs[p].runs;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (runs[r].node == node) return ScorePlace{p, r};
        }
    }
    return std::nullopt;
}

ScoreInput ScoreInputOf(const Session& session) {
    ScoreInput input;
    input.root = session.app.rootNode;
    input.current = session.app.currentNode;
    input.notation.shortAlgebraic = session.settings.shortAlgebraic;
    input.notation.language = session.app.moveLanguage;
    input.notation.internationalAsWell = session.app.internationalAsWell;
    input.startPly = session.tree.SetUpStart && !session.setUp.whiteMove ? 1 : 0;
    input.result = session.header.Result;
    return input;
}

GameScore BuildGameScore(const ScoreInput& input) {
    return ScoreWriter(input).Write();
}

namespace {

// Word by word: each number is mixed into the running value with a multiply and a rotation,
// each text by its standard hash and its length.
class Fingerprint {
  public:
    void Add(std::string_view text) {
        AddNumber(text.empty() ? 0 : std::hash<std::string_view>{}(text));
        AddNumber(text.size());
    }
    void AddNumber(std::uint64_t number) {
        hash_ = std::rotl((hash_ ^ number) * 0x9E3779B97F4A7C15ULL, 29);
    }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

std::uint64_t ScoreFingerprint(const ScoreInput& input) {
    Fingerprint print;
    print.AddNumber(static_cast<std::uint64_t>(input.notation.shortAlgebraic) |
                    static_cast<std::uint64_t>(input.notation.language) << 1 |
                    static_cast<std::uint64_t>(input.notation.internationalAsWell) << 8 |
                    static_cast<std::uint64_t>(input.startPly) << 9 |
                    static_cast<std::uint64_t>(input.result) << 16);
    if (input.root == nullptr) return print.Value();
    // Each node, then its children in ring order, each list closed by a mark: the walk
    // spells the tree's shape out.
    constexpr std::uint64_t kEndOfChildren = ~0ULL;
    std::vector<const MoveNode*> pending{input.root};
    while (!pending.empty()) {
        const MoveNode* node = pending.back();
        pending.pop_back();
        if (node == nullptr) {
            print.AddNumber(kEndOfChildren);
            continue;
        }
        print.AddNumber(static_cast<std::uint64_t>(static_cast<std::uint32_t>(node->Id)) |
                        static_cast<std::uint64_t>(node->IsGameMove) << 32 |
                        static_cast<std::uint64_t>(node->IsMate) << 40);
        print.Add(input.notation.shortAlgebraic ? node->ShortMove.View() : node->LongMove.View());
        if (input.notation.internationalAsWell) print.Add(node->LongMove.View());
        print.Add(node->Comment.View());
        // The glyphs as one number; the arrows and squares only where there are any.
        std::uint64_t nags = 0;
        std::memcpy(&nags, node->Marks.nags.data(), sizeof nags);
        print.AddNumber(nags);
        if (node->Marks.DrawsAnything()) {
            print.Add(node->Marks.arrows);
            print.Add(node->Marks.squares);
        }
        pending.push_back(nullptr);
        const MoveNode* const first = node->FirstChild;
        if (first == nullptr) continue;
        const std::size_t at = pending.size();
        const MoveNode* child = first;
        do {
            pending.push_back(child);
            child = child->NextSibling;
        } while (child != nullptr && child != first);
        // Visited in ring order.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(at), pending.end());
    }
    return print.Value();
}

std::string ScoreMoveText(const MoveNode& node, const ScoreNotation& notation, bool byBlack) {
    const std::string_view stored =
        notation.shortAlgebraic ? node.ShortMove.View() : node.LongMove.View();
    // The stored forms hold blanks for the pawn's letter and before their suffixes
    // (" e7-e8 =Q", "Nf3 +"); a reader expects them only before "e.p.".
    std::string text;
    bool blank = false;
    for (const char c : stored) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !text.empty() && c != '+' && c != '#' && c != '=') text += ' ';
        blank = false;
        text += DisplayLetter(notation.language, c);
    }
    if (node.IsMate && !text.empty() && text.back() == '+') text.back() = '#';
    text += MoveGlyphText(node.Marks);
    if (notation.internationalAsWell)
        text += " (" + InternationalDigits(node.LongMove.View(), byBlack) + ")";
    return text;
}

std::vector<const MoveNode*> ChildrenInScoreOrder(const MoveNode& node) {
    std::vector<const MoveNode*> children;
    const MoveNode* first = node.FirstChild;
    if (first == nullptr) return children;
    const MoveNode* main = ContinuationOf(node);
    if (main != nullptr) children.push_back(main);
    const MoveNode* child = first;
    do {
        if (child != main) children.push_back(child);
        child = child->NextSibling;
    } while (child != nullptr && child != first);
    return children;
}

const MoveNode* ScoreStepTarget(const MoveNode& current, ScoreStep step) {
    switch (step) {
        case ScoreStep::Back:
            return current.Parent;
        case ScoreStep::Forward: {
            const MoveNode* main = ContinuationOf(current);
            return main != nullptr ? main : current.FirstChild;
        }
        case ScoreStep::PreviousLine:
        case ScoreStep::NextLine: {
            if (current.Parent != nullptr) {
                const std::vector<const MoveNode*> siblings = ChildrenInScoreOrder(*current.Parent);
                std::size_t at = 0;
                while (at < siblings.size() && siblings[at] != &current)
                    ++at;
                if (step == ScoreStep::PreviousLine)
                    return at > 0 && at < siblings.size() ? siblings[at - 1] : nullptr;
                if (at + 1 < siblings.size()) return siblings[at + 1];
            }
            if (step == ScoreStep::PreviousLine) return nullptr;
            // No further alternative to this move: the first variation that the score shows
            // below the next one.
            const std::vector<const MoveNode*> children = ChildrenInScoreOrder(current);
            const std::size_t first = ContinuationOf(current) != nullptr ? 1 : 0;
            return first < children.size() ? children[first] : nullptr;
        }
    }
    return nullptr;
}

MoveNode* FindNodeById(MoveNode& root, std::int32_t id) {
    std::vector<MoveNode*> pending{&root};
    while (!pending.empty()) {
        MoveNode* node = pending.back();
        pending.pop_back();
        if (node->Id == id) return node;
        MoveNode* const first = node->FirstChild;
        if (first == nullptr) continue;
        MoveNode* child = first;
        do {
            pending.push_back(child);
            child = child->NextSibling;
        } while (child != nullptr && child != first);
    }
    return nullptr;
}

namespace {

bool CanMoveAbout(const Session& session) {
    const AppState& app = session.app;
    return app.gameActive && !app.setUpMode && !app.autoplayRunning && app.rootNode != nullptr &&
           app.currentNode != nullptr;
}

}  // namespace

bool GoToScoreMove(Session& session, std::int32_t node) {
    if (!CanMoveAbout(session)) return false;
    MoveNode* target = FindNodeById(*session.app.rootNode, node);
    if (target == nullptr) return false;
    GoToNode(session, *target, true);
    return true;
}

bool StepInScore(Session& session, ScoreStep step) {
    if (!CanMoveAbout(session)) return false;
    const MoveNode* target = ScoreStepTarget(*session.app.currentNode, step);
    if (target == nullptr) return false;
    // The target is a node of the session's own tree, reached from its current node.
    GoToNode(session, const_cast<MoveNode&>(*target), true);
    return true;
}

}  // namespace qor
