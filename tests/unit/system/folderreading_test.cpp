/*
 * Tests how os::readFolder reads a folder made in SetUp from files, folders and links. It checks
 * how the entries are sorted into files and folders, and when a reading is served again instead of
 * read afresh. markChanged stands for a change to the folder, so a new entry is noticed.
 */
#include "system/folderreading.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

class FolderReadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // .hidden.jpg shows that dot names are left out.
        for (const char *name : {"img10.jpg", "img2.jpg", ".hidden.jpg"})
            ASSERT_TRUE(testsupport::touch(m_dir.filePath(name)));
        ASSERT_EQ(mkdir(m_dir.filePath("Sub").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(m_dir.filePath("a").c_str(), 0755), 0);
        ASSERT_EQ(symlink("a", m_dir.filePath("linked").c_str()), 0);
        ASSERT_EQ(symlink("img2.jpg", m_dir.filePath("alias.jpg").c_str()), 0);
        // dangling points nowhere, so it shows up in neither list.
        ASSERT_EQ(symlink("missing", m_dir.filePath("dangling").c_str()), 0);
    }

    // Another modification time for the folder, as adding or removing an entry gives it.
    void markChanged()
    {
        // The access time is left as it is; the modification time is set to 1000000000 seconds,
        // unlike the fresh folder's time.
        const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, m_dir.path().c_str(), times, 0), 0);
    }

    testsupport::TempDir m_dir;
};

TEST_F(FolderReadingTest, SortsFilesAndFoldersApartFollowingLinksAndLeavingDotNamesOut)
{
    const auto reading = os::readFolder(m_dir.path());
    ASSERT_NE(reading, nullptr);
    // img2 comes before img10 because digits count by value.
    EXPECT_EQ(reading->files, (std::vector<std::string>{"alias.jpg", "img2.jpg", "img10.jpg"}));
    // Sub comes after linked because case is ignored.
    EXPECT_EQ(reading->folders, (std::vector<std::string>{"a", "linked", "Sub"}));
    EXPECT_EQ(os::readFolder(m_dir.filePath("missing")), nullptr);
    EXPECT_EQ(os::readFolder(m_dir.filePath("img2.jpg")), nullptr);
}

TEST_F(FolderReadingTest, ReadingServesTheNextAskForTheSameUnchangedFolderOnce)
{
    const auto first = os::readFolder(m_dir.path());
    // The reading is served again: the very same pointer.
    EXPECT_EQ(os::readFolder(m_dir.path()), first);
    const auto third = os::readFolder(m_dir.path());
    EXPECT_NE(third, first);   // read afresh

    ASSERT_TRUE(testsupport::touch(m_dir.filePath("new.jpg")));
    // Without the new time, this ask could be served the kept third reading.
    markChanged();
    const auto afterChange = os::readFolder(m_dir.path());
    ASSERT_NE(afterChange, third);
    EXPECT_EQ(afterChange->files.size(), 4u);

    // Another folder's ask in between reads that folder, and this one afresh after.
    const auto kept = os::readFolder(m_dir.path());
    ASSERT_NE(os::readFolder(m_dir.filePath("a")), nullptr);
    EXPECT_NE(os::readFolder(m_dir.path()), kept);
}

} // namespace
