#include "engine/scroll.h"
#include "support/enginerig.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Arrow;
using engine::scrollSlot;
using engine::SlotOffset;

namespace {

struct ScrollRun {
    const char *name;
    double viewW, viewH;
    SlotOffset start;
    double slotW, slotH;
    Arrow arrow;
    std::vector<double> expected;   // the moving coordinate after each press
    bool vertical;
};

class ScrollSequence : public ::testing::TestWithParam<ScrollRun> {};

TEST_P(ScrollSequence, MovesWithinEdges)
{
    const ScrollRun &run = GetParam();
    SlotOffset at = run.start;
    for (size_t i = 0; i < run.expected.size(); ++i) {
        at = scrollSlot(run.arrow, at, run.slotW, run.slotH, {run.viewW, run.viewH}, 150);
        EXPECT_DOUBLE_EQ(run.vertical ? at.top : at.left, run.expected[i]) << "press " << i + 1;
        EXPECT_DOUBLE_EQ(run.vertical ? at.left : at.top,
                         run.vertical ? run.start.left : run.start.top);
    }
}

std::vector<double> fullScreenRights()
{
    std::vector<double> v;
    for (int i = 1; i <= 17; ++i)
        v.push_back(-2560 - 150.0 * i);   // the 17th press reaches -5110
    v.push_back(-5120);
    v.push_back(-5120);
    return v;
}

const ScrollRun runs[] = {
    {"WindowedDown", 9000, 6000, {0, -375}, 9000, 6750, Arrow::Down, {-525, -675, -750, -750}, true},
    {"WindowedUp", 9000, 6000, {0, -750}, 9000, 6750, Arrow::Up, {-600, -450, -300, -150, 0, 0}, true},
    {"WindowedRightStill", 9000, 6000, {0, -375}, 9000, 6750, Arrow::Right, {0, 0}, false},
    {"WindowedLeftStill", 9000, 6000, {0, -375}, 9000, 6750, Arrow::Left, {0}, false},
    {"FullScreenRight", 15360, 11520, {-2560, 0}, 20480, 11520, Arrow::Right, fullScreenRights(), false},
    {"FullScreenUpStill", 15360, 11520, {-2560, 0}, 20480, 11520, Arrow::Up, {0}, true},
    {"FullScreenDownStill", 15360, 11520, {-2560, 0}, 20480, 11520, Arrow::Down, {0}, true},
    // A slot shorter than the view (4:3 rule on another screen shape) never moves.
    {"ShortSlotDownStill", 19200, 15360, {0, 295.5}, 19200, 14769, Arrow::Down, {295.5}, true},
    {"ShortSlotUpStill", 19200, 15360, {0, 295.5}, 19200, 14769, Arrow::Up, {295.5}, true},
    // A remainder of exactly one step closes onto the edge.
    {"ExactRemainder", 9000, 6000, {0, -300}, 9000, 6300, Arrow::Up, {-150, 0}, true},
};

INSTANTIATE_TEST_SUITE_P(Runs, ScrollSequence, ::testing::ValuesIn(runs),
                         [](const auto &info) { return std::string(info.param.name); });

// The engine scrolls the slot on screen: the windowed sequence of a 1600 x 1200 picture
// in mode C over a 9000 x 6000 display area.
TEST(SlotScroll, DownScrollsThePictureOnScreen)
{
    fakes::EngineRig rig;
    rig.shared.HyouziMode = core::DisplayMode::C;
    rig.addFolder("/f", {"a.jpg"}, {1600, 1200});
    rig.shared.path = "/f";
    rig.engine->ReScan();
    ASSERT_DOUBLE_EQ(rig.state.NowPic->top(), -375);
    for (double expected : {-525.0, -675.0, -750.0, -750.0}) {
        rig.engine->Scroll(Arrow::Down);
        EXPECT_DOUBLE_EQ(rig.state.NowPic->top(), expected);
    }
}

} // namespace
