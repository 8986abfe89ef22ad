/*
 * Checks FolderFileList, which reads a folder's entries through setPath and then serves them by
 * index through count and item. The fixture fills a temporary folder with files, hidden names,
 * subfolders and links of each kind. The tests check which entries are listed and in what order,
 * that indexes outside the list give empty strings, and that a failed setPath leaves the previous
 * path and list in place. A last test lists 33000 files to check a count too large for 16 bits.
 */
#include "system/folderfilelist.h"

#include "support/tempdir.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using os::FolderFileList;

namespace {

// Copies every item in index order so whole listings can be compared with EXPECT_EQ.
std::vector<std::string> names(const FolderFileList &list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list.item(i));
    return out;
}

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"photo.JPG", "b.bmp", "c.jpeg", "readme.txt", "img10.gif",
                                 "img2.gif", "写真.jpg", ".hidden.jpg", ".DS"})
            ASSERT_TRUE(testsupport::touch(m_dir.filePath(name)));
        // A directory with an image-like name, so its absence from the list shows entries are left
        // out by kind, not by name; being empty, it also serves as the empty folder.
        ASSERT_TRUE(mkdir(m_dir.filePath("folder.jpg").c_str(), 0755) == 0);
        ASSERT_TRUE(mkdir(m_dir.filePath(".hiddenfolder").c_str(), 0755) == 0);
        ASSERT_EQ(symlink("b.bmp", m_dir.filePath("link.bmp").c_str()), 0);
        ASSERT_EQ(symlink("missing.bmp", m_dir.filePath("dangling.bmp").c_str()), 0);
        ASSERT_EQ(symlink("folder.jpg", m_dir.filePath("dirlink.jpg").c_str()), 0);
    }

    std::string path() const { return m_dir.path(); }

    testsupport::TempDir m_dir;
};

TEST_F(FileListTest, ListsVisibleRegularFilesInNameOrder)
{
    FolderFileList list;
    ASSERT_TRUE(list.setPath(path()));
    EXPECT_EQ(list.path(), path());
    // Folders, hidden entries and links to nothing or to folders are left out;
    // a link to a file counts as the file.
    const std::vector<std::string> expected = {"b.bmp",    "c.jpeg",   "img2.gif",
                                               "img10.gif", "link.bmp", "photo.JPG",
                                               "readme.txt", "写真.jpg"};
    // img2.gif comes before img10.gif, so runs of digits compare by number. readme.txt is kept, so
    // the list is not filtered by extension.
    EXPECT_EQ(names(list), expected);
}

TEST_F(FileListTest, ItemOutsideTheListIsEmpty)
{
    FolderFileList list;
    ASSERT_TRUE(list.setPath(path()));
    // -1 and count() lie just outside the valid indexes 0 to count()-1.
    EXPECT_EQ(list.item(-1), "");
    EXPECT_EQ(list.item(list.count()), "");
}

TEST_F(FileListTest, EmptyFolderGivesAnEmptyList)
{
    FolderFileList list;
    ASSERT_TRUE(list.setPath(path()));
    const std::string empty = m_dir.filePath("folder.jpg");
    ASSERT_TRUE(list.setPath(empty));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.path(), empty);
}

struct BadFolder {
    const char *label;
    // Builds the bad path from the fixture's folder, whose name is known only once the test runs.
    std::string (*make)(const testsupport::TempDir &dir);
};

std::ostream &operator<<(std::ostream &os, const BadFolder &b)
{
    return os << b.label;
}

const BadFolder badFolders[] = {
    {"missing", [](const testsupport::TempDir &d) { return d.filePath("nothing-here"); }},
    {"a file", [](const testsupport::TempDir &d) { return d.filePath("b.bmp"); }},
    {"empty path", [](const testsupport::TempDir &) { return std::string(); }},
    {"below a file", [](const testsupport::TempDir &d) { return d.filePath("b.bmp/x"); }},
};

class FileListFailureTest : public FileListTest,
                            public ::testing::WithParamInterface<BadFolder> {};

TEST_P(FileListFailureTest, FailsAndKeepsTheOldList)
{
    FolderFileList list;
    ASSERT_TRUE(list.setPath(path()));
    const std::vector<std::string> before = names(list);
    // A failed setPath returns false, and path() and the items remain those of the earlier
    // successful call.
    EXPECT_FALSE(list.setPath(GetParam().make(m_dir)));
    EXPECT_EQ(list.path(), path());
    EXPECT_EQ(names(list), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, FileListFailureTest, ::testing::ValuesIn(badFolders),
                         rownames::printed);

TEST_F(FileListTest, UnreadableFolderFails)
{
    // Root can open a mode-0 folder, so the failure could not be produced.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    const std::string locked = m_dir.filePath("folder.jpg");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    FolderFileList list;
    ASSERT_TRUE(list.setPath(path()));
    EXPECT_FALSE(list.setPath(locked));
    EXPECT_EQ(list.path(), path());
    // Gives back the access that mode 0 took away.
    chmod(locked.c_str(), 0700);
}

// More names than a 16-bit count could hold.
TEST(FileListLarge, CountsBeyondSixteenBits)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    // 33000 is above 32767, the largest signed 16-bit value.
    const int files = 33000;
    for (int i = 0; i < files; ++i) {
        ASSERT_TRUE(testsupport::touch(dir.filePath("p" + std::to_string(i) + ".jpg")));
    }
    FolderFileList list;
    ASSERT_TRUE(list.setPath(dir.path()));
    ASSERT_EQ(list.count(), files);
    EXPECT_EQ(list.item(0), "p0.jpg");
    EXPECT_EQ(list.item(9), "p9.jpg");
    // p10 following p9 shows numeric ordering holds at this size, and p32999 being last confirms
    // the full count was sorted.
    EXPECT_EQ(list.item(10), "p10.jpg");
    EXPECT_EQ(list.item(files - 1), "p32999.jpg");
}

} // namespace
