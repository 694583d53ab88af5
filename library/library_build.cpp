#include "library/library_build.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "library/hash_side_file.h"
#include "library/library_key.h"
#include "library/library_switch.h"
#include "library/position_hash.h"
#include "library/position_library.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// One node whose children are being walked, with the position before its move.
struct WalkFrame {
    const MoveNode* node;
    const MoveNode* firstChild;
    const MoveNode* nextChild;
    int depth;
    Position before;
};

void MakeMove(Session& session, const MoveNode& node, std::string& entry) {
    entry.assign(node.IsGameMove ? "* " : "? ");
    entry += node.LongMove.View();
    ApplyMove(session.position, DecodeLongMove(session, entry), node.Parent->Id);
}

std::string StartFolderOf(const fs::path& folder) {
    std::error_code error;
    std::string text = fs::absolute(folder, error).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

void CollectGamePositions(Session& session, std::int32_t gameNumber, int maxDepth,
                          std::vector<LibraryEntry>& out, std::vector<std::uint64_t>* hashes) {
    const MoveNode* root = session.app.rootNode;
    if (root == nullptr) return;
    GoToStart(session);
    std::vector<WalkFrame> stack;
    // A depth far beyond any game must not reserve for levels that never come.
    stack.reserve(static_cast<std::size_t>(std::clamp(maxDepth, 0, 256)) + 1);
    auto open = [maxDepth](const MoveNode* node, int depth) {
        const MoveNode* first = depth < maxDepth ? node->FirstChild : nullptr;
        return WalkFrame{node, first, first, depth, {}};
    };
    stack.push_back(open(root, 0));
    std::string entry;
    while (!stack.empty()) {
        WalkFrame& top = stack.back();
        if (top.nextChild == nullptr) {
            if (top.node != root) {
                const std::int32_t id = top.node->IsGameMove ? top.node->Id : -top.node->Id;
                out.push_back({gameNumber, id, ComputeLibraryKey(session.position).Packed()});
                if (hashes != nullptr) hashes->push_back(PositionHash(session.position));
                session.position = top.before;  // takes the move back
            }
            stack.pop_back();
            continue;
        }
        const MoveNode* child = top.nextChild;
        const MoveNode* sibling = child->NextSibling;
        top.nextChild = sibling == top.firstChild ? nullptr : sibling;
        WalkFrame frame = open(child, top.depth + 1);
        frame.before = session.position;
        MakeMove(session, *child, entry);
        stack.push_back(frame);  // invalidates top
    }
}

std::unordered_map<std::int32_t, std::uint64_t> ReplayedNodeHashes(const std::string& path) {
    std::unordered_map<std::int32_t, std::uint64_t> byNode;
    HeadlessPlatform quiet;
    Session session(quiet);
    if (path.size() > decltype(AppState::gameFileName)::Capacity()) return byNode;
    session.app.refreshSuspended = true;
    session.app.gameFileName = path;
    if (!LoadGame(session, false)) return byNode;
    std::vector<LibraryEntry> entries;
    std::vector<std::uint64_t> hashes;
    try {
        // Every depth: the library's depth is not known here, and the walk is cheap.
        CollectGamePositions(session, 1, std::numeric_limits<int>::max(), entries, &hashes);
    } catch (const FatalError&) {
        return byNode;
    }
    byNode.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        byNode.emplace(entries[i].nodeId, hashes[i]);
    return byNode;
}

std::string LibraryCreatedMessage(int games, std::int64_t positions) {
    return LibraryInformation(games, positions) + "  Reload RIDUzure";
}

LibraryCreationOutcome CreateLibrary(Session& session, const LibraryCreation& request) {
    AppState& app = session.app;
    LibraryCreationOutcome outcome;
    const std::string start = StartFolderOf(request.startFolder);
    const fs::path startPath = PathFromName(start);
    const int maxDepth = request.depth - 1;

    NewGame(session, true);
    RebuildLegalMoves(session);

    ScanGameFiles(session, startPath, [&outcome](const fs::path&) { ++outcome.filesFound; });

    std::string games;
    std::string positions;
    positions.reserve(static_cast<std::size_t>(outcome.filesFound) *
                      static_cast<std::size_t>(std::clamp(maxDepth, 0, 64)) * kPositionRecordSize);
    std::vector<LibraryEntry> gameEntries;
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint64_t> gameHashes;
    int processed = 0;
    if (request.gauge) request.gauge(0);

    auto leaveOut = [&outcome](const std::string& path, std::string_view reason) {
        outcome.memoLines.push_back({"Excluding " + path + " (" + std::string(reason) + ")", true});
        ++outcome.failures;
    };

    // Entries named like game files that are none are named, as files that cannot be read.
    OddEntries odd;
    odd.visitor = [&leaveOut](const fs::path& entry, std::string_view what) {
        leaveOut(entry.string(), what);
    };
    ScanGameFiles(
        session, startPath,
        [&](const fs::path& file) {
            const std::string path = file.string();
            app.refreshSuspended = true;
            NewGame(session, false);
            ++processed;
            // The reader takes the name from gameFileName, which holds what the system opens.
            const bool fits = path.size() <= decltype(AppState::gameFileName)::Capacity();
            app.gameFileName = path;
            if (!fits) {
                leaveOut(path, "its name is too long");
            } else if (!LoadGame(session, false)) {
                leaveOut(path, "it cannot be read");
            } else if (session.header.ExcludedFromLibrary) {
                outcome.memoLines.push_back({"Excluding " + path, false});
            } else {
                const std::string relative = file.lexically_relative(startPath).string();
                const std::string text =
                    MakeGameText(relative.empty() ? path : relative, session.header.Result,
                                 session.header.IPlayed);
                gameEntries.clear();
                gameHashes.clear();
                bool played = text.size() <= kGameTextCapacity;
                if (played) {
                    try {
                        CollectGamePositions(session, outcome.gamesIncluded + 1, maxDepth,
                                             gameEntries, &gameHashes);
                    } catch (const FatalError&) {
                        played = false;
                    }
                }
                if (text.size() > kGameTextCapacity) {
                    leaveOut(path, "its path is too long for the library");
                } else if (!played) {
                    leaveOut(path, "a stored move cannot be played");
                } else {
                    GameRecord record;
                    record.text = text;
                    const std::optional<DateTime> time =
                        session.platform.FileModificationTime(file);
                    record.modificationTime = time ? DosDateTime(*time) : 0;
                    const auto bytes = EncodeGameRecord(record);
                    games.append(bytes.data(), bytes.size());
                    ++outcome.gamesIncluded;
                    for (const LibraryEntry& entry : gameEntries)
                        AppendPositionRecord(positions, entry);
                    hashes.insert(hashes.end(), gameHashes.begin(), gameHashes.end());
                    outcome.positions += static_cast<std::int64_t>(gameEntries.size());
                }
            }
            app.modified = false;
            if (request.gauge && outcome.filesFound != 0)
                request.gauge(processed * 100 / outcome.filesFound);
        },
        &odd);

    app.refreshSuspended = false;
    NewGame(session, false);
    app.gameFileName = "";

    Checksum64 binding;
    binding.Add(games);
    binding.Add(positions);
    const std::string side = EncodeHashSideFile(binding.Value(), hashes);
    std::string failure;
    {
        const LibraryFolderLock lock(startPath, true);
        failure = ReplaceLibraryFiles(startPath, games, positions, side);
    }
    if (!failure.empty()) {
        outcome.message = failure;
    } else {
        outcome.written = true;
        outcome.message = LibraryCreatedMessage(outcome.gamesIncluded, outcome.positions);
    }
    return outcome;
}

}  // namespace qor
