// Shared pieces of the position library tests: game files written from move lists or grown
// at random, and the library as the plain procedure makes it (the path replayed from the
// root for every node), which the fast build and the index are compared with.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/game_tree.h"
#include "library/library_build.h"
#include "library/library_files.h"
#include "library/library_key.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage_test_support.h"

namespace qor::library_test {

using storage_test::Play;
using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;

// A new game from the initial position with the moves of its game line (short forms).
inline void StartGame(Session& session, std::initializer_list<std::string_view> moves) {
    session.app.refreshSuspended = false;
    session.tree.SetUpStart = false;
    session.app.modified = false;
    NewGame(session, false);
    RebuildLegalMoves(session);
    for (std::string_view move : moves)
        Play(session, move);
}

// A variation from the node reached by the game line's first `plies` moves.
inline void AddVariation(Session& session, int plies,
                         std::initializer_list<std::string_view> moves) {
    MoveNode* node = session.app.rootNode;
    for (int i = 0; i < plies; ++i)
        node = NextGameChild(*node);
    GoToNode(session, *node, false);
    for (std::string_view move : moves)
        Play(session, move);
}

inline void SaveAs(Session& session, const std::filesystem::path& file, GameResult result,
                   PlayedAs played, bool excluded = false) {
    std::filesystem::create_directories(file.parent_path());
    session.header.Result = result;
    session.header.IPlayed = played;
    session.header.ExcludedFromLibrary = excluded ? 1 : 0;
    ASSERT_TRUE(WriteGame(session, file.string()));
}

// A random game with variations, saved.
inline void SaveRandomGame(Session& session, std::mt19937& random,
                           const std::filesystem::path& file, int moves) {
    StartGame(session, {});
    storage_test::GrowRandomTree(session, random, moves);
    SaveAs(session, file, static_cast<GameResult>(random() % 4),
           static_cast<PlayedAs>(random() % 3));
}

// The records of the open game the plain way: the walk of WalkPostOrderToDepth with the path
// replayed from the root (GoToNode) for every node.
inline std::vector<LibraryEntry> ReplayedPositions(Session& session, std::int32_t gameNumber,
                                                   int maxDepth) {
    std::vector<LibraryEntry> records;
    MoveNode* root = session.app.rootNode;
    WalkPostOrderToDepth(
        root,
        [&](MoveNode& node) {
            if (&node == root) return;
            GoToNode(session, node, false);
            records.push_back({gameNumber, node.IsGameMove ? node.Id : -node.Id,
                               ComputeLibraryKey(session.position).Packed()});
        },
        maxDepth);
    return records;
}

inline std::vector<LibraryEntry> DecodePositions(const std::string& bytes) {
    std::vector<LibraryEntry> records;
    for (std::size_t at = 0; at + kPositionRecordSize <= bytes.size(); at += kPositionRecordSize)
        records.push_back(DecodePositionRecord(bytes.data() + at));
    return records;
}

inline std::vector<GameRecord> DecodeGames(const std::string& bytes) {
    std::vector<GameRecord> records;
    for (std::size_t at = 0; at + kGameRecordSize <= bytes.size(); at += kGameRecordSize) {
        auto record = DecodeGameRecord(std::string_view(bytes).substr(at, kGameRecordSize));
        EXPECT_TRUE(record.has_value());
        if (record) records.push_back(*record);
    }
    return records;
}

}  // namespace qor::library_test

namespace qor {
inline std::ostream& operator<<(std::ostream& out, const LibraryEntry& e) {
    return out << e.gameNumber << "/" << e.nodeId << "/" << std::hex << e.key << std::dec;
}
}  // namespace qor
