/*
 * Checks QtFormWindow and the controls it creates, on hidden and shown windows. Key tests install
 * an onKeyDown handler that previews each press before the focused control; returning true
 * consumes the press, and KeySpy counts the presses that still reach the control. Geometry tests
 * write positions and sizes in twips through environments with chosen twips per pixel and compare
 * the pixels Qt reports, including halves rounded to even. Further tests cover resize and close
 * events, captions, control creation order, drag and drop, mouse coordinates in twips, fonts, the
 * label's transparency and the system environment.
 */
#include "core/environment.h"
#include "qt/qtbackend.h"
#include "qt/qtbutton.h"
#include "qt/qtdriveselector.h"
#include "qt/qtfolderlist.h"
#include "qt/qtformwindow.h"
#include "qt/qtlabel.h"

#include "core/texts.h"
#include "support/qtwindowhelpers.h"
#include "support/rownames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using core::FormWindow;
using core::KeyEvent;
using qt::QtFormWindow;
using core::WindowStyle;

namespace {

// Counts the key presses that reach a widget's own event handling.
class KeySpy : public QObject {
public:
    // The filter is installed on the widget itself and the spy is its child, so the count covers
    // only events addressed to that widget.
    explicit KeySpy(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // Returning false lets every event go on, so counting never changes what the widget does.
        return false;
    }
    int presses = 0;
};

// Builds drive A with folders one and two and makes A the working folder, so a form's folder list
// opens there with two subfolders.
class FormWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.valid());
        ASSERT_TRUE(m_tree.makeFolder("A/one"));
        ASSERT_TRUE(m_tree.makeFolder("A/two"));
        m_cwd = std::make_unique<windowtest::WorkingFolder>(m_tree.path("A"));
    }

    // A shown form holding a folder list with the keyboard focus and a button.
    std::unique_ptr<QtFormWindow> shownFormWithFocusedList(WindowStyle style = WindowStyle::Resizable)
    {
        auto form = std::make_unique<QtFormWindow>(m_env, style);
        // addFolderList and addButton return core interfaces; the casts reach the Qt widgets the
        // tests send events to.
        m_folders = static_cast<qt::QtFolderList *>(form->addFolderList());
        m_button = static_cast<qt::QtButton *>(form->addButton("Exit", 9.75));
        // 3000 twips is 200 pixels at the default 15 twips per pixel; the button is placed at top
        // 3000, just below the list, inside a form of 400 by 300 pixels.
        m_folders->setWidth(3000);
        m_folders->setHeight(3000);
        m_folders->setVisible(true);
        m_button->setTop(3000);
        m_button->setVisible(true);
        form->setWidth(6000);
        form->setHeight(4500);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form->widget()));
        // Focus is set after the window is shown, so the list holds it when the first key arrives.
        m_folders->setFocus();
        return form;
    }

    windowtest::FolderTree m_tree;
    core::Environment m_env = windowtest::environment({m_tree.path("A")});
    std::unique_ptr<windowtest::WorkingFolder> m_cwd;
    qt::QtFolderList *m_folders = nullptr;
    qt::QtButton *m_button = nullptr;
};

TEST_F(FormWindowTest, SpaceIsPreviewedAndConsumedBeforeTheFocusedList)
{
    auto form = shownFormWithFocusedList();
    QListWidget *list = m_folders->listWidget();
    KeySpy spy(list);
    std::vector<KeyEvent> seen;
    form->onKeyDown = [&](const KeyEvent &key) {
        seen.push_back(key);
        // Only Space is consumed; every other key goes on to the list.
        return key.key == core::Key::Space;
    };
    // The Shift key goes down first, is previewed as a key of its own and not taken.
    QTest::keyClick(list, Qt::Key_Space, Qt::ShiftModifier);
    // Shift+Space arrives as two presses: Shift alone, mapped to Key::Other and let through, then
    // Space with the Shift modifier, consumed before the list sees it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, core::Key::Other);
    EXPECT_EQ(seen[1].key, core::Key::Space);
    EXPECT_EQ(seen[1].modifiers, core::Modifiers::Shift);
    EXPECT_EQ(spy.presses, 1);   // the Shift key
    // Space would otherwise act on the list; the highlight has not moved.
    EXPECT_EQ(m_folders->listIndex(), -1);
}

TEST_F(FormWindowTest, UnconsumedArrowReachesTheFocusedList)
{
    auto form = shownFormWithFocusedList();
    QListWidget *list = m_folders->listWidget();
    KeySpy spy(list);
    std::vector<core::Key> seen;
    form->onKeyDown = [&](const KeyEvent &key) {
        seen.push_back(key.key);
        return false;
    };
    QTest::keyClick(list, Qt::Key_Down);
    // The handler sees Down once and declines it, and then the list receives the same press.
    EXPECT_EQ(seen, std::vector<core::Key>{core::Key::Down});
    EXPECT_EQ(spy.presses, 1);
    EXPECT_EQ(m_folders->listIndex(), 0);   // the highlight moved to the first subfolder
}

TEST_F(FormWindowTest, WithoutAHandlerKeysGoStraightToTheFocusedControl)
{
    auto form = shownFormWithFocusedList();
    KeySpy spy(m_folders->listWidget());
    // With no onKeyDown set nothing is previewed, and the press reaches the list.
    QTest::keyClick(m_folders->listWidget(), Qt::Key_Space);
    EXPECT_EQ(spy.presses, 1);
}

TEST_F(FormWindowTest, KeyIgnoredByTheFocusedControlIsPreviewedOnce)
{
    auto form = shownFormWithFocusedList();
    m_button->setFocus();
    int calls = 0;
    form->onKeyDown = [&](const KeyEvent &) {
        ++calls;
        return false;
    };
    // A push button ignores letters; the press then travels on to the form itself.
    QTest::keyClick(m_button->button(), Qt::Key_X);
    // The press is previewed once on its way to the control, not again when the button passes it
    // up to the form.
    EXPECT_EQ(calls, 1);
}

TEST_F(FormWindowTest, KeysThroughTheWindowSystemArePreviewed)
{
    auto form = shownFormWithFocusedList();
    KeySpy spy(m_folders->listWidget());
    std::vector<core::Key> seen;
    form->onKeyDown = [&](const KeyEvent &key) {
        seen.push_back(key.key);
        return true;
    };
    // keyClick on the QWindow sends the keys through the window system to whatever has focus; the
    // handler still sees them first and consumes both, so the list gets none.
    QTest::keyClick(form->widget()->windowHandle(), Qt::Key_Space);
    QTest::keyClick(form->widget()->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(seen, (std::vector<core::Key>{core::Key::Space, core::Key::Right}));
    EXPECT_EQ(spy.presses, 0);
}

// A held key repeats as the toolkit flags it, or, from an X server without detectable
// repeats, as a release and a press of the same moment; a press after a release at
// another moment is a new press.
TEST_F(FormWindowTest, RepeatsOfAHeldKeyAreToldFromPresses)
{
    auto form = shownFormWithFocusedList();
    std::vector<bool> repeats;
    form->onKeyDown = [&](const KeyEvent &key) {
        repeats.push_back(key.repeat);
        return true;
    };
    QWidget *target = m_folders->listWidget();
    // Sends one Delete event with a chosen timestamp and auto-repeat flag straight to the list.
    const auto send = [&](QEvent::Type type, quint64 at, bool autoRepeat = false) {
        QKeyEvent event(type, Qt::Key_Delete, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(at);
        QApplication::sendEvent(target, &event);
    };
    // The press at 1000 is new; at 1030 the toolkit flags a repeat; the release and press both at
    // 1060 form a repeat; after the release at 1090 the press at 1500 is new. Releases never reach
    // onKeyDown, so four values result.
    send(QEvent::KeyPress, 1000);
    send(QEvent::KeyPress, 1030, true);
    send(QEvent::KeyRelease, 1060);
    send(QEvent::KeyPress, 1060);
    send(QEvent::KeyRelease, 1090);
    send(QEvent::KeyPress, 1500);
    EXPECT_EQ(repeats, (std::vector<bool>{false, true, true, false}));
}

TEST_F(FormWindowTest, KeysOfAnotherFormAreNotPreviewedHere)
{
    auto form = shownFormWithFocusedList();
    // A second, borderless form with its own button and handler; a key pressed on its button must
    // be previewed only by the form that holds it.
    QtFormWindow other(m_env, WindowStyle::Borderless);
    auto *otherButton = static_cast<qt::QtButton *>(other.addButton("Exit", 9.75));
    otherButton->setVisible(true);
    other.show();
    int here = 0;
    int there = 0;
    form->onKeyDown = [&](const KeyEvent &) {
        ++here;
        return false;
    };
    other.onKeyDown = [&](const KeyEvent &) {
        ++there;
        return false;
    };
    otherButton->setFocus();
    QTest::keyClick(otherButton->button(), Qt::Key_Space);
    EXPECT_EQ(here, 0);
    EXPECT_EQ(there, 1);

    // A hidden form previews nothing.
    other.hide();
    QTest::keyClick(otherButton->button(), Qt::Key_Space);
    // there stays at 1 because the hidden form's handler is not called.
    EXPECT_EQ(there, 1);
}

// One row of the table: the Qt key and modifiers sent to the focused list, and the core key and
// modifiers the handler must receive.
struct KeyCase {
    const char *name;
    Qt::Key qtKey;
    Qt::KeyboardModifiers qtModifiers;
    core::Key key;
    core::Modifiers modifiers;
};

std::ostream &operator<<(std::ostream &os, const KeyCase &c)
{
    return os << c.name;
}

class KeyCodes : public FormWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCodes, ReachTheHandlerAsKeyAndModifiers)
{
    const KeyCase &c = GetParam();
    auto form = shownFormWithFocusedList();
    std::optional<KeyEvent> seen;
    form->onKeyDown = [&](const KeyEvent &key) {
        seen = key;
        return true;
    };
    QTest::keyClick(m_folders->listWidget(), c.qtKey, c.qtModifiers);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->key, c.key);
    EXPECT_EQ(seen->modifiers, c.modifiers);
}

using core::Key;
constexpr core::Modifiers None = core::Modifiers::None, Shift = core::Modifiers::Shift,
                          Ctrl = core::Modifiers::Ctrl, Alt = core::Modifiers::Alt;

// Keys without a core name map to Key::Other, such as letters, digits, Return, F5 and keypad
// digits, while Ctrl with Z or Q has names of its own. The keypad modifier is not passed on, so
// KeypadLeft arrives as plain Left.
const KeyCase keyCases[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier, Key::Space, None},
    {"ShiftSpace", Qt::Key_Space, Qt::ShiftModifier, Key::Space, Shift},
    {"CtrlShiftSpace", Qt::Key_Space, Qt::ShiftModifier | Qt::ControlModifier, Key::Space, Ctrl | Shift},
    {"AltSpace", Qt::Key_Space, Qt::AltModifier, Key::Space, Alt},
    {"Left", Qt::Key_Left, Qt::NoModifier, Key::Left, None},
    {"Up", Qt::Key_Up, Qt::NoModifier, Key::Up, None},
    {"Right", Qt::Key_Right, Qt::NoModifier, Key::Right, None},
    {"Down", Qt::Key_Down, Qt::NoModifier, Key::Down, None},
    {"KeypadLeft", Qt::Key_Left, Qt::KeypadModifier, Key::Left, None},
    {"LetterA", Qt::Key_A, Qt::NoModifier, Key::Other, None},
    {"CtrlZ", Qt::Key_Z, Qt::ControlModifier, Key::Z, Ctrl},
    {"CtrlQ", Qt::Key_Q, Qt::ControlModifier, Key::Q, Ctrl},
    {"Digit5", Qt::Key_5, Qt::NoModifier, Key::Other, None},
    // Typed punctuation whose character code would read as an arrow key.
    {"Percent", Qt::Key_Percent, Qt::ShiftModifier, Key::Other, Shift},
    {"Ampersand", Qt::Key_Ampersand, Qt::ShiftModifier, Key::Other, Shift},
    {"Apostrophe", Qt::Key_Apostrophe, Qt::NoModifier, Key::Other, None},
    {"ParenLeft", Qt::Key_ParenLeft, Qt::ShiftModifier, Key::Other, Shift},
    {"Exclam", Qt::Key_Exclam, Qt::ShiftModifier, Key::Other, Shift},
    {"Return", Qt::Key_Return, Qt::NoModifier, Key::Other, None},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, Key::Escape, None},
    {"Home", Qt::Key_Home, Qt::NoModifier, Key::Home, None},
    {"End", Qt::Key_End, Qt::NoModifier, Key::End, None},
    {"PageUp", Qt::Key_PageUp, Qt::NoModifier, Key::PageUp, None},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, Key::PageDown, None},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, Key::Delete, None},
    {"F11", Qt::Key_F11, Qt::NoModifier, Key::F11, None},
    {"F5", Qt::Key_F5, Qt::NoModifier, Key::Other, None},
    {"Keypad8", Qt::Key_8, Qt::KeypadModifier, Key::Other, None},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyCodes, ::testing::ValuesIn(keyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// tppX and tppY are twips per pixel on each axis; left to height are written to the form in twips,
// and outerPx is the frame geometry in pixels that must result, borders included.
struct GeometryCase {
    const char *name;
    WindowStyle style;
    double tppX, tppY;
    double left, top, width, height;   // twips
    QRect outerPx;
};

std::ostream &operator<<(std::ostream &os, const GeometryCase &c)
{
    return os << c.name;
}

class OuterGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(OuterGeometry, RoundTripsInTwips)
{
    const GeometryCase &c = GetParam();
    // Each case gets its own environment with its own twips per pixel.
    core::Environment env = windowtest::environment({"/"}, c.tppX, c.tppY);
    QtFormWindow form(env, c.style);
    // The same writes are checked on a hidden window and again once it is shown, so both states
    // convert alike and read back exactly what was written.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown) {
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
        }
        form.setLeft(c.left);
        form.setTop(c.top);
        form.setWidth(c.width);
        form.setHeight(c.height);
        EXPECT_DOUBLE_EQ(form.left(), c.left);
        EXPECT_DOUBLE_EQ(form.top(), c.top);
        EXPECT_DOUBLE_EQ(form.width(), c.width);
        EXPECT_DOUBLE_EQ(form.height(), c.height);
        EXPECT_EQ(form.widget()->frameGeometry(), c.outerPx);
    }
}

// At 15 twips per pixel 900, 5175, 6000 and 4500 twips give 60, 345, 400 and 300 pixels; with 12
// down, 2400 and 4500 give 200 and 375. Both borderless rows come out 800 by 800: 12000 / 15 and
// 9600 / 12. A top of -1995 stays -133, above the screen.
const GeometryCase geometryCases[] = {
    {"Resizable15", WindowStyle::Resizable, 15, 15, 900, 5175, 6000, 4500, QRect(60, 345, 400, 300)},
    {"Borderless15", WindowStyle::Borderless, 15, 15, 0, 0, 12000, 12000, QRect(0, 0, 800, 800)},
    {"Resizable15x12", WindowStyle::Resizable, 15, 12, 1500, 2400, 6000, 4500, QRect(100, 200, 400, 375)},
    {"Borderless15x12", WindowStyle::Borderless, 15, 12, 0, 0, 12000, 9600, QRect(0, 0, 800, 800)},
    {"AboveTheScreen", WindowStyle::Resizable, 15, 15, 0, -1995, 6000, 4500, QRect(0, -133, 400, 300)},
};

INSTANTIATE_TEST_SUITE_P(Table, OuterGeometry, ::testing::ValuesIn(geometryCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormWindowSize, OuterSizeWrittenBeforeTheFrameExistsHoldsOnceItIsShown)
{
    core::Environment env = windowtest::environment({"/"});
    QtFormWindow form(env, WindowStyle::Resizable);
    form.setLeft(900);
    form.setTop(5175);
    form.setWidth(6000);
    form.setHeight(4500);
    int resizes = 0;
    form.onResize = [&] { ++resizes; };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    // Lets late geometry events from the window system be handled before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.widget()->frameGeometry(), QRect(60, 345, 400, 300));
    // The frame takes its share from the client area, and the outer size never changed.
    EXPECT_LE(form.widget()->width(), 400);
    // No resize is raised because the outer size written before show is the size the window keeps.
    EXPECT_EQ(resizes, 0);
}

TEST(FormWindowSize, FractionalTwipsLandOnTheNearestWholePixelHalvesToEven)
{
    core::Environment env = windowtest::environment({"/"}, 15, 12);
    QtFormWindow form(env, WindowStyle::Resizable);
    form.setWidth(4507.5);    // 300.5 px
    form.setHeight(4506);     // 375.5 px
    // Halves round to even: 300.5 becomes 300 and 375.5 becomes 376.
    EXPECT_EQ(form.widget()->frameGeometry().size(), QSize(300, 376));
}

class ResizeEvents : public ::testing::TestWithParam<bool> {};

TEST_P(ResizeEvents, RaisedSynchronouslyOncePerOuterSizeAndNestedForACorrection)
{
    core::Environment env = windowtest::environment({"/"});
    QtFormWindow form(env, WindowStyle::Resizable);
    form.setWidth(6000);
    form.setHeight(4500);
    // The parameter chooses whether the window is shown, so resize events are checked in both
    // states.
    if (GetParam()) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    }
    // As a layout with a minimum height does: the handler raises a low window, and the
    // raise is handled nested, before the outer handler goes on.
    std::vector<double> heights;
    int depth = 0;
    int deepest = 0;
    // depth counts handlers running at once; deepest reaching 2 proves the handler was re-entered
    // from its own setHeight.
    form.onResize = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        heights.push_back(form.height());
        if (form.height() < 1300)
            form.setHeight(1300);
        --depth;
    };
    // 1000 twips is 66.67 pixels, rounded to 67 and read back as 1005; the correction to 1300 is
    // 86.67, rounded to 87 and read back as 1305.
    form.setHeight(1000);
    EXPECT_EQ(heights, (std::vector<double>{1005, 1305}));   // 67 and 87 whole pixels
    EXPECT_EQ(deepest, 2);
    EXPECT_DOUBLE_EQ(form.height(), 1305);

    heights.clear();
    form.setHeight(1305);   // no change
    form.setWidth(6000);
    EXPECT_TRUE(heights.empty());
    // 6015 twips is 401 pixels, a new outer size, so exactly one resize is raised.
    form.setWidth(6015);
    EXPECT_EQ(heights.size(), 1u);
    QCoreApplication::processEvents();
    EXPECT_EQ(heights.size(), 1u);   // the window system's own report of the size adds nothing
}

INSTANTIATE_TEST_SUITE_P(HiddenAndShown, ResizeEvents, ::testing::Values(false, true),
                         rownames::byText([](bool shown) { return shown ? "shown" : "hidden"; }));

TEST(FormWindowState, MinimisingAndRestoringRaiseResize)
{
    core::Environment env = windowtest::environment({"/"});
    QtFormWindow form(env, WindowStyle::Resizable);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    std::vector<bool> minimisedAtResize;
    form.onResize = [&] { minimisedAtResize.push_back(form.minimized()); };
    form.widget()->showMinimized();
    // QTRY_COMPARE keeps processing events until the count arrives, because minimising and
    // restoring go through the window system and report later.
    QTRY_COMPARE(minimisedAtResize.size(), size_t(1));
    form.widget()->showNormal();
    QTRY_COMPARE(minimisedAtResize.size(), size_t(2));
    // The state read inside each handler is already the new one: minimised on the first resize,
    // restored on the second.
    EXPECT_EQ(minimisedAtResize, (std::vector<bool>{true, false}));
    EXPECT_FALSE(form.minimized());
}

TEST(FormWindowState, ClosingByTheUserRaisesCloseOnce)
{
    core::Environment env = windowtest::environment({"/"});
    QtFormWindow form(env, WindowStyle::Resizable);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    int closes = 0;
    form.onClose = [&] { ++closes; };
    form.hide();   // hiding is not closing
    EXPECT_EQ(closes, 0);
    form.show();
    // close() returns true when the close is accepted; onClose runs once and the form is then not
    // visible.
    EXPECT_TRUE(form.widget()->close());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.visible());
}

// Off the desktop window systems nothing of X11's is asked for and nothing is said: the
// window states, the backing store's memory and raising a window are left alone.
TEST(FormWindowState, ShownInSilenceOffTheDesktopWindowSystems)
{
    // The list is static because qInstallMessageHandler takes a plain function pointer, so the
    // handler lambda can capture nothing.
    static QStringList said;
    said.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &message) { said << message; });
    {
        core::Environment env = windowtest::environment({"/"});
        for (WindowStyle style : {WindowStyle::Borderless, WindowStyle::Resizable}) {
            QtFormWindow form(env, style);
            form.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
            EXPECT_TRUE(form.placeKnown());
            // Hiding and showing again checks that a second show is silent as well.
            form.hide();
            form.show();
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(said.isEmpty()) << qPrintable(said.join('\n'));
}

TEST(FormWindowState, CaptionIsKeptAsWritten)
{
    core::Environment env = windowtest::environment({"/"});
    QtFormWindow form(env, WindowStyle::Resizable);
    // Captions holding [*], which Qt window titles treat as the place of the modified mark, and an
    // empty caption must read back unchanged.
    for (const char *caption : {"ぴとりか /home/me -cat.jpg-", "ぴとりか /a[*]b --", "[*][*]", ""}) {
        form.setCaption(caption);
        EXPECT_EQ(form.caption(), caption);
    }
    form.setCaption("x [*] y");
    // Checks the title handed to the widget, not only the stored caption.
    EXPECT_EQ(form.widget()->windowTitle().contains(QLatin1String("[*]")), true);
}

TEST(FormWindowControls, CreatedHiddenOnTheClientAreaInCallOrder)
{
    core::Environment env = windowtest::environment({"/"});
    QtFormWindow form(env, WindowStyle::Borderless);
    // Six controls that each add one child widget to the form; the file list and decode box below
    // are made too but, as the count check expects, add no child widget.
    std::vector<core::Control *> made = {form.addDriveSelector(), form.addFolderList(), form.addImageList(),
                                             form.addButton("Exit", 9.75), form.addPictureBox(),
                                             form.addLabel("There are no Graphic Files", 11.25)};
    EXPECT_NE(form.addFileList(), nullptr);
    EXPECT_NE(form.addDecodeBox(), nullptr);
    std::vector<QWidget *> widgets;
    // children() keeps creation order, so widgets[i] belongs to made[i].
    for (QObject *child : form.widget()->children()) {
        if (child->isWidgetType())
            widgets.push_back(static_cast<QWidget *>(child));
    }
    ASSERT_EQ(widgets.size(), made.size());
    form.show();
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_FALSE(made[i]->visible()) << i;
        EXPECT_EQ(made[i]->left(), 0.0);
        EXPECT_EQ(made[i]->top(), 0.0);
        // Every control starts hidden at 0, 0, even after the form is shown.
        EXPECT_TRUE(widgets[i]->isHidden()) << i;
    }
    // Each control drew on the widget made in its own call.
    made[3]->setVisible(true);
    EXPECT_FALSE(widgets[3]->isHidden());
    EXPECT_EQ(static_cast<QPushButton *>(widgets[3])->text(), "Exit");
}

// Twips per pixel on each axis, the label's place and size in twips, and the widget geometry in
// pixels it must get.
struct PlaceCase {
    double tppX, tppY;
    double left, top, width, height;
    QRect pixels;
};

std::ostream &operator<<(std::ostream &os, const PlaceCase &c)
{
    // Prints the twips and ratios so a case can be told apart in test output.
    return os << c.left << ',' << c.top << ' ' << c.width << 'x' << c.height << " at " << c.tppX << '/' << c.tppY;
}

class ControlPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ControlPlace, FractionalTwipsLandOnTheNearestWholePixel)
{
    const PlaceCase &c = GetParam();
    core::Environment env = windowtest::environment({"/"}, c.tppX, c.tppY);
    QtFormWindow form(env, WindowStyle::Resizable);
    core::Label *label = form.addLabel("There are no Graphic Files", 11.25);
    label->setLeft(c.left);
    label->setTop(c.top);
    label->setWidth(c.width);
    label->setHeight(c.height);
    EXPECT_EQ(static_cast<qt::QtLabel *>(label)->widget()->geometry(), c.pixels);
    EXPECT_EQ(label->left(), c.left);   // the twips stay as written
    EXPECT_EQ(label->top(), c.top);
}

// Pixels are twips over twips per pixel, rounded to nearest with halves to even, and width and
// height are rounded on their own rather than from the rounded edges. In the first row the right
// edge, 9247.5 / 15 = 616.5, would round to 616 and give a width of 208, yet 3135 / 15 gives 209.
const PlaceCase placeCases[] = {
    {15, 15, 6112.5, 5312.5, 3135, 495, QRect(408, 354, 209, 33)},   // 407.5 -> 408, 354.17 -> 354
    {15, 15, 1432.5, 1802.5, 3135, 495, QRect(96, 120, 209, 33)},    // 95.5 -> 96, 120.17 -> 120
    {15, 15, 97.5, 22.5, 3135, 495, QRect(6, 2, 209, 33)},           // 6.5 -> 6, 1.5 -> 2
    {15, 12, 1432.5, 1802.5, 3135, 495, QRect(96, 150, 209, 41)},    // 150.2 -> 150, 41.25 -> 41
    {15, 12, 0, 6, 7.5, 18, QRect(0, 0, 0, 2)},                      // 0.5 -> 0, 0.5 -> 0, 1.5 -> 2
    {15, 15, -300, 0, 1815, 300, QRect(-20, 0, 121, 20)},
};

INSTANTIATE_TEST_SUITE_P(Table, ControlPlace, ::testing::ValuesIn(placeCases), rownames::printed);

enum class Surface { Form, Button, Label, DriveSelector, FolderList };

// handler says whether onDrop is set, and accepted whether the surface must take the drag.
struct DropCase {
    const char *name;
    Surface surface;
    bool handler;
    bool files;   // file URLs, else plain text
    bool accepted;
};

std::ostream &operator<<(std::ostream &os, const DropCase &c)
{
    return os << c.name;
}

class Drops : public FormWindowTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, ReachAnAcceptingSurfaceAndAreRefusedElsewhere)
{
    const DropCase &c = GetParam();
    QtFormWindow form(m_env, WindowStyle::Resizable);
    // Defaults to the form itself; each other surface swaps in its widget and its own onDrop, so
    // the drop is sent where that handler should hear it.
    QWidget *target = form.widget();
    core::DropHandler *onDrop = &form.onDrop;
    switch (c.surface) {
    case Surface::Form:
        break;
    case Surface::Button: {
        auto *button = static_cast<qt::QtButton *>(form.addButton("Exit", 9.75));
        target = button->widget();
        onDrop = &button->onDrop;
        break;
    }
    case Surface::Label: {
        auto *label = static_cast<qt::QtLabel *>(form.addLabel("There are no Graphic Files", 11.25));
        target = label->widget();
        onDrop = &label->onDrop;
        break;
    }
    case Surface::DriveSelector: {
        auto *drives = static_cast<qt::QtDriveSelector *>(form.addDriveSelector());
        target = drives->widget();
        onDrop = &drives->onDrop;
        break;
    }
    case Surface::FolderList: {
        auto *folders = static_cast<qt::QtFolderList *>(form.addFolderList());
        // The list's mouse and drop events arrive on its viewport, not on the list widget.
        target = folders->listWidget()->viewport();
        onDrop = &folders->onDrop;
        break;
    }
    }
    std::vector<core::DropPaths> delivered;
    if (c.handler)
        *onDrop = [&](const core::DropPaths &paths) { delivered.push_back(paths); };

    // The paths include one outside the tree; they must arrive unchanged and in the order dragged,
    // with two before one.
    const std::vector<std::string> paths = {m_tree.path("A/two"), m_tree.path("A/one"), "/elsewhere/x.jpg"};
    auto data = c.files ? windowtest::fileUrls(paths) : windowtest::plainText("/tmp/a.jpg");
    const windowtest::DropOutcome outcome = windowtest::dragAndDrop(target, data.get());
    // A drag is accepted only with a handler and file URLs; plain text is refused even when a
    // handler is set.
    EXPECT_EQ(outcome.enterAccepted, c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(outcome.dropAccepted);
        EXPECT_EQ(delivered, std::vector<core::DropPaths>{paths});
    } else {
        EXPECT_TRUE(delivered.empty());
    }
}

const DropCase dropCases[] = {
    {"FormFiles", Surface::Form, true, true, true},
    {"FormWithoutHandler", Surface::Form, false, true, false},
    {"FormText", Surface::Form, true, false, false},
    {"ButtonFiles", Surface::Button, true, true, true},
    {"ButtonWithoutHandler", Surface::Button, false, true, false},
    {"LabelFiles", Surface::Label, true, true, true},
    {"LabelText", Surface::Label, true, false, false},
    {"DriveSelectorFiles", Surface::DriveSelector, true, true, true},
    {"DriveSelectorWithoutHandler", Surface::DriveSelector, false, true, false},
    {"FolderListFiles", Surface::FolderList, true, true, true},
    {"FolderListText", Surface::FolderList, true, false, false},
    {"FolderListWithoutHandler", Surface::FolderList, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Table, Drops, ::testing::ValuesIn(dropCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FormWindowTest, MouseOverTheFormSurfaceReachesItsHandlersInTwips)
{
    // 15 twips per pixel across and 12 down, so the axes convert differently: (10, 20) pixels
    // becomes (150, 240) twips.
    core::Environment env = windowtest::environment({m_tree.path("A")}, 15, 12);
    QtFormWindow form(env, WindowStyle::Resizable);
    form.setWidth(6000);
    form.setHeight(4500);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    std::vector<core::MouseEvent> downs, moves;
    form.onMouseDown = [&](const core::MouseEvent &e) { downs.push_back(e); };
    form.onMouseMove = [&](const core::MouseEvent &e) { moves.push_back(e); };

    QTest::mousePress(form.widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseRelease(form.widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(10, 20));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].button, core::MouseButton::Right);
    EXPECT_EQ(downs[0].modifiers, core::Modifiers::Shift);
    EXPECT_DOUBLE_EQ(downs[0].x, 150);
    EXPECT_DOUBLE_EQ(downs[0].y, 240);

    // Moves without a button held are reported too.
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 5), form.widget()->mapToGlobal(QPointF(30, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.widget(), &move);
    ASSERT_FALSE(moves.empty());
    EXPECT_DOUBLE_EQ(moves.back().x, 450);
    EXPECT_DOUBLE_EQ(moves.back().y, 60);
}

TEST_F(FormWindowTest, PressesOverControlsDoNotReachTheForm)
{
    QtFormWindow form(m_env, WindowStyle::Resizable);
    form.setWidth(9000);
    form.setHeight(6000);
    auto *label = static_cast<qt::QtLabel *>(form.addLabel("There are no Graphic Files", 11.25));
    auto *button = static_cast<qt::QtButton *>(form.addButton("Exit", 9.75));
    auto *drives = static_cast<qt::QtDriveSelector *>(form.addDriveSelector());
    auto *folders = static_cast<qt::QtFolderList *>(form.addFolderList());
    // The controls are spread so none covers another: label at 0, button at 3000, drive selector
    // at 6000 twips, and the folder list below them at top 3000.
    label->setLeft(0);
    button->setLeft(3000);
    drives->setLeft(6000);
    folders->setTop(3000);
    for (core::Control *c : std::vector<core::Control *>{label, button, drives, folders})
        c->setVisible(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    int formPresses = 0;
    form.onMouseDown = [&](const core::MouseEvent &) { ++formPresses; };
    int buttonPresses = 0;
    button->onMouseDown = [&](const core::MouseEvent &) { ++buttonPresses; };

    for (QWidget *w : {label->widget(), button->widget(), drives->widget(), folders->listWidget()->viewport()}) {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
            // Each control gets a left and a right press at (3, 3) of its own widget.
            QTest::mousePress(w, b, Qt::NoModifier, QPoint(3, 3));
            QTest::mouseRelease(w, b, Qt::NoModifier, QPoint(3, 3));
        }
        QApplication::processEvents();
        // A press on the drive selector can open its popup list, which would take the next
        // presses, so it is closed before moving on.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();   // the drive selector's list
    }
    EXPECT_EQ(formPresses, 0);
    // The button's own handler sees both its presses, while the form sees none from any control.
    EXPECT_EQ(buttonPresses, 2);
}

TEST_F(FormWindowTest, ButtonReportsClicksOfTheLeftButton)
{
    QtFormWindow form(m_env, WindowStyle::Resizable);
    auto *button = static_cast<qt::QtButton *>(form.addButton("Exit", 9.75));
    button->setVisible(true);
    form.show();
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    QTest::mouseClick(button->button(), Qt::LeftButton);
    QTest::mouseClick(button->button(), Qt::RightButton);
    // Only the left button counts as a click.
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormWindowTest, PanelTextsAreBoldInThePanelFaceOrItsStandIn)
{
    QtFormWindow form(m_env, WindowStyle::Resizable);
    auto *button = static_cast<qt::QtButton *>(form.addButton("Exit", 9.75));
    auto *label = static_cast<qt::QtLabel *>(form.addLabel("There are no Graphic Files", 11.25));
    // First the panel face must resolve to its substitute, then each widget must keep the panel
    // face as its family, bold, at the size given when it was added.
    EXPECT_EQ(QFont::substitute(QString::fromUtf8(texts::PanelFont)).compare(QString::fromUtf8(texts::PanelFontSubstitute),
                                                                           Qt::CaseInsensitive),
              0);
    for (auto [widget, points] : {std::pair<QWidget *, double>{button->widget(), 9.75}, {label->widget(), 11.25}}) {
        EXPECT_EQ(widget->font().family(), QString::fromUtf8(texts::PanelFont));
        EXPECT_TRUE(widget->font().bold());
        EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), points);
    }
}

TEST_F(FormWindowTest, LabelLetsWhatLiesBelowShowThroughAroundItsText)
{
    QtFormWindow form(m_env, WindowStyle::Resizable);
    form.setWidth(6000);
    form.setHeight(4500);
    // A red picture under the notice.
    QWidget below(form.widget());
    // A red child of the form, created before the label so the label lies above it.
    below.setGeometry(50, 50, 300, 200);
    QPalette red = below.palette();
    red.setColor(QPalette::Window, Qt::red);
    below.setPalette(red);
    below.setAutoFillBackground(true);
    auto *label = static_cast<qt::QtLabel *>(form.addLabel("There are no Graphic Files", 11.25));
    // 1500 twips is 100 pixels at 15 twips per pixel, which puts the label's top left on the red
    // area.
    label->setLeft(1500);
    label->setTop(1500);
    label->setHeight(1500);   // taller than its one line of text
    label->setVisible(true);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.widget()));
    const QImage shot = form.widget()->grab().toImage();
    const QRect r = label->widget()->geometry();
    // Near both bottom corners, below the single line of text, the red shows through the label.
    EXPECT_EQ(shot.pixelColor(r.left() + 2, r.bottom() - 2), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(r.right() - 2, r.bottom() - 2), QColor(Qt::red));
    // The text is drawn, in the highlight-text colour.
    const QColor text = label->widget()->palette().color(QPalette::HighlightedText);
    bool found = false;
    // Searches the first 40 rows for a pixel in the label's text colour, as proof the text is
    // drawn.
    for (int y = r.top(); y < r.top() + 40 && !found; ++y) {
        for (int x = r.left(); x < r.right() && !found; ++x)
            found = shot.pixelColor(x, y) == text;
    }
    EXPECT_TRUE(found);
    // The label's text colour is its palette's highlight text colour.
    EXPECT_EQ(label->widget()->palette().color(QPalette::WindowText), text);
}

TEST(Environment, FromTheSystemDescribesTheScreenAndTheProgram)
{
    const core::Environment env = qt::systemEnvironment();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(env.screen().widthPx, screen->geometry().width());
    EXPECT_EQ(env.screen().heightPx, screen->geometry().height());
    // Twips per pixel is 1440 over the logical dots per inch, so 96 dots per inch gives 15.
    EXPECT_DOUBLE_EQ(env.screen().tppX, 1440.0 / screen->logicalDotsPerInchX());
    EXPECT_DOUBLE_EQ(env.screen().tppY, 1440.0 / screen->logicalDotsPerInchY());
    EXPECT_EQ(env.programFolder(), QCoreApplication::applicationDirPath().toStdString());
    // The program folder must lie on one of the drives found.
    EXPECT_FALSE(env.drives().driveOf(env.programFolder()).empty());
}

TEST(Environment, YieldHandlesWhatIsPending)
{
    core::Environment env = windowtest::environment({"/"});
    int ran = 0;
    // The queued call posts a second one while it runs; both having run shows yield also handles
    // events posted during it.
    QMetaObject::invokeMethod(qApp, [&] {
        ++ran;
        QMetaObject::invokeMethod(qApp, [&] { ++ran; }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    env.yield();
    EXPECT_EQ(ran, 2);
}

} // namespace
