// Folders opened for a write: which links on the way are followed, and missing folders
// made for the user alone.
#include "system/filereplace.h"
#include "system/trustedfolder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;   // the unprivileged user and group of Debian systems

struct LinkOnTheWay {
    const char *name;
    uid_t linkOwner;   // Nobody stands for another user; -1 for the user's own
    bool followed;
};

std::ostream &operator<<(std::ostream &os, const LinkOnTheWay &c)
{
    return os << c.name;
}

class TrustedFolder : public testing::TestWithParam<LinkOnTheWay> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    testsupport::TempDir m_dir;
};

// A link in the middle of the path, as ~/.local/share may be: followed when it is the
// user's own or root's, refused when another user made it, wherever it points.
TEST_P(TrustedFolder, followsOnlyTheUsersAndRootsLinks)
{
    const LinkOnTheWay &c = GetParam();
    if (c.linkOwner != uid_t(-1) && ::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    ASSERT_TRUE(fs::create_directories(m_dir.path() + "/real/inner"));
    const std::string link = m_dir.path() + "/link";
    ASSERT_EQ(::symlink("real", link.c_str()), 0);
    if (c.linkOwner != uid_t(-1)) {
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    }
    std::error_code error;
    const os::Descriptor folder = os::openTrustedFolder(link + "/inner/made", true, error);
    if (c.followed) {
        ASSERT_TRUE(folder.valid()) << error.message();
        struct stat made {};
        ASSERT_EQ(::stat((m_dir.path() + "/real/inner/made").c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 0777, 0700u);
        struct stat opened {};
        ASSERT_EQ(::fstat(folder.get(), &opened), 0);
        EXPECT_EQ(opened.st_ino, made.st_ino);
    } else {
        EXPECT_FALSE(folder.valid());
        EXPECT_EQ(error, os::WriteRefused::LinkOfAnotherUser);
        EXPECT_FALSE(fs::exists(m_dir.path() + "/real/inner/made"));
    }
}

const LinkOnTheWay linkCases[] = {
    {"usersOwnLink", uid_t(-1), true},
    {"rootsLink", 0, true},
    {"anotherUsersLink", Nobody, false},
};

INSTANTIATE_TEST_SUITE_P(System, TrustedFolder, testing::ValuesIn(linkCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TrustedFolderPath, absoluteLinkTargetsAndDotDotAreFollowed)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(fs::create_directories(dir.path() + "/a/b"));
    ASSERT_EQ(::symlink((dir.path() + "/a").c_str(), (dir.path() + "/abs").c_str()), 0);
    std::error_code error;
    const os::Descriptor folder = os::openTrustedFolder(dir.path() + "/abs/b/../b", false, error);
    ASSERT_TRUE(folder.valid()) << error.message();
    struct stat opened {};
    struct stat b {};
    ASSERT_EQ(::fstat(folder.get(), &opened), 0);
    ASSERT_EQ(::stat((dir.path() + "/a/b").c_str(), &b), 0);
    EXPECT_EQ(opened.st_ino, b.st_ino);
    EXPECT_FALSE(os::openTrustedFolder(dir.path() + "/missing", false, error).valid());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

} // namespace
