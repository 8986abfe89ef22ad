/*
 * Checks DriveTable, which maps a path to the mount root that holds it and keeps one current
 * folder for each root. A table of rows checks driveOf against a fixed root list: the longest root
 * that prefixes the path by whole components, after the path is cleaned. Relative, empty or
 * bracketed paths give an empty drive. Further tests build tables from mount-table text, checking
 * which file systems stay, how escapes decode, and that "/" and sorted order always hold. The last
 * test reads the running system's drives.
 */
#include "core/drivetable.h"
#include "system/mounts.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

using core::DriveTable;

namespace {

// One row: the path asked of the table, and the root expected for it, where empty means no drive.
struct DriveOfCase {
    const char *path;
    const char *drive;
};

// Prints only the path, so a failing row is reported by its path.
std::ostream &operator<<(std::ostream &os, const DriveOfCase &c)
{
    return os << '"' << c.path << '"';
}

class DriveOf : public ::testing::TestWithParam<DriveOfCase> {};

TEST_P(DriveOf, IsTheLongestRootPrefixingByWholeComponents)
{
    // Because "/" is present, every absolute path finds some drive; "/mnt/a b" checks that a space
    // inside a root is kept.
    const DriveTable table({"/", "/media", "/media/usb", "/mnt/a b"});
    EXPECT_EQ(table.driveOf(GetParam().path), GetParam().drive);
}

const DriveOfCase driveOfCases[] = {
    {"/", "/"},
    {"/home/me/pictures", "/"},
    {"/media", "/media"},
    {"/media/usb", "/media/usb"},
    {"/media/usb/", "/media/usb"},
    {"/media/usb/dcim/100", "/media/usb"},
    {"/media/usbstick", "/media"},   // a name that merely starts like the root
    {"/media/other", "/media"},
    {"/mnt/a b/c", "/mnt/a b"},
    {"/mnt/a", "/"},
    // The folder the path names once cleaned, as the folder list opens it.
    {"/media/usb/..", "/media"},
    {"/media//usb/dcim", "/media/usb"},
    {"/media/usb/./dcim/../..", "/media"},
    {"/media/./usb", "/media/usb"},
    {"relative/path", ""},
    {"", ""},
    {"[/media/usb]", ""},
};

// Each instance is named after its row's path through rownames::byText.
INSTANTIATE_TEST_SUITE_P(Table, DriveOf, ::testing::ValuesIn(driveOfCases),
                         rownames::byText([](const DriveOfCase &c) { return c.path; }));

TEST(DriveTable, PathOnNoDriveWithoutTheRootDrive)
{
    const DriveTable table({"/srv/a", "/srv/b"});
    EXPECT_EQ(table.driveOf("/srv/a/x"), "/srv/a");
    // Without "/" among the roots, a path under no root gets an empty drive, and so does "/"
    // itself.
    EXPECT_EQ(table.driveOf("/srv/c"), "");
    EXPECT_EQ(table.driveOf("/"), "");
}

TEST(DriveTable, CurrentFolderIsTheLastOpenedOnThatDrive)
{
    // Before any setCurrentFolder, a drive's current folder is its own root.
    DriveTable table({"/", "/media/usb"});
    EXPECT_EQ(table.currentFolder("/"), "/");
    EXPECT_EQ(table.currentFolder("/media/usb"), "/media/usb");

    // Each folder is filed under the drive that driveOf gives it: "/media/usb/dcim" under
    // "/media/usb", and "/home/me" under "/".
    table.setCurrentFolder("/media/usb/dcim");
    table.setCurrentFolder("/home/me");
    EXPECT_EQ(table.currentFolder("/media/usb"), "/media/usb/dcim");
    EXPECT_EQ(table.currentFolder("/"), "/home/me");

    // A folder on the nested drive never moves the outer drive's current folder.
    table.setCurrentFolder("/media/usb/dcim/100");
    EXPECT_EQ(table.currentFolder("/"), "/home/me");
    EXPECT_EQ(table.currentFolder("/media/usb"), "/media/usb/dcim/100");

    // Back at the root is a current folder like any other.
    table.setCurrentFolder("/media/usb");
    EXPECT_EQ(table.currentFolder("/media/usb"), "/media/usb");

    // An unknown drive gives an empty folder, and a relative folder is ignored, so "/" keeps
    // "/home/me".
    EXPECT_EQ(table.currentFolder("/nowhere"), "");
    table.setCurrentFolder("not/absolute");
    EXPECT_EQ(table.currentFolder("/"), "/home/me");
}

TEST(DriveTable, MountTableKeepsRealFileSystemsSorted)
{
    const std::string mounts =
        "proc /proc proc rw,relatime 0 0\n"
        "sysfs /sys sysfs rw,relatime 0 0\n"
        "devtmpfs /dev devtmpfs rw,relatime 0 0\n"
        "tmpfs /dev/shm tmpfs rw 0 0\n"
        "devpts /dev/pts devpts rw 0 0\n"
        "/dev/sda2 / ext4 rw,relatime 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "tmpfs /run/user/1000 tmpfs rw 0 0\n"
        "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
        "/dev/sda1 /boot/efi vfat rw 0 0\n"
        "/dev/sdb1 /media/me/My\\040Photos vfat rw 0 0\n"
        "/dev/sdc1 /run/media/me/STICK exfat rw 0 0\n"
        "/dev/sdd1 /run/timeshift/backup ext4 rw 0 0\n"
        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
        "server:/export /net/share nfs4 rw 0 0\n"
        "//nas/pics /mnt/nas cifs rw 0 0\n"
        "/dev/loop3 /snap/core/123 squashfs ro 0 0\n"
        "/dev/sde1 /home xfs rw 0 0\n"
        "/dev/sde1 /home xfs rw 0 0\n"
        "/dev/sdf1 /data/back\\134slash btrfs rw 0 0\n"
        "/dev/sdf2 /data/tab\\011and\\012newline ext4 rw 0 0\n"
        "/dev/vda /etc/hosts ext4 rw 0 0\n"
        "overlay /var/lib/docker/overlay2/abc/merged overlay rw 0 0\n"
        "/dev/sdg1 /mnt/win ntfs3 rw 0 0\n"
        "/dev/sdg2 /mnt/win2 fuseblk rw 0 0\n"
        "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n"
        "broken line\n"
        "\n";
    // The proc, sysfs, devtmpfs, tmpfs, devpts, cgroup2, squashfs, overlay and fuse.gvfsd-fuse
    // mounts, and the /run/timeshift one, must all be absent. The octal escapes \040, \134, \011
    // and \012 decode to a space, a backslash, a tab and a newline. The repeated /home line yields
    // one entry, the broken and empty lines none, and the result is in text order.
    const std::vector<std::string> expected = {
        "/",
        "/boot/efi",
        "/data/back\\slash",
        "/data/tab\tand\nnewline",
        "/etc/hosts",   // the text alone cannot tell a bound file from a folder
        "/home",
        "/media/cdrom",
        "/media/me/My Photos",
        "/mnt/nas",
        "/mnt/win",
        "/mnt/win2",
        "/net/share",
        "/run/media/me/STICK",
    };
    EXPECT_EQ(DriveTable::fromMountTable(mounts).roots(), expected);
}

TEST(DriveTable, RootIsAlwaysADrive)
{
    // An empty table and an overlay-only root still give "/", and the trailing slash of
    // "/mnt/usb/" is dropped.
    EXPECT_EQ(DriveTable::fromMountTable("").roots(), std::vector<std::string>{"/"});
    EXPECT_EQ(DriveTable::fromMountTable("overlay / overlay rw 0 0\n").roots(), std::vector<std::string>{"/"});
    EXPECT_EQ(DriveTable::fromMountTable("proc /proc proc rw 0 0\n/dev/sdb1 /mnt/usb/ vfat rw 0 0\n").roots(),
              (std::vector<std::string>{"/", "/mnt/usb"}));
}

TEST(DriveTable, SystemDrivesAreFoldersIncludingTheRoot)
{
    // The real system's mounts cannot be known in advance, so only properties are checked: "/"
    // comes first, the roots are sorted, each is an existing directory, and none lies under /proc
    // or /sys.
    const DriveTable table = os::systemDrives();
    const std::vector<std::string> &roots = table.roots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end()));
    for (const std::string &root : roots) {
        struct stat st {};
        EXPECT_TRUE(::stat(root.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << root;
        // rfind from position 0 matches only at the start, so this checks that the root does not
        // begin with "/proc".
        EXPECT_NE(root.rfind("/proc", 0), 0u) << root;
        EXPECT_NE(root.rfind("/sys", 0), 0u) << root;
    }
}

} // namespace
