// The folders of the user's configuration and cached files, and making them.
#include "system/configfolder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

// xdgConfigHome and home are handed in as the raw variable values; folder is the expected result,
// empty when no absolute folder can be formed.
struct FolderRow {
    const char *name;
    const char *xdgConfigHome;   // nullptr: unset
    const char *home;
    const char *folder;
};

// Only a non-empty absolute XDG value is used, with doubled and trailing slashes removed.
// Otherwise HOME plus /.config is used, also cleaned, so "/home/u/" gives "/home/u/.config". A
// missing or relative HOME gives "".
const FolderRow folderRows[] = {
    {"XdgConfigHome", "/x/conf", "/home/u", "/x/conf"},
    {"XdgConfigHomeCleaned", "/x//conf/", "/home/u", "/x/conf"},
    {"UnsetMeansHomeConfig", nullptr, "/home/u", "/home/u/.config"},
    {"EmptyMeansHomeConfig", "", "/home/u", "/home/u/.config"},
    {"RelativeIsIgnored", "conf", "/home/u/", "/home/u/.config"},
    {"NoHomeEither", nullptr, nullptr, ""},
    {"RelativeHome", nullptr, "u", ""},
};

class UserConfigFolder : public ::testing::TestWithParam<FolderRow> {};

TEST_P(UserConfigFolder, FollowsTheVariables)
{
    const FolderRow &r = GetParam();
    EXPECT_EQ(os::userConfigFolder(r.xdgConfigHome, r.home), r.folder);
}

INSTANTIATE_TEST_SUITE_P(Table, UserConfigFolder, ::testing::ValuesIn(folderRows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(UserCacheFolder, FollowsItsVariableByTheSameRules)
{
    EXPECT_EQ(os::userCacheFolder("/x//cache/", "/home/u"), "/x/cache");
    EXPECT_EQ(os::userCacheFolder(nullptr, "/home/u"), "/home/u/.cache");
    EXPECT_EQ(os::userCacheFolder("cache", "/home/u"), "/home/u/.cache");
    EXPECT_EQ(os::userCacheFolder(nullptr, nullptr), "");
}

TEST(UserDataFolder, FollowsItsVariableByTheSameRules)
{
    EXPECT_EQ(os::userDataFolder("/x//data/", "/home/u"), "/x/data");
    EXPECT_EQ(os::userDataFolder(nullptr, "/home/u"), "/home/u/.local/share");
    EXPECT_EQ(os::userDataFolder("data", "/home/u"), "/home/u/.local/share");
    EXPECT_EQ(os::userDataFolder(nullptr, nullptr), "");
}

// Returns the permission bits, or 0 when stat fails, so a missing folder never compares equal to
// 0700.
mode_t permissions(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(MakeFolders, MakesTheMissingFoldersForTheUserAlone)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.filePath("config/pitorika");
    EXPECT_TRUE(os::makeFolders(folder));
    // The missing parent is made as well as the leaf, and both get 0700.
    EXPECT_EQ(permissions(dir.filePath("config")), 0700u);
    EXPECT_EQ(permissions(folder), 0700u);
    // Once there, it is left as it is.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    // The second call succeeds on the existing folder and does not reset the 0755 set just before.
    EXPECT_TRUE(os::makeFolders(folder));
    EXPECT_EQ(permissions(folder), 0755u);
}

TEST(MakeFolders, AFileInTheWayFails)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    // With a plain file named config, makeFolders fails both on that path and on a path below it.
    ASSERT_TRUE(testsupport::touch(dir.filePath("config")));
    EXPECT_FALSE(os::makeFolders(dir.filePath("config")));
    EXPECT_FALSE(os::makeFolders(dir.filePath("config/pitorika")));
}

} // namespace
