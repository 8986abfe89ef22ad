/*
 * Exercises the engine's three picture slots: previous, current and next boxes that rotate on each
 * step, so only one new neighbour is decoded. The Ring fixture builds a folder of numbered
 * pictures and selects one. Tests then step, redisplay with Lapper, and remove and restore
 * entries. They also feed input through the rig's onYield hook to check that input arriving while
 * a step or redisplay yields is queued, run afterwards and collapsed into one result. Counts of
 * decoder loads and visible slots show how much work each action does.
 */
#include "support/enginerig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using fakes::EngineRig;

namespace {

// A folder of n pictures named p0.jpg .. p<n-1>.jpg, shown from the first.
struct Ring : ::testing::Test {
    // ReScan shows index 0. Any other starting picture is selected afterwards, and
    // Lapper(Redisplay) rebuilds all three slots around it.
    void start(int n, int selected = 0)
    {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back("p" + std::to_string(i) + ".jpg");
        rig.addFolder("/f", names);
        rig.shared.path = "/f";
        rig.engine->ReScan();
        if (selected != 0) {
            rig.pictures().select(selected);
            rig.engine->Lapper(core::Para::Redisplay);
        }
    }
    // Counts the three boxes that are visible; the tests expect 1, or 0 once the list is empty.
    int visibleSlots() const
    {
        return int(rig.picture1.visible()) + int(rig.picture3.visible()) + int(rig.picture4.visible());
    }
    EngineRig rig;
};

TEST_F(Ring, LapperZeroFillsAllThreeCurrentFirst)
{
    start(3, 1);
    EXPECT_EQ(rig.now(), "p1.jpg");
    EXPECT_EQ(rig.prev(), "p0.jpg");
    EXPECT_EQ(rig.next(), "p2.jpg");
    EXPECT_EQ(visibleSlots(), 1);
    EXPECT_TRUE(rig.state.NowPic->visible());
}

TEST_F(Ring, StepForwardShowsThePrefetchedBoxAndRefillsTheOldPrevious)
{
    start(3);
    // The box pointers are kept to check that a step rotates the existing boxes instead of
    // refilling all three.
    core::PictureBox *oldNow = rig.state.NowPic;
    core::PictureBox *oldNext = rig.state.NextPic;
    core::PictureBox *oldPrev = rig.state.PrevPic;
    const int loadsBefore = rig.decoder.loads;
    rig.engine->StepList(core::StepForward);
    EXPECT_EQ(rig.pictures().selected(), 1);
    // Rotation: the old next becomes current, the old current becomes previous, and the old
    // previous box is refilled as the new next.
    EXPECT_EQ(rig.state.NowPic, oldNext);
    EXPECT_EQ(rig.state.PrevPic, oldNow);
    EXPECT_EQ(rig.state.NextPic, oldPrev);
    EXPECT_EQ(rig.now(), "p1.jpg");
    EXPECT_EQ(rig.prev(), "p0.jpg");
    EXPECT_EQ(rig.next(), "p2.jpg");
    EXPECT_EQ(rig.decoder.loads - loadsBefore, 1);   // only the new neighbour
    EXPECT_EQ(visibleSlots(), 1);
    EXPECT_EQ(rig.caption, "ぴとりか /f -p1.jpg-");
}

// A step back rotates the other way, so back then forward returns each role to the box it started
// in.
TEST_F(Ring, StepBackMirrorsAndRestoresTheReferences)
{
    start(5, 2);
    core::PictureBox *now = rig.state.NowPic, *prev = rig.state.PrevPic,
                         *next = rig.state.NextPic;
    rig.engine->StepList(core::StepBack);
    EXPECT_EQ(rig.now(), "p1.jpg");
    EXPECT_EQ(rig.prev(), "p0.jpg");
    EXPECT_EQ(rig.next(), "p2.jpg");
    rig.engine->StepList(core::StepForward);
    EXPECT_EQ(rig.state.NowPic, now);
    EXPECT_EQ(rig.state.PrevPic, prev);
    EXPECT_EQ(rig.state.NextPic, next);
    EXPECT_EQ(rig.now(), "p2.jpg");
    EXPECT_EQ(rig.prev(), "p1.jpg");
    EXPECT_EQ(rig.next(), "p3.jpg");
}

TEST_F(Ring, EndsRefuseStepsWithoutAnyEffect)
{
    start(3);
    // The caption is reset to a marker so that any write by a refused step would show.
    rig.caption = "untouched";
    const int loads = rig.decoder.loads;
    rig.engine->StepList(core::StepBack);
    EXPECT_EQ(rig.pictures().selected(), 0);
    rig.engine->StepList(core::StepForward);
    rig.engine->StepList(core::StepForward);
    rig.caption = "untouched";
    const int loadsAtEnd = rig.decoder.loads;
    rig.engine->StepList(core::StepForward);
    EXPECT_EQ(rig.pictures().selected(), 2);
    EXPECT_EQ(rig.caption, "untouched");
    EXPECT_EQ(rig.decoder.loads, loadsAtEnd);
    // The two forward steps did decode, so the unchanged count at the end comes from the refusal
    // and not from a decoder that never loads.
    EXPECT_GT(loadsAtEnd, loads);
    EXPECT_EQ(rig.now(), "p2.jpg");
}

TEST_F(Ring, OneEntryFillsNoNeighbour)
{
    start(1);
    EXPECT_EQ(rig.now(), "p0.jpg");
    // With a single entry both neighbour slots stay empty, and steps in either direction leave p0
    // shown.
    EXPECT_EQ(rig.prev(), "");
    EXPECT_EQ(rig.next(), "");
    rig.engine->StepList(core::StepForward);
    rig.engine->StepList(core::StepBack);
    EXPECT_EQ(rig.now(), "p0.jpg");
}

TEST_F(Ring, MiddleButtonDoesNothing)
{
    start(3);
    rig.engine->StepList(core::MouseButton::Middle);
    EXPECT_EQ(rig.pictures().selected(), 0);
}

// Lapper on an empty list decodes nothing. It writes a caption with an empty name between dashes,
// unlike the dash-free caption the empty ReScan itself sets.
TEST_F(Ring, EmptyListLapperOnlySetsTheCaption)
{
    EngineRig &r = rig;
    r.addFolder("/empty", {"x.txt"});
    r.shared.path = "/empty";
    r.engine->ReScan();
    const int loads = r.decoder.loads;
    r.engine->Lapper(core::Para::Redisplay);
    EXPECT_EQ(r.decoder.loads, loads);
    EXPECT_EQ(r.caption, "ぴとりか /empty --");
    r.engine->StepList(core::StepForward);
    r.engine->StepList(core::StepBack);
    EXPECT_EQ(r.pictures().selected(), -1);
}

TEST_F(Ring, SelectionMovedOutsideShowsOldNeighbourUntilRedisplay)
{
    start(5);
    // The step moves on from the highlight the user set, 2 to 3, but the box it brings up is the
    // one prefetched for the earlier selection. Only a redisplay catches the view up.
    rig.list.userSelects(2);   // the user moves the highlight with the keyboard
    rig.engine->StepList(core::StepForward);
    EXPECT_EQ(rig.pictures().selected(), 3);
    EXPECT_EQ(rig.now(), "p1.jpg");    // the box prepared for the old selection
    EXPECT_EQ(rig.next(), "p4.jpg");   // the prefetch follows the new selection
    rig.engine->Lapper(core::Para::Redisplay);
    EXPECT_EQ(rig.now(), "p3.jpg");
}

TEST_F(Ring, UnreadablePictureLeavesABlackSlotSayingWhyOverTheViewAndSteppingGoesOn)
{
    rig.addFolder("/f", {"a.jpg", "bad.jpg", "c.jpg"});
    // Removing the size makes the fake decoder fail on bad.jpg, which is prefetched as next
    // straight after the rescan.
    rig.decoder.sizes.erase("/f/bad.jpg");
    rig.shared.path = "/f";
    rig.engine->ReScan();
    EXPECT_EQ(rig.next(), "");   // cleared, and saying why
    EXPECT_EQ(static_cast<fakes::FakePictureBox *>(rig.state.NextPic)->faultFile, "/f/bad.jpg");
    // The failed slot is laid over the whole 9000 x 6000 view at left 0.
    EXPECT_DOUBLE_EQ(rig.state.NextPic->left(), 0);
    EXPECT_DOUBLE_EQ(rig.state.NextPic->width(), 9000);
    EXPECT_DOUBLE_EQ(rig.state.NextPic->height(), 6000);
    rig.engine->StepList(core::StepForward);
    EXPECT_EQ(rig.pictures().selected(), 1);
    EXPECT_TRUE(rig.state.NowPic->visible());
    rig.engine->StepList(core::StepForward);
    EXPECT_EQ(rig.now(), "c.jpg");
}

TEST_F(Ring, ModeCScrollOffsetSurvivesAStepAwayAndBack)
{
    // In mode C the picture is taller than the view (top -375), so Down can scroll it by the
    // 150-twip step.
    rig.shared.HyouziMode = core::DisplayMode::C;
    start(3);
    rig.engine->Scroll(engine::Arrow::Down);
    const double scrolled = rig.state.NowPic->top();
    EXPECT_DOUBLE_EQ(scrolled, -375 - 150);
    rig.engine->StepList(core::StepForward);
    rig.engine->StepList(core::StepBack);
    // The offset lives in the box, and stepping away and back rotates the same box into place, so
    // the scroll survives. Only a redisplay places it afresh at -375.
    EXPECT_DOUBLE_EQ(rig.state.NowPic->top(), scrolled);
    rig.engine->Lapper(core::Para::Redisplay);
    EXPECT_DOUBLE_EQ(rig.state.NowPic->top(), -375);
}

// Input that arrives inside a yield is queued, never nested.
TEST_F(Ring, AMoveInTheListDuringAStepsYieldIsWhereItsPrefetchLooks)
{
    start(6);
    bool moved = false;
    // The hook runs on every yield; std::exchange lets the move happen only on the first.
    rig.onYield = [&] {
        if (!std::exchange(moved, true))
            rig.list.userSelects(4);
    };
    rig.engine->StepList(core::StepForward);
    EXPECT_EQ(rig.pictures().selected(), 4);
    EXPECT_EQ(rig.list.highlighted, 4);
    EXPECT_EQ(rig.now(), "p1.jpg");    // the step's own picture
    EXPECT_EQ(rig.next(), "p5.jpg");   // beside the entry the user moved to
}

TEST_F(Ring, StepDuringAStepRunsAfterItAsAnOrdinaryStep)
{
    start(6);
    int presses = 1;
    // presses-- > 0 lets exactly one nested StepList through; later yields call nothing.
    rig.onYield = [&] {
        if (presses-- > 0)
            rig.engine->StepList(core::StepForward);
    };
    rig.engine->StepList(core::StepForward);
    // The nested press is queued and runs after the first step completes, so two ordinary steps
    // end on index 2.
    EXPECT_EQ(rig.pictures().selected(), 2);
    EXPECT_EQ(rig.now(), "p2.jpg");
    EXPECT_EQ(rig.prev(), "p1.jpg");
    EXPECT_EQ(rig.next(), "p3.jpg");
    EXPECT_EQ(rig.caption, "ぴとりか /f -p2.jpg-");
}

TEST_F(Ring, SeveralStepsDuringAStepJumpAndRedisplayOnce)
{
    start(10);
    int presses = 3;
    rig.onYield = [&] {
        // All three presses arrive in the first yield; the loop leaves presses at -1, so later
        // yields add none.
        while (presses-- > 0)
            rig.engine->StepList(core::StepForward);
    };
    rig.engine->StepList(core::StepForward);
    // The queued steps are applied together, 1 + 3 = 4, and the neighbours are rebuilt once around
    // that entry.
    EXPECT_EQ(rig.pictures().selected(), 4);
    EXPECT_EQ(rig.now(), "p4.jpg");
    EXPECT_EQ(rig.prev(), "p3.jpg");
    EXPECT_EQ(rig.next(), "p5.jpg");
}

TEST_F(Ring, QueuedStepsStopAtTheEndsAndCancelOut)
{
    start(4);
    int round = 0;
    rig.onYield = [&] {
        if (round++ == 0) {
            // Nine forward presses and one back press are queued from index 1 in a four-entry
            // list.
            for (int i = 0; i < 9; ++i)
                rig.engine->StepList(core::StepForward);
            rig.engine->StepList(core::StepBack);
        }
    };
    rig.engine->StepList(core::StepForward);
    // The result, 3, matches adding the presses first (1 + 9 - 1 = 9) and then clamping to the
    // last index. Applying them one at a time with clamping would end on 2.
    EXPECT_EQ(rig.pictures().selected(), 3);
    EXPECT_EQ(rig.now(), "p3.jpg");

    // Second round: a step back from 3 to 2, with one forward and one back press queued that
    // cancel, leaving 2.
    round = 0;
    rig.onYield = [&] {
        if (round++ == 0) {
            rig.engine->StepList(core::StepForward);
            rig.engine->StepList(core::StepBack);
        }
    };
    rig.engine->StepList(core::StepBack);
    EXPECT_EQ(rig.pictures().selected(), 2);
    EXPECT_EQ(rig.now(), "p2.jpg");
}

TEST_F(Ring, RedisplaysDuringADisplayCollapseIntoOne)
{
    start(5);
    int round = 0;
    rig.onYield = [&] {
        if (round++ == 0) {
            rig.engine->Lapper(core::Para::Redisplay);
            rig.engine->Lapper(core::Para::Redisplay);
            rig.engine->Lapper(core::Para::Redisplay);
        }
    };
    const int loads = rig.decoder.loads;
    rig.engine->StepList(core::StepForward);
    // The step loads one neighbour, the one collapsed redisplay three pictures.
    EXPECT_EQ(rig.decoder.loads - loads, 1 + 3);
    EXPECT_EQ(rig.now(), "p1.jpg");
}

// The picture a step brings is on show, alone, and the screen had a chance to paint
// it, before the decode of the new neighbour begins.
TEST_F(Ring, AStepShowsTheNewSlotBeforeItStartsThePrefetch)
{
    start(5, 2);
    struct Seen {
        std::string file, now;
        bool nowVisible;
        int visible, yields;
    };
    std::vector<Seen> seen;
    // Records, at the moment each decode starts, which picture is shown, how many slots are
    // visible and how many yields have passed.
    rig.decoder.onLoad = [&](const std::string &file) {
        seen.push_back({file, rig.now(), rig.state.NowPic->visible(), visibleSlots(), rig.yields});
    };
    const struct {
        core::MouseButton Button;
        const char *shown, *prefetched;
    } steps[] = {{core::StepForward, "p3.jpg", "/f/p4.jpg"}, {core::StepBack, "p2.jpg", "/f/p1.jpg"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.shown);
        seen.clear();
        const int yieldsBefore = rig.yields;
        rig.engine->StepList(step.Button);
        // One decode per step: the picture brought on is already loaded, and only the new
        // neighbour is read.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].file, step.prefetched);
        EXPECT_EQ(seen[0].now, step.shown);
        EXPECT_TRUE(seen[0].nowVisible);
        EXPECT_EQ(seen[0].visible, 1);
        // At least one yield came before the decode started, giving the screen its chance to
        // paint.
        EXPECT_GT(seen[0].yields, yieldsBefore);
    }
}

// Input queued while a rescan finds the new folder empty has nothing left to show: the
// view stays in the empty state with the caption the notice set.
TEST_F(Ring, InputQueuedAroundARescanThatFindsNothingShowsNothing)
{
    // Each case presses steps or a redisplay inside the first yield, then switches to an empty
    // folder and rescans, then presses more steps.
    const struct {
        const char *name;
        std::vector<core::MouseButton> before;   // steps pressed before the rescan
        bool redisplayBefore;
        std::vector<core::MouseButton> after;    // steps pressed after it
    } cases[] = {
        {"two steps after", {}, false, {core::StepForward, core::StepForward}},
        {"steps back after", {}, false, {core::StepBack, core::StepBack, core::StepBack}},
        {"steps before and after", {core::StepForward, core::StepForward}, false,
         {core::StepForward, core::StepBack, core::StepBack}},
        {"a redisplay before", {core::StepForward}, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig r;
        r.addFolder("/f", {"a.jpg", "b.jpg", "c.jpg"});
        r.addFolder("/e", {"notes.txt"});
        r.shared.path = "/f";
        r.engine->ReScan();
        int loadsAfterRescan = -1;
        bool once = true;
        // Only the first yield runs the sequence; yields caused by the nested calls themselves
        // return at once.
        r.onYield = [&] {
            if (!std::exchange(once, false))
                return;
            for (core::MouseButton b : c.before)
                r.engine->StepList(b);
            if (c.redisplayBefore)
                r.engine->Lapper(core::Para::Redisplay);
            r.shared.path = "/e";
            r.engine->ReScan();
            // Loads are counted right after the empty rescan, so the final check proves nothing
            // was decoded after it.
            loadsAfterRescan = r.decoder.loads;
            for (core::MouseButton b : c.after)
                r.engine->StepList(b);
        };
        r.engine->StepList(core::StepForward);
        // Whatever was queued, the caption is the one the empty rescan set, without the dashed
        // name part.
        EXPECT_EQ(r.caption, "ぴとりか /e");
        EXPECT_TRUE(r.state.ListZero);
        EXPECT_EQ(r.pictures().selected(), -1);
        EXPECT_FALSE(r.state.NowPic->visible());
        EXPECT_TRUE(r.label.visible());
        EXPECT_EQ(r.decoder.loads, loadsAfterRescan);
    }
}

TEST_F(Ring, FullScreenYieldsTwiceAfterTheCurrentPicture)
{
    // The full-screen rig, with one 1600 x 1200 picture, yields twice during the rescan and leaves
    // the caption empty.
    EngineRig full(engine::ViewKind::FullScreen);
    full.addFolder("/f", {"a.jpg"}, {1600, 1200});
    full.shared.path = "/f";
    full.engine->ReScan();
    EXPECT_EQ(full.yields, 2);
    EXPECT_EQ(full.caption, "");
}


// The picture on screen left the folder: the next one shows from the slot that held it,
// or the one before at the end; only the new neighbour is decoded.
struct RemovalCase {
    // The test starts with count pictures and index shown selected, then removes p<shown>.jpg;
    // decodes is the number of loads the removal should cause.
    const char *name;
    int count, shown;
    const char *now, *prev, *next;   // next nullptr: the hidden slot keeps what it held
    int decodes;
};

// Combines the Ring fixture with a RemovalCase parameter.
class RingRemoval : public Ring, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RingRemoval, ShowsTheNeighbourAsAStepWould)
{
    const RemovalCase &c = GetParam();
    start(c.count, c.shown);
    const int loadsBefore = rig.decoder.loads;
    rig.engine->removeEntry("p" + std::to_string(c.shown) + ".jpg");
    EXPECT_EQ(rig.pictures().count(), c.count - 1);
    EXPECT_EQ(rig.now(), c.now);
    EXPECT_EQ(rig.prev(), c.prev);
    if (c.next) {
        EXPECT_EQ(rig.next(), c.next);
    }
    EXPECT_EQ(rig.pictures().name(rig.pictures().selected()), c.now);
    EXPECT_EQ(rig.decoder.loads - loadsBefore, c.decodes);
    EXPECT_EQ(visibleSlots(), 1);
    EXPECT_TRUE(rig.state.NowPic->visible());
    EXPECT_EQ(rig.caption, std::string("ぴとりか /f -") + c.now + "-");
}

// Middle: p3 moves into the removed p2's place and only p4 is decoded. BeforeTheLast: p2 becomes
// current with no next, and p0 is already held, so nothing is decoded. Last: the one before, p2,
// shows and p1 is decoded as previous. LastOfTwo: p0 remains with no neighbour and no decode.
const RemovalCase removalCases[] = {
    {"Middle", 5, 2, "p3.jpg", "p1.jpg", "p4.jpg", 1},
    {"First", 3, 0, "p1.jpg", "", "p2.jpg", 1},
    {"BeforeTheLast", 3, 1, "p2.jpg", "p0.jpg", "", 0},
    {"Last", 4, 3, "p2.jpg", "p1.jpg", nullptr, 1},
    {"LastOfTwo", 2, 1, "p0.jpg", "", nullptr, 0},
};

INSTANTIATE_TEST_SUITE_P(Entry, RingRemoval, ::testing::ValuesIn(removalCases),
                         [](const ::testing::TestParamInfo<RemovalCase> &info) { return info.param.name; });

TEST_F(Ring, TheLastEntryGoneLeavesTheEmptyState)
{
    start(1);
    // Removing the only entry brings the empty state, with no visible slot and a caption without a
    // name part.
    rig.engine->removeEntry("p0.jpg");
    EXPECT_EQ(rig.pictures().count(), 0);
    EXPECT_TRUE(rig.state.ListZero);
    EXPECT_TRUE(rig.label.visible());
    EXPECT_EQ(visibleSlots(), 0);
    EXPECT_EQ(rig.caption, "ぴとりか /f");
}

TEST_F(Ring, AnEntryThatIsNotShownGoesAndTheSelectionKeepsItsPicture)
{
    start(5, 3);
    // p1 sat before the selection, so the selected index shifts but still names p3, and the shown
    // slots are unchanged.
    rig.engine->removeEntry("p1.jpg");
    EXPECT_EQ(rig.pictures().name(rig.pictures().selected()), "p3.jpg");
    EXPECT_EQ(rig.now(), "p3.jpg");
    EXPECT_EQ(rig.prev(), "p2.jpg");
    rig.engine->removeEntry("gone.jpg");   // not listed: nothing changes
    EXPECT_EQ(rig.pictures().count(), 4);
}

TEST_F(Ring, AnEntryThatComesBackTakesItsPlaceAndShows)
{
    start(3, 1);
    rig.engine->removeEntry("p1.jpg");
    // Once restored, p1 returns to index 1 between p0 and p2 and is selected and shown again with
    // both neighbours.
    rig.engine->restoreEntry("p1.jpg");
    EXPECT_EQ(rig.pictures().count(), 3);
    EXPECT_EQ(rig.pictures().selected(), 1);
    EXPECT_EQ(rig.now(), "p1.jpg");
    EXPECT_EQ(rig.prev(), "p0.jpg");
    EXPECT_EQ(rig.next(), "p2.jpg");

    // Into an emptied list: the empty state ends.
    EngineRig empty;
    empty.addFolder("/g", {"a.jpg"});
    empty.shared.path = "/g";
    empty.engine->ReScan();
    empty.engine->removeEntry("a.jpg");
    // Restoring into a list emptied by removal ends the empty state: the notice hides and the
    // picture shows.
    empty.engine->restoreEntry("a.jpg");
    EXPECT_FALSE(empty.state.ListZero);
    EXPECT_FALSE(empty.label.visible());
    EXPECT_EQ(empty.now(), "a.jpg");
    EXPECT_TRUE(empty.state.NowPic->visible());
}

} // namespace
