// What an annotator marks on a move besides its comment: the numeric annotation glyphs
// ("$1" is "!", "$14" is "+="), and the arrows and coloured squares to draw on the board
// when the move is shown. Kept beside the comment; the game file writes them as commands at
// the start of the comment field (see game/comment_marks.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace qor {

struct MoveMarks {
    static constexpr std::size_t kMostNags = 8;
    static constexpr std::size_t kMostArrows = 32;
    static constexpr std::size_t kMostSquares = 64;

    // In the order given, 1 to 255 each; 0 after the last.
    std::array<std::uint8_t, kMostNags> nags{};
    std::string arrows;   // "Ga2a8,Re1e2": a colour letter, the square from, the square to
    std::string squares;  // "Ga8,Rd4": a colour letter and the square

    std::size_t NagCount() const {
        return static_cast<std::size_t>(std::find(nags.begin(), nags.end(), 0) - nags.begin());
    }
    bool HasNag(int nag) const {
        return nag > 0 && std::find(nags.begin(), nags.end(), nag) != nags.end();
    }
    // Adds a glyph after the others; false when it is no glyph (0 or above 255), already
    // there, or there is no room left.
    bool AddNag(int nag) {
        if (nag < 1 || nag > 255 || HasNag(nag)) return false;
        const std::size_t count = NagCount();
        if (count == kMostNags) return false;
        nags[count] = static_cast<std::uint8_t>(nag);
        return true;
    }
    // Takes out every glyph for which drop(nag) holds; the others keep their order.
    template <typename Predicate>
    void RemoveNags(Predicate drop) {
        std::array<std::uint8_t, kMostNags> kept{};
        std::size_t count = 0;
        for (std::uint8_t nag : nags) {
            if (nag != 0 && !drop(static_cast<int>(nag))) kept[count++] = nag;
        }
        nags = kept;
    }
    bool Empty() const { return nags[0] == 0 && arrows.empty() && squares.empty(); }
    bool DrawsAnything() const { return !arrows.empty() || !squares.empty(); }

    friend bool operator==(const MoveMarks&, const MoveMarks&) = default;
};

}  // namespace qor
