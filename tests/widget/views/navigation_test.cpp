// Drive and folder navigation in both views: the user's picks, the recovery from a
// drive without a medium, and the flag that swallows one change event.

#include "viewharness.h"

#include <QDir>

using engine::ViewKind;
using viewtest::Snapshot;
using viewtest::ViewRig;

namespace {

// Both views opened on A/photos with b.jpg selected.
class Navigation : public ::testing::TestWithParam<ViewKind> {
protected:
    void SetUp() override
    {
        rig.makeFolders();
        rig.remember(rig.photos(), "b.jpg");
        rig.load();
        ASSERT_EQ(rig.shared.path, rig.photos());
        ASSERT_TRUE(rig.showing("b.jpg"));
        rig.draws.files.clear();
    }

    // The view shows this folder everywhere: drive, folder list, path, list, picture.
    void expectOn(const std::string &drive, const std::string &folder,
                  const std::vector<std::string> &list)
    {
        EXPECT_EQ(rig.c().Drive1->drive(), ViewRig::token(drive));
        EXPECT_EQ(rig.c().Dir1->path(), folder);
        EXPECT_EQ(rig.shared.path, folder);
        EXPECT_EQ(rig.c().File1->path(), folder);
        EXPECT_EQ(rig.listed(), list);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(rig.selected(), list.front());
        EXPECT_TRUE(rig.showing(list.front()));
    }

    void revealRightPanel()
    {
        rig.moveOver(rig.form(), rig.state().ListEdge);
        ASSERT_TRUE(rig.c().List1->visible());
    }

    ViewRig rig{GetParam()};
    const std::vector<std::string> photoNames{"a.jpg", "b.jpg", "c.jpg"};
    const std::vector<std::string> subNames{"s1.jpg", "s2.bmp"};
    const std::vector<std::string> driveBNames{"x.gif", "y.jpg"};
};

TEST_P(Navigation, OpeningAFolderMakesItPathAndRescansIt)
{
    revealRightPanel();
    rig.openFolder(rig.sub());
    expectOn(rig.box.driveA(), rig.sub(), subNames);
    EXPECT_EQ(rig.state().OutFlag, false);
    // The rescan puts the right panel away.
    EXPECT_FALSE(rig.c().List1->visible());
    EXPECT_FALSE(rig.c().Command2->visible());
}

TEST_P(Navigation, PickingADriveOpensTheFolderLastOpenedOnIt)
{
    rig.pickDrive(rig.box.driveB());
    expectOn(rig.box.driveB(), rig.box.driveB(), driveBNames);
    rig.pickDrive(rig.box.driveA());
    expectOn(rig.box.driveA(), rig.photos(), photoNames);
    EXPECT_EQ(rig.state().OutFlag, false);
}

TEST_P(Navigation, ADriveWithoutAMediumLeavesEverythingAsItWas)
{
    const Snapshot before = rig.snapshot();
    rig.pickDrive(rig.box.goneDrive());
    EXPECT_EQ(rig.snapshot(), before);
    EXPECT_EQ(rig.driveCombo()->currentText().toStdString(), rig.box.driveA());
    EXPECT_TRUE(rig.state().NowPic->visible());
    EXPECT_TRUE(rig.draws.files.empty());

    // And the next pick is the user's again.
    rig.pickDrive(rig.box.driveB());
    expectOn(rig.box.driveB(), rig.box.driveB(), driveBNames);
}

TEST_P(Navigation, ADriveWithoutAMediumOpensTheHighlightedFolderInstead)
{
    ASSERT_TRUE(rig.highlight(rig.sub()));
    rig.pickDrive(rig.box.goneDrive());
    expectOn(rig.box.driveA(), rig.sub(), subNames);
    EXPECT_EQ(rig.state().OutFlag, false);
}

TEST_P(Navigation, ARecoveryThatCannotReopenTheFolderFallsBackToTheProgramFolder)
{
    ASSERT_TRUE(QDir(QString::fromStdString(rig.photos())).removeRecursively());
    rig.pickDrive(rig.box.goneDrive());
    expectOn(rig.box.driveA(), rig.box.programFolder(), {"p1.jpg"});
    EXPECT_EQ(rig.state().OutFlag, false);
}

INSTANTIATE_TEST_SUITE_P(BothViews, Navigation,
                         ::testing::Values(ViewKind::Windowed, ViewKind::FullScreen),
                         [](const auto &info) { return std::string(viewtest::kindName(info.param)); });

// The flag as a drop leaves it when no event has consumed it.
class WindowedFlag : public Navigation {};

TEST_P(WindowedFlag, SetTwiceItSwallowsTheNextFolderOpeningOnly)
{
    rig.state().OutFlag = true;
    rig.state().OutFlag = true;
    const Snapshot before = rig.snapshot();
    rig.openFolder(rig.sub());
    // The folder list shows the user's choice; nothing else moved.
    EXPECT_EQ(rig.c().Dir1->path(), rig.sub());
    EXPECT_EQ(rig.shared.path, before.path);
    EXPECT_EQ(rig.listed(), before.list);
    EXPECT_EQ(rig.selected(), "b.jpg");
    EXPECT_TRUE(rig.showing("b.jpg"));
    EXPECT_EQ(rig.state().OutFlag, false);
    EXPECT_TRUE(rig.draws.files.empty());

    // Opening the folder that is path again hides nothing and rescans nothing.
    revealRightPanel();
    rig.openFolder(rig.photos());
    EXPECT_TRUE(rig.c().List1->visible());
    EXPECT_TRUE(rig.state().NowPic->visible());
    EXPECT_TRUE(rig.draws.files.empty());
    EXPECT_EQ(rig.selected(), "b.jpg");

    rig.openFolder(rig.sub());
    expectOn(rig.box.driveA(), rig.sub(), subNames);
}

TEST_P(WindowedFlag, ItSwallowsADrivePickThatComesFirst)
{
    rig.state().OutFlag = true;
    rig.pickDrive(rig.box.driveB());
    EXPECT_EQ(rig.c().Drive1->drive(), ViewRig::token(rig.box.driveB()));
    EXPECT_EQ(rig.c().Dir1->path(), rig.photos());
    EXPECT_EQ(rig.shared.path, rig.photos());
    EXPECT_EQ(rig.listed(), photoNames);
    EXPECT_EQ(rig.state().OutFlag, false);

    // The selector keeps showing the swallowed pick while folders open normally.
    rig.openFolder(rig.sub());
    expectOn(rig.box.driveB(), rig.sub(), subNames);
}

INSTANTIATE_TEST_SUITE_P(Only, WindowedFlag, ::testing::Values(ViewKind::Windowed),
                         [](const auto &) { return std::string("Windowed"); });

class FullScreenFlag : public Navigation {};

TEST_P(FullScreenFlag, TheFolderListIgnoresItAndTheNextDrivePickConsumesIt)
{
    rig.state().OutFlag = true;
    rig.state().OutFlag = true;
    rig.openFolder(rig.sub());
    expectOn(rig.box.driveA(), rig.sub(), subNames);
    EXPECT_EQ(rig.state().OutFlag, true);

    rig.draws.files.clear();
    rig.pickDrive(rig.box.driveB());
    EXPECT_EQ(rig.c().Drive1->drive(), ViewRig::token(rig.box.driveB()));
    EXPECT_EQ(rig.c().Dir1->path(), rig.sub());
    EXPECT_EQ(rig.shared.path, rig.sub());
    EXPECT_EQ(rig.listed(), subNames);
    EXPECT_EQ(rig.state().OutFlag, false);
    EXPECT_TRUE(rig.draws.files.empty());

    // Swallowed once only: picks are the user's again.
    rig.pickDrive(rig.box.driveA());
    expectOn(rig.box.driveA(), rig.sub(), subNames);
    rig.pickDrive(rig.box.driveB());
    expectOn(rig.box.driveB(), rig.box.driveB(), driveBNames);
}

INSTANTIATE_TEST_SUITE_P(Only, FullScreenFlag, ::testing::Values(ViewKind::FullScreen),
                         [](const auto &) { return std::string("FullScreen"); });

} // namespace
