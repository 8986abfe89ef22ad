#include "engine/zoom.h"

#include "core/constants.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Arrow;
using engine::Extent;
using engine::Point;
using engine::ZoomPlace;

namespace {

const double Root2 = std::sqrt(2.0);

// A view of 9000 x 6000 twips at 15 twips a pixel: 600 x 400 device pixels at ratio 1.
Extent viewAt(double ratio)
{
    return {600 * ratio, 400 * ratio};
}

struct StepRun {
    const char *name;
    double fit;
    double least;
    std::string presses;            // '+' in, '-' out
    std::vector<double> expected;   // the scale after each press
};

class ZoomSteps : public ::testing::TestWithParam<StepRun> {};

TEST_P(ZoomSteps, GoByRootTwoWithinTheBounds)
{
    const StepRun &run = GetParam();
    double scale = run.fit;
    for (size_t i = 0; i < run.presses.size(); ++i) {
        scale = run.presses[i] == '+' ? engine::zoomedIn(scale, run.fit)
                                      : engine::zoomedOut(scale, run.fit, run.least);
        EXPECT_NEAR(scale, run.expected[i], 1e-9) << "press " << i + 1;
    }
}

const StepRun stepRuns[] = {
    {"InFromAFitOfAQuarter", 0.25, 0.25, "+++++", {0.25 * Root2, 0.5, 0.5 * Root2, 1, Root2}},
    {"OutStopsAtTheFit", 0.25, 0.25, "+-+--", {0.25 * Root2, 0.25, 0.25 * Root2, 0.25, 0.25}},
    {"InStopsAt1600", 8, 8, "+++", {8 * Root2, 16, 16}},
    // A picture smaller than the view, stretched to a fit of 3, zooms out to 100 %.
    {"SmallPictureOutTo100", 3, 1, "-----+", {3 / Root2, 1.5, 1.5 / Root2, 1, 1, Root2}},
    // From below the fit (100 % of a small picture) a step in stops on the fit.
    {"InFromBelowStopsOnTheFit", 3, 1, "----++++", {3 / Root2, 1.5, 1.5 / Root2, 1, Root2, 2, 2 * Root2, 3}},
};

INSTANTIATE_TEST_SUITE_P(Runs, ZoomSteps, ::testing::ValuesIn(stepRuns),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ZoomLeast, IsTheFitUnlessTheWholePictureFitsAt100)
{
    const Extent view{600, 400};
    EXPECT_DOUBLE_EQ(engine::leastScale(0.25, {2400, 1600}, view), 0.25);
    EXPECT_DOUBLE_EQ(engine::leastScale(3.0, {200, 100}, view), 1.0);
    EXPECT_DOUBLE_EQ(engine::leastScale(1.0, {600, 400}, view), 1.0);
    // Covering the view (mode C) a long picture is larger than the view: its fit is the floor.
    EXPECT_DOUBLE_EQ(engine::leastScale(4.0, {3000, 100}, view), 4.0);
    EXPECT_DOUBLE_EQ(engine::fitScale({600, 400}, {2400, 1600}), 0.25);
}

// Zooming keeps the picture point under the pointer, at every ratio, as long as the
// bounds allow; where they do not, the picture meets the view's edge.
struct PointerRow {
    double ratio;
    int presses;          // + in, - out, from 100 % centred on the picture's middle
    double atX, atY;      // the pointer, as a fraction of the view
};

std::ostream &operator<<(std::ostream &out, const PointerRow &row)
{
    return out << "ratio" << row.ratio << "_presses" << row.presses << "_at" << row.atX << "x" << row.atY;
}

class ZoomAtPointer : public ::testing::TestWithParam<PointerRow> {};

TEST_P(ZoomAtPointer, KeepsThePicturePointUnderIt)
{
    const PointerRow &row = GetParam();
    const Extent picture{4000, 3000};
    const Extent view = viewAt(row.ratio);
    const double fit = engine::fitScale(view, picture);
    ZoomPlace place = engine::placedAtFraction(1.0, {0.5, 0.5}, picture, view);
    const Point at{row.atX * view.width, row.atY * view.height};
    const Point before = engine::picturePoint(place, at);
    for (int n = 0; n < std::abs(row.presses); ++n) {
        const double scale = row.presses > 0 ? engine::zoomedIn(place.scale, fit)
                                             : engine::zoomedOut(place.scale, fit, fit);
        place = engine::zoomedAt(place, scale, at, picture, view);
    }
    const Point after = engine::picturePoint(place, at);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
}

const PointerRow pointerRows[] = {
    {1, 1, 0.5, 0.5}, {1, 4, 0.1, 0.9}, {1, -2, 0.3, 0.2}, {1.5, 3, 0.8, 0.1},
    {1.5, -1, 0.0, 0.0}, {2, 8, 0.99, 0.5}, {2, -2, 0.25, 0.75}, {3, 2, 0.6, 0.4},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZoomAtPointer, ::testing::ValuesIn(pointerRows), rownames::printed);

TEST(ZoomAtPointer, ZoomingOutNearAnEdgeLeavesNoGap)
{
    const Extent picture{4000, 3000};
    const Extent view{600, 400};
    // 100 %, the picture's top-left corner in the view's: at 1/√2 of that around the
    // view's middle the corner would leave the view's edge.
    const ZoomPlace out = engine::zoomedAt({1.0, 0, 0}, 1 / Root2, {300, 200}, picture, view);
    EXPECT_DOUBLE_EQ(out.left, 0);
    EXPECT_DOUBLE_EQ(out.top, 0);
    // At the fit of 0.1 the picture is 400 x 300 in a 600 x 400 view: centred.
    const ZoomPlace fitted = engine::zoomedAt({1.0, -100, -900}, 0.1, {0, 0}, picture, view);
    EXPECT_DOUBLE_EQ(fitted.left, 100);
    EXPECT_DOUBLE_EQ(fitted.top, 50);
}

struct BoundRow {
    const char *name;
    ZoomPlace place;
    Extent picture;
    double left, top;   // expected
};

class ZoomBounds : public ::testing::TestWithParam<BoundRow> {};

TEST_P(ZoomBounds, NoGapWhereLargerCentredWhereSmaller)
{
    const BoundRow &row = GetParam();
    const ZoomPlace b = engine::bounded(row.place, row.picture, {600, 400});
    EXPECT_DOUBLE_EQ(b.left, row.left);
    EXPECT_DOUBLE_EQ(b.top, row.top);
    EXPECT_DOUBLE_EQ(b.scale, row.place.scale);
}

const BoundRow boundRows[] = {
    {"Inside", {1, -100, -50}, {1000, 1000}, -100, -50},
    {"GapAtLeftAndTop", {1, 20, 30}, {1000, 1000}, 0, 0},
    {"GapAtRightAndBottom", {1, -700, -900}, {1000, 1000}, -400, -600},
    {"NarrowCentredAcross", {2, -300, -100}, {200, 1000}, 100, -100},
    {"ShortCentredDown", {2, -300, 50}, {1000, 100}, -300, 100},
    {"ExactlyTheView", {1, -5, 7}, {600, 400}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZoomBounds, ::testing::ValuesIn(boundRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The arrows pan by the scroll speed in device pixels (150 twips: 10 at ratio 1, 20 at
// ratio 2), Down and Right towards the far edges, never past them.
TEST(ZoomPan, ArrowsMoveByTheScrollSpeedWithinTheBounds)
{
    const Extent picture{1000, 1000};
    for (const double ratio : {1.0, 2.0}) {
        const Extent view = viewAt(ratio);
        const double step = core::ScrollSpeed / (15.0 / ratio);
        ZoomPlace place{ratio, 0, 0};
        place = engine::panned(place, Arrow::Down, step, picture, view);
        EXPECT_DOUBLE_EQ(place.top, -10 * ratio);
        place = engine::panned(place, Arrow::Right, step, picture, view);
        EXPECT_DOUBLE_EQ(place.left, -10 * ratio);
        place = engine::panned(place, Arrow::Up, step, picture, view);
        place = engine::panned(place, Arrow::Up, step, picture, view);
        EXPECT_DOUBLE_EQ(place.top, 0);
        place = engine::panned({ratio, -395 * ratio, 0}, Arrow::Right, step, picture, view);
        EXPECT_DOUBLE_EQ(place.left, -400 * ratio);
        place = engine::panned(place, Arrow::Left, step, picture, view);
        EXPECT_DOUBLE_EQ(place.left, -390 * ratio);
    }
}

TEST(ZoomDrag, MovesWithThePointerWithinTheBounds)
{
    const Extent picture{1000, 1000};
    const ZoomPlace place = engine::moved({1, -100, -100}, 30, -40, picture, {600, 400});
    EXPECT_DOUBLE_EQ(place.left, -70);
    EXPECT_DOUBLE_EQ(place.top, -140);
    EXPECT_DOUBLE_EQ(engine::moved(place, 500, -900, picture, {600, 400}).left, 0);
    EXPECT_DOUBLE_EQ(engine::moved(place, 500, -900, picture, {600, 400}).top, -600);
}

// A locked zoom carries the point at the view's centre, as a fraction of the picture, to
// the next picture, whatever its size.
struct LockRow {
    const char *name;
    ZoomPlace place;
    Extent from;
    Extent to;
    double left, top;   // expected on the next picture, at the same scale
};

class ZoomLock : public ::testing::TestWithParam<LockRow> {};

TEST_P(ZoomLock, CarriesTheCentreAsAFraction)
{
    const LockRow &row = GetParam();
    const Extent view{600, 400};
    const Point fraction = engine::centreFraction(row.place, row.from, view);
    const ZoomPlace next = engine::placedAtFraction(row.place.scale, fraction, row.to, view);
    EXPECT_DOUBLE_EQ(next.scale, row.place.scale);
    EXPECT_NEAR(next.left, row.left, 1e-9);
    EXPECT_NEAR(next.top, row.top, 1e-9);
}

const LockRow lockRows[] = {
    // The centre (300, 200) over picture point (1000, 750) of 4000 x 3000: a quarter across.
    {"SameSize", {1, -700, -550}, {4000, 3000}, {4000, 3000}, -700, -550},
    {"TwiceTheSize", {1, -700, -550}, {4000, 3000}, {8000, 6000}, -1700, -1300},
    {"OtherShape", {2, -1700, -1300}, {4000, 3000}, {2000, 4000}, -700, -1800},
    // Near a corner, on a smaller picture: the bounds hold it at the edge.
    {"SmallerAtTheEdge", {1, -3300, -2500}, {4000, 3000}, {1000, 800}, -400, -400},
    // Smaller than the view at that scale: centred.
    {"SmallerThanTheView", {1, -700, -550}, {4000, 3000}, {300, 200}, 150, 100},
};

INSTANTIATE_TEST_SUITE_P(Rows, ZoomLock, ::testing::ValuesIn(lockRows),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
