// Switching between the windowed and the full-screen view through the window-style
// items: the first switch, which initialises the target from the settings file, and
// later ones, which copy the list and its selection across.
#include "app/form2.h"
#include "qt/qtdriveselector.h"
#include "qt/qtfolderlist.h"
#include "core/texts.h"
#include "support/viewrig.h"
#include "views/form1.h"
#include "views/form3.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using viewtest::entries;

using settings::ReadRule;

class SwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(box.driveTree.valid());
        pictures = box.folderWith("A/pictures", {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
        sub = box.folderWith("A/pictures/sub", {"s1.jpg", "s2.jpg"});
        empty = box.folderWith("A/empty", {"readme.txt"});
        more = box.folderWith("B/more", {"m1.jpg", "m2.jpg", "m3.jpg"});
        box.folderWith("A/program", {"p1.jpg", "p2.jpg"});
        box.store(texts::KeyLastFolder, pictures + "*");
    }

    void start(bool fullScreen = false)
    {
        box.store(texts::KeyWindowStyle, fullScreen ? texts::FullScreenMode : texts::WindowMode);
        form2 = std::make_unique<app::Form2>(*box.env, *box.settings, [this] { ++ends; });
        form2->start();
    }

    // Starts in one view and switches there and back, so both views are initialised.
    void startWithBothViews(bool fullScreen = false)
    {
        start(fullScreen);
        switchView();
        switchView();
    }

    void switchView()
    {
        if (form2->shared().VisibleForm == core::FormId::Windowed)
            form2->FullScreenMode->trigger();
        else
            form2->WindowMode->trigger();
    }

    views::View &current() { return *form2->currentView(); }
    views::View &hidden()
    {
        return form2->shared().VisibleForm == core::FormId::Windowed ? static_cast<views::View &>(*form2->form1())
                                                : static_cast<views::View &>(*form2->form3());
    }

    // As the user does it: a click on an entry of the image list.
    void select(views::View &view, int index)
    {
        view.pictures().select(index);
        view.Lapper(core::Para::Redisplay);
    }

    // Highlights an entry of the folder list without opening it.
    void highlight(views::View &view, const std::string &folder)
    {
        auto *dirs = static_cast<qt::QtFolderList *>(view.controls().Dir1);
        QListWidget *lw = dirs->listWidget();
        for (int row = 0; row < lw->count(); ++row) {
            lw->setCurrentRow(row);
            if (dirs->list(dirs->listIndex()) == folder)
                return;
        }
        ADD_FAILURE() << "no entry " << folder;
    }

    // As the user does it: picks a drive in the drive selector.
    void pickDrive(views::View &view, const std::string &root)
    {
        auto *drives = static_cast<qt::QtDriveSelector *>(view.controls().Drive1);
        auto *combo = static_cast<QComboBox *>(drives->widget());
        const int index = combo->findText(QString::fromStdString(root));
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
    }

    bool settingsFileExists() const
    {
        return QFile::exists(QString::fromStdString(box.settings->filePath()));
    }

    // The selected entry drawn in the visible slot, once drawing has caught up.
    void expectShowing(views::View &view, const std::string &file)
    {
        core::PictureBox *now = view.state().NowPic;
        EXPECT_TRUE(now->visible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.state().NowPic->shownFile() == file; }))
            << view.state().NowPic->shownFile() << " instead of " << file;
    }

    // Exactly one view is on show, the one VisibleForm names, and its style item is marked.
    void expectSettled(int visibleForm)
    {
        const core::FormId expected = core::FormId(visibleForm);
        EXPECT_EQ(form2->shared().VisibleForm, expected);
        EXPECT_EQ(form2->WindowMode->checked(), visibleForm == 3);
        EXPECT_EQ(form2->FullScreenMode->checked(), visibleForm == 1);
        if (form2->form1()) {
            EXPECT_EQ(form2->form1()->window().visible(), visibleForm == 1);
        }
        if (form2->form3()) {
            EXPECT_EQ(form2->form3()->window().visible(), visibleForm == 3);
        }
    }

    viewtest::Sandbox box;
    std::string pictures, sub, empty, more;
    std::unique_ptr<app::Form2> form2;
    int ends = 0;
};

// ---------------------------------------------------------------------------------------

struct DirectionRow {
    const char *name;
    bool fromFullScreen;
};

const DirectionRow directions[] = {{"ToFullScreen", false}, {"ToWindowed", true}};

auto directionName = [](const auto &info) { return std::string(info.param.name); };

class CheckedStyleItem : public SwitchTest, public ::testing::WithParamInterface<DirectionRow> {};

TEST_P(CheckedStyleItem, DoesNothingAtAll)
{
    const bool full = GetParam().fromFullScreen;
    start(full);
    views::View &view = current();
    select(view, 2);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(box.settings->filePath())));

    (full ? form2->FullScreenMode : form2->WindowMode)->trigger();

    EXPECT_FALSE(settingsFileExists());   // nothing was written
    EXPECT_EQ(form2->form1() == nullptr, !full);
    EXPECT_EQ(form2->form3() == nullptr, full);
    EXPECT_EQ(form2->shared().Form1IsLoaded + form2->shared().Form3IsLoaded, true);
    expectSettled(full ? 1 : 3);
    EXPECT_EQ(view.pictures().selected(), 2);
}

INSTANTIATE_TEST_SUITE_P(Views, CheckedStyleItem, ::testing::ValuesIn(directions), directionName);

// The first switch hands mode, folder and image over through the settings file.
class FirstSwitch : public SwitchTest, public ::testing::WithParamInterface<DirectionRow> {};

TEST_P(FirstSwitch, InitialisesTheTargetFromWhatItWritesFirst)
{
    const bool fromFull = GetParam().fromFullScreen;
    // Remembered geometry of the windowed view: a first load takes it from the file.
    box.store(texts::KeyWidth, "7500");
    box.store(texts::KeyHeight, "5250");
    box.store(texts::KeyLeft, "300");
    box.store(texts::KeyTop, "150");
    start(fromFull);
    views::View &source = current();
    form2->ModeC->trigger();
    select(source, 2);

    switchView();

    // The file holds the source's state, written before the target read it.
    EXPECT_EQ(box.settings->read(texts::KeyWindowStyle, "", ReadRule::HalfCount),
              fromFull ? texts::FullScreenMode : texts::WindowMode);
    EXPECT_EQ(box.settings->read(texts::KeyDisplayMode, "", ReadRule::HalfCount), texts::ModeC);
    EXPECT_EQ(box.settings->readLastImage(), "c.jpg");

    views::View &target = current();
    ASSERT_NE(&target, &source);
    EXPECT_EQ(form2->shared().Form1IsLoaded, true);
    EXPECT_EQ(form2->shared().Form3IsLoaded, true);
    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode::C);
    EXPECT_TRUE(form2->ModeC->checked());
    EXPECT_FALSE(form2->ModeB->checked());
    EXPECT_EQ(form2->shared().path, pictures);
    EXPECT_EQ(target.controls().Dir1->path(), pictures);
    EXPECT_EQ(entries(target.pictures()), entries(source.pictures()));
    EXPECT_EQ(target.pictures().selected(), 2);
    expectSettled(fromFull ? 3 : 1);
    expectShowing(target, pictures + "/c.jpg");

    if (fromFull) {
        core::FormWindow &w = form2->form3()->window();
        EXPECT_EQ(w.width(), 7500);
        EXPECT_EQ(w.height(), 5250);
        EXPECT_EQ(w.left(), 300);
        EXPECT_EQ(w.top(), 150);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, FirstSwitch, ::testing::ValuesIn(directions), directionName);

// When the settings cannot be written, the first switch initialises the target from
// what the file held before (here nothing: the defaults), and the carried folder then
// takes it where the source was.
TEST_F(SwitchTest, FirstSwitchWithoutAWritableSettingsFileStartsFromTheDefaults)
{
    const QString file = QString::fromStdString(box.settings->filePath());
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    form2 = std::make_unique<app::Form2>(*box.env, *box.settings, [this] { ++ends; });
    form2->start();
    views::View &source = current();
    ASSERT_EQ(form2->shared().path, box.programFolder());
    source.controls().Dir1->setPath(pictures);
    form2->ModeC->trigger();
    select(source, 2);

    switchView();

    views::View &target = current();
    EXPECT_EQ(form2->shared().path, pictures);
    EXPECT_EQ(target.controls().Dir1->path(), pictures);
    EXPECT_EQ(entries(target.pictures()), entries(source.pictures()));
    EXPECT_EQ(target.pictures().selected(), 0);
    // The mode is the file's default; the full-screen load adds its mark to the one set before.
    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode::B);
    EXPECT_TRUE(form2->ModeB->checked());
    expectShowing(target, pictures + "/a.jpg");
    expectSettled(1);
}

// A later switch copies the source's list: a file added meanwhile is not listed yet.
class LaterSwitch : public SwitchTest, public ::testing::WithParamInterface<DirectionRow> {};

TEST_P(LaterSwitch, CopiesTheListAndSelectionWithoutScanning)
{
    startWithBothViews(GetParam().fromFullScreen);
    views::View &source = current();
    ASSERT_TRUE(box.driveTree.makeFile("A/pictures/aa.jpg"));
    select(source, 3);

    switchView();

    views::View &target = current();
    ASSERT_NE(&target, &source);
    EXPECT_EQ(entries(target.pictures()),
              (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(target.pictures().selected(), 3);
    EXPECT_EQ(target.state().ListZero, false);
    EXPECT_FALSE(target.controls().Label1->visible());
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
    expectShowing(target, pictures + "/d.jpg");
}

TEST_P(LaterSwitch, ThereAndBackShowsTheOtherViewsSelection)
{
    startWithBothViews(GetParam().fromFullScreen);
    views::View &first = current();
    select(first, 1);
    switchView();
    views::View &second = current();
    second.browser().StepList(core::StepForward);
    second.browser().StepList(core::StepForward);
    ASSERT_EQ(second.pictures().selected(), 3);

    switchView();

    ASSERT_EQ(&current(), &first);
    EXPECT_EQ(first.pictures().selected(), 3);
    expectShowing(first, pictures + "/d.jpg");
    // The view left behind keeps what it had.
    EXPECT_EQ(second.pictures().selected(), 3);
    EXPECT_FALSE(second.window().visible());
}

// The switch carries folder, list, selection and mode, nothing else: the hidden view
// keeps its window place and its panels, and a picture scrolled in mode C is placed
// afresh when its view is shown again.
TEST_P(LaterSwitch, PlaceAndPanelsStayWithTheirViewAndScrollingIsNotCarried)
{
    // Wider than both views, so that mode C leaves something to scroll sideways.
    const std::string wide = box.folderWith("A/wide", {"w1.jpg", "w2.jpg"}, 200, 100);
    box.store(texts::KeyLastFolder, wide + "*");
    startWithBothViews(GetParam().fromFullScreen);
    views::Form3 &windowed = *form2->form3();
    core::FormWindow &w = windowed.window();
    w.setWidth(7200);
    w.setHeight(5400);
    w.setLeft(600);
    w.setTop(450);
    form2->ModeC->trigger();
    views::View &first = current();
    first.ShowPanels(0);   // the left panel
    const double placedLeft = first.state().NowPic->left();
    ASSERT_TRUE(first.window().onKeyDown({core::Key::Left}));
    ASSERT_NE(first.state().NowPic->left(), placedLeft);

    switchView();
    views::View &second = current();
    second.ShowPanels(second.state().DirEdge + 1);   // nothing
    switchView();

    EXPECT_EQ(first.state().NowPic->left(), placedLeft);
    EXPECT_TRUE(first.controls().Drive1->visible());
    EXPECT_TRUE(first.controls().Dir1->visible());
    EXPECT_FALSE(second.controls().Dir1->visible());
    EXPECT_EQ(w.width(), 7200);
    EXPECT_EQ(w.height(), 5400);
    EXPECT_EQ(w.left(), 600);
    EXPECT_EQ(w.top(), 450);
}

// A view that last had nothing to show shows the carried selection.
TEST_P(LaterSwitch, TargetThatLastHadAnEmptyFolderShowsTheSelection)
{
    box.store(texts::KeyLastFolder, empty + "*");
    startWithBothViews(GetParam().fromFullScreen);
    views::View &source = current();
    views::View &target = hidden();
    ASSERT_EQ(target.state().ListZero, true);
    ASSERT_TRUE(target.controls().Label1->visible());

    source.controls().Dir1->setPath(pictures);
    select(source, 1);
    switchView();

    EXPECT_EQ(target.state().ListZero, false);
    EXPECT_FALSE(target.controls().Label1->visible());
    EXPECT_EQ(target.pictures().selected(), 1);
    expectShowing(target, pictures + "/b.jpg");
}

// Carried onto another drive, to a folder the user highlighted there: the target's drive
// selector changes first, then its folder list, and the picture the target ends on is
// drawn only after both.
TEST_P(LaterSwitch, SetsTheTargetsDriveThenItsFolderThenItsPicture)
{
    startWithBothViews(GetParam().fromFullScreen);
    const std::string deep = box.folderWith("B/more/deep", {"d1.jpg", "d2.jpg"});
    views::View &source = current();
    views::View &target = hidden();
    pickDrive(source, box.driveB());
    source.controls().Dir1->setPath(more);
    highlight(source, deep);

    // Each change of the target's two controls, with the picture it showed then.
    std::vector<std::string> seen;
    const auto noting = [&](const char *what, core::Handler handler) -> core::Handler {
        return [&, what, handler] {
            seen.push_back(std::string(what) + " " + target.state().NowPic->shownFile());
            handler();
        };
    };
    target.controls().Drive1->onChange = noting("drive", target.controls().Drive1->onChange);
    target.controls().Dir1->onChange = noting("folder", target.controls().Dir1->onChange);

    switchView();

    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().rfind("drive ", 0), 0u) << seen.front();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string &s) { return s.rfind("drive ", 0) == 0; }), 1);
    EXPECT_EQ(seen.back().rfind("folder ", 0), 0u) << seen.back();
    for (const std::string &s : seen)
        EXPECT_EQ(s.find(deep), std::string::npos) << s;   // no picture of the folder yet
    EXPECT_EQ(form2->shared().path, deep);
    expectShowing(target, deep + "/d1.jpg");
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, LaterSwitch, ::testing::ValuesIn(directions), directionName);

// ---------------------------------------------------------------------------------------
// Switching with an empty list, with a highlighted folder, onto another drive, and when
// the folder has gone: in each, the first switch and a later one.

struct SwitchKindRow {
    const char *name;
    bool fromFullScreen;
    bool targetInitialised;
};

const SwitchKindRow switchKinds[] = {
    {"FirstToFullScreen", false, false},
    {"FirstToWindowed", true, false},
    {"LaterToFullScreen", false, true},
    {"LaterToWindowed", true, true},
};

class SwitchKinds : public SwitchTest, public ::testing::WithParamInterface<SwitchKindRow> {
protected:
    void startAsTheRowSays()
    {
        if (GetParam().targetInitialised)
            startWithBothViews(GetParam().fromFullScreen);
        else
            start(GetParam().fromFullScreen);
    }
};

// An empty list arrives as the notice alone: no picture from an earlier visit behind it.
TEST_P(SwitchKinds, EmptyListShowsTheNoticeAndNoPicture)
{
    startAsTheRowSays();
    views::View &source = current();
    source.controls().Dir1->setPath(empty);
    ASSERT_EQ(source.state().ListZero, true);

    switchView();

    views::View &target = current();
    ASSERT_NE(&target, &source);
    EXPECT_EQ(form2->shared().path, empty);
    EXPECT_EQ(target.pictures().count(), 0);
    EXPECT_EQ(target.pictures().selected(), -1);
    EXPECT_EQ(target.state().ListZero, true);
    EXPECT_TRUE(target.controls().Label1->visible());
    EXPECT_FALSE(target.state().NowPic->visible());
    EXPECT_FALSE(target.state().PrevPic->visible());
    EXPECT_FALSE(target.state().NextPic->visible());
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
}

// A folder highlighted in the source's folder list but not opened is where the target goes.
TEST_P(SwitchKinds, HighlightedFolderIsCarriedAndScanned)
{
    startAsTheRowSays();
    views::View &source = current();
    select(source, 2);
    highlight(source, sub);

    switchView();

    views::View &target = current();
    EXPECT_EQ(form2->shared().path, sub);
    EXPECT_EQ(target.controls().Dir1->path(), sub);
    EXPECT_EQ(entries(target.pictures()), (std::vector<std::string>{"s1.jpg", "s2.jpg"}));
    EXPECT_EQ(target.pictures().selected(), 0);
    expectShowing(target, sub + "/s1.jpg");
    // The source is only hidden; its list stays as it was.
    EXPECT_EQ(source.pictures().count(), 4);
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
}

// The target's drive selector follows the carried folder onto the other drive before
// its folder list does, and the copied selection survives.
TEST_P(SwitchKinds, CarriedFolderOnAnotherDrive)
{
    startAsTheRowSays();
    views::View &source = current();
    pickDrive(source, box.driveB());
    ASSERT_EQ(form2->shared().path, box.driveB());
    source.controls().Dir1->setPath(more);
    ASSERT_EQ(form2->shared().path, more);
    select(source, 2);

    switchView();

    views::View &target = current();
    EXPECT_EQ(target.controls().Drive1->drive(), qt::QtDriveSelector::tokenFor(box.driveB()));
    EXPECT_EQ(target.controls().Dir1->path(), more);
    EXPECT_EQ(form2->shared().path, more);
    EXPECT_EQ(entries(target.pictures()),
              (std::vector<std::string>{"m1.jpg", "m2.jpg", "m3.jpg"}));
    EXPECT_EQ(target.pictures().selected(), 2);
    expectShowing(target, more + "/m3.jpg");
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
}

// A folder deleted while it is shown: the switch falls back to the program's own
// folder, as the scans do, and the target ends consistent.
TEST_P(SwitchKinds, FolderGoneFallsBackToTheProgramFolder)
{
    startAsTheRowSays();
    views::View &source = current();
    select(source, 1);
    ASSERT_TRUE(QDir(QString::fromStdString(pictures)).removeRecursively());

    switchView();

    views::View &target = current();
    ASSERT_NE(&target, &source);
    const std::string program = box.programFolder();
    EXPECT_EQ(form2->shared().path, program);
    EXPECT_EQ(target.controls().Dir1->path(), program);
    EXPECT_EQ(entries(target.pictures()), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
    EXPECT_EQ(target.pictures().selected(), 0);
    EXPECT_EQ(target.state().ListZero, false);
    EXPECT_FALSE(target.controls().Label1->visible());
    expectShowing(target, program + "/p1.jpg");
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
}

// The menu stays usable while a switch loads pictures: a style item chosen in the
// middle of it runs nested, and the switch still ends in one settled view.
TEST_P(SwitchKinds, StyleItemChosenWhileTheSwitchIsLoading)
{
    startAsTheRowSays();
    views::View &source = current();
    select(source, 1);
    core::MenuItem *targetItem = GetParam().fromFullScreen ? form2->WindowMode
                                                               : form2->FullScreenMode;
    core::MenuItem *sourceItem = GetParam().fromFullScreen ? form2->FullScreenMode
                                                               : form2->WindowMode;
    int nested = 0;
    bool midSwitch = false;
    const core::FormId sourceForm = form2->shared().VisibleForm;
    QTimer::singleShot(0, [&] {
        ++nested;
        midSwitch = form2->shared().VisibleForm == sourceForm && sourceItem->checked();
        sourceItem->trigger();
        targetItem->trigger();
    });

    targetItem->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nested == 1; }));
    EXPECT_TRUE(midSwitch);

    views::View &target = current();
    ASSERT_NE(&target, &source);
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
    EXPECT_EQ(entries(target.pictures()), entries(source.pictures()));
    EXPECT_EQ(target.pictures().selected(), 1);
    expectShowing(target, pictures + "/b.jpg");
}

// A display mode chosen while a switch loads its target's pictures: the view that ends
// up on show shows its picture in the chosen mode, as the marked item says.
TEST_P(SwitchKinds, ModeChosenWhileTheSwitchIsLoading)
{
    box.store(texts::KeyDisplayMode, texts::ModeB);
    startAsTheRowSays();
    select(current(), 1);
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        chosen = true;
        form2->ModeA->trigger();
    });

    switchView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen; }));

    views::View &target = current();
    EXPECT_EQ(form2->shared().HyouziMode, core::DisplayMode::A);
    EXPECT_TRUE(form2->ModeA->checked());
    EXPECT_FALSE(form2->ModeB->checked());
    // Mode A: the 160 x 120 picture at its natural size.
    EXPECT_EQ(target.state().NowPic->width(), 2400);
    EXPECT_EQ(target.state().NowPic->height(), 1800);
    expectShowing(target, pictures + "/b.jpg");
    expectSettled(GetParam().fromFullScreen ? 3 : 1);
}

// The view being left is still on show while the switch loads pictures, so the user
// may move it to another folder meanwhile. The view left on show lists the folder that
// is current in the end.
struct MidSwitchMove {
    const char *name;
    bool byDrop;
};

class FolderChangedWhileSwitching
    : public SwitchTest,
      public ::testing::WithParamInterface<std::tuple<SwitchKindRow, MidSwitchMove>> {};

TEST_P(FolderChangedWhileSwitching, TargetListsTheFolderThatIsCurrentInTheEnd)
{
    const auto &[kind, move] = GetParam();
    if (kind.targetInitialised)
        startWithBothViews(kind.fromFullScreen);
    else
        start(kind.fromFullScreen);
    views::View &source = current();
    bool moved = false;
    bool midSwitch = false;
    const core::FormId sourceForm = form2->shared().VisibleForm;
    QTimer::singleShot(0, [&, byDrop = move.byDrop] {
        moved = true;
        midSwitch = form2->shared().VisibleForm == sourceForm;
        if (byDrop)
            source.browser().DropOpen({more});
        else
            source.controls().Dir1->setPath(sub);
    });

    switchView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return moved; }));
    EXPECT_TRUE(midSwitch);

    views::View &target = current();
    ASSERT_NE(&target, &source);
    const std::string folder = move.byDrop ? more : sub;
    EXPECT_EQ(form2->shared().path, folder);
    EXPECT_EQ(target.controls().Dir1->path(), folder);
    EXPECT_EQ(entries(target.pictures()), entries(source.pictures()));
    ASSERT_GT(target.pictures().count(), 0);
    EXPECT_EQ(target.pictures().selected(), 0);
    expectShowing(target, folder + "/" + target.pictures().name(0));
    expectSettled(kind.fromFullScreen ? 3 : 1);
}

const MidSwitchMove midSwitchMoves[] = {{"Drop", true}, {"FolderOpened", false}};

INSTANTIATE_TEST_SUITE_P(Kinds, FolderChangedWhileSwitching,
                         ::testing::Combine(::testing::ValuesIn(switchKinds), ::testing::ValuesIn(midSwitchMoves)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(Kinds, SwitchKinds, ::testing::ValuesIn(switchKinds), directionName);

} // namespace
