// The full-screen view: its place and layout on the screen, the panels it shows
// first, and the hot zones with their focus calls, also on screens wider than
// 16-bit twips reach.

#include "viewharness.h"

#include <array>

using engine::ViewKind;
using viewtest::ViewRig;

namespace {

using Rect = std::array<double, 4>;

// Gathers left, top, width and height into one array, so a whole placement is checked in one
// expectation and a failure prints all four values.
Rect rect(const core::Control *c)
{
    return {c->left(), c->top(), c->width(), c->height()};
}

// One screen setup: its size in pixels, twips per pixel on each axis, and the full-screen view's
// size and panel places in twips that this screen should produce.
struct ScreenRow {
    const char *name;
    int widthPx, heightPx;
    double tppX, tppY;
    double width, height;   // the view, twips
    Rect Command2, List1, Dir1;
    double labelLeft, labelTop;
    int ListEdge;
};

// Values follow from the pixels: 1024 times 15 gives 15360 and 768 times 12 gives 9216. Command2
// sits at width minus 1815 and height minus 495, List1 is height minus 475 high and Dir1 height
// minus 300. The label values equal (width minus 3135)/2 and (height minus 895)/2. The 3840-pixel
// row reaches 57600 twips, past 32767, the largest signed 16-bit value.
const ScreenRow screenRows[] = {
    {"Screen1024x768", 1024, 768, 15, 15, 15360, 11520,
     {13545, 11025, 1815, 495}, {13545, 0, 1815, 11045}, {0, 300, 1815, 11220}, 6112.5, 5312.5, 13545},
    {"Factors15And12", 1024, 768, 15, 12, 15360, 9216,
     {13545, 8721, 1815, 495}, {13545, 0, 1815, 8741}, {0, 300, 1815, 8916}, 6112.5, 4160.5, 13545},
    {"Screen3840x2160", 3840, 2160, 15, 15, 57600, 32400,
     {55785, 31905, 1815, 495}, {55785, 0, 1815, 31925}, {0, 300, 1815, 32100}, 27232.5, 15752.5, 55785},
};

class FullScreenLayout : public ::testing::TestWithParam<ScreenRow> {};

TEST_P(FullScreenLayout, CoversTheScreenWithPanelsInTheCorners)
{
    const ScreenRow &r = GetParam();
    ViewRig rig(ViewKind::FullScreen);
    // Chosen before the load, so the load lays the view out on this screen.
    rig.useScreen(r.widthPx, r.heightPx, r.tppX, r.tppY);
    rig.load();
    const core::FormWindow &window = rig.view->window();
    EXPECT_DOUBLE_EQ(window.left(), 0);
    EXPECT_DOUBLE_EQ(window.top(), 0);
    EXPECT_DOUBLE_EQ(window.width(), r.width);
    EXPECT_DOUBLE_EQ(window.height(), r.height);
    // ScreenW and ScreenH stay in pixels, unlike the twip geometry above.
    EXPECT_EQ(rig.state().ScreenW, r.widthPx);
    EXPECT_EQ(rig.state().ScreenH, r.heightPx);

    EXPECT_EQ(rect(rig.c().Command2), r.Command2);
    EXPECT_EQ(rect(rig.c().List1), r.List1);
    EXPECT_EQ(rect(rig.c().Drive1), (Rect{0, 0, 1815, 300}));
    EXPECT_EQ(rect(rig.c().Dir1), r.Dir1);
    EXPECT_DOUBLE_EQ(rig.c().Label1->left(), r.labelLeft);
    EXPECT_DOUBLE_EQ(rig.c().Label1->top(), r.labelTop);
    // The left edge is the panel width 1815 on every screen, while ListEdge moves with the width
    // and equals Command2's left.
    EXPECT_EQ(rig.state().DirEdge, 1815);
    EXPECT_EQ(rig.state().ListEdge, r.ListEdge);
}

INSTANTIATE_TEST_SUITE_P(Table, FullScreenLayout, ::testing::ValuesIn(screenRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FullScreenView, ShowsTheImageListAndExitButtonFirst)
{
    ViewRig rig(ViewKind::FullScreen);
    // Remembering the photos folder without a file name leaves a.jpg as the picture shown.
    rig.makeFolders();
    rig.remember(rig.photos());
    rig.load();
    EXPECT_TRUE(rig.c().List1->visible());
    EXPECT_TRUE(rig.c().Command2->visible());
    EXPECT_FALSE(rig.c().Drive1->visible());
    EXPECT_FALSE(rig.c().Dir1->visible());
    EXPECT_TRUE(rig.showing("a.jpg"));
    EXPECT_EQ(rig.view->window().caption(), texts::ExeName);

    // They stay until the pointer is reported over the middle.
    rig.moveOver(rig.form(), 13545);
    EXPECT_TRUE(rig.c().List1->visible());
    rig.moveOver(rig.form(), 7000);
    EXPECT_FALSE(rig.c().List1->visible());
    EXPECT_FALSE(rig.c().Command2->visible());
}

struct ZoneRow {
    const char *name;
    int widthPx;    // 768 pixels high, 15 twips per pixel
    double x;       // twips over the form
    bool left, right;
};

// Each move starts from all panels hidden.
const ZoneRow zoneRows[] = {
    {"LeftEdge", 1024, 1815, true, false},
    {"PastTheLeftEdge", 1024, 1816, false, false},
    {"BeforeTheRightEdge", 1024, 13544, false, false},
    {"RightEdge", 1024, 13545, false, true},
    {"FarRight", 1024, 15350, false, true},
    {"WideMiddleBeyond16Bits", 3840, 40000, false, false},
    {"WideBeforeTheRightEdge", 3840, 55784, false, false},
    {"WideRightEdge", 3840, 55785, false, true},
    {"WideFarRight", 3840, 57585, false, true},
    {"WideLeftEdge", 3840, 1815, true, false},
};

class FullScreenZones : public ::testing::TestWithParam<ZoneRow> {};

TEST_P(FullScreenZones, RevealThePanelAndGiveItTheKeyboard)
{
    const ZoneRow &r = GetParam();
    ViewRig rig(ViewKind::FullScreen);
    rig.useScreen(r.widthPx, 768, 15, 15);
    rig.makeFolders();
    rig.remember(rig.photos());
    rig.load();
    // All panels are hidden first, so each row sees only its own zone's effect and a focus that no
    // zone has moved.
    rig.moveOver(rig.form(), 7000);
    ASSERT_FALSE(rig.c().List1->visible());
    QWidget *focusBefore = rig.form()->focusWidget();

    rig.moveOver(rig.form(), r.x);
    EXPECT_EQ(rig.c().Drive1->visible(), r.left);
    EXPECT_EQ(rig.c().Dir1->visible(), r.left);
    EXPECT_EQ(rig.c().List1->visible(), r.right);
    EXPECT_EQ(rig.c().Command2->visible(), r.right);
    QWidget *focus = rig.form()->focusWidget();
    // A left zone hands the focus to the folder list and a right zone to the image list. The
    // middle leaves the focus where it was.
    QWidget *expected = r.left ? rig.folderWidget() : r.right ? rig.listWidget() : focusBefore;
    EXPECT_EQ(focus, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FullScreenZones, ::testing::ValuesIn(zoneRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FullScreenView, MovesOverAPictureCountFromThePicturesLeftOnAWideScreen)
{
    ViewRig rig(ViewKind::FullScreen);
    rig.useScreen(3840, 2160, 15, 15);
    rig.makeFolders();
    rig.remember(rig.photos());
    rig.load();
    core::PictureBox *now = rig.state().NowPic;
    ASSERT_TRUE(rig.showing("a.jpg"));
    now->setLeft(30000);
    // A move over the picture counts from the picture's left: 30000 plus 25785 gives 55785, the
    // right edge on this screen, and 25784 lands one twip short.
    rig.moveOver(ViewRig::slotWidget(now), 25785);   // x = 55785
    EXPECT_TRUE(rig.c().List1->visible());
    EXPECT_EQ(rig.form()->focusWidget(), rig.listWidget());
    rig.moveOver(ViewRig::slotWidget(now), 25784);
    EXPECT_FALSE(rig.c().List1->visible());
}

} // namespace
