// Writing a game as a native game file.
#include <algorithm>
#include <charconv>

#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "storage/game_file.h"
#include "storage/language_letter.h"
#include "storage/recent_files.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A text field: trailing blanks go; a value of blanks only is kept as one blank.
void AppendField(std::string& out, std::string_view value) {
    const std::size_t last = value.find_last_not_of(' ');
    if (last == std::string_view::npos) {
        if (!value.empty()) out += ' ';
        return;
    }
    out.append(value.substr(0, last + 1));
}

void AppendNumber(std::string& out, long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

char ResultLetter(GameResult result) {
    switch (result) {
        case GameResult::WhiteWin:
            return 'W';
        case GameResult::BlackWin:
            return 'B';
        case GameResult::Draw:
            return 'D';
        case GameResult::Unknown:
            break;
    }
    return 'U';
}

char PlayedLetter(PlayedAs played) {
    switch (played) {
        case PlayedAs::White:
            return 'w';
        case PlayedAs::Black:
            return 'b';
        case PlayedAs::Neither:
            break;
    }
    return '-';
}

char OrientationLetter(ViewOrientation side) {
    switch (side) {
        case ViewOrientation::Black:
            return 'B';
        case ViewOrientation::SideToMove:
            return 'M';
        case ViewOrientation::SideNotToMove:
            return 'N';
        case ViewOrientation::White:
            break;
    }
    return 'W';
}

void AppendHeader(std::string& out, const GameHeader& header) {
    for (std::string_view field :
         {header.White.View(), header.Black.View(), header.Tournament.View(),
          header.StartDate.View(), header.AdjDate.View(), header.MyRef.View(),
          header.Comment.View()}) {
        AppendField(out, field);
        out += kFieldSeparator;
    }
    out += ResultLetter(header.Result);
    out += PlayedLetter(header.IPlayed);
    out += kLineEnd;
}

// One node line, put together in a buffer long enough for the longest there can be (four
// numbers, the flag, five fields at their widths, the days) and added to the text at once.
class NodeLine {
  public:
    explicit NodeLine(const MoveNode& node) {
        auto idOf = [](const MoveNode* n) { return n != nullptr ? n->Id : 0; };
        for (std::int32_t id :
             {node.Id, idOf(node.Parent), idOf(node.FirstChild), idOf(node.NextSibling)}) {
            Number(id);
            *at_++ = kFieldSeparator;
        }
        *at_++ = node.IsGameMove ? 'T' : 'F';
        *at_++ = kFieldSeparator;
        // The marks go before the comment as commands; most moves have none.
        std::string withMarks;
        std::string_view comment = node.Comment.View();
        if (!node.Marks.Empty()) {
            withMarks = CommentField(node.Marks, comment);
            comment = withMarks;
        }
        for (std::string_view field : {node.Received.View(), node.Sent.View(), comment,
                                       node.LongMove.View(), node.ShortMove.View()}) {
            Field(field);
            *at_++ = kFieldSeparator;
        }
        Number(node.DaysTaken);
        *at_++ = '\r';
        *at_++ = '\n';
    }
    NodeLine(const NodeLine&) = delete;
    NodeLine& operator=(const NodeLine&) = delete;
    std::string_view View() const { return {chars_, static_cast<std::size_t>(at_ - chars_)}; }

  private:
    void Number(std::int32_t value) { at_ = std::to_chars(at_, at_ + 11, value).ptr; }
    // As AppendField: trailing blanks go, a value of blanks only is kept as one blank.
    void Field(std::string_view value) {
        const std::size_t last = value.find_last_not_of(' ');
        if (last == std::string_view::npos) {
            if (!value.empty()) *at_++ = ' ';
            return;
        }
        at_ += value.copy(at_, last + 1);
    }

    // Four numbers and the days of 11 characters at most, the flag, five fields at their
    // widths, the mark commands, ten separators, the line end.
    char chars_[5 * 11 + 1 + decltype(MoveNode::Received)::Capacity() +
                decltype(MoveNode::Sent)::Capacity() + decltype(MoveNode::Comment)::Capacity() +
                kMostMarkCommands + decltype(MoveNode::LongMove)::Capacity() +
                decltype(MoveNode::ShortMove)::Capacity() + 10 + 2];
    char* at_ = chars_;
};

}  // namespace

std::string FormatGame(Game& game) {
    // The node lines come last but are counted on the flag line: one walk writes them apart
    // and counts them, marking each node's analysis row unset as CountNodes does.
    int count = 0;
    std::string nodes;
    // Node lines rarely pass 60 characters; one allocation covers most games.
    nodes.reserve(static_cast<std::size_t>(std::max(game.tree.NodeCount, 1)) * 64);
    WalkPostOrder(game.rootNode, [&nodes, &count](MoveNode& node) {
        node.DocRow = -1;
        ++count;
        nodes += NodeLine(node).View();
    });
    std::string out;
    out.reserve(512 + nodes.size());

    AppendHeader(out, game.header);

    AppendNumber(out, count);
    out += " L";
    out += LanguageLetter(game.moveLanguage);
    if (game.internationalAsWell) out += 'I';
    if (game.header.ExcludedFromLibrary) out += 'X';
    out += OrientationLetter(game.viewSide);
    out += '*';
    if (game.tree.SetUpStart) out += '#';
    out += kLineEnd;

    if (game.tree.SetUpStart) {
        for (int file = 1; file <= 8; ++file) {
            for (int rank = 1; rank <= 8; ++rank) {
                out += static_cast<char>('0' + game.start.board.At(file, rank));
            }
        }
        out += kLineEnd;
        out += game.start.whiteMove ? 'T' : 'F';
        AppendNumber(out, game.rootNode != nullptr ? game.rootNode->CastlingState : 0);
        // A start that allows an en-passant capture names its target square after a blank;
        // readers that stop after the number lose only that capture.
        if (game.start.enPassantFile != 0) {
            out += ' ';
            out += SquareName(game.start.enPassantFile, game.start.whiteMove ? 6 : 3);
        }
        out += kLineEnd;
    }

    out += nodes;
    return out;
}

std::string FormatGame(Session& session) {
    return FormatGame(session.game);
}

std::string BackupNameFor(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', nameStart);
    if (dot == std::string_view::npos) return std::string(name) + ".bak";
    return std::string(name.substr(0, dot + 1)) + "bak";
}

bool WriteGameFile(Game& game, std::string_view name, bool keepBackup, std::error_code* reason) {
    // A name the program cannot keep in full would send the next save somewhere else.
    if (name.empty() || name.size() > decltype(AppState::gameFileName)::Capacity()) {
        if (reason != nullptr) {
            *reason = std::make_error_code(name.empty() ? std::errc::no_such_file_or_directory
                                                        : std::errc::filename_too_long);
        }
        return false;
    }
    const std::string text = FormatGame(game);
    std::optional<std::filesystem::path> backup;
    if (keepBackup) backup = PathFromName(BackupNameFor(name));
    return ReplaceFileContents(PathFromName(name), text, backup, reason);
}

bool WriteGame(Session& session, std::string_view name, std::error_code* reason) {
    if (session.beforeSave) session.beforeSave(session);
    if (!WriteGameFile(session.game, name, session.settings.backupFiles, reason)) {
        session.platform.ShowMessage("Cannot open " + std::string(name));
        return false;
    }
    session.app.gameFileName = name;
    session.app.gameFileStamp = StampOf(PathFromName(name));
    session.app.modified = false;
    AddToRecentFiles(session);
    return true;
}

}  // namespace qor
