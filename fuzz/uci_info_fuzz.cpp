// What an engine prints, read as the analysis reads it: every line as an "info" line and as
// a "bestmove", and every pv checked against our rules from one of a few positions.
//
// No exception may come out of it; the pv holds only words shaped as moves, no more than
// kept; the moves that pass the check are legal one after another, and the check stops
// exactly at the first one that is not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "core/movegen.h"
#include "core/position_codes.h"
#include "engine/analysis_line.h"
#include "engine/uci_info.h"
#include "fuzz/fuzz_harness.h"
#include "support/fen_position.h"

namespace {

using namespace qor;
using fuzz::Finding;
using namespace qor::engine;

const Position& StartFor(unsigned char choice) {
    static const Position positions[] = {
        InitialPosition(),
        testing::PositionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"),
        testing::PositionFromFen("r1n1k3/1P6/8/8/8/8/6p1/4K2R b K - 0 1"),
        testing::PositionFromFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"),
    };
    return positions[choice % 4];
}

void CheckLineMoves(const Position& start, const std::vector<std::string>& pv) {
    const CheckedLine line = CheckEngineMoves(start, pv);
    if (line.moves.size() > pv.size()) Finding("more moves checked than sent");
    if (line.moves.size() < pv.size() && line.illegalMove != pv[line.moves.size()])
        Finding("the check stopped before a legal move");
    if (line.moves.size() == pv.size() && !line.illegalMove.empty())
        Finding("an illegal move named where all were legal");
    Position at = start;
    for (const LineMove& move : line.moves) {
        bool legal = false;
        for (const LegalMove& candidate : GenerateLegalMoves(at))
            legal = legal || candidate.move == move.move;
        if (!legal) Finding("an illegal move passed the check: " + move.uci);
        ApplyMove(at, move.move, 0);
    }
    if (!(at == line.end)) Finding("the end position is not where the moves lead");
}

void Run(std::string_view text) {
    const unsigned char choice = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
    const Position& start = StartFor(choice);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        if (const std::optional<InfoLine> info = ParseInfoLine(line)) {
            if (info->pv.size() > kMaxPvMoves) Finding("pv longer than kept");
            for (const std::string& word : info->pv)
                if (!LooksLikeUciMove(word)) Finding("pv word is no move: " + word);
            if (info->multiPv && *info->multiPv < 1) Finding("multipv below 1");
            if (info->score) {
                EngineLine engineLine;
                engineLine.score = *info->score;
                engineLine.pv = info->pv;
                const AnalysisLine checked = CheckLine(engineLine, start);
                (void)ScoreText(checked.whiteScore);
                (void)LineComment(checked, "Fuzz");
            }
            CheckLineMoves(start, info->pv);
        }
        if (const std::optional<BestMove> best = ParseBestMoveLine(line)) {
            if (best->move.empty()) Finding("bestmove without its move");
            (void)CheckBestMove(*best, start);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        Run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception& error) {
        Finding(std::string("exception: ") + error.what());
    }
    return 0;
}
