/*
 * Checks engine::placeImage against a table of windowed and full-screen cases and one case with
 * unequal twips-per-pixel factors. Each row gives the view in twips, the screen in pixels, the
 * picture in pixels and a display mode. It also gives the expected slot rectangle in twips and
 * whether the picture stays at its natural size. The table test converts pixel sizes to twips
 * before the call, so every expected value is in twips.
 */
#include "engine/placement.h"

#include <gtest/gtest.h>

using engine::FitInput;
using engine::ViewKind;

namespace {

struct PlaceRow {
    const char *name;
    ViewKind kind;
    double viewW, viewH;
    int screenW, screenH;
    // mode is cast straight to core::DisplayMode; the row names end in A, B or C for 0, 1 and 2.
    int w, h, mode;
    double left, top, width, height;
    bool natural;
};

class Placement : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(Placement, PlacesSlot)
{
    const PlaceRow &row = GetParam();
    FitInput in;
    in.kind = row.kind;
    in.mode = core::DisplayMode(row.mode);
    // The table works at 15 twips a pixel on both axes, so a 1600-pixel width becomes 24000 twips.
    in.pictureW = row.w * 15.0;
    in.pictureH = row.h * 15.0;
    in.view = {row.viewW, row.viewH};
    in.screenW = row.screenW;
    in.screenH = row.screenH;
    const engine::SlotPlace p = engine::placeImage(in);
    EXPECT_DOUBLE_EQ(p.left, row.left);
    EXPECT_DOUBLE_EQ(p.top, row.top);
    EXPECT_DOUBLE_EQ(p.width, row.width);
    EXPECT_DOUBLE_EQ(p.height, row.height);
    EXPECT_EQ(p.natural, row.natural);
}

constexpr ViewKind W = ViewKind::Windowed;
constexpr ViewKind F = ViewKind::FullScreen;

const PlaceRow rows[] = {
    // Windowed display area 9000 x 6000 twips (600 x 400 pixels).
    {"w1600x1200_A", W, 9000, 6000, 1024, 768, 1600, 1200, 0, 500, 0, 8000, 6000, false},
    {"w1600x1200_B", W, 9000, 6000, 1024, 768, 1600, 1200, 1, 500, 0, 8000, 6000, false},
    {"w1600x1200_C", W, 9000, 6000, 1024, 768, 1600, 1200, 2, 0, -375, 9000, 6750, false},
    {"w400x300_A", W, 9000, 6000, 1024, 768, 400, 300, 0, 1500, 750, 6000, 4500, true},
    {"w400x300_B", W, 9000, 6000, 1024, 768, 400, 300, 1, 500, 0, 8000, 6000, false},
    {"w400x300_C", W, 9000, 6000, 1024, 768, 400, 300, 2, 0, -375, 9000, 6750, false},
    {"w1600x900_A", W, 9000, 6000, 1024, 768, 1600, 900, 0, 0, 469, 9000, 5062, false},
    {"w1600x900_B", W, 9000, 6000, 1024, 768, 1600, 900, 1, 0, 469, 9000, 5062, false},
    {"w1600x900_C", W, 9000, 6000, 1024, 768, 1600, 900, 2, -833.5, 0, 10667, 6000, false},
    {"w600x400_A_equalFits", W, 9000, 6000, 1024, 768, 600, 400, 0, 0, 0, 9000, 6000, true},
    {"w601x400_A_tooWide", W, 9000, 6000, 1024, 768, 601, 400, 0, 0, 5, 9000, 5990, false},
    // Full screen 1024 x 768 (15360 x 11520 twips): the axis is chosen against a fixed 4:3.
    {"f1600x1200_A", F, 15360, 11520, 1024, 768, 1600, 1200, 0, 0, 0, 15360, 11520, false},
    {"f1600x1200_B", F, 15360, 11520, 1024, 768, 1600, 1200, 1, 0, 0, 15360, 11520, false},
    {"f1600x1200_C", F, 15360, 11520, 1024, 768, 1600, 1200, 2, 0, 0, 15360, 11520, false},
    {"f800x600_A", F, 15360, 11520, 1024, 768, 800, 600, 0, 1680, 1260, 12000, 9000, true},
    {"f800x600_B", F, 15360, 11520, 1024, 768, 800, 600, 1, 0, 0, 15360, 11520, false},
    {"f800x600_C", F, 15360, 11520, 1024, 768, 800, 600, 2, 0, 0, 15360, 11520, false},
    {"f1600x900_A", F, 15360, 11520, 1024, 768, 1600, 900, 0, 0, 1440, 15360, 8640, false},
    {"f1600x900_B", F, 15360, 11520, 1024, 768, 1600, 900, 1, 0, 1440, 15360, 8640, false},
    {"f1600x900_C", F, 15360, 11520, 1024, 768, 1600, 900, 2, -2560, 0, 20480, 11520, false},
    {"f1025x768_A", F, 15360, 11520, 1024, 768, 1025, 768, 0, 0, 5.5, 15360, 11509, false},
    // A 1280 x 1024 screen still compares with 4:3.
    {"f1280_1300x1000_A", F, 19200, 15360, 1280, 1024, 1300, 1000, 0, -384, 0, 19968, 15360, false},
    {"f1280_1300x1000_B", F, 19200, 15360, 1280, 1024, 1300, 1000, 1, -384, 0, 19968, 15360, false},
    {"f1280_1300x1000_C", F, 19200, 15360, 1280, 1024, 1300, 1000, 2, 0, 295.5, 19200, 14769, false},
};

// Names each instance after its row, so every row name must stay a valid test name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Placement, ::testing::ValuesIn(rows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Placement, UnequalFactorsUseEachAxisOwnFactor)
{
    FitInput in;
    in.kind = ViewKind::Windowed;
    in.mode = core::DisplayMode::B;
    // tppX and tppY differ, so each picture extent is converted with its own axis factor.
    in.tppX = 15;
    in.tppY = 12;
    in.pictureW = 800 * 15.0;
    in.pictureH = 600 * 12.0;
    in.view = {9000, 4800};   // 600 x 400 pixels
    const engine::SlotPlace p = engine::placeImage(in);
    // r = 800/9000 - 600/4800 < 0: fit to height; W' = round(800 * (4800/7200) * 15) = 8000.
    EXPECT_DOUBLE_EQ(p.width, 8000);
    EXPECT_DOUBLE_EQ(p.height, 4800);
    // The fitted 8000 twips leave (9000 - 8000) / 2 = 500 on each side.
    EXPECT_DOUBLE_EQ(p.left, 500);
}

} // namespace
