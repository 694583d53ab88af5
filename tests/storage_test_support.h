// Shared pieces of the game-file tests: a session in a scratch folder, playing moves by
// their short form, random game trees, and a flat picture of a tree for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "support/fen_position.h"

namespace qor::storage_test {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path Fixture(std::string_view name) {
    return std::filesystem::path(QOR_TEST_DATA) / "storage" / name;
}

// A view that remembers what the loader told it.
class RecordingView final : public View {
  public:
    void Redraw() override { ++redraws; }
    void SetDeleteLastMoveEnabled(bool enabled) override { deleteLastMoveEnabled = enabled; }
    void Progress(std::string_view label, int done, int total) override {
        progress.push_back(std::string(label) + " " + std::to_string(done) + "/" +
                           std::to_string(total));
    }
    void HideProgress() override { ++progressHidden; }
    void SetCaption(std::string_view text) override { caption = text; }
    int redraws = 0;
    bool deleteLastMoveEnabled = true;
    std::vector<std::string> progress;
    int progressHidden = 0;
    std::string caption;
};

// The names of the entries of a folder, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A scratch folder of its own for each test, removed afterwards.
class ScratchFolder {
  public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("qor-storage-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(std::random_device{}()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }
    std::vector<std::string> Names() const { return NamesIn(path_); }

  private:
    std::filesystem::path path_;
};

// Plays a move given by its short form (as the short list shows it, without the marker)
// and refreshes, as a move made on the board does.
inline void Play(Session& session, std::string_view shortForm) {
    const LegalMoveList& list = session.app.legalMoves;
    for (std::size_t i = 0; i < list.shortList.size(); ++i) {
        std::string_view move = std::string_view(list.shortList[i]).substr(2);
        // Pawn moves keep the blank that stands for their piece letter.
        if (!move.empty() && move[0] == ' ') move.remove_prefix(1);
        if (move == shortForm || move.substr(0, move.find(" +")) == shortForm) {
            AddOrFollowMove(session, list.longList[i]);
            RebuildLegalMoves(session);
            return;
        }
    }
    FAIL() << "no legal move " << shortForm;
}

inline void PlayLine(Session& session, std::initializer_list<std::string_view> moves) {
    for (std::string_view move : moves)
        Play(session, move);
}

// A flat record of one node with its links as Ids.
struct NodeRecord {
    int id = 0, parent = 0, firstChild = 0, nextSibling = 0;
    int isGameMove = 0, daysTaken = 0;
    std::string received, sent, comment, longMove, shortMove;
    bool operator==(const NodeRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const NodeRecord& n) {
    return out << n.id << "/" << n.parent << "/" << n.firstChild << "/" << n.nextSibling << " "
               << n.isGameMove << " [" << n.received << "|" << n.sent << "|" << n.comment << "|"
               << n.longMove << "|" << n.shortMove << "] " << n.daysTaken;
}

// The text a field reads back as: trailing blanks go, blanks only become one blank.
inline std::string AsWritten(std::string_view value) {
    const std::size_t last = value.find_last_not_of(' ');
    if (last == std::string_view::npos) return value.empty() ? "" : " ";
    return std::string(value.substr(0, last + 1));
}

// Post-order records of the whole tree, the order the file holds them in.
inline std::vector<NodeRecord> Snapshot(const Session& session) {
    std::vector<NodeRecord> records;
    auto idOf = [](const MoveNode* n) { return n != nullptr ? n->Id : 0; };
    WalkPostOrder(session.app.rootNode, [&](MoveNode& n) {
        records.push_back({n.Id, idOf(n.Parent), idOf(n.FirstChild), idOf(n.NextSibling),
                           n.IsGameMove, n.DaysTaken, AsWritten(n.Received), AsWritten(n.Sent),
                           AsWritten(n.Comment), AsWritten(n.LongMove), AsWritten(n.ShortMove)});
    });
    return records;
}

// The Ids of the game line, root first.
inline std::vector<int> GameLineIds(const Session& session) {
    std::vector<int> ids;
    for (const MoveNode* n = session.app.rootNode; n != nullptr; n = NextGameChild(*n))
        ids.push_back(n->Id);
    return ids;
}

// A new game from the initial position (setUpBoard empty) or from a set-up board, the
// castling rights allowed on a board that has its rooks ("r..." placements) and lost elsewhere.
inline void StartGame(Session& session, const std::string& setUpBoard, bool whiteMove) {
    if (!setUpBoard.empty()) {
        session.setUp.board = testing::BoardFromFen(setUpBoard);
        session.setUp.whiteMove = whiteMove;
        session.tree.SetUpStart = true;
        session.position.CastlingState = setUpBoard[0] == 'r' ? 0 : 63;
    }
    NewGame(session, false);
    RebuildLegalMoves(session);
}

// Grows a random legal game with variations: from random nodes already in the tree, random
// legal moves, with comments, dates and days on some. Texts include characters a paste can
// bring in (the field separator among them) and trailing blanks.
inline void GrowRandomTree(Session& session, std::mt19937& random, int moves) {
    static const std::vector<std::string> texts = {"",
                                                   " ",
                                                   "12 Mar 99",
                                                   "Good move!  ",
                                                   "a\x1c"
                                                   "b",
                                                   "\tx\r\ny",
                                                   "Fran\xe7"
                                                   "ais \xe9t\xe9",
                                                   std::string(200, 'c'),
                                                   "  leading",
                                                   "Start node"};
    std::vector<MoveNode*> nodes{session.app.rootNode};
    for (int i = 0; i < moves; ++i) {
        // Mostly extend the newest node, sometimes branch from an older one.
        MoveNode* from = random() % 4 != 0 ? nodes.back() : nodes[random() % nodes.size()];
        GoToNode(session, *from, false);
        const auto& list = session.app.legalMoves.longList;
        if (list.empty()) continue;
        const int before = session.tree.NodeCount;
        AddOrFollowMove(session, list[random() % list.size()]);
        MoveNode* node = session.app.currentNode;
        if (session.tree.NodeCount == before) continue;  // an existing move was followed
        if (random() % 2 == 0) node->Comment = texts[random() % texts.size()];
        if (random() % 3 == 0) node->Received = texts[random() % texts.size()];
        if (random() % 3 == 0) node->Sent = texts[random() % texts.size()];
        if (random() % 3 == 0) node->DaysTaken = static_cast<std::int16_t>(random() % 400 - 1);
        if (random() % 16 == 0) DemoteSubtree(*node);
        nodes.push_back(node);
        RebuildLegalMoves(session);
    }
}

}  // namespace qor::storage_test
