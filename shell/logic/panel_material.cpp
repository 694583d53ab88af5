/*
 * Counts the pieces on the shown board by code, then compares the colours kind by kind and lays
 * out one picture for each surplus piece. Kinds are not offset against each other, so a white
 * queen and two black rooks can appear together. Kings are counted but not compared.
 */
#include "shell/logic/panel_material.h"

#include <array>

#include "shell/logic/board_display.h"

namespace qor {

std::vector<MaterialPicture> MaterialDifferenceTable(const Session& session) {
    const Position& board = session.app.setUpMode ? session.setUp.board : session.position;
    std::array<int, 13> count{};
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            const PieceCode p = board.At(file, rank);
            if (p >= piece::Empty && p <= piece::BlackKing) ++count[p];
        }
    }

    std::vector<MaterialPicture> pictures;
    const PieceCode order[] = {piece::WhiteQueen, piece::WhiteRook, piece::WhiteKnight,
                               piece::WhiteBishop, piece::WhitePawn};
    for (const PieceCode white : order) {
        // Relies on each black code being six above the white code of the same kind.
        const auto black = static_cast<PieceCode>(white + 6);
        const int d = count[white] - count[black];
        const PieceCode more = d > 0 ? white : black;
        for (int i = 0; i < (d > 0 ? d : -d); ++i) {
            const int n = static_cast<int>(pictures.size());
            MaterialPicture picture;
            picture.picture = PictureIndex(more, false);
            if (n < 8) {
                picture.x = n * kSquareSize;
                picture.y = kSquareSize;
            } else {
                // The lower row ends at n = 7; n = 8 starts the upper row at x = 0, and n = 16
                // lands on that same place.
                picture.x = ((n - 8) % 8) * kSquareSize;
                picture.y = 0;
            }
            pictures.push_back(picture);
        }
    }
    return pictures;
}

}  // namespace qor
