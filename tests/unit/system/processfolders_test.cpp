// The working folder and the program's folder, byte for byte.
#include "system/processfolders.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

TEST(ProcessFolders, WorkingFolderKeepsBytesThatAreNotUtf8)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.filePath("caf\xE9 \xFF");   // Latin-1 and a stray byte
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string before = os::workingFolder();
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const std::string inside = os::workingFolder();
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(inside, folder);
    EXPECT_EQ(os::workingFolder(), before);
}

TEST(ProcessFolders, ProgramFolderHoldsTheRunningProgram)
{
    const std::string folder = os::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    // This test program, found in that folder, is the file that runs.
    struct stat running;
    struct stat found;
    ASSERT_EQ(stat("/proc/self/exe", &running), 0);
    ASSERT_EQ(stat((folder + "/unit_system_tests").c_str(), &found), 0);
    EXPECT_EQ(found.st_ino, running.st_ino);
    EXPECT_EQ(found.st_dev, running.st_dev);
}

} // namespace
