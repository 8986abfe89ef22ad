// The screen as each view's load finds it: on a machine with two monitors the
// full-screen view covers the primary one where it stands, and a view loaded later
// measures the screen again instead of using what the start saw.

#include "viewharness.h"

#include "qt/qtbackend.h"
#include "system/systemfilesystem.h"

#include <memory>
#include <optional>

using engine::ViewKind;
using viewtest::ViewRig;

namespace {

// A window system whose primary screen the test sets, and may change while the program runs.
class ChosenScreens : public qt::QtBackend {
public:
    std::optional<core::ScreenMetrics> currentScreen() const override { return primary; }
    core::ScreenMetrics primary;
};

core::ScreenMetrics screenAt(int leftPx, int topPx, int widthPx, int heightPx)
{
    core::ScreenMetrics s;
    s.leftPx = leftPx;
    s.topPx = topPx;
    s.widthPx = widthPx;
    s.heightPx = heightPx;
    return s;
}

// The rig's sandbox on that window system; at the start the environment holds the
// sandbox's 1024 x 768 screen at 0, 0.
std::shared_ptr<ChosenScreens> useChosenScreens(ViewRig &rig)
{
    auto backend = std::make_shared<ChosenScreens>();
    backend->primary = rig.box.env->screen();
    rig.box.env = std::make_unique<core::Environment>(
        rig.box.env->screen(),
        core::DriveTable({rig.box.driveA(), rig.box.driveB(), rig.box.goneDrive()}),
        rig.box.programFolder(), backend, std::make_shared<os::SystemFileSystem>());
    return backend;
}

// The primary monitor stands right of and below another one (an 800 x 600 one at 1280, 200).
TEST(Screens, FullScreenCoversThePrimaryScreenWhereItStands)
{
    ViewRig rig(ViewKind::FullScreen);
    rig.box.folderWith("A/program", {"p1.jpg"});
    useChosenScreens(rig)->primary = screenAt(1280, 200, 800, 600);
    rig.load();

    const core::FormWindow &window = rig.view->window();
    EXPECT_DOUBLE_EQ(window.left(), 1280 * 15);
    EXPECT_DOUBLE_EQ(window.top(), 200 * 15);
    EXPECT_DOUBLE_EQ(window.width(), 800 * 15);
    EXPECT_DOUBLE_EQ(window.height(), 600 * 15);
    EXPECT_EQ(rig.form()->frameGeometry(), QRect(1280, 200, 800, 600));
    EXPECT_EQ(rig.state().ScreenW, 800);
    EXPECT_EQ(rig.state().ScreenH, 600);
    // Controls stand in the view's own coordinates.
    EXPECT_DOUBLE_EQ(rig.c().Command2->left(), 800 * 15 - 1815);
    EXPECT_DOUBLE_EQ(rig.c().Command2->top(), 600 * 15 - 495);
    EXPECT_EQ(rig.state().ListEdge, 800 * 15 - 1815);
}

// The screen grew after the start (another monitor became the primary one): the
// windowed view checks its remembered size against the screen of its own load.
TEST(Screens, AViewLoadedLaterMeasuresTheScreenAgain)
{
    ViewRig rig(ViewKind::Windowed);
    std::shared_ptr<ChosenScreens> screens = useChosenScreens(rig);
    rig.box.store(texts::KeyWidth, "24000");   // wider than 1024 pixels, within 1920
    rig.box.store(texts::KeyHeight, "5000");
    screens->primary = screenAt(0, 0, 1920, 1080);
    rig.load();
    EXPECT_EQ(rig.state().ScreenW, 1920);
    EXPECT_EQ(rig.state().ScreenH, 1080);
    EXPECT_DOUBLE_EQ(rig.view->window().width(), 24000);
    EXPECT_EQ(rig.box.env->screen().widthPx, 1920);
}

} // namespace
