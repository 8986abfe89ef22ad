// The decoding order and the read-ahead budget, decided with plain calls.
#include "imaging/decodeschedule.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using imaging::DecodeSchedule;
using imaging::PictureKey;
using imaging::PixelSize;
using imaging::ReadAheadContext;
using Clock = DecodeSchedule::Clock;
using std::chrono::milliseconds;

namespace {

// The schedule is built with this wait; the tests expect paintWaitEnds to be the answer's time
// plus it, nothing to start 1 ms before it ends, and the held work to start exactly when it ends.
constexpr auto Wait = milliseconds(100);        // how long an answer waits for its paint
// A fixed instant one hour past the clock's epoch; each plan and answered call here gets its time
// as an argument, so T0 + Wait - 1 ms is an exact point.
constexpr Clock::time_point T0{std::chrono::hours(1)};

// Keys differ only by file name, because size 20x15 and stamp bytes 1 are the same for each;
// key(name) built again therefore finds the work asked with it. Tests that need another size
// change it afterwards.
PictureKey key(const std::string &name)
{
    PictureKey k;
    k.file = name;
    k.size = PixelSize{20, 15};
    k.stamp.bytes = 1;
    return k;
}

// Keeps the order of the keys, so each expectation checks both which works a plan named and in
// what order.
std::vector<std::string> names(const std::vector<PictureKey> &keys)
{
    std::vector<std::string> out;
    for (const PictureKey &k : keys)
        out.push_back(k.file);
    return out;
}

// One work as the provider would have told the schedule about it, in the order asked.
struct WorkRow {
    const char *name;
    long long bytes;
    // Set on the Work after asking, as if a worker had already taken it.
    bool running;
    bool waited;      // a box waits for it
    // Marks the picture the screen waits for; the table rows show such a slot starting alone and
    // making running slots pause or give up their worker.
    bool onScreen;
    // Any rank above 0 puts the row into the one read-ahead list; rank 1 starts before rank 2, as
    // the nearest-first row expects.
    int aheadRank;    // 0: no read-ahead list names it
    // Checked against budget and solo; rows that leave it out need 0.
    long long need = 0;   // memory its decode holds
};

struct PlanCase {
    const char *title;
    // Workers given to the schedule; with one worker only the first of two equal slots starts.
    int workers;
    long long room;   // bytes the cache can make room for
    std::vector<WorkRow> works;
    // Expected names in the order the plan gives them; an empty list means the plan must name
    // none.
    std::vector<std::string> started, dropped, cancelled, restarted;
    // Expected slots the plan pauses; only rows with a screen picture beside a running slot fill
    // it.
    std::vector<std::string> held = {};
    long long budget = 1LL << 40;   // memory the decodes on their way may hold together
    long long solo = 1LL << 40;     // a decode that needs more runs alone
    std::vector<std::string> shared = {};   // started with both cores to themselves
};

// Lets gtest print a row by its title when a case fails.
std::ostream &operator<<(std::ostream &os, const PlanCase &c) { return os << c.title; }

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, StartsStopsAndDropsAsTheOrderSays)
{
    const PlanCase &c = GetParam();
    // Constructor order: workers, budget, solo size, paint wait.
    DecodeSchedule schedule(c.workers, c.budget, c.solo, Wait);
    const ReadAheadContext view = ReadAheadContext::make();
    std::vector<DecodeSchedule::Named> named;
    // All rows are asked in table order first, which sets the first-asked order within a rank;
    // rows with a rank also go into a single list for one view.
    for (const WorkRow &w : c.works) {
        schedule.ask(key(w.name), w.bytes, w.need);
        if (w.aheadRank > 0)
            named.push_back({key(w.name), w.bytes, w.need, w.aheadRank, false});
    }
    // The list is given after every ask, and the flags are set only afterwards on the Work that
    // find returns, so each row meets the plan in exactly the state the table gives.
    schedule.readAhead(view, named);
    for (const WorkRow &w : c.works) {
        // Every row was asked just above, so find is expected to return its work here.
        DecodeSchedule::Work &work = *schedule.find(key(w.name));
        work.running = w.running;
        work.waited = w.waited;
        work.onScreen = w.onScreen;
    }

    // The room callback says yes while the asked bytes stay within the row's room; with Plenty it
    // always says yes.
    const DecodeSchedule::Plan plan = schedule.plan([&](long long bytes) { return bytes <= c.room; }, T0);
    EXPECT_EQ(names(plan.started), c.started);
    EXPECT_EQ(names(plan.dropped), c.dropped);
    EXPECT_EQ(names(plan.cancelled), c.cancelled);
    EXPECT_EQ(names(plan.restarted), c.restarted);
    EXPECT_EQ(names(plan.held), c.held);
    EXPECT_EQ(names(plan.shared), c.shared);
    // Nothing was paused before this single plan, so no row can see a release.
    EXPECT_TRUE(plan.released.empty());
}

// 2^30 bytes, used as room, budget and solo size wherever a test is not about memory.
constexpr long long Plenty = 1 << 30;

// Row layout: title, workers, room, works as {name, bytes, running, waited, onScreen, aheadRank,
// need}, then started, dropped, cancelled, restarted, held, budget, solo, shared. Worked numbers:
// with room 100, a running read-ahead of 60 and a waiting one of 60 make 120, so it waits, while
// room 120 lets it start. With budget 100, flying 60 plus large 60 is 120 and waits, while flying
// 60 plus small 30 is 90 and starts. With solo 50, a need of 60 runs only when nothing else does.
const PlanCase planCases[] = {
    {"the picture on screen starts alone though a worker is free", 2, Plenty,
     {{"next", 10, false, true, false, 0}, {"now", 10, false, true, true, 0}, {"ahead", 10, false, false, false, 1}},
     {"now"}, {}, {}, {}, {}, 1LL << 40, 1LL << 40, {"now"}},
    {"the picture on screen takes both cores beside a paused slot", 2, Plenty,
     {{"behind", 10, true, true, false, 0}, {"now", 10, false, true, true, 0}},
     {"now"}, {}, {}, {}, {"behind"}, 1LL << 40, 1LL << 40, {"now"}},
    {"read-ahead nearest first, then the slots", 3, Plenty,
     {{"slot", 10, false, true, false, 0}, {"far", 10, false, false, false, 2}, {"near", 10, false, false, false, 1}},
     {"near", "far", "slot"}, {}, {}, {}},
    {"first asked, first served within a rank", 1, Plenty,
     {{"a", 10, false, true, false, 0}, {"b", 10, false, true, false, 0}},
     {"a"}, {}, {}, {}},
    {"unwanted work is dropped, or cancelled and still holds its worker", 1, Plenty,
     {{"gone-running", 10, true, false, false, 0}, {"gone-queued", 10, false, false, false, 0},
      {"slot", 10, false, true, false, 0}},
     {}, {"gone-queued"}, {"gone-running"}, {}},
    {"the slot asked for last gives its worker up to the screen, the other pauses", 2, Plenty,
     {{"older", 10, true, true, false, 0}, {"newer", 10, true, true, false, 0}, {"now", 10, false, true, true, 0}},
     {}, {}, {}, {"newer"}, {"older"}},
    {"read-ahead does not give way nor pause: it is what comes next", 2, Plenty,
     {{"ahead1", 10, true, false, false, 1}, {"ahead2", 10, true, false, false, 2}, {"now", 10, false, true, true, 0}},
     {}, {}, {}, {}},
    {"a running slot pauses while the screen's picture decodes; read-ahead goes on and keeps its core", 3, Plenty,
     {{"behind", 10, true, true, false, 0}, {"ahead", 10, true, false, false, 1}, {"now", 10, false, true, true, 0}},
     {"now"}, {}, {}, {}, {"behind"}},
    {"a slot a read-ahead list names does not pause", 3, Plenty,
     {{"named", 10, true, true, false, 2}, {"now", 10, true, true, true, 0}},
     {}, {}, {}, {}},
    {"read-ahead waits for room, counting the read-ahead on its way; slots do not wait", 3, 100,
     {{"flying", 60, true, false, false, 1}, {"waiting", 60, false, false, false, 2}, {"slot", 60, false, true, false, 0}},
     {"slot"}, {}, {}, {}},
    {"read-ahead starts when it fits beside what is on its way", 3, 120,
     {{"flying", 60, true, false, false, 1}, {"fits", 60, false, false, false, 2}},
     {"fits"}, {}, {}, {}},
    {"a decode whose need does not fit beside those on their way waits; a smaller one passes", 3, Plenty,
     {{"flying", 10, true, false, false, 1, 60}, {"large", 10, false, false, false, 2, 60},
      {"small", 10, false, false, false, 3, 30}},
     {"small"}, {}, {}, {}, {}, 100},
    {"a decode that needs more than the whole budget runs alone", 2, Plenty,
     {{"huge", 10, false, true, false, 0, 200}, {"other", 10, false, true, false, 0, 10}},
     {"huge"}, {}, {}, {}, {}, 100},
    {"nothing starts beside a decode above the solo size", 3, Plenty,
     {{"big", 10, true, false, false, 1, 60}, {"small", 10, false, true, false, 0, 5}},
     {}, {}, {}, {}, {}, 1000, 50},
    {"a decode above the solo size waits until nothing runs; smaller ones pass it", 3, Plenty,
     {{"flying", 10, true, false, false, 1, 5}, {"big", 10, false, false, false, 2, 60},
      {"small", 10, false, false, false, 3, 5}},
     {"small"}, {}, {}, {}, {}, 1000, 50},
    {"a stopped decode holds its memory until it comes back", 2, Plenty,
     {{"gone", 10, true, false, false, 0, 80}, {"slot", 10, false, true, false, 0, 30}},
     {}, {}, {"gone"}, {}, {}, 100},
};

// Each row of the table becomes its own test.
INSTANTIATE_TEST_SUITE_P(Table, PlanTest, ::testing::ValuesIn(planCases), rownames::printed);

TEST(DecodeSchedule, StoppedDecodeHoldsItsWorkerUntilItComesBackAndItsSlotGetsItLater)
{
    // One worker, so the screen's picture can only start after the running slot is stopped and has
    // finished.
    DecodeSchedule schedule(1, Plenty, Plenty, Wait);
    schedule.ask(key("behind"), 10, 0).waited = true;
    EXPECT_EQ(names(schedule.plan({}, T0).started), std::vector<std::string>{"behind"});
    DecodeSchedule::Work &now = schedule.ask(key("now"), 10, 0);
    now.waited = now.onScreen = true;

    // The plan asks the running slot to restart so that its only worker can go to the screen's
    // picture.
    EXPECT_EQ(names(schedule.plan({}, T0).restarted), std::vector<std::string>{"behind"});
    // The stopping decode still holds the only worker, so this plan starts nothing.
    const DecodeSchedule::Plan whileStopping = schedule.plan({}, T0);
    EXPECT_TRUE(whileStopping.started.empty());
    EXPECT_TRUE(whileStopping.restarted.empty());   // one stopping decode is enough

    // Reporting true for the decode the plan stopped frees its worker, and the screen's picture
    // starts.
    schedule.finished(key("behind"), true);
    EXPECT_EQ(names(schedule.plan({}, T0).started), std::vector<std::string>{"now"});
    schedule.finished(key("now"), false);
    // Still waited for, the stopped slot is started again once the worker is free.
    EXPECT_EQ(names(schedule.plan({}, T0).started), std::vector<std::string>{"behind"});
    schedule.finished(key("behind"), false);
    EXPECT_TRUE(schedule.idle());
    // Three starts (behind, now and behind again); the restart counts as one cancelled.
    EXPECT_EQ(schedule.counts().started, 3);
    EXPECT_EQ(schedule.counts().cancelled, 1);
}

TEST(DecodeSchedule, PausedSlotGoesOnOnceTheScreensPictureIsPaintedOrStopsWhenUnwanted)
{
    // Two workers: the screen's picture gets one while the running slot pauses rather than
    // stopping.
    DecodeSchedule schedule(2, Plenty, Plenty, Wait);
    DecodeSchedule::Work &behind = schedule.ask(key("behind"), 10, 0);
    behind.waited = true;
    // Starts behind; the plan's result is not needed.
    schedule.plan({}, T0);
    DecodeSchedule::Work &now = schedule.ask(key("now"), 10, 0);
    now.waited = now.onScreen = true;
    EXPECT_EQ(names(schedule.plan({}, T0).held), std::vector<std::string>{"behind"});
    EXPECT_TRUE(schedule.plan({}, T0).held.empty());   // told once

    // The screen's picture finished and its answer went to a visible box; the paused slot stays
    // paused until the paint is reported.
    schedule.finished(key("now"), false);
    schedule.answered(true, T0);
    EXPECT_TRUE(schedule.plan({}, T0).released.empty());   // answered, not painted yet
    // painted returns true here because an answer was waiting for its paint.
    EXPECT_TRUE(schedule.painted());
    EXPECT_EQ(names(schedule.plan({}, T0).released), std::vector<std::string>{"behind"});

    // Held again, then nobody wants it: it is cancelled, which ends the pause too.
    DecodeSchedule::Work &other = schedule.ask(key("other"), 10, 0);
    other.waited = other.onScreen = true;
    // Asking for another screen picture pauses behind again.
    EXPECT_EQ(names(schedule.plan({}, T0).held), std::vector<std::string>{"behind"});
    // Nobody waits for behind any more: the plan cancels it, and a cancelled slot is not also
    // reported as released.
    schedule.find(key("behind"))->waited = false;
    const DecodeSchedule::Plan plan = schedule.plan({}, T0);
    EXPECT_EQ(names(plan.cancelled), std::vector<std::string>{"behind"});
    EXPECT_TRUE(plan.released.empty());
}

TEST(DecodeSchedule, AnswerForTheScreenHoldsTheRestBackUntilPaintedOrUntilTheWaitPasses)
{
    DecodeSchedule schedule(2, Plenty, Plenty, Wait);
    schedule.painted();   // the window has shown a picture before
    schedule.ask(key("next"), 10, 0).waited = true;
    // A visible answer opens a paint wait ending at T0 + Wait; plans before that start nothing.
    schedule.answered(true, T0);
    EXPECT_EQ(schedule.paintWaitEnds(), T0 + Wait);
    EXPECT_TRUE(schedule.plan({}, T0 + Wait - milliseconds(1)).started.empty());
    // No paint came, the window may be covered: the rest goes on all the same.
    EXPECT_EQ(names(schedule.plan({}, T0 + Wait).started), std::vector<std::string>{"next"});
    // Once the wait has passed, the schedule forgets it.
    EXPECT_EQ(schedule.paintWaitEnds(), std::nullopt);

    // A second answer later: a paint within the wait lets the held work go at once, without
    // waiting for later + Wait.
    const Clock::time_point later = T0 + std::chrono::seconds(1);
    schedule.ask(key("after"), 10, 0).waited = true;
    schedule.answered(true, later);
    EXPECT_TRUE(schedule.plan({}, later).started.empty());
    EXPECT_TRUE(schedule.painted());
    EXPECT_EQ(names(schedule.plan({}, later).started), std::vector<std::string>{"after"});
    EXPECT_FALSE(schedule.painted());   // nothing was held back for this one
}

// The first paint, however it comes: before it any answer holds the rest back, after it
// an answer for a hidden box holds nothing.
struct FirstPaintCase {
    const char *title;
    bool painted;                 // a paint came; otherwise the wait passed
    Clock::time_point resumed;    // when the rest was planned again
};

std::ostream &operator<<(std::ostream &os, const FirstPaintCase &c) { return os << c.title; }

class FirstPaintTest : public ::testing::TestWithParam<FirstPaintCase> {};

TEST_P(FirstPaintTest, BeforeItAnyAnswerHoldsTheRestBackAfterItAHiddenAnswerHoldsNothing)
{
    const FirstPaintCase &c = GetParam();
    DecodeSchedule schedule(2, Plenty, Plenty, Wait);
    schedule.ask(key("next"), 10, 0).waited = true;
    schedule.answered(false, T0);   // a start's window is still hidden
    EXPECT_TRUE(schedule.plan({}, T0).started.empty());
    // In the row where the wait passes no paint is reported, and the plan at T0 + Wait starts the
    // work all the same.
    if (c.painted) {
        EXPECT_TRUE(schedule.painted());
    }
    EXPECT_EQ(names(schedule.plan({}, c.resumed).started), std::vector<std::string>{"next"});

    // After the first paint, an answer for a hidden box opens no wait and holds nothing back.
    schedule.ask(key("later"), 10, 0).waited = true;
    schedule.answered(false, c.resumed);
    EXPECT_EQ(schedule.paintWaitEnds(), std::nullopt);
    EXPECT_EQ(names(schedule.plan({}, c.resumed).started), std::vector<std::string>{"later"});
}

// Both ways the first paint can come lead to the same behaviour afterwards.
const FirstPaintCase firstPaintCases[] = {
    {"painted", true, T0},
    {"the wait passed", false, T0 + Wait},
};

INSTANTIATE_TEST_SUITE_P(Table, FirstPaintTest, ::testing::ValuesIn(firstPaintCases), rownames::printed);

TEST(DecodeSchedule, EarlyPictureAnswersTheFirstAskingForItsFileUntilTheScreenShowsAnother)
{
    // One worker; prepared names a file whose early picture may answer the first asking for it.
    DecodeSchedule schedule(1, Plenty, Plenty, Wait);
    schedule.prepared("first");
    EXPECT_FALSE(schedule.takesEarly(key("other")));   // a start may ask for another first
    EXPECT_FALSE(schedule.answered(false, T0));        // a hidden box's answer lets it be
    // The read-ahead list names the file at size 20x15, so an asking for that key is answered by
    // its work, not by the early picture.
    schedule.readAhead(ReadAheadContext::make(), {{key("first"), 10, 0, 1, false}});
    EXPECT_FALSE(schedule.takesEarly(key("first")));   // read ahead already: that work answers
    // Same file at another size, 40x30: the early picture takes this one.
    PictureKey other = key("first");
    other.size = PixelSize{40, 30};
    EXPECT_TRUE(schedule.takesEarly(other));
    EXPECT_FALSE(schedule.answered(true, T0));         // the screen shows it: nothing to let go
    other.size = PixelSize{80, 60};
    EXPECT_FALSE(schedule.takesEarly(other));          // it answers once

    schedule.prepared("second");
    // answered returns true only when the early picture is to be let go; here the screen shows a
    // different one.
    EXPECT_TRUE(schedule.answered(true, T0));          // the screen shows another: let it go
    EXPECT_FALSE(schedule.takesEarly(key("second")));
    // It is let go once, so a second answer finds nothing to release.
    EXPECT_FALSE(schedule.answered(true, T0));
}

TEST(DecodeSchedule, CacheGivesUpRoomForTheMemoryOfEveryDecodeOnItsWay)
{
    // Needs of 80 and 30 with two workers and a budget of Plenty.
    DecodeSchedule schedule(2, Plenty, Plenty, Wait);
    schedule.ask(key("slot"), 10, 80).waited = true;
    schedule.ask(key("other"), 10, 30).waited = true;
    std::vector<long long> asked;
    // The callback refuses every time, yet both slots start.
    const DecodeSchedule::Plan plan = schedule.plan([&](long long bytes) {
        asked.push_back(bytes);
        return false;   // the cache has nothing it can give up
    }, T0);
    // Slots start without waiting for room; the cache was asked for all they hold.
    EXPECT_EQ(names(plan.started), (std::vector<std::string>{"slot", "other"}));
    // The asked amounts are running totals of need: 80 for slot, then 80 + 30 = 110 once other is
    // added.
    EXPECT_EQ(asked, (std::vector<long long>{80, 110}));
}

TEST(DecodeSchedule, NewReadAheadListReplacesTheViewsOldOneAndPinsWhatItNames)
{
    DecodeSchedule schedule(2, Plenty, Plenty, Wait);
    const ReadAheadContext view = ReadAheadContext::make();
    const ReadAheadContext other = ReadAheadContext::make();
    // A list for another view; replacing the list of view below leaves this one alone.
    schedule.readAhead(other, {{key("theirs"), 10, 0, 1, false}});
    // The last field marks kept as decoded already: it is pinned but gets no work.
    schedule.readAhead(view, {{key("old"), 10, 0, 1, false}, {key("kept"), 10, 0, 2, true}});
    EXPECT_TRUE(schedule.pinned(key("kept")));
    EXPECT_EQ(schedule.find(key("kept")), nullptr);   // decoded already: no work

    // readAhead returns only the keys it made work for; the new list for view replaces its old
    // one, which unpins kept and leaves old to be dropped.
    const std::vector<PictureKey> worked = schedule.readAhead(view, {{key("new"), 10, 0, 1, false}});
    EXPECT_EQ(names(worked), std::vector<std::string>{"new"});
    EXPECT_FALSE(schedule.pinned(key("kept")));
    EXPECT_TRUE(schedule.pinned(key("theirs")));
    const DecodeSchedule::Plan plan = schedule.plan({}, T0);
    EXPECT_EQ(names(plan.dropped), std::vector<std::string>{"old"});
    // theirs, named earlier for the other view at the same rank 1, starts before new.
    EXPECT_EQ(names(plan.started), (std::vector<std::string>{"theirs", "new"}));
}

TEST(DecodeSchedule, ReadsAheadAtTheSizeItsViewLastShowedThatShapeAt)
{
    DecodeSchedule schedule(1, Plenty, Plenty, Wait);
    const ReadAheadContext view = ReadAheadContext::make();
    const ReadAheadContext other = ReadAheadContext::make();
    // Sizes are learnt per view and per exact shape; a shape one pixel off, or another view, has
    // no size.
    schedule.learnSize(view, PixelSize{40, 30}, PixelSize{20, 15});
    schedule.learnSize(view, PixelSize{30, 40}, PixelSize{11, 15});
    EXPECT_EQ(schedule.aheadSize(view, PixelSize{40, 30}), (PixelSize{20, 15}));
    EXPECT_EQ(schedule.aheadSize(view, PixelSize{30, 40}), (PixelSize{11, 15}));
    EXPECT_EQ(schedule.aheadSize(view, PixelSize{41, 30}), std::nullopt);
    EXPECT_EQ(schedule.aheadSize(other, PixelSize{40, 30}), std::nullopt);

    // Another size for a known shape: the view's mode or area changed.
    schedule.learnSize(view, PixelSize{40, 30}, PixelSize{80, 60});
    // Learning a new size for a known shape replaces it and forgets the view's other shapes, as
    // the 30x40 lookup now shows.
    EXPECT_EQ(schedule.aheadSize(view, PixelSize{40, 30}), (PixelSize{80, 60}));
    EXPECT_EQ(schedule.aheadSize(view, PixelSize{30, 40}), std::nullopt);
}

} // namespace
