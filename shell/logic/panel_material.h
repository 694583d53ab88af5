// The material difference panel DifferPanel (toolbar button Differ): the pieces one side
// has more of than the other, as pictures in the image DifferTable.
//
// The window fills DifferTable (384 x 96) with the "light" picture in two rows of eight,
// then draws each picture of MaterialDifferenceTable at its place, shows and enables the
// panel. DifferCancel or a click on the panel or the table hides and disables it and gives
// CommentMemo the focus.
#pragma once

#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kDifferCaption = "Mat\xe9riel Difference";
inline constexpr int kDifferHelpTopic = 25;
inline constexpr int kDifferTableWidth = 384;
inline constexpr int kDifferTableHeight = 96;
inline constexpr int kDifferLightPicture = 24;

struct MaterialPicture {
    int picture = 24;  // index in the board picture set: the light-square picture of a piece
    int x = 0;         // top-left corner in DifferTable
    int y = 0;
    bool operator==(const MaterialPicture&) const = default;
};

// For queens, rooks, knights, bishops and pawns in this order, as many pictures as one side
// has pieces of that kind more than the other, White's or Black's. They go 48 pixels apart
// along the lower row from the left, then along the upper row; a seventeenth and later one
// start again at the left of the upper row. The board is the one shown: the set-up board in
// set-up mode, otherwise the position.
std::vector<MaterialPicture> MaterialDifferenceTable(const Session& session);

}  // namespace qor
