#include "interchange/folder_export.h"

#include <fstream>

#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/pgn_encoding.h"
#include "interchange/separate_game.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr int kSkippedFields = 7;

// The result and "I played" letters: the header line after its seventh field separator, up
// to the next one.
std::optional<std::string> ResultLetters(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    std::size_t at = 0;
    for (int i = 0; i < kSkippedFields; ++i) {
        at = line.find(kFieldSeparator, at);
        if (at == std::string::npos) return std::nullopt;
        ++at;
    }
    std::string letters = line.substr(at, line.find(kFieldSeparator, at) - at);
    if (!letters.empty() && letters.back() == '\r') letters.pop_back();
    return letters;
}

int GameLinePlies(const Session& game) {
    int plies = 0;
    for (const MoveNode* node = NextGameChild(*game.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        ++plies;
    return plies;
}

}  // namespace

std::vector<ExportListItem> ExportList(const std::filesystem::path& folder, bool myGamesOnly,
                                       bool completedOnly) {
    std::vector<ExportListItem> items;
    for (const std::filesystem::path& file : FilesWithExtension(folder, ".qor")) {
        const std::optional<std::string> letters = ResultLetters(file);
        bool selected = letters.has_value();
        if (letters && myGamesOnly && letters->find('-') != std::string::npos) selected = false;
        if (letters && completedOnly && letters->find('U') != std::string::npos) selected = false;
        items.push_back({file.filename().string(), selected, letters.has_value()});
    }
    return items;
}

std::string ExportedGameText(const Session& game, bool suppressComment, const std::string& eco,
                             bool variations, bool ccsnt) {
    GameText text = GameTextOf(game);
    GameHeader header = game.header;
    if (suppressComment) header.Comment = "?";
    text.header = &header;
    TextOptions options;
    options.pgn = true;
    options.comments = false;
    options.eco = eco;
    options.variations = variations;
    options.ccsnt = ccsnt;
    return RenderGameText(text, TextStyle::Newlines, options);
}

FolderExportOutcome ExportFolderToPgn(const FolderExportRequest& request) {
    FolderExportOutcome outcome;
    std::string pgn;
    for (const std::string& name : request.names) {
        SeparateGame game;
        Session& session = game.session;
        const std::filesystem::path file = request.folder / name;
        session.app.gameFileName = file.string();
        // Every move is read and checked, of games excluded from the library too; the text
        // is rendered from the tree, so the game line is not played on the board.
        if (file.string().size() > decltype(AppState::gameFileName)::Capacity() ||
            !LoadWholeGame(session)) {
            outcome.unreadable.push_back(name);
            continue;
        }
        const std::string eco = request.classify ? request.classify(session) : std::string();
        pgn += Utf8FromWindows1252Text(ExportedGameText(session, request.suppressComment, eco,
                                                        request.variations, request.ccsnt));
        ++outcome.games;
        outcome.plies += GameLinePlies(session);
    }
    if (!ReplaceFileContents(request.output, pgn, std::nullopt, &outcome.reason)) {
        outcome.message = "Cannot write " + request.output.string();
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace qor
