/*
 * Checks QtFolderList against a temporary folder tree with three drives. The fixture builds the
 * tree and makes drive A's photos folder the process's working folder. It then creates the list
 * there and records path() in m_seen on every onChange, so each test can count change events and
 * see which folder the handler observed. Tests cover the order of ancestors and subfolders,
 * opening by path or drive token through setPath from a table of cases, and the per-drive memory
 * shared between lists. They also cover mouse and keyboard selection on a shown widget, and
 * setPath called again from inside the change handler.
 */
#include "qt/qtdriveselector.h"
#include "qt/qtfolderlist.h"

#include "support/qtwindowhelpers.h"

#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using qt::QtDriveSelector;
using qt::QtFolderList;
using windowtest::FolderTree;

namespace {

// Drive A holds a folder of pictures with subfolders in mixed case, a hidden folder
// and a file; drive B a folder of documents; drive "gone" has no medium.
class FolderListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.valid());
        for (const char *folder : {"A/photos/2020", "A/photos/Beach", "A/photos/apple", "A/photos/.cache",
                                   "A/photos/img10", "A/photos/img2", "B/docs", "Aside"})
            ASSERT_TRUE(m_tree.makeFolder(folder));
        ASSERT_TRUE(m_tree.makeFile("A/photos/cat.jpg"));
        // A link to a folder must be listed like a folder, while the link to a file below must be
        // left out like the file itself.
        ASSERT_EQ(::symlink("Beach", m_tree.path("A/photos/zlink").c_str()), 0);
        ASSERT_EQ(::symlink("cat.jpg", m_tree.path("A/photos/filelink").c_str()), 0);
        // The working folder is set before the list is made because the list opens it at
        // construction; the first test expects path() to be A/photos without any setPath.
        m_cwd = std::make_unique<windowtest::WorkingFolder>(m_tree.path("A/photos"));
        m_list = std::make_unique<QtFolderList>(&m_parent, m_env);
        // Recording path() inside the handler, rather than after setPath returns, shows whether
        // the new folder is already in place when the event fires.
        m_list->onChange = [this] { m_seen.push_back(m_list->path()); };
    }

    // Turns a path relative to the tree into the absolute one the list reports.
    std::string p(const std::string &relative) const { return m_tree.path(relative); }
    QListWidget *widget() const { return m_list->listWidget(); }

    // The number of subfolders listed below the open folder.
    int subfolderCount() const
    {
        int n = 0;
        // Relies on list() returning an empty string past the last subfolder, as the first test
        // checks.
        while (!m_list->list(n).empty())
            ++n;
        return n;
    }
    // Where the entry of an index is drawn.
    QPoint centreOfIndex(int index) const
    {
        // Rows hold the ancestors from the drive root down to the open folder, then the
        // subfolders, so the open folder's row is the count minus the subfolders minus one. In the
        // fixture A and A/photos come first and six subfolders follow: count 8, open row 8 - 6 - 1
        // = 1, so index 1 is row 3 and index -2 is row 0.
        const int openRow = widget()->count() - subfolderCount() - 1;
        return widget()->visualItemRect(widget()->item(openRow + index + 1)).center();
    }

    FolderTree m_tree;
    // Three drives, the last never created on disk, so its token stands for a drive without a
    // medium.
    core::Environment m_env = windowtest::environment({m_tree.path("A"), m_tree.path("B"), m_tree.path("gone")});
    std::unique_ptr<windowtest::WorkingFolder> m_cwd;
    QWidget m_parent;
    std::unique_ptr<QtFolderList> m_list;
    std::vector<std::string> m_seen;   // path() at each change event
};

TEST_F(FolderListTest, ListsAncestorsFromTheDriveRootAndVisibleSubfoldersInNameOrder)
{
    EXPECT_EQ(m_list->path(), p("A/photos"));   // the working folder
    // -1 names the open folder itself, so no subfolder or ancestor is highlighted yet.
    EXPECT_EQ(m_list->listIndex(), -1);
    EXPECT_EQ(m_list->list(-1), p("A/photos"));
    EXPECT_EQ(m_list->list(-2), p("A"));
    EXPECT_EQ(m_list->list(-3), "");   // nothing above the drive's root
    std::vector<std::string> subfolders;
    for (int i = 0; !m_list->list(i).empty(); ++i)
        subfolders.push_back(m_list->list(i));
    // Case ignored, numbers by value, hidden folders and files left out, links to folders kept.
    const std::vector<std::string> expected = {p("A/photos/2020"), p("A/photos/apple"), p("A/photos/Beach"),
                                               p("A/photos/img2"), p("A/photos/img10"), p("A/photos/zlink")};
    EXPECT_EQ(subfolders, expected);
    // Two ancestor rows, A and A/photos, plus the six subfolders.
    EXPECT_EQ(widget()->count(), 2 + int(expected.size()));
}

TEST_F(FolderListTest, RootFolderOfTheFileSystem)
{
    core::Environment env = windowtest::environment({"/"});
    QtFolderList list(&m_parent, env);
    // With / as both the drive root and the file system's root there is no ancestor, and subfolder
    // paths must start with one slash without doubling it.
    ASSERT_TRUE(list.setPath("/"));
    EXPECT_EQ(list.path(), "/");
    EXPECT_EQ(list.list(-2), "");
    EXPECT_EQ(list.list(0).rfind("/", 0), 0u);
    EXPECT_EQ(list.list(0).find("//"), std::string::npos);
}

// How a case writes its target: inside the tree, as the token of a root in the tree, or as is.
enum class Form { InTree, Token, AsIs };

struct OpenCase {
    const char *name;
    Form form;
    const char *target;
    bool opened;
    const char *pathAfter;   // inside the tree
    int changes;
};

std::ostream &operator<<(std::ostream &os, const OpenCase &c)
{
    return os << c.name;
}

class FolderListOpen : public FolderListTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // Builds the string handed to setPath: InTree gives an absolute path in the tree, Token the
    // selector's token for a drive root in the tree, AsIs the raw text, which covers relative and
    // empty input.
    std::string written(const OpenCase &c) const
    {
        switch (c.form) {
        case Form::InTree: return p(c.target);
        case Form::Token: return QtDriveSelector::tokenFor(p(c.target));
        case Form::AsIs: break;
        }
        return c.target;
    }
};

TEST_P(FolderListOpen, RaisesOneChangeOnlyWhenTheOpenFolderChanges)
{
    const OpenCase &c = GetParam();
    // Kept to check that a refused path leaves the rows untouched.
    const int rowsBefore = widget()->count();
    EXPECT_EQ(m_list->setPath(written(c)), c.opened);
    EXPECT_EQ(m_list->path(), p(c.pathAfter));
    EXPECT_EQ(int(m_seen.size()), c.changes);
    if (c.changes == 1) {
        EXPECT_EQ(m_seen.front(), p(c.pathAfter));   // the handler sees the new folder
    }
    if (!c.opened) {
        EXPECT_EQ(widget()->count(), rowsBefore);
    }
    // Whether or not the folder changed, the highlight is back on the open folder.
    EXPECT_EQ(m_list->listIndex(), -1);
}

// Rows with opened true and no change are paths that resolve to the open folder: the own drive's
// token leads to A/photos, its remembered folder, and a trailing slash or ./ and .. come to the
// same place. OtherLetterCase fails because only Beach exists, not beach; the token rows fail for
// a drive whose folder was never made and for one not in the environment.
const OpenCase openCases[] = {
    {"Subfolder", Form::InTree, "A/photos/Beach", true, "A/photos/Beach", 1},
    {"Parent", Form::InTree, "A", true, "A", 1},
    {"OtherDrive", Form::InTree, "B/docs", true, "B/docs", 1},
    {"OtherDriveToken", Form::Token, "B", true, "B", 1},
    {"OwnDriveToken", Form::Token, "A", true, "A/photos", 0},
    {"LinkToFolder", Form::InTree, "A/photos/zlink", true, "A/photos/zlink", 1},
    {"SameFolder", Form::InTree, "A/photos", true, "A/photos", 0},
    {"SameFolderTrailingSlash", Form::InTree, "A/photos/", true, "A/photos", 0},
    {"SameFolderDotted", Form::InTree, "A/photos/./Beach/..", true, "A/photos", 0},
    {"OtherLetterCase", Form::InTree, "A/photos/beach", false, "A/photos", 0},
    {"Missing", Form::InTree, "A/photos/nothere", false, "A/photos", 0},
    {"File", Form::InTree, "A/photos/cat.jpg", false, "A/photos", 0},
    {"LinkToFile", Form::InTree, "A/photos/filelink", false, "A/photos", 0},
    {"DriveWithoutMedium", Form::Token, "gone", false, "A/photos", 0},
    {"UnknownDrive", Form::Token, "C", false, "A/photos", 0},
    {"Relative", Form::AsIs, "photos", false, "A/photos", 0},
    {"Empty", Form::AsIs, "", false, "A/photos", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, FolderListOpen, ::testing::ValuesIn(openCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FolderListTest, UnreadableFolderCannotBeOpened)
{
    ASSERT_TRUE(m_tree.makeFolder("A/locked"));
    // Mode 0 removes all permissions; when the user can still read the folder, as a superuser can,
    // the test cannot make its point and is skipped after restoring the mode.
    ASSERT_EQ(::chmod(p("A/locked").c_str(), 0), 0);
    if (QDir(QString::fromStdString(p("A/locked"))).isReadable()) {
        ::chmod(p("A/locked").c_str(), 0755);
        GTEST_SKIP() << "permissions do not bind this user";
    }
    EXPECT_FALSE(m_list->setPath(p("A/locked")));
    EXPECT_EQ(m_list->path(), p("A/photos"));
    EXPECT_TRUE(m_seen.empty());
    ::chmod(p("A/locked").c_str(), 0755);
}

TEST_F(FolderListTest, TokenOpensTheFolderLastOpenedOnThatDriveByAnyList)
{
    // A second list on the same environment; its opens decide where a drive's token leads for
    // m_list too, so the remembered folder per drive is shared rather than kept per list.
    QtFolderList other(&m_parent, m_env);
    ASSERT_TRUE(other.setPath(p("B/docs")));
    ASSERT_TRUE(other.setPath(p("A/photos/apple")));

    EXPECT_TRUE(m_list->setPath(QtDriveSelector::tokenFor(p("B"))));
    EXPECT_EQ(m_list->path(), p("B/docs"));
    EXPECT_TRUE(m_list->setPath(QtDriveSelector::tokenFor(p("A"))));
    EXPECT_EQ(m_list->path(), p("A/photos/apple"));
    EXPECT_EQ(m_seen, (std::vector<std::string>{p("B/docs"), p("A/photos/apple")}));
}

TEST_F(FolderListTest, DriveWhoseCurrentFolderWasRemovedFails)
{
    ASSERT_TRUE(m_list->setPath(p("B/docs")));
    ASSERT_TRUE(m_list->setPath(p("A")));
    // Drive B still remembers B/docs; once that folder is gone its token cannot be opened and the
    // list stays on A without an event. m_seen is cleared so only the failed call is checked.
    ASSERT_TRUE(QDir(QString::fromStdString(p("B/docs"))).removeRecursively());
    m_seen.clear();
    EXPECT_FALSE(m_list->setPath(QtDriveSelector::tokenFor(p("B"))));
    EXPECT_EQ(m_list->path(), p("A"));
    EXPECT_TRUE(m_seen.empty());
}

class FolderListMouse : public FolderListTest {
protected:
    // What the window system sends for a double click: press, release, double click, release.
    void doubleClick(const QPoint &at)
    {
        QWidget *viewport = widget()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    void SetUp() override
    {
        FolderListTest::SetUp();
        m_parent.resize(400, 600);
        // Sizes are in twips; at the default environment's 15 twips per pixel, as the right-button
        // test expects, the list is 300 by 500 pixels inside a 400 by 600 parent.
        m_list->setWidth(300 * 15);
        m_list->setHeight(500 * 15);
        m_list->setVisible(true);
        m_parent.show();
        // Synthetic clicks need an exposed window, so the fixture waits for it before any test
        // sends them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }
};

TEST_F(FolderListMouse, ClickHighlightsWithoutOpeningAndDoubleClickOpens)
{
    QWidget *viewport = widget()->viewport();
    // Index 1 is apple, the second subfolder in name order; one click highlights it but opens
    // nothing and raises no event.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centreOfIndex(1));
    EXPECT_EQ(m_list->listIndex(), 1);
    EXPECT_EQ(m_list->list(m_list->listIndex()), p("A/photos/apple"));
    EXPECT_EQ(m_list->path(), p("A/photos"));
    EXPECT_TRUE(m_seen.empty());

    // An ancestor highlighted: the index below -1 names it.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centreOfIndex(-2));
    EXPECT_EQ(m_list->listIndex(), -2);
    EXPECT_EQ(m_list->list(-2), p("A"));
    EXPECT_TRUE(m_seen.empty());

    // After opening apple, A/photos becomes the parent, so list(-2) names it, and the highlight
    // returns to -1.
    doubleClick(centreOfIndex(1));
    EXPECT_EQ(m_list->path(), p("A/photos/apple"));
    EXPECT_EQ(m_seen, std::vector<std::string>{p("A/photos/apple")});
    EXPECT_EQ(m_list->listIndex(), -1);
    EXPECT_EQ(m_list->list(-2), p("A/photos"));
}

TEST_F(FolderListMouse, EnterOpensTheHighlightedEntry)
{
    widget()->setFocus();
    QTest::keyClick(widget(), Qt::Key_Down);   // from the open folder to its first subfolder
    EXPECT_EQ(m_list->listIndex(), 0);
    EXPECT_TRUE(m_seen.empty());
    // Return opens the highlighted row as a double click would.
    QTest::keyClick(widget(), Qt::Key_Return);
    EXPECT_EQ(m_list->path(), p("A/photos/2020"));
    EXPECT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_list->listIndex(), -1);
}

TEST_F(FolderListMouse, RightButtonReachesTheHandlerWithoutMovingTheHighlight)
{
    std::vector<core::MouseEvent> presses;
    m_list->onMouseDown = [&](const core::MouseEvent &e) { presses.push_back(e); };
    const QPoint at = centreOfIndex(2);
    QTest::mousePress(widget()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, core::MouseButton::Right);
    // Coordinates reach the handler in twips: pixels times 15.
    EXPECT_DOUBLE_EQ(presses[0].x, at.x() * 15.0);
    EXPECT_DOUBLE_EQ(presses[0].y, at.y() * 15.0);
    EXPECT_EQ(m_list->listIndex(), -1);
}

TEST_F(FolderListMouse, OpeningAFolderThatVanishedAfterListingDoesNothing)
{
    ASSERT_TRUE(QDir(QString::fromStdString(p("A/photos/apple"))).removeRecursively());
    // The row for apple is still drawn although the folder is gone; opening it fails quietly,
    // leaving path and m_seen as they were.
    doubleClick(centreOfIndex(1));
    EXPECT_EQ(m_list->path(), p("A/photos"));
    EXPECT_TRUE(m_seen.empty());
}

TEST_F(FolderListTest, ChangeHandlingMayOpenAnotherFolderNested)
{
    // A recovery puts another folder in from inside the change handling.
    m_list->onChange = [this] {
        m_seen.push_back(m_list->path());
        if (m_list->path() == p("B/docs")) {
            EXPECT_TRUE(m_list->setPath(p("A/photos/Beach")));
        }
    };
    EXPECT_TRUE(m_list->setPath(p("B/docs")));
    EXPECT_EQ(m_seen, (std::vector<std::string>{p("B/docs"), p("A/photos/Beach")}));
    EXPECT_EQ(m_list->path(), p("A/photos/Beach"));
    EXPECT_EQ(m_list->list(-2), p("A/photos"));
}

} // namespace
