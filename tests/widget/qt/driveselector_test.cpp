#include "qt/qtdriveselector.h"
#include "qt/qtfolderlist.h"

#include "support/qtwindowhelpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

using qt::QtDriveSelector;
using windowtest::FolderTree;

namespace {

// Drives A and B are folders of a temporary tree; "gone" is a drive whose medium is out.
class DriveSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.valid());
        ASSERT_TRUE(m_tree.makeFolder("A/photos"));
        ASSERT_TRUE(m_tree.makeFolder("B/docs"));
        ASSERT_TRUE(m_tree.makeFolder("Aside"));
    }

    std::string a() const { return m_tree.path("A"); }
    std::string b() const { return m_tree.path("B"); }
    std::string gone() const { return m_tree.path("gone"); }

    // A selector created while the working folder lies on drive A.
    std::unique_ptr<QtDriveSelector> selectorOnA()
    {
        windowtest::WorkingFolder cwd(m_tree.path("A/photos"));
        auto selector = std::make_unique<QtDriveSelector>(&m_parent, m_env);
        selector->onChange = [this] { ++m_changes; };
        return selector;
    }

    FolderTree m_tree;
    core::Environment m_env = windowtest::environment({m_tree.path("A"), m_tree.path("B"), m_tree.path("gone")});
    QWidget m_parent;
    int m_changes = 0;
};

TEST_F(DriveSelectorTest, StartsOnTheDriveOfTheWorkingFolder)
{
    {
        windowtest::WorkingFolder cwd(m_tree.path("B/docs"));
        QtDriveSelector selector(&m_parent, m_env);
        EXPECT_EQ(selector.drive(), QtDriveSelector::tokenFor(b()));
    }
    {
        // Off every drive: the drive of "/", here none, so the first drive.
        windowtest::WorkingFolder cwd(m_tree.path("Aside"));
        QtDriveSelector selector(&m_parent, m_env);
        EXPECT_EQ(selector.drive(), QtDriveSelector::tokenFor(a()));
    }
}

// The icon theme is read when a panel first shows, not while a start builds hidden panels.
TEST_F(DriveSelectorTest, DriveAndFolderIconsComeOnceTheirPanelShows)
{
    std::unique_ptr<QtDriveSelector> selector = selectorOnA();
    qt::QtFolderList folders(&m_parent, m_env);
    ASSERT_TRUE(folders.setPath(a()));
    const auto *combo = static_cast<QComboBox *>(selector->widget());
    const auto iconsShown = [&](bool shown) {
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_EQ(!combo->itemIcon(i).isNull(), shown) << "drive " << i;
        QListWidget *list = folders.listWidget();
        ASSERT_GT(list->count(), 0);
        for (int row = 0; row < list->count(); ++row)
            EXPECT_EQ(!list->item(row)->icon().isNull(), shown) << "folder row " << row;
    };
    selector->setVisible(true);
    folders.setVisible(true);
    iconsShown(false);   // the window holding them is not on screen yet
    m_parent.show();
    iconsShown(true);
    ASSERT_TRUE(folders.setPath(m_tree.path("A/photos")));   // filled again while on screen
    iconsShown(true);
}

TEST_F(DriveSelectorTest, TokenIsNeverAFolderPath)
{
    auto selector = selectorOnA();
    const std::string token = selector->drive();
    ASSERT_FALSE(token.empty());
    EXPECT_NE(token.front(), '/');
    EXPECT_EQ(QtDriveSelector::rootOfToken(token), a());
    EXPECT_EQ(QtDriveSelector::rootOfToken(a()), std::nullopt);
    EXPECT_EQ(QtDriveSelector::rootOfToken(""), std::nullopt);
}

// How a case writes its path: inside the tree, as the token of a root inside the tree, or as is.
enum class Form { InTree, Token, AsIs };

struct AssignCase {
    const char *name;
    Form form;
    const char *path;
    bool accepted;
    const char *driveAfter;   // "A", "B" or "gone"
    int changes;
};

std::ostream &operator<<(std::ostream &os, const AssignCase &c)
{
    return os << c.name;
}

class DriveSelectorAssign : public DriveSelectorTest, public ::testing::WithParamInterface<AssignCase> {
protected:
    std::string written(const AssignCase &c) const
    {
        switch (c.form) {
        case Form::InTree: return m_tree.path(c.path);
        case Form::Token: return QtDriveSelector::tokenFor(m_tree.path(c.path));
        case Form::AsIs: break;
        }
        return c.path;
    }
};

TEST_P(DriveSelectorAssign, ChangesOnlyWhenTheDriveChanges)
{
    const AssignCase &c = GetParam();
    auto selector = selectorOnA();
    EXPECT_EQ(selector->setDrive(written(c)), c.accepted);
    EXPECT_EQ(selector->drive(), QtDriveSelector::tokenFor(m_tree.path(c.driveAfter)));
    EXPECT_EQ(m_changes, c.changes);
}

const AssignCase assignCases[] = {
    {"FolderOnOtherDrive", Form::InTree, "B/docs", true, "B", 1},
    {"OtherDriveRoot", Form::InTree, "B", true, "B", 1},
    {"OtherDriveToken", Form::Token, "B", true, "B", 1},
    {"MissingFolderOnOtherDrive", Form::InTree, "B/not/there", true, "B", 1},
    {"DriveWithoutMedium", Form::InTree, "gone/x", true, "gone", 1},
    {"SameDriveFolder", Form::InTree, "A/photos", true, "A", 0},
    {"SameDriveToken", Form::Token, "A", true, "A", 0},
    {"NameStartingLikeADrive", Form::InTree, "Aside", false, "A", 0},
    {"UnknownToken", Form::Token, "C", false, "A", 0},
    {"Relative", Form::AsIs, "B/docs", false, "A", 0},
    {"Empty", Form::AsIs, "", false, "A", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, DriveSelectorAssign, ::testing::ValuesIn(assignCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DriveSelectorTest, UserPickRaisesOneChange)
{
    auto selector = selectorOnA();
    auto *box = static_cast<QComboBox *>(selector->widget());
    ASSERT_EQ(box->count(), 3);
    box->setCurrentIndex(box->findText(QString::fromStdString(b())));
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(selector->drive(), QtDriveSelector::tokenFor(b()));

    // Assigning what the user picked raises nothing more.
    EXPECT_TRUE(selector->setDrive(m_tree.path("B/docs")));
    EXPECT_EQ(m_changes, 1);
}

TEST_F(DriveSelectorTest, AssignmentInsideTheChangeHandlingRunsNested)
{
    auto selector = selectorOnA();
    // As a recovery does: the first change puts the previous drive back.
    std::vector<std::string> seen;
    selector->onChange = [&] {
        seen.push_back(selector->drive());
        if (selector->drive() == QtDriveSelector::tokenFor(gone()))
            selector->setDrive(m_tree.path("A/photos"));
    };
    const std::vector<std::string> expected = {QtDriveSelector::tokenFor(gone()), QtDriveSelector::tokenFor(a())};
    EXPECT_TRUE(selector->setDrive(gone()));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(selector->drive(), QtDriveSelector::tokenFor(a()));

    // The same from the user's pick, while the box is still reporting it.
    seen.clear();
    auto *box = static_cast<QComboBox *>(selector->widget());
    box->setCurrentIndex(box->findText(QString::fromStdString(gone())));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(selector->drive(), QtDriveSelector::tokenFor(a()));
    EXPECT_EQ(box->currentText().toStdString(), a());
}

TEST_F(DriveSelectorTest, TokenOpensTheDrivesCurrentFolderInAFolderList)
{
    auto selector = selectorOnA();
    qt::QtFolderList folders(&m_parent, m_env);
    ASSERT_TRUE(folders.setPath(m_tree.path("B/docs")));
    ASSERT_TRUE(folders.setPath(m_tree.path("A/photos")));

    ASSERT_TRUE(selector->setDrive(b()));
    EXPECT_TRUE(folders.setPath(selector->drive()));
    EXPECT_EQ(folders.path(), m_tree.path("B/docs"));

    // A drive without a medium is selectable, but its folder cannot be opened.
    ASSERT_TRUE(selector->setDrive(gone()));
    EXPECT_FALSE(folders.setPath(selector->drive()));
    EXPECT_EQ(folders.path(), m_tree.path("B/docs"));
}

TEST_F(DriveSelectorTest, DrivesNamedInBytesThatAreNotUtf8KeepTheirBytes)
{
    // Both roots show as the same text; each entry still stands for its own.
    ASSERT_TRUE(m_tree.makeFolder("caf\xE9/in"));
    ASSERT_TRUE(m_tree.makeFolder("caf\xE8/in"));
    const std::string first = m_tree.path("caf\xE9");
    const std::string second = m_tree.path("caf\xE8");
    core::Environment env = windowtest::environment({first, second});
    {
        windowtest::WorkingFolder cwd(second + "/in");
        QtDriveSelector selector(&m_parent, env);
        EXPECT_EQ(selector.drive(), QtDriveSelector::tokenFor(second));
        EXPECT_TRUE(selector.setDrive(first + "/in"));
        EXPECT_EQ(selector.drive(), QtDriveSelector::tokenFor(first));
        EXPECT_TRUE(selector.setDrive(QtDriveSelector::tokenFor(second)));
        EXPECT_EQ(selector.drive(), QtDriveSelector::tokenFor(second));
    }
}

} // namespace
