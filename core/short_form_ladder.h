// The one ladder by which a short form names its move: the least of the from-square that
// tells the move apart from every other legal move of a like piece to the same square with
// the same separator. Rungs: 0 nothing, 1 the file, 2 the rank, 3 the whole square; a pawn
// capture always keeps its file. Promotions and castlings stand outside the ladder (a
// promotion names the pawn by its to-square, or its file when it captures; a castling keeps
// its long form). The texts of the move list and the moves of a generated list both climb it.
#pragma once

namespace qor::short_form {

inline constexpr int kNoSquare = 0;
inline constexpr int kFile = 1;
inline constexpr int kRank = 2;
inline constexpr int kWholeSquare = 3;

// The first rung at which count(rung) (the moves that rung's text could mean) is at most one;
// the whole square when none is.
template <class Count>
int Rung(bool pawnCapture, Count count) {
    for (int rung = pawnCapture ? kFile : kNoSquare; rung < kWholeSquare; ++rung)
        if (count(rung) <= 1) return rung;
    return kWholeSquare;
}

inline constexpr bool KeepsFile(int rung) {
    return rung == kFile || rung == kWholeSquare;
}
inline constexpr bool KeepsRank(int rung) {
    return rung == kRank || rung == kWholeSquare;
}

}  // namespace qor::short_form
