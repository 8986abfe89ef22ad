// The settings menu: its items and captions, the display-mode items and their marks,
// and the redisplay of the current view that choosing a mode causes.
#include "app/form2.h"
#include "qt/qtpopupmenu.h"
#include "core/texts.h"
#include "support/imagefixtures.h"
#include "support/viewrig.h"
#include "views/form1.h"
#include "views/form3.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QAction *actionOf(core::MenuItem *item)
{
    auto *qt = dynamic_cast<qt::QtMenuItem *>(item);
    return qt ? qt->action() : nullptr;
}

QMenu *menuHolding(QAction *action)
{
    for (QObject *o : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(o))
            return menu;
    }
    return nullptr;
}

std::vector<std::string> texts(const QMenu *menu)
{
    std::vector<std::string> out;
    for (const QAction *a : menu->actions())
        out.push_back(a->text().toStdString());
    return out;
}

struct Rect {
    double left, top, width, height;
    bool operator==(const Rect &) const = default;
};

Rect rectOf(const core::Control &c)
{
    return {c.left(), c.top(), c.width(), c.height()};
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.driveTree.valid());
        // Twice as wide as high: every display mode gives it another size.
        pictures = box.folderWith("A/pictures", {"a.jpg", "b.jpg", "c.jpg"}, 200, 100);
        box.store(texts::KeyLastFolder, pictures + "*");
        box.store(texts::KeyDisplayMode, texts::ModeB);
    }

    void start()
    {
        form2 = std::make_unique<app::Form2>(*box.env, *box.settings, [this] { ++ends; });
        form2->start();
    }

    // The slot on show in the current view.
    core::PictureBox &shown() { return *form2->currentView()->state().NowPic; }

    void rewrite(const std::string &name, int w, int h)
    {
        ASSERT_TRUE(fixtures::writeImage(QString::fromStdString(pictures + "/" + name), w, h,
                                         QColor(0, 90, 200), "jpg"));
    }

    viewtest::Sandbox box;
    std::string pictures;
    std::unique_ptr<app::Form2> form2;
    int ends = 0;
};

TEST_F(MenuTest, TwoSubmenusOfCheckableItemsWithTheirCaptions)
{
    start();
    QAction *modeA = actionOf(form2->ModeA);
    QAction *windowMode = actionOf(form2->WindowMode);
    ASSERT_NE(modeA, nullptr);
    ASSERT_NE(windowMode, nullptr);
    QMenu *gazouMode = menuHolding(modeA);
    QMenu *windowStyle = menuHolding(windowMode);
    ASSERT_NE(gazouMode, nullptr);
    ASSERT_NE(windowStyle, nullptr);

    EXPECT_EQ(texts(gazouMode), (std::vector<std::string>{texts::ModeA, texts::ModeB, texts::ModeC}));
    EXPECT_EQ(texts(windowStyle),
              (std::vector<std::string>{texts::WindowMode, texts::FullScreenMode}));

    // Both hang off one root, display modes first.
    QMenu *root = menuHolding(gazouMode->menuAction());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(menuHolding(windowStyle->menuAction()), root);
    EXPECT_EQ(texts(root), (std::vector<std::string>{texts::MenuGazouMode, texts::MenuWindowStyle}));
    EXPECT_EQ(root->title().toStdString(), texts::MenuConfig);
    EXPECT_EQ(root->actions().at(0)->menu(), gazouMode);
    EXPECT_EQ(root->actions().at(1)->menu(), windowStyle);

    for (core::MenuItem *item : {form2->ModeA, form2->ModeB, form2->ModeC, form2->WindowMode,
                                     form2->FullScreenMode}) {
        EXPECT_TRUE(actionOf(item)->isCheckable());
        // What the menu draws is what the logic set.
        EXPECT_EQ(actionOf(item)->isChecked(), item->checked()) << item->caption();
    }
}

TEST_F(MenuTest, NothingIsMarkedBeforeStartUp)
{
    form2 = std::make_unique<app::Form2>(*box.env, *box.settings, [this] { ++ends; });
    for (core::MenuItem *item : {form2->ModeA, form2->ModeB, form2->ModeC, form2->WindowMode,
                                     form2->FullScreenMode})
        EXPECT_FALSE(item->checked()) << item->caption();
}

// ---------------------------------------------------------------------------------------
// Choosing a display mode: the mark moves, the mode is shared, the current view shows
// the picture anew in that mode.

struct ModeRow {
    const char *name;
    int mode;
};

class ChooseMode : public MenuTest, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(ChooseMode, MarksTheItemAndRedisplaysTheWindowedView)
{
    start();
    const int mode = GetParam().mode;
    core::MenuItem *items[] = {form2->ModeA, form2->ModeB, form2->ModeC};
    items[mode]->trigger();

    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode(mode));
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(items[m]->checked(), m == mode) << m;
        EXPECT_EQ(actionOf(items[m])->isChecked(), m == mode) << m;
    }

    const engine::ViewState &state = form2->form3()->state();
    const Rect slot = rectOf(shown());
    const double areaW = state.AreaW;
    const double areaH = state.AreaH;
    switch (mode) {
    case 0:   // natural size, centred
        EXPECT_EQ(slot.width, 3000);
        EXPECT_EQ(slot.height, 1500);
        EXPECT_DOUBLE_EQ(slot.left, (areaW - 3000) / 2);
        break;
    case 1:   // fitted inside: full width, shorter than the area
        EXPECT_EQ(slot.width, areaW);
        EXPECT_LT(slot.height, areaH);
        break;
    case 2:   // covering: full height, wider than the area
        EXPECT_EQ(slot.height, areaH);
        EXPECT_GT(slot.width, areaW);
        break;
    }
    EXPECT_TRUE(shown().visible());
    // Drawing may finish after the redisplay returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().shownFile() == pictures + "/a.jpg"; }))
        << shown().shownFile();
}

const ModeRow modeRows[] = {{"ModeA", 0}, {"ModeB", 1}, {"ModeC", 2}};

INSTANTIATE_TEST_SUITE_P(Items, ChooseMode, ::testing::ValuesIn(modeRows),
                         [](const auto &info) { return std::string(info.param.name); });

// The checked item still redisplays: a picture changed on disk meanwhile is decoded
// anew, the current one and its prefetched neighbour alike.
TEST_F(MenuTest, CheckedModeItemDecodesTheCurrentPictureAndItsNeighbourAgain)
{
    start();
    ASSERT_TRUE(form2->ModeB->checked());
    const double areaH = form2->form3()->state().AreaH;
    ASSERT_GT(shown().width(), shown().height());

    rewrite("a.jpg", 100, 200);
    rewrite("b.jpg", 100, 200);
    form2->ModeB->trigger();

    EXPECT_TRUE(form2->ModeB->checked());
    EXPECT_EQ(shown().height(), areaH);
    EXPECT_LT(shown().width(), shown().height());

    // The step only rotates the slots: the neighbour was prepared by the redisplay.
    form2->form3()->browser().StepList(core::StepForward);
    ASSERT_EQ(form2->form3()->pictures().selected(), 1);
    EXPECT_EQ(shown().height(), areaH);
    EXPECT_LT(shown().width(), shown().height());
}

TEST_F(MenuTest, ModeRedisplaysTheFullScreenViewWhenItIsCurrent)
{
    box.store(texts::KeyWindowStyle, texts::FullScreenMode);
    start();
    const double screenW = form2->form1()->window().width();
    const double screenH = form2->form1()->window().height();
    ASSERT_EQ(shown().width(), screenW);   // mode B: full width
    ASSERT_LT(shown().height(), screenH);

    form2->ModeC->trigger();
    EXPECT_EQ(shown().height(), screenH);
    EXPECT_GT(shown().width(), screenW);

    form2->ModeA->trigger();
    EXPECT_EQ(shown().width(), 3000);
    EXPECT_EQ(shown().height(), 1500);
}

// Only the current view follows a mode change; the hidden one takes the mode when it
// is shown again.
TEST_F(MenuTest, HiddenViewIsLeftAloneUntilItIsShown)
{
    start();
    form2->FullScreenMode->trigger();
    form2->WindowMode->trigger();
    views::Form1 &full = *form2->form1();
    const Rect before = rectOf(*full.state().NowPic);
    ASSERT_LT(before.height, full.window().height());   // mode B

    form2->ModeC->trigger();
    EXPECT_EQ(rectOf(*full.state().NowPic), before);

    form2->FullScreenMode->trigger();
    EXPECT_EQ(shown().height(), full.window().height());
    EXPECT_GT(shown().width(), full.window().width());
    EXPECT_TRUE(form2->ModeC->checked());
}

} // namespace
