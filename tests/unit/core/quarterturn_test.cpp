#include "core/quarterturn.h"

#include "core/picturesource.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

namespace {

using core::PictureSource;

// Where the stored corners go under an orientation (mirror, flip, then a quarter turn
// clockwise): the stored picture's top-left and top-right corners as upright corners,
// numbered clockwise from the top-left (0 top-left, 1 top-right, 2 bottom-right, 3
// bottom-left).
struct Corners {
    int topLeft;
    int topRight;
};

Corners cornersOf(unsigned orientation)
{
    int tl = 0;
    int tr = 1;
    const auto mirrored = [](int c) { return c == 0 ? 1 : c == 1 ? 0 : c == 2 ? 3 : 2; };
    const auto flipped = [](int c) { return 3 - c; };
    if (orientation & PictureSource::Mirror) {
        tl = mirrored(tl);
        tr = mirrored(tr);
    }
    if (orientation & PictureSource::Flip) {
        tl = flipped(tl);
        tr = flipped(tr);
    }
    if (orientation & PictureSource::QuarterTurn) {
        tl = (tl + 1) % 4;
        tr = (tr + 1) % 4;
    }
    return {tl, tr};
}

struct TurnRow {
    unsigned orientation;
    int turns;
};

std::ostream &operator<<(std::ostream &out, const TurnRow &row)
{
    return out << "orientation" << row.orientation << "_turns" << row.turns;
}

class QuarterTurns : public ::testing::TestWithParam<TurnRow> {};

// Every stored orientation turned by every number of turns, either way, takes the
// stored corners that many places further clockwise.
TEST_P(QuarterTurns, TurnTheUprightPictureClockwise)
{
    const TurnRow &row = GetParam();
    const Corners before = cornersOf(row.orientation);
    const Corners after = cornersOf(core::turnedOrientation(row.orientation, row.turns));
    const int n = core::wholeTurns(row.turns);
    EXPECT_EQ(after.topLeft, (before.topLeft + n) % 4);
    EXPECT_EQ(after.topRight, (before.topRight + n) % 4);
}

std::vector<TurnRow> turnRows()
{
    std::vector<TurnRow> rows;
    for (unsigned orientation = 0; orientation < 8; ++orientation) {
        for (int turns : {0, 1, 2, 3, -1, 5})
            rows.push_back({orientation, turns});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(All, QuarterTurns, ::testing::ValuesIn(turnRows()), rownames::printed);

TEST(QuarterTurns, SwapTheSizeByAnOddNumber)
{
    EXPECT_EQ(core::turnedSize(4000, 3000, 1).width, 3000);
    EXPECT_EQ(core::turnedSize(4000, 3000, 1).height, 4000);
    EXPECT_EQ(core::turnedSize(4000, 3000, 2).width, 4000);
    EXPECT_EQ(core::turnedSize(4000, 3000, -1).width, 3000);
    EXPECT_EQ(core::turnedSize(4000, 3000, 4).height, 3000);
    EXPECT_EQ(core::wholeTurns(-1), 3);
    EXPECT_EQ(core::wholeTurns(7), 3);
}

} // namespace
