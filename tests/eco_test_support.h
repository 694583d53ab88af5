// Shared pieces of the ECO tests: games played into a session of their own, the keys of the
// positions they reach, and small tables written as the two files' bytes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "core/refresh.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "library/library_key.h"

namespace qor::eco_test {

// A game of its own: the moves (short algebraic, as qor reads them) played from the initial
// position or from a FEN.
class Game {
  public:
    explicit Game(std::vector<std::string> moves, std::optional<std::string> fen = std::nullopt)
        : tool_(std::make_unique<cli::ToolSession>(messages_)) {
        EXPECT_TRUE(cli::SetUpGame(session(), {std::move(fen), std::move(moves)}))
            << messages_.str();
    }
    Session& session() { return tool_->session; }
    EcoClassification Classify(const EcoTable& table) {
        return ClassifyOpening(table, *session().app.rootNode, StartPosition(session()));
    }

  private:
    std::ostringstream messages_;
    std::unique_ptr<cli::ToolSession> tool_;
};

inline LibraryKey KeyAfter(std::vector<std::string> moves,
                           std::optional<std::string> fen = std::nullopt) {
    Game game(std::move(moves), std::move(fen));
    return ComputeLibraryKey(game.session().position);
}

// One line of a table: its ECO.dat line and the key of its ECO.lib record.
struct Line {
    std::string text;  // "1,0,C201King's Pawn"
    LibraryKey key;
};

inline std::string DatBytes(const std::vector<Line>& lines) {
    std::string bytes;
    for (const Line& line : lines)
        bytes += line.text + "\r\n";
    return bytes;
}

inline std::string LibBytes(const std::vector<Line>& lines) {
    std::string bytes;
    for (const Line& line : lines)
        bytes += EcoRecordBytes(line.key);
    return bytes;
}

// The table of the lines, with a closing line that takes no part in matching.
inline EcoTable TableOf(std::vector<Line> lines) {
    lines.push_back({"999,0,0end of table", LibraryKey{}});
    auto table = ParseEcoTable(DatBytes(lines), LibBytes(lines));
    EXPECT_TRUE(table.has_value());
    return table ? std::move(*table) : EcoTable{};
}

}  // namespace qor::eco_test
