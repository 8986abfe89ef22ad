// Keys, button presses and turns of the wheel reach a real view of the stand-in window
// system and run, through the binding table, the command each is bound to.
#include "core/texts.h"
#include "settings/settingsfile.h"
#include "support/nullbackend.h"
#include "support/tempdir.h"
#include "system/systemfilesystem.h"
#include "views/form1.h"
#include "views/form3.h"
#include "engine/zoom.h"
#include "support/fakecontrols.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using core::Key;
using core::Modifiers;
using core::MouseButton;
using engine::ViewKind;
using views::Trigger;
using views::WheelTurn;

namespace {

// Stands in for the host and counts what the view asks of it; the input table expects no menu, no
// exit and no switch.
class RecordingHost : public views::Host {
public:
    void showMenu() override { ++menus; }
    void exitProgram() override { ++exits; }
    // Mode checks change nothing here and are not counted.
    void setModeCheck(core::DisplayMode, bool) override {}
    void switchView(core::FormId to) override { switches.push_back(to); }

    int menus = 0;
    int exits = 0;
    std::vector<core::FormId> switches;
};

// A window system of stand-ins whose yield can let input in, as the event loop does.
class YieldingBackend : public fakes::NullBackend {
public:
    // The view calls yield during its work; the hook lets a test give input at that moment, as an
    // event loop would deliver it.
    void yield() override
    {
        if (onYield)
            onYield();
    }
    // Empty by default, so yield does nothing until a test sets it.
    std::function<void()> onYield;
};

// A view loaded on its program's folder of four pictures, a.jpg to d.jpg.
class StandInView {
public:
    // Each of the four names is touched in a fresh program folder, and the backend reports it as a
    // 1600 x 1200 picture, so the view has a size for each.
    explicit StandInView(ViewKind kind)
    {
        EXPECT_TRUE(m_dir.isValid());
        const std::string program = m_dir.filePath("program");
        EXPECT_EQ(mkdir(program.c_str(), 0755), 0);
        backend = std::make_shared<YieldingBackend>();
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
            EXPECT_TRUE(testsupport::touch(program + "/" + name));
            backend->pictureSizes[program + "/" + name] = {1600, 1200};
        }
        m_env = std::make_unique<core::Environment>(core::ScreenMetrics{}, core::DriveTable({"/"}), program,
                                                    backend, std::make_shared<os::SystemFileSystem>());
        m_settings = std::make_unique<settings::SettingsFile>(m_dir.filePath("settings.ini"));
        // The window caption begins with this name, as the step test checks at its end.
        shared.EXE_NAME = texts::ExeName;
        // A windowed view is a Form3 and a full-screen view a Form1; both are used through the
        // View interface.
        if (kind == ViewKind::Windowed)
            view = std::make_unique<views::Form3>(shared, host, *m_env, *m_settings);
        else
            view = std::make_unique<views::Form1>(shared, host, *m_env, *m_settings);
        // Form_Load runs before any show or give.
        view->Form_Load();
    }

    void show(int index, core::DisplayMode mode = core::DisplayMode::B)
    {
        // The display mode is set in the shared state before the selection and the redisplay; this
        // is how a row's mode reaches the view.
        shared.HyouziMode = mode;
        view->pictures().select(index);
        view->Lapper(core::Para::Redisplay);
    }

    // An input as the window system reports it; true when the view took it.
    bool give(const Trigger &trigger, Modifiers modifiers = Modifiers::None)
    {
        // Only a key's result comes from the view; a button press or a wheel turn is reported as
        // taken whatever the view does with it.
        core::FormWindow &form = view->window();
        if (const Key *key = std::get_if<Key>(&trigger))
            return form.onKeyDown({*key, modifiers});
        if (const MouseButton *button = std::get_if<MouseButton>(&trigger)) {
            form.onMouseDown({*button, modifiers});
            return true;
        }
        // A wheel turn towards the user is a delta of -1, away a delta of +1.
        form.onWheel({std::get<WheelTurn>(trigger) == WheelTurn::TowardsUser ? -1 : 1, modifiers});
        return true;
    }

    int selected() const { return view->pictures().selected(); }
    std::string shown(core::PictureBox *slot) const
    {
        // Only the base name is kept: "/tmp/x/program/b.jpg" gives "b.jpg"; a path with no slash
        // yields npos + 1, which is 0, so the whole string.
        const std::string file = slot->shownFile();
        return file.substr(file.find_last_of('/') + 1);
    }

    std::shared_ptr<YieldingBackend> backend;
    engine::SharedState shared;
    RecordingHost host;
    std::unique_ptr<views::View> view;

private:
    testsupport::TempDir m_dir;
    std::unique_ptr<core::Environment> m_env;
    std::unique_ptr<settings::SettingsFile> m_settings;
};

// One input on a shown picture: its display mode, the selected entry before and after, and whether
// the view took the input.
struct InputRow {
    const char *name;
    core::DisplayMode mode;
    Trigger trigger;
    Modifiers modifiers;
    int start;      // selected entry before the input
    int selected;   // after
    bool taken;
};

constexpr Modifiers None = Modifiers::None, Shift = Modifiers::Shift, Ctrl = Modifiers::Ctrl,
                    Alt = Modifiers::Alt;
constexpr core::DisplayMode A = core::DisplayMode::A, B = core::DisplayMode::B, C = core::DisplayMode::C;

// Every row runs on both views. Rows at the ends, entry 0 with Shift+Space and entry 3 with Space,
// stay where they are yet still report the key as taken.
const InputRow inputRows[] = {
    {"SpaceForward", B, Key::Space, None, 0, 1, true},
    {"ShiftSpaceBack", B, Key::Space, Shift, 1, 0, true},
    {"CtrlShiftSpaceForward", B, Key::Space, Ctrl | Shift, 0, 1, true},
    {"AltSpaceForward", B, Key::Space, Alt, 0, 1, true},
    {"ShiftSpaceAtFirstTaken", B, Key::Space, Shift, 0, 0, true},
    {"SpaceAtLastTaken", B, Key::Space, None, 3, 3, true},
    {"ArrowPassesOnInModeA", A, Key::Down, None, 1, 1, false},
    {"ArrowPassesOnInModeB", B, Key::Left, None, 1, 1, false},
    {"ArrowTakenInModeC", C, Key::Right, None, 1, 1, true},
    {"CtrlArrowTakenInModeC", C, Key::Up, Ctrl, 1, 1, true},
    {"OtherKeyInModeC", C, Key::Other, None, 1, 1, false},
    {"PageDownForward", C, Key::PageDown, None, 1, 2, true},
    {"PageUpBack", B, Key::PageUp, None, 1, 0, true},
    {"ShiftPageDownPassesOn", B, Key::PageDown, Shift, 1, 1, false},
    {"HomeFirst", B, Key::Home, None, 2, 0, true},
    {"EndLast", B, Key::End, None, 1, 3, true},
    {"CtrlEndPassesOn", B, Key::End, Ctrl, 1, 1, false},
    {"LeftButtonForward", B, MouseButton::Left, None, 1, 2, true},
    {"ShiftLeftButtonForward", B, MouseButton::Left, Shift, 1, 2, true},
    {"RightButtonBack", C, MouseButton::Right, None, 1, 0, true},
    {"MiddleButtonNothing", B, MouseButton::Middle, None, 1, 1, true},
    {"WheelTowardsForward", B, WheelTurn::TowardsUser, None, 1, 2, true},
    {"WheelAwayBack", A, WheelTurn::AwayFromUser, Shift, 1, 0, true},
};

class Input : public ::testing::TestWithParam<std::tuple<ViewKind, InputRow>> {};

TEST_P(Input, RunsTheBoundCommand)
{
    StandInView v(std::get<0>(GetParam()));
    const InputRow &row = std::get<1>(GetParam());
    v.show(row.start, row.mode);
    EXPECT_EQ(v.give(row.trigger, row.modifiers), row.taken);
    EXPECT_EQ(v.selected(), row.selected);
    // The file name follows from the index: entry 2 gives 'a' + 2, so "c.jpg"; the current slot
    // must show the selected picture.
    EXPECT_EQ(v.shown(v.view->state().NowPic), std::string(1, char('a' + row.selected)) + ".jpg");
    // No input in the table reaches the host.
    EXPECT_EQ(v.host.exits + v.host.menus, 0);
    EXPECT_TRUE(v.host.switches.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Input,
                         ::testing::Combine(::testing::Values(ViewKind::Windowed, ViewKind::FullScreen),
                                            ::testing::ValuesIn(inputRows)),
                         [](const auto &info) {
                             // Names read as view kind, underscore, row name, such as
                             // Windowed_SpaceForward.
                             return std::string(std::get<0>(info.param) == ViewKind::Windowed ? "Windowed"
                                                                                              : "FullScreen")
                                    + "_" + std::get<1>(info.param).name;
                         });

// A step asked for while another step yields, after it has shown its picture and before
// it decodes the next, waits for that step to end and then runs as a step of its own.
TEST(InputDuringAStep, ASecondStepWaitsForTheRunningOneAndThenRuns)
{
    StandInView v(ViewKind::Windowed);
    v.show(0);
    const engine::ViewState &state = v.view->state();
    int selectedDuringTheYield = -1;
    bool taken = false;
    std::vector<std::string> shownAtYields;
    // At each yield the current slot's file is recorded; only the first yield gives a second
    // Space, since afterwards the recorded index is no longer -1.
    v.backend->onYield = [&] {
        shownAtYields.push_back(v.shown(state.NowPic));
        if (selectedDuringTheYield >= 0)
            return;
        taken = v.give(Key::Space);
        // Read right after the nested give returns, still inside the first step: 1 means the
        // second step had not run yet.
        selectedDuringTheYield = v.selected();
    };
    EXPECT_TRUE(v.give(Key::Space));
    // Cleared so no yield after this point runs the hook and its references.
    v.backend->onYield = nullptr;

    EXPECT_TRUE(taken);
    EXPECT_EQ(selectedDuringTheYield, 1);   // the second step waited
    // At least two yields: the first step's, with b.jpg shown, and the second step's, with c.jpg
    // shown.
    ASSERT_GE(shownAtYields.size(), 2u);
    EXPECT_EQ(shownAtYields[0], "b.jpg");
    EXPECT_EQ(shownAtYields.back(), "c.jpg");   // and then ran, as a step with its own yield
    EXPECT_EQ(v.selected(), 2);
    EXPECT_EQ(v.shown(state.NowPic), "c.jpg");
    EXPECT_EQ(v.shown(state.PrevPic), "b.jpg");
    EXPECT_EQ(v.shown(state.NextPic), "d.jpg");
    // The caption is the program name, a space, the shared path and the current file between
    // dashes.
    EXPECT_EQ(v.view->window().caption(), std::string(texts::ExeName) + " " + v.shared.path + " -c.jpg-");
}

} // namespace

namespace {

// The zoom on a windowed view of four 1600 x 1200 pictures at 15 twips a pixel.
class Zooming : public ::testing::Test {
protected:
    // Every zoom test starts on the first picture in mode B; the centre is kept in pixels.
    void SetUp() override
    {
        v.show(0);
        cx = view().width / 2;
        cy = view().height / 2;
    }

    fakes::FakePictureBox &now() { return static_cast<fakes::FakePictureBox &>(*v.view->state().NowPic); }
    // The viewport is in twips; dividing by 15 gives pixels, so 9000 twips are 600 pixels.
    engine::Extent view() const
    {
        const engine::Viewport twips = v.view->browser().viewport();
        return {twips.width / 15, twips.height / 15};
    }
    // The picture point under a view point, in the zoom the slot shows.
    engine::Point under(double x, double y) { return engine::picturePoint(place(), {x, y}); }
    // Reads the zoom of the current slot, so it may only be called while that slot is zoomed.
    engine::ZoomPlace place() { return {now().zoom->scale, now().zoom->left, now().zoom->top}; }
    // Turns a view point in pixels into twips relative to the box, then calls the given handler
    // through a pointer to member, so one helper drives press, move and release.
    void mouse(core::MouseHandler core::PictureBox::*handler, core::MouseButton button, double x, double y)
    {
        core::PictureBox &box = now();
        (box.*handler)({button, Modifiers::None, x * 15 - box.left(), y * 15 - box.top()});
    }

    StandInView v{ViewKind::Windowed};
    double cx = 0, cy = 0;   // the view's centre
};

TEST_F(Zooming, OneShowsFullSizeOverTheViewAndAStepPutsTheSlotBack)
{
    fakes::FakePictureBox &slot = now();
    // The fitted geometry is kept to check that a step puts the slot back exactly.
    const double left = slot.left(), top = slot.top(), width = slot.width(), height = slot.height();
    EXPECT_TRUE(v.give(Key::Digit1));
    ASSERT_TRUE(slot.zoom);
    EXPECT_DOUBLE_EQ(slot.zoom->scale, 1.0);
    EXPECT_EQ(slot.zoom->percent, "100 %");
    EXPECT_EQ(slot.zoom->standing, "");
    EXPECT_DOUBLE_EQ(slot.left(), 0);
    EXPECT_DOUBLE_EQ(slot.width(), view().width * 15);
    // No pointer over the view: its centre keeps the picture's.
    EXPECT_NEAR(under(view().width / 2, view().height / 2).x, 800, 1e-9);
    EXPECT_NEAR(under(view().width / 2, view().height / 2).y, 600, 1e-9);

    // Arrow keys pan while zoomed instead of stepping, so the selection stays at 0.
    const double before = slot.zoom->left;
    EXPECT_TRUE(v.give(Key::Right));   // 150 twips: 10 pixels
    EXPECT_DOUBLE_EQ(slot.zoom->left, before - 10);
    EXPECT_EQ(v.selected(), 0);

    // A step ends the zoom: neither the slot that was zoomed nor the new current slot is zoomed.
    EXPECT_TRUE(v.give(Key::Space));
    EXPECT_EQ(v.selected(), 1);
    EXPECT_FALSE(slot.zoomed());
    EXPECT_FALSE(now().zoomed());
    EXPECT_EQ(std::tuple(slot.left(), slot.top(), slot.width(), slot.height()), std::tuple(left, top, width, height));
}

TEST_F(Zooming, StepsInAndOutAtThePointerAndZeroOrTheFitEndIt)
{
    // The pointer rests 10 pixels right of and 5 below the centre, so the zoom steps keep the
    // point under it.
    mouse(&core::PictureBox::onMouseMove, core::MouseButton::None, cx + 10, cy + 5);
    // The point is read after the first zoom step, since under needs a zoom to exist; each later
    // step must keep it under the pointer.
    const engine::Point at = [&] {
        EXPECT_TRUE(v.give(Key::Plus, Modifiers::Shift));
        return under(cx + 10, cy + 5);
    }();
    EXPECT_TRUE(v.give(Key::Equal));
    EXPECT_TRUE(v.give(Key::Equal));
    EXPECT_NEAR(under(cx + 10, cy + 5).x, at.x, 1e-6);
    EXPECT_NEAR(under(cx + 10, cy + 5).y, at.y, 1e-6);
    EXPECT_TRUE(v.give(WheelTurn::TowardsUser, Modifiers::Ctrl));   // out, still at the pointer
    EXPECT_NEAR(under(cx + 10, cy + 5).x, at.x, 1e-6);
    // Three steps in and one out leave two to undo; the two Minus presses bring the view back to
    // the fit.
    EXPECT_TRUE(v.give(Key::Minus));
    EXPECT_TRUE(v.give(Key::Minus));
    EXPECT_FALSE(now().zoomed());   // the fit again
    EXPECT_EQ(v.selected(), 0);
    // Digit keys set fixed scales: 3 gives 3.0 straight from the fit, and 0 goes back to the fit.
    EXPECT_TRUE(v.give(Key::Digit3));
    EXPECT_DOUBLE_EQ(now().zoom->scale, 3.0);
    EXPECT_TRUE(v.give(Key::Digit0));
    EXPECT_FALSE(now().zoomed());
}

TEST_F(Zooming, ALockedZoomKeepsItsPlaceAcrossStepsUntilUnlocked)
{
    EXPECT_TRUE(v.give(Key::Digit2));
    // Three pans down move the place away from its first one; their return values are not checked.
    for (int i = 0; i < 3; ++i)
        v.give(Key::Down);
    EXPECT_TRUE(v.give(Key::L));
    // The locked scale, left and top must reappear on each of the next two pictures.
    const engine::ZoomPlace locked = place();
    EXPECT_EQ(now().zoom->standing, texts::ZoomLocked);
    for (int step = 1; step <= 2; ++step) {
        EXPECT_TRUE(v.give(Key::Space));
        EXPECT_EQ(v.shown(v.view->state().NowPic), std::string(1, char('a' + step)) + ".jpg");
        ASSERT_TRUE(now().zoomed());
        EXPECT_DOUBLE_EQ(place().scale, locked.scale);
        EXPECT_NEAR(place().left, locked.left, 1e-9);
        EXPECT_NEAR(place().top, locked.top, 1e-9);
        EXPECT_EQ(now().zoom->standing, texts::ZoomLocked);
    }
    // L again unlocks, so the next step ends the zoom as usual.
    EXPECT_TRUE(v.give(Key::L));
    EXPECT_EQ(now().zoom->standing, "");
    EXPECT_TRUE(v.give(Key::Space));
    EXPECT_FALSE(now().zoomed());
}

TEST_F(Zooming, ADragPansAndAClickThatStaysPutSteps)
{
    EXPECT_TRUE(v.give(Key::Digit1));
    const double left = place().left;
    // A press at the centre, then a move of 2 and 1 pixels, within the slop, which must not pan.
    mouse(&core::PictureBox::onMouseDown, core::MouseButton::Left, cx, cy);
    mouse(&core::PictureBox::onMouseMove, core::MouseButton::None, cx + 2, cy + 1);   // within the slop: still
    EXPECT_DOUBLE_EQ(place().left, left);
    mouse(&core::PictureBox::onMouseMove, core::MouseButton::None, cx + 40, cy);
    mouse(&core::PictureBox::onMouseUp, core::MouseButton::Left, cx + 40, cy);
    // Moving 40 pixels to the right moves the place's left by 40, and the drag does not step.
    EXPECT_DOUBLE_EQ(place().left, left + 40);
    EXPECT_EQ(v.selected(), 0);

    mouse(&core::PictureBox::onMouseDown, core::MouseButton::Left, cx + 40, cy);
    mouse(&core::PictureBox::onMouseMove, core::MouseButton::None, cx + 42, cy - 1);
    mouse(&core::PictureBox::onMouseUp, core::MouseButton::Left, cx + 42, cy - 1);
    // This press moves only 2 and 1 pixels before release, so it counts as a click, steps to entry
    // 1 and ends the zoom.
    EXPECT_EQ(v.selected(), 1);
    EXPECT_FALSE(now().zoomed());
}

TEST_F(Zooming, TheLoupeShows100AroundThePointerWhileHeld)
{
    fakes::FakePictureBox &slot = now();
    const double left = slot.left();
    // The fit's scale is the slot width in pixels over the picture's 1600: a slot 12000 twips wide
    // is 800 pixels, a scale of 0.5. Left and top become pixels too.
    const engine::ZoomPlace fit{slot.width() / 15 / 1600, slot.left() / 15, slot.top() / 15};
    mouse(&core::PictureBox::onMouseMove, core::MouseButton::None, cx - 20, cy - 10);
    mouse(&core::PictureBox::onMouseDown, core::MouseButton::Middle, cx - 20, cy - 10);
    ASSERT_TRUE(slot.zoomed());
    EXPECT_DOUBLE_EQ(place().scale, 1.0);
    // At 100 % the picture point under the pointer is the one the fit had there.
    EXPECT_NEAR(under(cx - 20, cy - 10).x, engine::picturePoint(fit, {cx - 20, cy - 10}).x, 1e-6);
    mouse(&core::PictureBox::onMouseMove, core::MouseButton::None, cx - 10, cy + 10);   // follows the pointer
    EXPECT_NEAR(under(cx - 10, cy + 10).y, engine::picturePoint(fit, {cx - 10, cy + 10}).y, 1e-6);
    mouse(&core::PictureBox::onMouseUp, core::MouseButton::Middle, cx - 10, cy + 10);
    // Releasing the middle button restores the fit and the slot's place without stepping.
    EXPECT_FALSE(slot.zoomed());
    EXPECT_DOUBLE_EQ(slot.left(), left);
    EXPECT_EQ(v.selected(), 0);
}

TEST_F(Zooming, RTurnsThePictureForAsLongAsTheViewerRuns)
{
    // R swaps the picture's width and height, and the slot is placed for a 1200 x 1600 picture.
    EXPECT_TRUE(v.give(Key::R));
    EXPECT_EQ(now().pictureWidth(), 1200);
    EXPECT_EQ(now().pictureHeight(), 1600);
    EXPECT_LT(now().width(), now().height());   // placed as a picture of the turned size
    v.give(Key::Space);
    EXPECT_EQ(now().pictureWidth(), 1600);   // the next one is not turned
    // Going back to a.jpg shows it still turned; Shift+R then turns it back to 1600 wide.
    v.give(Key::Space, Modifiers::Shift);
    EXPECT_EQ(now().pictureWidth(), 1200);   // the turn stayed with its file
    EXPECT_TRUE(v.give(Key::R, Modifiers::Shift));
    EXPECT_EQ(now().pictureWidth(), 1600);
}

} // namespace
