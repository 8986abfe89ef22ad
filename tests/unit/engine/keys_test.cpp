#include "support/enginerig.h"

#include <gtest/gtest.h>

using fakes::EngineRig;

namespace {

// mode is cast straight to core::DisplayMode; shift is the modifier value passed with the key.
struct KeyRow {
    const char *name;
    int mode;
    int key;
    int shift;
    int start;         // selected entry before the press
    int selected;      // after
    bool consumed;
};

class KeyHandling : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeyHandling, StepsAndConsumes)
{
    const KeyRow &row = GetParam();
    EngineRig rig;
    rig.shared.HyouziMode = core::DisplayMode(row.mode);
    rig.addFolder("/f", {"a.jpg", "b.jpg", "c.jpg"});
    rig.shared.path = "/f";
    // ReScan fills the list from the folder before the starting index is set, and Redisplay shows
    // that entry before the press.
    rig.engine->ReScan();
    rig.list.setListIndex(row.start);
    rig.engine->Lapper(core::Para::Redisplay);
    core::KeyEvent key{row.key, row.shift};
    rig.engine->KeyDown(key);
    EXPECT_EQ(rig.list.listIndex(), row.selected);
    // KeyDown signals consumption by zeroing the event's keyCode.
    EXPECT_EQ(key.keyCode == 0, row.consumed);
}

// Space moves forward one entry, and back only with shift value 1, while values 3 and 4 still move
// forward. At either end of the list, space leaves the selection in place but is still consumed.
// The arrow codes pass on in modes 0 and 1 and are consumed in mode 2, while key 65 passes on.
const KeyRow rows[] = {
    {"SpaceForward", 1, 32, 0, 0, 1, true},
    {"ShiftSpaceBack", 1, 32, 1, 1, 0, true},
    {"CtrlShiftSpaceForward", 1, 32, 3, 0, 1, true},
    {"AltSpaceForward", 1, 32, 4, 0, 1, true},
    {"ShiftSpaceAtFirstConsumed", 1, 32, 1, 0, 0, true},
    {"SpaceAtLastConsumed", 1, 32, 0, 2, 2, true},
    {"ArrowPassesOnInModeA", 0, 40, 0, 1, 1, false},
    {"ArrowPassesOnInModeB", 1, 37, 0, 1, 1, false},
    {"ArrowConsumedInModeC", 2, 39, 0, 1, 1, true},
    {"OtherKeyInModeC", 2, 65, 0, 1, 1, false},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyHandling, ::testing::ValuesIn(rows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(KeyHandling, SpaceOnAnEmptyListIsConsumed)
{
    EngineRig rig;
    rig.addFolder("/e", {});
    rig.shared.path = "/e";
    rig.engine->ReScan();
    core::KeyEvent key{32, 0};
    // With no entries there is nothing to step to, yet the space is still consumed.
    rig.engine->KeyDown(key);
    EXPECT_EQ(key.keyCode, 0);
}

TEST(KeyHandling, ModeCDownScrollsTheWindowedSequence)
{
    EngineRig rig;   // display area 9000 x 6000
    rig.shared.HyouziMode = core::DisplayMode::C;
    rig.addFolder("/f", {"a.jpg"}, {1600, 1200});
    rig.shared.path = "/f";
    rig.engine->ReScan();
    // The picture starts at -375, and each press raises it by 150 until it stops at -750: -525,
    // then -675, then -750. Presses after that are still consumed.
    ASSERT_DOUBLE_EQ(rig.state.NowPic->top(), -375);
    for (double expected : {-525.0, -675.0, -750.0, -750.0}) {
        core::KeyEvent key{core::KeyDown, 0};
        rig.engine->KeyDown(key);
        EXPECT_EQ(key.keyCode, 0);
        EXPECT_DOUBLE_EQ(rig.state.NowPic->top(), expected);
    }
}

} // namespace
