// The legal moves of the current position as texts: the long list holds the entries
// (marker, blank, long form), the short list the same moves in short algebraic form.
#pragma once

#include <string>
#include <vector>

namespace qor {

// Marker of an entry whose move has no node yet: the non-breaking space of Windows-1252.
inline constexpr char kNewMoveMarker = static_cast<char>(160);

struct LegalMoveList {
    std::vector<std::string> longList;
    std::vector<std::string> shortList;
    // The short list is the full list, not narrowed by the piece filter of the move entry.
    bool isFullList = true;
};

}  // namespace qor
