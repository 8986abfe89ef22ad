// The windowed view: restored geometry, the layout at every size, the resize guard
// of the load, minimising, and the hot zones.

#include "viewharness.h"
#include "support/rownames.h"

#include <array>

using engine::ViewKind;
using viewtest::ViewRig;

namespace {

// Fixture shared by the windowed tests: a fresh Windowed rig for each test, short access to its
// window, and a helper that packs a control's placement for one comparison.
class WindowedView : public ::testing::Test {
protected:
    core::FormWindow &window() { return rig.view->window(); }

    // Place and size of a control, for one comparison.
    static std::array<double, 4> rect(const core::Control *c)
    {
        return {c->left(), c->top(), c->width(), c->height()};
    }

    ViewRig rig{ViewKind::Windowed};
};

TEST_F(WindowedView, WithoutSettingsOpensAtTheDefaultPlaceWithTheDefaultLayout)
{
    // Puts one picture in the program's folder. With no stored settings the view opens on that
    // folder in mode B.
    rig.box.folderWith("A/program", {"p1.jpg"});
    rig.load();
    const engine::ViewControls &c = rig.c();
    EXPECT_DOUBLE_EQ(window().left(), 0);
    EXPECT_DOUBLE_EQ(window().top(), 0);
    // 6000 by 4500 is the fallback size that the geometry rows also return to.
    EXPECT_DOUBLE_EQ(window().width(), 6000);
    EXPECT_DOUBLE_EQ(window().height(), 4500);
    EXPECT_EQ(rig.shared.HyouziMode, core::DisplayMode::B);
    EXPECT_EQ(rig.shared.path, rig.box.programFolder());

    using R = std::array<double, 4>;
    // These defaults follow the rules the tables show. AreaW is width minus 105 (5895) and AreaH
    // is height minus 390 (4110). Dir1 is height minus 530 high, Command2's top is height minus
    // 895, and List1 is height minus 905 high. ListEdge is width minus panel minus 110, here 6000
    // - 1815 - 110 = 4075. The label sits at (6000 - 3135)/2 and (4500 - 895)/2.
    EXPECT_EQ(rect(c.Drive1), (R{0, 0, 1815, 300}));
    EXPECT_EQ(rect(c.Dir1), (R{0, 300, 1815, 3970}));
    EXPECT_EQ(rect(c.Command2), (R{4075, 3605, 1815, 495}));
    EXPECT_EQ(rect(c.List1), (R{4075, 0, 1815, 3595}));
    EXPECT_EQ(rect(c.Label1), (R{1432.5, 1802.5, 3135, 495}));
    EXPECT_EQ(rig.state().AreaW, 5895);
    EXPECT_EQ(rig.state().AreaH, 4110);
    EXPECT_EQ(rig.state().DirEdge, 1815);
    EXPECT_EQ(rig.state().ListEdge, 4075);
    EXPECT_EQ(rig.state().LoadState, core::LoadPhase::Normal);

    // The panels wait for the pointer.
    for (const core::Control *panel : {static_cast<const core::Control *>(c.Drive1),
                                           static_cast<const core::Control *>(c.Dir1),
                                           static_cast<const core::Control *>(c.List1),
                                           static_cast<const core::Control *>(c.Command2)})
        EXPECT_FALSE(panel->visible());
}

// One window width and the layout it should produce. The panel width is a third of the window
// width, capped at 1815, so the cap starts at 5445, three times 1815.
struct WidthRow {
    double width;   // whole pixels: the window system keeps no fractions of them
    double panel;
    int DirEdge;
    int ListEdge;
    int AreaW;
};

class WindowedWidth : public WindowedView, public ::testing::WithParamInterface<WidthRow> {};

TEST_P(WindowedWidth, PanelsAreOneThirdOfTheWidthUpTo1815)
{
    const WidthRow &r = GetParam();
    rig.load();
    window().setWidth(r.width);
    // The row values assume the window system kept exactly this width.
    ASSERT_DOUBLE_EQ(window().width(), r.width);
    for (const core::Control *panel : {static_cast<const core::Control *>(rig.c().Drive1),
                                           static_cast<const core::Control *>(rig.c().Dir1),
                                           static_cast<const core::Control *>(rig.c().List1),
                                           static_cast<const core::Control *>(rig.c().Command2)})
        EXPECT_DOUBLE_EQ(panel->width(), r.panel);
    EXPECT_EQ(rig.state().DirEdge, r.DirEdge);
    EXPECT_EQ(rig.state().ListEdge, r.ListEdge);
    EXPECT_DOUBLE_EQ(rig.c().List1->left(), r.ListEdge);
    EXPECT_EQ(rig.state().AreaW, r.AreaW);
}

// Worked example for 4500: panel 4500/3 = 1500, ListEdge 4500 - 1500 - 110 = 2890, AreaW 4500 -
// 105 = 4395.
const WidthRow widthRows[] = {
    {4500, 1500, 1500, 2890, 4395},
    {5430, 1810, 1810, 3510, 5325},   // the last whole pixel below 5445
    {5445, 1815, 1815, 3520, 5340},
    {6000, 1815, 1815, 4075, 5895},
    {9000, 1815, 1815, 7075, 8895},
};

INSTANTIATE_TEST_SUITE_P(Table, WindowedWidth, ::testing::ValuesIn(widthRows),
                         rownames::byText([](const WidthRow &r) { return r.width; }));

// Twips per pixel on the vertical axis, and the height the window snaps back to when asked for
// 1000.
struct MinimumRow {
    double tppY;
    double height;   // the fewest whole pixels that hold 1300 twips
    int AreaH;
};

class WindowedMinimum : public ::testing::TestWithParam<MinimumRow> {};

TEST_P(WindowedMinimum, AWindowMadeLowerThan1300SnapsBack)
{
    const MinimumRow &r = GetParam();
    ViewRig rig(ViewKind::Windowed);
    rig.useScreen(1024, 768, 15, r.tppY);
    rig.load();
    core::FormWindow &window = rig.view->window();
    // 1000 is below the 1300 minimum, so the window rises to the smallest whole-pixel height at or
    // above 1300.
    window.setHeight(1000);
    EXPECT_DOUBLE_EQ(window.height(), r.height);
    EXPECT_EQ(rig.state().AreaH, r.AreaH);
    // Each derived height keeps its offset from the snapped height: 1305 gives Dir1 775, Command2
    // at 410 and List1 400.
    EXPECT_DOUBLE_EQ(rig.c().Dir1->height(), r.height - 300 - 230);
    EXPECT_DOUBLE_EQ(rig.c().Command2->top(), r.height - 495 - 400);
    EXPECT_DOUBLE_EQ(rig.c().List1->height(), r.height - 495 + 20 - 430);
}

const MinimumRow minimumRows[] = {
    {20, 1300, 910},   // 65 pixels
    {10, 1300, 910},   // 130 pixels
    {15, 1305, 915},   // 86.7 pixels: the pixel above, never the one below 1300
    {12, 1308, 918},   // 108.3 pixels: 109, where the nearest (108) would give 1296
    {7.5, 1305, 915},  // 173.3 pixels: 174, where the nearest (173) would give 1297.5
};

INSTANTIATE_TEST_SUITE_P(Table, WindowedMinimum, ::testing::ValuesIn(minimumRows),
                         rownames::byText([](const MinimumRow &r) { return r.tppY; }));

TEST_F(WindowedView, AVeryNarrowWindowKeepsADisplayAreaAndShowsThePicture)
{
    rig.box.folderWith("A/program", {"p1.jpg"});
    rig.load();
    // At 0 and 300, width minus 105 would give a negative area. Each width must still leave a
    // positive area and a shown picture of positive width.
    for (double width : {0.0, 300.0, 1500.0}) {
        window().setWidth(width);
        EXPECT_GT(rig.state().AreaW, 0) << width;
        EXPECT_GT(rig.state().NowPic->width(), 0) << width;
        EXPECT_TRUE(rig.showing("p1.jpg")) << width;
    }
}

// One stored setting and the window it should produce. A value beyond the screen, a value that is
// not a number, or an empty value falls back to that key's default, while the other keys keep
// their defaults.
struct GeometryRow {
    const char *name;
    const char *key;
    const char *stored;
    double width, height, top, left;   // the window after the load
};

// The screen is 1024 x 768 pixels at 15 twips per pixel: 15360 x 11520 twips.
const GeometryRow geometryRows[] = {
    {"WidthAtTheScreenStays", texts::KeyWidth, "15360", 15360, 4500, 0, 0},
    {"WidthBeyondTheScreenFallsBack", texts::KeyWidth, "15361", 6000, 4500, 0, 0},
    {"HeightAtTheScreenStays", texts::KeyHeight, "11520", 6000, 11520, 0, 0},
    {"HeightBeyondTheScreenFallsBack", texts::KeyHeight, "11521", 6000, 4500, 0, 0},
    {"LeftAtTheScreenEdgeStays", texts::KeyLeft, "15360", 6000, 4500, 0, 15360},
    {"LeftBeyondTheScreenFallsBack", texts::KeyLeft, "15361", 6000, 4500, 0, 0},
    {"TopBeyondTheScreenFallsBack", texts::KeyTop, "11521", 6000, 4500, 0, 0},
    {"TopAboveTheScreenStays", texts::KeyTop, "-2000", 6000, 4500, -1995, 0},   // nearest pixel
    {"WidthThatIsNoNumberCountsAsMissing", texts::KeyWidth, "wide", 6000, 4500, 0, 0},
    {"EmptyHeightCountsAsMissing", texts::KeyHeight, "", 6000, 4500, 0, 0},
    {"NarrowWidthIsTakenAsItIs", texts::KeyWidth, "2400", 2400, 4500, 0, 0},
};

class WindowedGeometry : public WindowedView, public ::testing::WithParamInterface<GeometryRow> {};

TEST_P(WindowedGeometry, RememberedValueIsCheckedAgainstTheScreen)
{
    const GeometryRow &r = GetParam();
    // Stored before the view is created, so the load reads it.
    rig.box.store(r.key, r.stored);
    rig.create();
    rig.view->Form_Load();
    // Read before the window system has shown it: the test platform nudges windows
    // that lie off the screen.
    EXPECT_DOUBLE_EQ(window().width(), r.width);
    EXPECT_DOUBLE_EQ(window().height(), r.height);
    EXPECT_DOUBLE_EQ(window().top(), r.top);
    EXPECT_DOUBLE_EQ(window().left(), r.left);
    // The layout follows the restored size.
    EXPECT_EQ(rig.state().AreaW, int(r.width) - 105);
    EXPECT_EQ(rig.state().AreaH, int(r.height) - 390);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowedGeometry, ::testing::ValuesIn(geometryRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowedView, ResizeEventsOfTheLoadDoNothingUntilItHasShownThePicture)
{
    rig.makeFolders();
    rig.remember(rig.photos(), "b.jpg");
    rig.box.store(texts::KeyWidth, "9000");
    rig.box.store(texts::KeyHeight, "1000");
    rig.useScreen(1024, 768, 15, 20);   // 1000 and 1300 twips are whole pixels
    rig.create();
    std::vector<core::LoadPhase> loadStates;
    // The view's own layout handler is copied first and captured by value, so the wrapper can
    // still call it after onResize is replaced.
    const core::Handler relayout = window().onResize;
    // Records the load phase in which each resize arrives, then lays out as before.
    window().onResize = [&, relayout] {
        loadStates.push_back(rig.state().LoadState);
        relayout();
    };
    rig.view->Form_Load();

    // Width and height arrive while loading; only the first layout raises the height,
    // nested, and lays out without refitting.
    EXPECT_EQ(loadStates, (std::vector<core::LoadPhase>{core::LoadPhase::Loading, core::LoadPhase::Loading,
                                                       core::LoadPhase::LayoutOnly}));
    EXPECT_EQ(rig.state().LoadState, core::LoadPhase::Normal);
    // 1000 snaps to 1300, which is 65 whole pixels at 20 twips each. AreaH is 1300 - 390 = 910 and
    // AreaW is 9000 - 105 = 8895.
    EXPECT_DOUBLE_EQ(window().height(), 1300);
    EXPECT_EQ(rig.state().AreaH, 910);
    EXPECT_EQ(rig.state().AreaW, 8895);
    // The first scan decoded the picture and its two neighbours, once each.
    std::vector<std::string> drawn;
    // Only base names are compared, so the check does not depend on where the photos folder lies.
    for (const std::string &file : rig.draws.files)
        drawn.push_back(viewtest::baseName(file));
    EXPECT_EQ(drawn, (std::vector<std::string>{"b.jpg", "a.jpg", "c.jpg"}));
    EXPECT_TRUE(rig.showing("b.jpg"));
}

TEST_F(WindowedView, AfterTheLoadAResizeLaysOutAndRefitsAllThreeSlots)
{
    rig.makeFolders();
    rig.remember(rig.photos(), "b.jpg");
    rig.load();
    // Width of the shown picture before the resize, to prove the refit used the new area.
    const double wideBefore = rig.state().NowPic->width();
    // Cleared so that only the draws of this resize are counted.
    rig.draws.files.clear();
    window().setWidth(9000);
    EXPECT_EQ(rig.state().AreaW, 8895);
    EXPECT_EQ(rig.state().ListEdge, 7075);
    // Three draws, one for each slot: the shown picture and its two neighbours.
    EXPECT_EQ(rig.draws.files.size(), 3u);
    EXPECT_GT(rig.state().NowPic->width(), wideBefore);   // mode B: fitted to the wider area
    EXPECT_TRUE(rig.showing("b.jpg"));
}

TEST_F(WindowedView, AResizeWithAnEmptyListOnlyLaysOut)
{
    rig.load();   // the program's folder holds no picture
    const std::string caption = window().caption();
    window().setWidth(9000);
    EXPECT_EQ(rig.state().ListEdge, 7075);
    EXPECT_TRUE(rig.draws.files.empty());
    EXPECT_EQ(window().caption(), caption);   // the show routine would have written " --"
}

TEST_F(WindowedView, MinimisingLaysNothingOutAndRestoringRefits)
{
    rig.makeFolders();
    rig.remember(rig.photos(), "b.jpg");
    rig.load();
    rig.draws.files.clear();
    rig.form()->showMinimized();
    // Minimising completes asynchronously, so the test waits for the state before checking.
    ASSERT_TRUE(viewtest::waitFor([&] { return window().minimized(); }));
    // Delivers pending events of the minimise, so any layout they would cause has already run
    // before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(rig.draws.files.empty());
    // Still the area of the 6000-twip window: the minimised size was not laid out.
    EXPECT_EQ(rig.state().AreaW, 5895);

    rig.form()->showNormal();
    // Restoring refits all three slots. The draws arrive through events, so the test waits until
    // all three are in.
    EXPECT_TRUE(viewtest::waitFor([&] { return rig.draws.files.size() == 3; }));
    EXPECT_EQ(rig.state().AreaW, 5895);
    EXPECT_TRUE(rig.showing("b.jpg"));
}

struct ZoneRow {
    double x;
    bool left;    // drive selector and folder list
    bool right;   // image list and Exit button
};

class WindowedZones : public WindowedView, public ::testing::WithParamInterface<ZoneRow> {};

TEST_P(WindowedZones, BothEdgesBelongToTheirZone)
{
    rig.load();
    ASSERT_EQ(rig.state().DirEdge, 1815);
    ASSERT_EQ(rig.state().ListEdge, 4075);
    QWidget *focusBefore = rig.form()->focusWidget();
    rig.moveOver(rig.form(), GetParam().x);
    EXPECT_EQ(rig.c().Drive1->visible(), GetParam().left);
    EXPECT_EQ(rig.c().Dir1->visible(), GetParam().left);
    EXPECT_EQ(rig.c().List1->visible(), GetParam().right);
    EXPECT_EQ(rig.c().Command2->visible(), GetParam().right);
    EXPECT_EQ(rig.form()->focusWidget(), focusBefore);   // this view moves no focus
}

// Both edges are inclusive. Everything up to DirEdge 1815 is the left zone, with 1815.4 still
// counting and 1816 not. Everything from ListEdge 4075 on is the right zone.
const ZoneRow windowedZoneRows[] = {
    {0, true, false},     {1815, true, false},  {1815.4, true, false}, {1816, false, false},
    {4074, false, false}, {4075, false, true},  {5800, false, true},
};

INSTANTIATE_TEST_SUITE_P(Table, WindowedZones, ::testing::ValuesIn(windowedZoneRows),
                         rownames::byText([](const ZoneRow &r) { return r.x; }));

TEST_F(WindowedView, PanelsStayUntilAMoveOverTheMiddleIsReported)
{
    rig.load();
    // 100 reveals the left panels and 5000 the right ones. The left ones stay, since a move into a
    // zone hides nothing.
    rig.moveOver(rig.form(), 100);
    rig.moveOver(rig.form(), 5000);
    EXPECT_TRUE(rig.c().Dir1->visible());
    EXPECT_TRUE(rig.c().List1->visible());
    // 3000 lies between 1815 and 4075, and a move there hides both groups.
    rig.moveOver(rig.form(), 3000);
    EXPECT_FALSE(rig.c().Dir1->visible());
    EXPECT_FALSE(rig.c().List1->visible());
}

// A picture's left and a pointer x over it. Their rounded sum is what gets checked against the
// zone edges.
struct PictureMoveRow {
    const char *name;
    double pictureLeft;
    double x;   // twips over the picture
    bool left, right;
};

// With DirEdge 1815 and ListEdge 4075; the sum is rounded, halves to the even neighbour.
const PictureMoveRow pictureMoveRows[] = {
    {"LeftOfTheView", -300, 200, true, false},          // -100
    {"RightEdge", -300, 4375, false, true},              // 4075
    {"BeforeTheRightEdge", -301, 4375, false, false},    // 4074
    {"HalfPastTheLeftEdgeGoesToEven", 1815.5, 0, false, false},    // 1816
    {"HalfBelowTheRightEdgeGoesToEven", 4074.5, 0, false, false},  // 4074
};

class WindowedPictureMoves : public WindowedView,
                             public ::testing::WithParamInterface<PictureMoveRow> {};

TEST_P(WindowedPictureMoves, CountFromThePicturesLeft)
{
    const PictureMoveRow &r = GetParam();
    rig.makeFolders();
    rig.remember(rig.photos());
    rig.load();
    ASSERT_TRUE(rig.showing("a.jpg"));
    core::PictureBox *now = rig.state().NowPic;
    // Moving the picture shifts the form position that the same x maps to, so each row can reach
    // any sum it needs.
    now->setLeft(r.pictureLeft);
    rig.moveOver(ViewRig::slotWidget(now), r.x);
    EXPECT_EQ(rig.c().Dir1->visible(), r.left);
    EXPECT_EQ(rig.c().List1->visible(), r.right);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowedPictureMoves, ::testing::ValuesIn(pictureMoveRows),
                         [](const auto &info) { return std::string(info.param.name); });

// On a 3840 x 2160 screen at 15 twips per pixel, a stored width of 40005 passes the screen check.
// ListEdge 40005 - 1815 - 110 = 38080 lies beyond 32767, the largest signed 16-bit value.
TEST(WideWindowedView, LaysOutAndRevealsPanelsBeyond16Bits)
{
    ViewRig rig(ViewKind::Windowed);
    rig.useScreen(3840, 2160, 15, 15);
    rig.box.store(texts::KeyWidth, "40005");    // 2667 pixels
    rig.box.store(texts::KeyHeight, "32400");   // the screen's height
    rig.load();
    ASSERT_DOUBLE_EQ(rig.view->window().width(), 40005);
    EXPECT_EQ(rig.state().AreaW, 39900);
    EXPECT_EQ(rig.state().AreaH, 32010);
    EXPECT_EQ(rig.state().ListEdge, 38080);
    // Same rule as the small window: 32400 - 905 = 31495.
    EXPECT_DOUBLE_EQ(rig.c().List1->height(), 32400 - 495 + 20 - 430);
    // One twip before ListEdge leaves the panel hidden. ListEdge itself reveals it.
    rig.moveOver(rig.form(), 38079);
    EXPECT_FALSE(rig.c().List1->visible());
    rig.moveOver(rig.form(), 38080);
    EXPECT_TRUE(rig.c().List1->visible());
    EXPECT_TRUE(rig.c().Command2->visible());
}

} // namespace
