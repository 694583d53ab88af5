#include "shell/logic/clipboard_continuation.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/notation.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/logic/date_texts.h"
#include "shell/logic/move_entry.h"

namespace qor {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The game line from the root: the root first, then each game move.
std::vector<MoveNode*> GameLine(const Session& session) {
    std::vector<MoveNode*> line{session.app.rootNode};
    for (MoveNode* n = NextGameChild(*session.app.rootNode); n != nullptr; n = NextGameChild(*n))
        line.push_back(n);
    return line;
}

// The first move number of the move text ("13." or "13..."), tag lines and comments passed
// over: where it stands and the ply it names (0 for White's first move).
struct FirstNumber {
    std::size_t at = 0;
    int ply = 0;
};
std::optional<FirstNumber> FindFirstNumber(std::string_view text) {
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (lineStart && c == '[') {
            i = text.find('\n', i);
            if (i == std::string_view::npos) return std::nullopt;
            continue;
        }
        lineStart = c == '\n';
        if (c == '{') {
            i = text.find('}', i);
            if (i == std::string_view::npos) return std::nullopt;
            continue;
        }
        const bool wordStart = i == 0 || !(IsDigit(text[i - 1]) ||
                                           std::isalpha(static_cast<unsigned char>(text[i - 1])));
        if (!IsDigit(c) || !wordStart) continue;
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        std::size_t dot = end;
        while (dot < text.size() && text[dot] == ' ')
            ++dot;
        if (dot >= text.size() || text[dot] != '.' || end - i > 4) {
            i = end;
            continue;
        }
        std::size_t dots = 0;
        while (dot + dots < text.size() && text[dot + dots] == '.')
            ++dots;
        const int number = std::stoi(std::string(text.substr(i, end - i)));
        if (number < 1) return std::nullopt;
        return FirstNumber{i, 2 * (number - 1) + (dots >= 2 ? 1 : 0)};
    }
    return std::nullopt;
}

// The moves of the text read from the position after line[index], or nullopt when the text
// does not read whole from there.
std::optional<std::vector<const MoveNode*>> ReadFrom(Session& session,
                                                     const std::vector<MoveNode*>& line,
                                                     std::size_t index, std::string_view moves,
                                                     const ImportOptions& options, Game& keep) {
    const std::string fen = FenOf(PositionAt(session.game, *line[index]), MoveLanguage::English,
                                  index == 0 ? nullptr : line[index]);
    ImportOptions fromHere = options;
    ImportOutcome outcome = ImportMoveText(
        "[SetUp \"1\"]\r\n[FEN \"" + fen + "\"]\r\n\r\n" + std::string(moves), fromHere);
    // What follows the moves (a signature, a greeting) stops the reading, not the moves.
    if (outcome.plies == 0) return std::nullopt;
    std::vector<const MoveNode*> read;
    keep = std::move(outcome.game->session.game);
    for (const MoveNode* n = NextGameChild(*keep.rootNode); n != nullptr; n = NextGameChild(*n))
        read.push_back(n);
    return read;
}

std::string Numbered(const std::string& move, int ply, bool first) {
    std::string text;
    if (ply % 2 == 0)
        text = std::to_string(ply / 2 + 1) + ". ";
    else if (first)
        text = std::to_string(ply / 2 + 1) + "... ";
    std::string shown = move;
    shown.erase(0, shown.find_first_not_of(' '));
    return text + shown;
}

}  // namespace

std::optional<ClipboardContinuation> FindContinuation(Session& session, std::string_view text,
                                                      const ImportOptions& options) {
    const AppState& app = session.app;
    if (!app.gameActive || app.setUpMode || app.rootNode == nullptr || app.currentNode == nullptr)
        return std::nullopt;
    const std::vector<MoveNode*> line = GameLine(session);
    // A game without moves is continued by every text: that is an import of its own.
    if (line.size() < 2) return std::nullopt;
    MoveNode* const current = app.currentNode;
    GoToNode(session, *app.rootNode, false);
    const int rootPly = session.position.PlyCount;
    GoToNode(session, *current, false);

    // Where the text may start on the line: at its number, else (bare moves) at the end of
    // the line or a few moves before it.
    struct Start {
        std::size_t index;
        std::string moves;
    };
    std::vector<Start> starts;
    if (const std::optional<FirstNumber> number = FindFirstNumber(text)) {
        const int index = number->ply - rootPly;
        if (index < 0 || index >= static_cast<int>(line.size())) return std::nullopt;
        starts.push_back({static_cast<std::size_t>(index), std::string(text.substr(number->at))});
    } else {
        std::vector<std::string> words;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t begin = text.find_first_not_of(" \t\r\n", at);
            if (begin == std::string_view::npos) break;
            std::size_t end = text.find_first_of(" \t\r\n", begin);
            if (end == std::string_view::npos) end = text.size();
            words.emplace_back(text.substr(begin, end - begin));
            at = end;
        }
        for (std::size_t back = 0; back < std::min<std::size_t>(line.size(), 4); ++back) {
            const std::size_t index = line.size() - 1 - back;
            // The numbers the text left out, put in as a score has them.
            std::string moves;
            int ply = rootPly + static_cast<int>(index);
            for (const std::string& word : words) {
                if (ply % 2 == 0)
                    moves += std::to_string(ply / 2 + 1) + ". ";
                else if (moves.empty())
                    moves += std::to_string(ply / 2 + 1) + "... ";
                moves += word + ' ';
                ++ply;
            }
            starts.push_back({index, moves});
        }
    }
    for (const Start& start : starts) {
        Game game;
        const auto read = ReadFrom(session, line, start.index, start.moves, options, game);
        if (!read) continue;
        // The moves the line has must be the same; at least one must be new.
        const std::size_t known = line.size() - 1 - start.index;
        if (read->size() <= known) continue;
        bool same = true;
        for (std::size_t i = 0; i < known && same; ++i)
            same = (*read)[i]->LongMove == line[start.index + 1 + i]->LongMove;
        if (!same) continue;
        ClipboardContinuation found;
        for (std::size_t i = known; i < read->size(); ++i) {
            const MoveNode& move = *(*read)[i];
            found.longMoves.push_back(move.LongMove.Str());
            found.comments.push_back(move.Comment.Str());
            const int ply = rootPly + static_cast<int>(line.size() - 1 + (i - known));
            if (!found.shown.empty()) found.shown += ' ';
            found.shown += Numbered(move.ShortMove.Str(), ply, i == known);
        }
        return found;
    }
    return std::nullopt;
}

void AddContinuation(Session& session, const ClipboardContinuation& continuation) {
    const std::vector<MoveNode*> line = GameLine(session);
    GoToNode(session, *line.back(), false);
    RebuildLegalMoves(session);
    const std::string today = CutTo(ShortDateText(session.platform, 0), 6);
    for (std::size_t i = 0; i < continuation.longMoves.size(); ++i) {
        const std::vector<std::string>& entries = session.app.legalMoves.longList;
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const std::string& e) {
            return e.size() > 2 && std::string_view(e).substr(2) == continuation.longMoves[i];
        });
        if (entry == entries.end()) break;  // read from this very position: cannot happen
        AddOrFollowMove(session, *entry);
        MoveNode& node = *session.app.currentNode;
        node.IsGameMove = 1;
        node.Received = today;
        if (node.Comment.empty()) node.Comment = continuation.comments[i];
        RebuildLegalMoves(session);
    }
    session.app.modified = true;
    session.view->Redraw();
}

}  // namespace qor
