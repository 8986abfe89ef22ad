// Drives mounted inside other drives: the drive selector and the folder list agree
// on a folder's drive, the folder list goes up across mount points, and the recovery
// from a drive without a medium puts back the drive of the folder it reopens.
#include "core/folderpath.h"
#include "qt/qtdriveselector.h"
#include "qt/qtfolderlist.h"

#include "support/qtwindowhelpers.h"

#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using qt::QtDriveSelector;
using qt::QtFolderList;
using windowtest::FolderTree;

namespace {

// "/" holds the drive outer, outer holds the drive inner; the drive "gone" has no medium.
class NestedDrives : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.valid());
        for (const char *folder : {"outer/a", "outer/inner/x/y", "outer/innerish"})
            ASSERT_TRUE(m_tree.makeFolder(folder));
    }

    std::string p(const std::string &relative) const { return m_tree.path(relative); }
    std::string driveOf(const std::string &folder) const { return m_env.drives().driveOf(folder); }

    FolderTree m_tree;
    core::Environment m_env =
        windowtest::environment({"/", m_tree.path("outer"), m_tree.path("outer/inner"), m_tree.path("gone")});
    QWidget m_parent;
};

// Highlights an entry without opening it, as a click does.
void highlight(QtFolderList &list, int index)
{
    int ancestors = 0;
    while (!list.list(-2 - ancestors).empty())
        ++ancestors;
    list.listWidget()->setCurrentRow(ancestors + index + 1);
    ASSERT_EQ(list.listIndex(), index);
}

TEST_F(NestedDrives, FolderListGoesUpAcrossMountPointsToTheRoot)
{
    QtFolderList list(&m_parent, m_env);
    ASSERT_TRUE(list.setPath(p("outer/inner/x")));
    std::vector<std::string> shown;
    for (int index = -1; !list.list(index).empty(); --index)
        shown.push_back(list.list(index));
    std::vector<std::string> expected{p("outer/inner/x")};
    while (expected.back() != "/")
        expected.push_back(core::folderPart(expected.back()));
    EXPECT_EQ(shown, expected);

    // The entry above the inner drive's mount point opens on the outer drive.
    EXPECT_TRUE(list.setPath(list.list(-3)));
    EXPECT_EQ(list.path(), p("outer"));
    EXPECT_EQ(list.list(0), p("outer/a"));
}

struct AgreeCase {
    const char *name;
    const char *folder;   // inside the tree, as the program may be given it
    const char *drive;
    const char *opened;
};

std::ostream &operator<<(std::ostream &os, const AgreeCase &c)
{
    return os << c.name;
}

class NestedDrivesAgree : public NestedDrives, public ::testing::WithParamInterface<AgreeCase> {};

// The load, a drop and the view switch assign both controls the same path.
TEST_P(NestedDrivesAgree, SelectorShowsTheDriveOfTheFolderTheListOpens)
{
    const AgreeCase &c = GetParam();
    QtDriveSelector selector(&m_parent, m_env);
    QtFolderList list(&m_parent, m_env);
    EXPECT_TRUE(selector.setDrive(p(c.folder)));
    EXPECT_TRUE(list.setPath(p(c.folder)));
    EXPECT_EQ(list.path(), p(c.opened));
    EXPECT_EQ(selector.drive(), QtDriveSelector::tokenFor(p(c.drive)));
    EXPECT_EQ(driveOf(list.path()), p(c.drive));
}

const AgreeCase agreeCases[] = {
    {"OuterRoot", "outer", "outer", "outer"},
    {"OnOuter", "outer/a", "outer", "outer/a"},
    {"InnerMountPoint", "outer/inner", "outer/inner", "outer/inner"},
    {"DeepOnInner", "outer/inner/x/y", "outer/inner", "outer/inner/x/y"},
    {"NameStartingLikeInner", "outer/innerish", "outer", "outer/innerish"},
    {"TrailingSlash", "outer/inner/", "outer/inner", "outer/inner"},
    {"UpOutOfInner", "outer/inner/..", "outer", "outer"},
    {"DoubleSlash", "outer//inner/x", "outer/inner", "outer/inner/x"},
    {"DotsBackToOuter", "outer/inner/x/./../../a", "outer", "outer/a"},
};

INSTANTIATE_TEST_SUITE_P(Table, NestedDrivesAgree, ::testing::ValuesIn(agreeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Picking the drive without a medium while the folder list shows a folder of the
// inner drive: the recovery reopens the folder list's current entry and puts back
// the drive that entry lies on.
TEST_F(NestedDrives, RecoveryPutsBackTheDriveOfTheReopenedFolder)
{
    struct Case {
        int highlighted;
        const char *folderAfter;
        const char *driveAfter;
    };
    for (const Case &c : {Case{-1, "outer/inner/x", "outer/inner"}, Case{-2, "outer/inner", "outer/inner"},
                          Case{-3, "outer", "outer"}, Case{0, "outer/inner/x/y", "outer/inner"}}) {
        SCOPED_TRACE(c.highlighted);
        QtDriveSelector selector(&m_parent, m_env);
        QtFolderList list(&m_parent, m_env);
        ASSERT_TRUE(selector.setDrive(p("outer/inner/x")));
        ASSERT_TRUE(list.setPath(p("outer/inner/x")));
        highlight(list, c.highlighted);

        // The steps of the views' drive handling, the flag that swallows the
        // recovery's own change standing in as "recovering".
        bool recovering = false;
        selector.onChange = [&] {
            if (std::exchange(recovering, false))
                return;
            const std::string remembered = list.list(list.listIndex());
            if (list.setPath(selector.drive()))
                return;
            recovering = true;
            list.setPath(remembered);
            selector.setDrive(remembered);
        };
        ASSERT_TRUE(selector.setDrive(p("gone")));
        EXPECT_EQ(list.path(), p(c.folderAfter));
        EXPECT_EQ(selector.drive(), QtDriveSelector::tokenFor(p(c.driveAfter)));
        EXPECT_FALSE(recovering);
    }
}

} // namespace
