/*
 * Checks the conversions between device pixels, Qt's logical coordinates and twips. logicalRect
 * rounds each edge to the nearest whole value, halves to even, and coveringLogicalRect widens
 * outward to the smallest covering rectangle. deviceRect turns twips into whole device pixels, and
 * measureScreen gives twips per device pixel. The last test shows a QtFormWindow that follows its
 * screen taking on the metrics of the screen it actually appears on.
 */
#include "qt/devicepixels.h"

#include "core/environment.h"
#include "qt/qtformwindow.h"
#include "qt/qtpicturebox.h"
#include "support/imagefixtures.h"
#include "support/qtwindowhelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct RectCase {
    const char *name;
    double ratio;
    QRect device;
    QRect nearest;    // each edge rounded
    QRect covering;   // the smallest that covers it
};

// Lets gtest print a case by its name.
void PrintTo(const RectCase &c, std::ostream *os)
{
    *os << c.name;
}

class DevicePixels : public testing::TestWithParam<RectCase> {};

TEST_P(DevicePixels, DeviceRectangleInQtsCoordinates)
{
    EXPECT_EQ(qt::logicalRect(GetParam().device, GetParam().ratio), GetParam().nearest);
    EXPECT_EQ(qt::coveringLogicalRect(GetParam().device, GetParam().ratio), GetParam().covering);
}

// NegativePlace at ratio 2: left -416.5 rounds to -416 and right -411.5 to -412, so the width is
// 4; the covering rectangle runs from -417 to -411, a width of 6. Top -2.5 and bottom 2.5 round to
// -2 and 2 (height 4), and cover -3 to 3 (height 6).
INSTANTIATE_TEST_SUITE_P(
    Qt, DevicePixels,
    testing::Values(RectCase{"RatioOneIsTheSame", 1.0, {293, 224, 200, 101}, {293, 224, 200, 101}, {293, 224, 200, 101}},
                    // 293 / 2 = 146.5 goes to 146; 493 / 2 = 246.5 to 246; 325 / 2 = 162.5 to 162.
                    RectCase{"OddPixelsAtTwo", 2.0, {293, 224, 200, 101}, {146, 112, 100, 50}, {146, 112, 101, 51}},
                    // 195 / 1.5 = 130; 395 / 1.5 = 263.33; 156 / 1.5 = 104; 256 / 1.5 = 170.67.
                    RectCase{"ThirdsAtOneAndAHalf", 1.5, {195, 156, 200, 100}, {130, 104, 133, 67}, {130, 104, 134, 67}},
                    RectCase{"NegativePlace", 2.0, {-833, -5, 10, 10}, {-416, -2, 4, 4}, {-417, -3, 6, 6}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DevicePixels, TwipsBecomeWholeDevicePixelsHalvesToEven)
{
    core::ScreenMetrics screen;
    screen.tppX = screen.tppY = 7.5;
    screen.pixelRatio = 2.0;
    // 2197.5 / 7.5 = 293; 1683.75 / 7.5 = 224.5 goes to 224; 1500 / 7.5 = 200.
    EXPECT_EQ(qt::deviceRect(2197.5, 1683.75, 1500, 757.5, screen), QRect(293, 224, 200, 101));
    // A negative width comes out as 0, and 15 / 7.5 gives a height of 2.
    EXPECT_EQ(qt::deviceRect(0, 0, -30, 15, screen), QRect(0, 0, 0, 2));
    // Logical to twips multiplies by both the ratio and the twips per device pixel: 146.5 * 2 *
    // 7.5 = 2197.5.
    EXPECT_DOUBLE_EQ(qt::toTwips(146.5, 7.5, 2.0), 2197.5);
}

TEST(DevicePixels, ScreenIsMeasuredInDevicePixels)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const core::ScreenMetrics m = qt::measureScreen(*screen);
    const double ratio = screen->devicePixelRatio();
    EXPECT_DOUBLE_EQ(m.pixelRatio, ratio);
    // Twips per device pixel: at 96 logical dpi and ratio 2 that is 1440 / 192 = 7.5.
    EXPECT_DOUBLE_EQ(m.tppX, 1440.0 / (screen->logicalDotsPerInchX() * ratio));
    EXPECT_EQ(m.widthPx, qRound(screen->geometry().width() * ratio));
}

// A form that follows its screen, made on metrics of a screen of ratio 2, shows on
// the test's screen: it takes that screen's figures, its picture measures in them,
// and it raises its resize so that the view lays out and redraws for them. Its
// controls keep their size on the screen: the same twips, the same Qt coordinates.
TEST(DevicePixels, FormFollowingItsScreenTakesTheScreenItShowsOn)
{
    windowtest::FolderTree tree;
    ASSERT_TRUE(fixtures::writeImage(QString::fromStdString(tree.path("red.bmp")), 20, 10, Qt::red, "bmp"));
    core::Environment env = windowtest::environment({tree.path()}, 7.5, 7.5);
    core::ScreenMetrics doubled = env.screen();
    doubled.pixelRatio = 2.0;
    env.setScreen(doubled);
    qt::QtFormWindow form(env, core::WindowStyle::Resizable, imaging::directPictureProvider(), true);
    form.setWidth(6000);
    form.setHeight(4500);
    core::PictureBox *box = form.addPictureBox();
    box->setLeft(1500);
    box->setTop(750);
    box->setWidth(3000);
    box->setHeight(1500);
    core::DecodeBox *picture = form.addDecodeBox();
    ASSERT_TRUE(picture->load(tree.path("red.bmp")));
    EXPECT_DOUBLE_EQ(picture->width(), 20 * 7.5);
    int resizes = 0;
    form.onResize = [&] { ++resizes; };
    const QRect placed(100, 50, 200, 100);   // 200 x 100 device pixels from 200, 100
    // 1500 and 750 twips at 7.5 are 200 and 100 device pixels, which is 100 and 50 at ratio 2;
    // 3000 x 1500 twips is 400 x 200 device pixels, which is 200 x 100.
    ASSERT_EQ(dynamic_cast<qt::QtPictureBox &>(*box).widget()->geometry(), placed);

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    const core::ScreenMetrics measured = qt::measureScreen(*form.widget()->screen());
    // The real screen must have a ratio other than 2, or a switch of screen could not be seen.
    ASSERT_NE(measured.pixelRatio, 2.0);
    EXPECT_DOUBLE_EQ(env.screen().pixelRatio, measured.pixelRatio);
    EXPECT_DOUBLE_EQ(env.screen().tppX, measured.tppX);
    EXPECT_GE(resizes, 1);
    EXPECT_DOUBLE_EQ(picture->width(), 20 * measured.tppX);
    EXPECT_DOUBLE_EQ(box->left(), 1500);
    // The box keeps its twips, and its Qt geometry is unchanged even though the device-pixel
    // metrics changed.
    EXPECT_EQ(dynamic_cast<qt::QtPictureBox &>(*box).widget()->geometry(), placed);
}

} // namespace
