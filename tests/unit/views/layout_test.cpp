/*
 * Checks the panel geometry computed for the windowed and full-screen views, which hot zone a
 * pointer x falls in between the two edges, and how a saved size above its limit is replaced by a
 * fallback. The parameterized tables name each case by its input through rownames::byText, so a
 * failing row shows its width, x or value in the test name.
 */
#include "views/layout.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

using namespace views;

namespace {

TEST(WindowedLayout, DefaultWindow)
{
    // At 6000 wide the panel is capped at 1815, and the list edge sits at 6000 − 1815 − 110 =
    // 4075. The area is 105 narrower and 390 shorter than the window.
    const PanelLayout l = windowedLayout(6000, 4500, FixedSizes{});
    EXPECT_DOUBLE_EQ(l.panelWidth, 1815);
    EXPECT_DOUBLE_EQ(l.dirTop, 300);
    EXPECT_DOUBLE_EQ(l.dirHeight, 3970);
    EXPECT_DOUBLE_EQ(l.buttonLeft, 4075);
    EXPECT_DOUBLE_EQ(l.buttonTop, 3605);
    EXPECT_DOUBLE_EQ(l.listHeight, 3595);
    EXPECT_DOUBLE_EQ(l.labelLeft, 1432.5);
    EXPECT_DOUBLE_EQ(l.labelTop, 1802.5);
    EXPECT_EQ(l.AreaW, 5895);
    EXPECT_EQ(l.AreaH, 4110);
    EXPECT_EQ(l.DirEdge, 1815);
    EXPECT_EQ(l.ListEdge, 4075);
}

// One window width with its expected panel width and two integer edges; ListEdge follows width −
// panel − 110, e.g. 4500 − 1500 − 110 = 2890.
struct PanelRow {
    double width;
    double panel;
    int DirEdge;
    int ListEdge;
};

class PanelWidthRule : public ::testing::TestWithParam<PanelRow> {};

TEST_P(PanelWidthRule, OneThirdUpTo1815)
{
    const PanelLayout l = windowedLayout(GetParam().width, 4500, FixedSizes{});
    EXPECT_DOUBLE_EQ(l.panelWidth, GetParam().panel);
    EXPECT_EQ(l.DirEdge, GetParam().DirEdge);
    EXPECT_EQ(l.ListEdge, GetParam().ListEdge);
}

// The 5444/5445 pair straddles the cap: a third of 5444 is still under 1815, while a third of 5445
// reaches it exactly.
const PanelRow panelRows[] = {
    {4500, 1500, 1500, 2890},
    {5444, 5444.0 / 3, 1815, 3519},   // 1814.67 rounds to 1815; 3519.33 to 3519
    {5445, 1815, 1815, 3520},
    {9000, 1815, 1815, 7075},
    {3000, 1000, 1000, 1890},
};

INSTANTIATE_TEST_SUITE_P(Table, PanelWidthRule, ::testing::ValuesIn(panelRows),
                         rownames::byText([](const PanelRow &r) { return r.width; }));

TEST(WindowedLayout, AreaAtTheMinimumHeight)
{
    EXPECT_EQ(windowedLayout(6000, MinimumHeight, FixedSizes{}).AreaH, 910);
}

// Exact halves go to the even neighbour, not always up: 5895.5 becomes 5896 and 4110.5 becomes
// 4110.
TEST(WindowedLayout, HalfTwipsRoundToEven)
{
    EXPECT_EQ(windowedLayout(6000.5, 4500.5, FixedSizes{}).AreaW, 5896);   // 5895.5
    EXPECT_EQ(windowedLayout(6001.5, 4500.5, FixedSizes{}).AreaH, 4110);   // 4110.5
}

TEST(FullScreenLayout, WorkedExample1024x768)
{
    const PanelLayout l = fullScreenLayout(15360, 11520, FixedSizes{});
    EXPECT_DOUBLE_EQ(l.buttonLeft, 13545);
    EXPECT_DOUBLE_EQ(l.buttonTop, 11025);
    EXPECT_DOUBLE_EQ(l.listHeight, 11045);
    EXPECT_DOUBLE_EQ(l.dirTop, 300);
    EXPECT_DOUBLE_EQ(l.dirHeight, 11220);
    EXPECT_DOUBLE_EQ(l.labelLeft, 6112.5);
    EXPECT_DOUBLE_EQ(l.labelTop, 5312.5);
    EXPECT_EQ(l.DirEdge, 1815);
    EXPECT_EQ(l.ListEdge, 13545);
}

TEST(FullScreenLayout, WideScreenEdgesBeyond16Bits)
{
    // Full screen puts the list edge 1815 from the right: 57600 − 1815 = 55785, which is above
    // 32767, the largest signed 16-bit value.
    const PanelLayout l = fullScreenLayout(3840 * 15, 2160 * 15, FixedSizes{});
    EXPECT_EQ(l.ListEdge, 57600 - 1815);
}

struct ZoneRow {
    long long x;
    Zone zone;
};

class HotZones : public ::testing::TestWithParam<ZoneRow> {};

TEST_P(HotZones, EdgesBelongToTheirZone)
{
    EXPECT_EQ(hotZone(GetParam().x, 1815, 4075), GetParam().zone);
}

// Both edges are inclusive: x equal to DirEdge is still Left, and x equal to ListEdge is already
// Right. Values beyond either end stay in the outer zones.
const ZoneRow zoneRows[] = {
    {-100, Zone::Left}, {0, Zone::Left},      {1815, Zone::Left},   {1816, Zone::Middle},
    {4074, Zone::Middle}, {4075, Zone::Right}, {40000, Zone::Right},
};

INSTANTIATE_TEST_SUITE_P(Table, HotZones, ::testing::ValuesIn(zoneRows),
                         rownames::byText([](const ZoneRow &r) { return r.x; }));

struct GeometryRow {
    double value, limit, fallback, expected;
};

class GeometryValidation : public ::testing::TestWithParam<GeometryRow> {};

TEST_P(GeometryValidation, AboveTheLimitFallsBack)
{
    const GeometryRow &r = GetParam();
    EXPECT_DOUBLE_EQ(validatedGeometry(r.value, r.limit, r.fallback), r.expected);
}

// A value equal to the limit is kept, and only one above it is replaced. The fallback may be 0,
// and −2000, being under its limit, is returned unchanged.
const GeometryRow geometryRows[] = {
    {15360, 15360, 6000, 15360}, {15361, 15360, 6000, 6000}, {15361, 15360, 0, 0},
    {-2000, 11520, 0, -2000},    {11520, 11520, 4500, 11520},
};

INSTANTIATE_TEST_SUITE_P(Table, GeometryValidation, ::testing::ValuesIn(geometryRows),
                         rownames::byText([](const GeometryRow &r) { return rownames::text(r.value, "_of_", r.limit); }));

} // namespace
