#include <gtest/gtest.h>

#include "core/movegen.h"

namespace qor {
namespace {

TEST(Perft, InitialPositionShallow) {
    const Position start = InitialPosition();
    EXPECT_EQ(Perft(start, 1), 20u);
    EXPECT_EQ(Perft(start, 2), 400u);
    EXPECT_EQ(Perft(start, 3), 8902u);
}

}  // namespace
}  // namespace qor
