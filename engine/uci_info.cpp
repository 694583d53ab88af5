/*
 * Turns single lines of engine output into InfoLine and BestMove values, and scores into text for
 * display. Words cuts a line into views, and the two parsers walk these by keyword, leaving a
 * field empty when its value does not read as a number. The views point into the caller's text, so
 * the parsers copy what they keep into strings. FromWhitesSide turns a score to the point of view
 * that ScoreText writes. No state is kept between calls.
 */
#include "engine/uci_info.h"

#include <charconv>
#include <limits>

namespace qor::engine {

namespace {

// A whole word as a number of the type, or nothing (a sign, a fraction or an overflow).
template <class Number>
std::optional<Number> NumberOf(std::string_view word) {
    Number value{};
    const char* end = word.data() + word.size();
    // from_chars takes no leading blank or plus sign, and a minus only for signed types: "-35"
    // reads as an int but not as a std::uint64_t. The test against end refuses "12x", where
    // reading stops at the x.
    const auto [at, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    return value;
}

// For fields where a negative number has no meaning, such as a depth; scores use NumberOf directly
// and keep their sign.
std::optional<int> CountOf(std::string_view word) {
    const std::optional<int> value = NumberOf<int>(word);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

bool IsFile(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRank(char c) {
    return c >= '1' && c <= '8';
}

// The text after "string" is for showing; a few hundred characters say all it can.
constexpr std::size_t kMaxTextLength = 200;

}  // namespace

EngineScore FromWhitesSide(const EngineScore& score, Colour sideToMove) {
    if (sideToMove == Colour::White) return score;
    EngineScore white = score;
    // The one count without a negative (an engine's nonsense) stays the most negative.
    white.value = score.value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                 : -score.value;
    // Negating turns an inequality round: at least 35 for Black is at most -35 for White. Both
    // tests read score.bound, because testing white.bound would let the second line undo the
    // first.
    if (score.bound == EngineScore::Bound::Lower) white.bound = EngineScore::Bound::Upper;
    if (score.bound == EngineScore::Bound::Upper) white.bound = EngineScore::Bound::Lower;
    return white;
}

std::string ScoreText(const EngineScore& whiteScore) {
    std::string text;
    if (whiteScore.bound == EngineScore::Bound::Lower) text = ">=";
    if (whiteScore.bound == EngineScore::Bound::Upper) text = "<=";
    // Mate counts carry only the minus that to_string writes, so 3 gives "#3" and -2 gives "#-2".
    if (whiteScore.unit == EngineScore::Unit::MateIn) {
        return text + "#" + std::to_string(whiteScore.value);
    }
    // Worked in 64 bits so that the most negative centipawn count has a magnitude too.
    const long long value = whiteScore.value;
    const long long magnitude = value < 0 ? -value : value;
    // The sign is written apart from the digits, since -35 / 100 is 0 and would lose it. For -120
    // the parts are "-", "1" and "20"; for 5 the fraction "5" gets a leading zero, giving "+0.05";
    // zero has no sign.
    const std::string fraction = std::to_string(magnitude % 100);
    text += value > 0 ? "+" : value < 0 ? "-" : "";
    text += std::to_string(magnitude / 100) + "." + (fraction.size() < 2 ? "0" : "") + fraction;
    return text;
}

// The views are valid only as long as the text behind line, and the parsers use their addresses to
// find offsets in it. Line ends count as separators, so "readyok\r" still gives the word
// "readyok". A blank line gives no words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t\r\n", start);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Checks the shape only, not whether the move is legal. The length is tested first, so the
// indexing stays inside the word. "0000" and capital promotion letters are refused.
bool LooksLikeUciMove(std::string_view word) {
    if (word.size() != 4 && word.size() != 5) return false;
    if (!IsFile(word[0]) || !IsRank(word[1]) || !IsFile(word[2]) || !IsRank(word[3])) return false;
    if (word.size() == 4) return true;
    switch (word[4]) {
        case 'q':
        case 'r':
        case 'b':
        case 'n':
            return true;
        default:
            return false;
    }
}

std::optional<InfoLine> ParseInfoLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0] != "info") return std::nullopt;

    InfoLine info;
    std::size_t i = 1;
    // The value after a keyword, taken only when it reads as one: a keyword without its
    // number leaves the next keyword to be read as such.
    auto countAfter = [&](std::optional<int>& field) {
        // With "depth seldepth 20" the word after "depth" is no count, so only one word is passed
        // and "seldepth" is read next with its 20.
        if (i + 1 < words.size()) {
            if (const std::optional<int> value = CountOf(words[i + 1])) {
                field = value;
                ++i;
            }
        }
        ++i;
    };
    auto bigCountAfter = [&](std::optional<std::uint64_t>& field) {
        if (i + 1 < words.size()) {
            if (const auto value = NumberOf<std::uint64_t>(words[i + 1])) {
                field = value;
                ++i;
            }
        }
        ++i;
    };

    // Each branch moves i forward or leaves the loop, which is what makes it end on any input; a
    // new branch must do the same.
    while (i < words.size()) {
        const std::string_view key = words[i];
        if (key == "depth") {
            countAfter(info.depth);
        } else if (key == "seldepth") {
            countAfter(info.selectiveDepth);
        } else if (key == "multipv") {
            countAfter(info.multiPv);
            // Lines are numbered from 1, so 0 is treated as not given.
            if (info.multiPv == 0) info.multiPv.reset();
        } else if (key == "nodes") {
            bigCountAfter(info.nodes);
        } else if (key == "nps") {
            bigCountAfter(info.nodesPerSecond);
        } else if (key == "time") {
            bigCountAfter(info.timeMs);
        } else if (key == "score") {
            ++i;
            std::optional<EngineScore> score;
            // The bound may stand before or after the value, so it is collected apart and joined
            // to the score at the end. "cp 35 lowerbound" gives 35 with Lower; a bound without a
            // value gives no score.
            EngineScore::Bound bound = EngineScore::Bound::Exact;
            while (i < words.size()) {
                const std::string_view word = words[i];
                if ((word == "cp" || word == "mate") && i + 1 < words.size()) {
                    const std::optional<int> value = NumberOf<int>(words[i + 1]);
                    // i still points at "cp" or "mate", so the outer loop goes on from there.
                    if (!value) break;
                    score = EngineScore{
                        word == "cp" ? EngineScore::Unit::Centipawns : EngineScore::Unit::MateIn,
                        *value, EngineScore::Bound::Exact};
                    i += 2;
                } else if (word == "lowerbound") {
                    bound = EngineScore::Bound::Lower;
                    ++i;
                } else if (word == "upperbound") {
                    bound = EngineScore::Bound::Upper;
                    ++i;
                } else {
                    break;
                }
            }
            if (score) {
                score->bound = bound;
                info.score = score;
            }
        } else if (key == "pv") {
            ++i;
            info.pv.clear();
            // The first word that is not shaped like a move ends the pv and is read as a keyword.
            // Moves past kMaxPvMoves are stepped over without being stored.
            while (i < words.size() && LooksLikeUciMove(words[i])) {
                if (info.pv.size() < kMaxPvMoves) info.pv.emplace_back(words[i]);
                ++i;
            }
        } else if (key == "string") {
            if (i + 1 < words.size()) {
                // Cut from the line itself to keep the blanks between the words. The text runs to
                // the end of the line, even over words like "depth", hence the break after it.
                const auto from = static_cast<std::size_t>(words[i + 1].data() - line.data());
                std::string_view rest = line.substr(from);
                while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n'))
                    rest.remove_suffix(1);
                info.text = std::string(rest.substr(0, kMaxTextLength));
            }
            break;
        } else {
            // Passes one word only; the value of an unknown keyword, such as the 120 of "hashfull
            // 120", is passed on the next round.
            ++i;
        }
    }
    return info;
}

std::optional<BestMove> ParseBestMoveLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 2 || words[0] != "bestmove") return std::nullopt;
    BestMove best;
    // The shape is not checked, so "(none)" comes through as it is; the cut at 16 characters
    // bounds what a broken engine can make us keep. A "ponder" without a move after it is ignored.
    best.move = std::string(words[1].substr(0, 16));
    if (words.size() >= 4 && words[2] == "ponder")
        best.ponder = std::string(words[3].substr(0, 16));
    return best;
}

}  // namespace qor::engine
