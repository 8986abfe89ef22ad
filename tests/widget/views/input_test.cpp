// Input of both views as the user gives it: mouse presses and releases over the
// view, the pictures and the panels, keys through the key preview, and the ways out.

#include "viewharness.h"

#include <tuple>

using engine::ViewKind;
using viewtest::ViewRig;

namespace {

const auto bothViews = ::testing::Values(ViewKind::Windowed, ViewKind::FullScreen);

// Both views opened on A/photos (a.jpg, b.jpg, c.jpg) with b.jpg selected, in the display
// mode the test asks for.
class InputRig : public ViewRig {
public:
    explicit InputRig(ViewKind kind, const char *mode = texts::ModeB) : ViewRig(kind)
    {
        makeFolders();
        remember(photos(), "b.jpg");
        box.store(texts::KeyDisplayMode, mode);
        load();
        EXPECT_TRUE(showing("b.jpg"));
    }

    // Where the entry of an index of the image list is drawn.
    QPoint entryCentre(int index) const
    {
        return listWidget()->visualRect(listWidget()->model()->index(index, 0)).center();
    }

    // A control's centre in the form's coordinates.
    QPoint centreOf(core::Control *control) const
    {
        QWidget *w = widgetOf(control);
        return w->mapTo(form(), w->rect().center());
    }

    // A key press where the window system would deliver it: to the focused control.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = form()->focusWidget();
        QTest::keyClick(focus ? focus : form(), key, modifiers);
    }

    void revealLeft() { moveOver(form(), 0); }
    void revealRight() { moveOver(form(), state().ListEdge); }
};

enum class Over { Background, Picture };

struct PressRow {
    const char *name;
    Over over;
    Qt::MouseButton button;
    const char *selected;   // after the press
};

const PressRow pressRows[] = {
    {"LeftOverBackgroundStepsForward", Over::Background, Qt::LeftButton, "c.jpg"},
    {"RightOverBackgroundStepsBack", Over::Background, Qt::RightButton, "a.jpg"},
    {"MiddleOverBackgroundDoesNothing", Over::Background, Qt::MiddleButton, "b.jpg"},
    {"LeftOverPictureStepsForward", Over::Picture, Qt::LeftButton, "c.jpg"},
    {"RightOverPictureStepsBack", Over::Picture, Qt::RightButton, "a.jpg"},
    {"MiddleOverPictureDoesNothing", Over::Picture, Qt::MiddleButton, "b.jpg"},
};

class MousePress : public ::testing::TestWithParam<std::tuple<ViewKind, PressRow>> {};

TEST_P(MousePress, StepsByTheButton)
{
    InputRig rig(std::get<0>(GetParam()));
    const PressRow &r = std::get<1>(GetParam());
    QWidget *target = r.over == Over::Picture ? ViewRig::slotWidget(rig.state().NowPic) : rig.form();
    // Over the middle of the view, away from both hot zones.
    const QPoint at(int(rig.state().DirEdge / 15) + 20, 40);
    QTest::mousePress(target, r.button, Qt::NoModifier, r.over == Over::Picture ? QPoint(5, 5) : at);
    QTest::mouseRelease(target, r.button, Qt::NoModifier, r.over == Over::Picture ? QPoint(5, 5) : at);
    EXPECT_EQ(rig.selected(), r.selected);
    EXPECT_TRUE(rig.showing(r.selected));
    EXPECT_EQ(rig.host.menus, 0);   // no button over a picture opens the menu
}

INSTANTIATE_TEST_SUITE_P(Table, MousePress, ::testing::Combine(bothViews, ::testing::ValuesIn(pressRows)),
                         [](const auto &info) {
                             return std::string(viewtest::kindName(std::get<0>(info.param))) + "_"
                                    + std::get<1>(info.param).name;
                         });

class Input : public ::testing::TestWithParam<ViewKind> {};

// A quick second click of the right button: the window system follows it with a double click.
void rightDoubleClick(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &twice);
}

// The right button over a list opens the menu and nothing else: the entry under the
// pointer is neither selected nor opened, so what shows and what is saved still agree.
TEST_P(Input, RightButtonOverTheListsAndTheExitButtonOpensTheMenu)
{
    InputRig rig(GetParam());
    const viewtest::Snapshot before = rig.snapshot();
    rig.revealRight();
    const QPoint otherEntry = rig.entryCentre(0);
    QTest::mouseClick(rig.listWidget()->viewport(), Qt::RightButton, Qt::NoModifier, otherEntry);
    EXPECT_EQ(rig.host.menus, 1);
    rightDoubleClick(rig.listWidget()->viewport(), otherEntry);
    int menus = rig.host.menus;
    QTest::mousePress(rig.buttonWidget(), Qt::RightButton);
    EXPECT_EQ(rig.host.menus, ++menus);
    QTest::mouseRelease(rig.buttonWidget(), Qt::RightButton);
    rig.revealLeft();
    QListWidget *folders = rig.folderWidget();
    const QList<QListWidgetItem *> subEntry = folders->findItems("sub", Qt::MatchEndsWith);
    ASSERT_EQ(subEntry.size(), 1);
    const QPoint subAt = folders->visualItemRect(subEntry.first()).center();
    QTest::mousePress(folders->viewport(), Qt::RightButton, Qt::NoModifier, subAt);
    EXPECT_EQ(rig.host.menus, ++menus);
    QTest::mouseRelease(folders->viewport(), Qt::RightButton, Qt::NoModifier, subAt);
    rightDoubleClick(folders->viewport(), subAt);

    // The menu changed nothing of what is shown, and the button did not end the program.
    EXPECT_EQ(rig.snapshot(), before);
    EXPECT_EQ(rig.selected(), "b.jpg");
    EXPECT_EQ(rig.host.exits, 0);
}

TEST_P(Input, ArrowsInModeBMoveTheHighlightAndALeftClickInTheListShowsIt)
{
    InputRig rig(GetParam(), texts::ModeB);
    rig.revealRight();
    rig.c().List1->setFocus();
    const double top = rig.state().NowPic->top();

    // Up reaches the list: the highlight moves, the picture stays.
    QTest::keyClick(rig.listWidget(), Qt::Key_Up);
    EXPECT_EQ(rig.selected(), "a.jpg");
    EXPECT_TRUE(rig.showing("b.jpg"));
    EXPECT_DOUBLE_EQ(rig.state().NowPic->top(), top);

    // A step goes on from the highlight, with the slots prepared for the old selection.
    QTest::keyClick(rig.listWidget(), Qt::Key_Space);
    EXPECT_EQ(rig.selected(), "b.jpg");
    EXPECT_TRUE(rig.showing("c.jpg"));

    // Releasing the left button over the list shows the selected entry afresh.
    QTest::mouseClick(rig.listWidget()->viewport(), Qt::LeftButton, Qt::NoModifier, rig.entryCentre(1));
    EXPECT_EQ(rig.selected(), "b.jpg");
    EXPECT_TRUE(rig.showing("b.jpg"));
    EXPECT_EQ(rig.host.menus, 0);
}

TEST_P(Input, ArrowsInModeCScrollThePictureAndNeverReachTheList)
{
    InputRig rig(GetParam(), texts::ModeC);
    rig.revealRight();
    rig.c().List1->setFocus();
    core::PictureBox *now = rig.state().NowPic;
    const double left = now->left();
    const double top = now->top();
    ASSERT_LT(left, -150);   // the wide picture overflows sideways

    QTest::keyClick(rig.listWidget(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(now->left(), left - 150);
    QTest::keyClick(rig.listWidget(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(now->left(), left);
    QTest::keyClick(rig.listWidget(), Qt::Key_Down);
    QTest::keyClick(rig.listWidget(), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(now->top(), top);
    EXPECT_EQ(rig.selected(), "b.jpg");   // every arrow was consumed
    EXPECT_EQ(rig.state().NowPic, now);
}

struct SpaceRow {
    const char *name;
    Qt::KeyboardModifiers modifiers;
    const char *selected;
};

const SpaceRow spaceRows[] = {
    {"Space", Qt::NoModifier, "c.jpg"},
    {"ShiftSpace", Qt::ShiftModifier, "a.jpg"},
    {"CtrlShiftSpace", Qt::ControlModifier | Qt::ShiftModifier, "c.jpg"},
    {"CtrlSpace", Qt::ControlModifier, "c.jpg"},
};

class SpaceKey : public ::testing::TestWithParam<std::tuple<ViewKind, SpaceRow>> {};

TEST_P(SpaceKey, StepsEvenWhenTheImageListHasTheFocus)
{
    InputRig rig(std::get<0>(GetParam()));
    const SpaceRow &r = std::get<1>(GetParam());
    rig.revealRight();
    rig.c().List1->setFocus();
    ASSERT_EQ(rig.form()->focusWidget(), rig.listWidget());
    QTest::keyClick(rig.listWidget(), Qt::Key_Space, r.modifiers);
    EXPECT_EQ(rig.selected(), r.selected);
    EXPECT_TRUE(rig.showing(r.selected));
    // Past either end nothing moves.
    QTest::keyClick(rig.listWidget(), Qt::Key_Space, r.modifiers);
    EXPECT_EQ(rig.selected(), r.selected);
    EXPECT_TRUE(rig.showing(r.selected));
}

INSTANTIATE_TEST_SUITE_P(Table, SpaceKey, ::testing::Combine(bothViews, ::testing::ValuesIn(spaceRows)),
                         [](const auto &info) {
                             return std::string(viewtest::kindName(std::get<0>(info.param))) + "_"
                                    + std::get<1>(info.param).name;
                         });

TEST_P(Input, RevealedPanelsAreDrawnAboveThePicture)
{
    InputRig rig(GetParam(), texts::ModeC);   // the picture covers the whole view
    for (int step = 0; step < 2; ++step) {
        rig.revealRight();
        const QPoint overList = rig.centreOf(rig.c().List1);
        ASSERT_TRUE(ViewRig::slotWidget(rig.state().NowPic)->geometry().contains(overList));
        QWidget *top = rig.form()->childAt(overList);
        EXPECT_TRUE(top == rig.listWidget() || rig.listWidget()->isAncestorOf(top)) << "step " << step;
        const QPoint overButton = rig.centreOf(rig.c().Command2);
        EXPECT_EQ(rig.form()->childAt(overButton), rig.buttonWidget()) << "step " << step;
        rig.revealLeft();
        const QPoint overFolders = rig.centreOf(rig.c().Dir1);
        top = rig.form()->childAt(overFolders);
        EXPECT_TRUE(top == rig.folderWidget() || rig.folderWidget()->isAncestorOf(top)) << "step " << step;
        // Another slot is current after a step.
        rig.pressKey(Qt::Key_Space);
    }
}

TEST_P(Input, OnlyThePointerOverTheViewOrAPictureMovesThePanels)
{
    InputRig rig(GetParam());
    rig.revealRight();
    // The pointer travels over the image list and the Exit button, then the notice
    // in the middle of the view: the panel stays.
    const QPoint overList = rig.centreOf(rig.c().List1);
    QTest::mouseMove(rig.form(), overList);
    QTest::mouseMove(rig.form(), rig.centreOf(rig.c().Command2));
    rig.c().Label1->setVisible(true);
    QTest::mouseMove(rig.form(), rig.centreOf(rig.c().Label1));
    EXPECT_TRUE(rig.c().List1->visible());
    EXPECT_TRUE(rig.c().Command2->visible());
    // Over the picture in the middle it goes.
    rig.c().Label1->setVisible(false);
    const QPoint middle = rig.centreOf(rig.state().NowPic);
    ASSERT_EQ(rig.form()->childAt(middle), ViewRig::slotWidget(rig.state().NowPic));
    QTest::mouseMove(rig.form(), middle);
    EXPECT_FALSE(rig.c().List1->visible());
    EXPECT_FALSE(rig.c().Command2->visible());
    // Over the black background of the view as well.
    rig.revealRight();
    const QPoint background(middle.x(), 2);
    ASSERT_EQ(rig.form()->childAt(background), nullptr);
    QTest::mouseMove(rig.form(), background);
    EXPECT_FALSE(rig.c().List1->visible());
}

TEST_P(Input, TheExitButtonEndsTheProgram)
{
    InputRig rig(GetParam());
    rig.revealRight();
    QTest::mouseClick(rig.buttonWidget(), Qt::LeftButton);
    EXPECT_EQ(rig.host.exits, 1);
    EXPECT_EQ(rig.host.menus, 0);
}

TEST_P(Input, ClosingTheWindowEndsTheProgram)
{
    InputRig rig(GetParam());
    EXPECT_TRUE(rig.form()->close());
    EXPECT_EQ(rig.host.exits, 1);
}

INSTANTIATE_TEST_SUITE_P(BothViews, Input, bothViews,
                         [](const auto &info) { return std::string(viewtest::kindName(info.param)); });

} // namespace
