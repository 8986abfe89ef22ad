/*
 * Checks the core path helpers: cleanPath, and the folderPart, namePart and fullNameIn functions
 * that split and join a full name. Each table's name field becomes the test instance's name, so
 * every name in a table must be unique and made only of letters, digits and underscores, as gtest
 * requires.
 */
#include "core/folderpath.h"

#include <gtest/gtest.h>

namespace {

// One row: the instance name, the path given, and the path expected after cleaning.
struct CleanCase {
    const char *name;
    const char *path;
    const char *clean;
};

class CleanPath : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanPath, RemovesDotsRepeatedAndTrailingSlashes)
{
    EXPECT_EQ(core::cleanPath(GetParam().path), GetParam().clean);
}

// Cleaning touches only paths that start with "/": relative and empty paths come back unchanged. A
// ".." above the root stays at "/", while names such as "..b" or "..." are ordinary names. Bytes
// that are not valid text pass through untouched.
const CleanCase cleanCases[] = {
    {"root", "/", "/"},
    {"doubleRoot", "//", "/"},
    {"alreadyClean", "/a/b", "/a/b"},
    {"trailingSlash", "/a/b/", "/a/b"},
    {"repeatedSlashes", "/a//b///c", "/a/b/c"},
    {"dots", "/a/./b/.", "/a/b"},
    {"dotDot", "/a/b/..", "/a"},
    {"dotDotsAboveRoot", "/a/b/../../..", "/"},
    {"dotDotOfRoot", "/..", "/"},
    {"namesThatStartWithDots", "/a/..b/.c/...", "/a/..b/.c/..."},
    {"bytesThatAreNotText", "/caf\xE9/x/../y", "/caf\xE9/y"},   // they stay as they are
    {"relative", "relative/../x", "relative/../x"},
    {"empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, CleanPath, ::testing::ValuesIn(cleanCases),
                         [](const ::testing::TestParamInfo<CleanCase> &info) { return info.param.name; });

// A full name and the folder and the name it is made of, both ways.
struct PathCase {
    const char *name;
    const char *folder;
    const char *entry;
    const char *full;
};

class FolderAndName : public ::testing::TestWithParam<PathCase> {};

// Each row is checked both ways: splitting the full name gives the folder and the entry, and
// joining them gives the full name back. A root folder joins without a doubled slash.
TEST_P(FolderAndName, SplitAndJoinWithOneSeparator)
{
    const PathCase &c = GetParam();
    EXPECT_EQ(core::folderPart(c.full), c.folder);
    EXPECT_EQ(core::namePart(c.full), c.entry);
    EXPECT_EQ(core::fullNameIn(c.folder, c.entry), c.full);
}

const PathCase pathCases[] = {
    {"inFolder", "/pics", "a.jpg", "/pics/a.jpg"},
    {"inRoot", "/", "a.jpg", "/a.jpg"},
    {"nested", "/pics/2024", "a.jpg", "/pics/2024/a.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Table, FolderAndName, ::testing::ValuesIn(pathCases),
                         [](const ::testing::TestParamInfo<PathCase> &info) { return info.param.name; });

// A folder that ends in separators, as the settings file may hold one, or none at all.
struct JoinCase {
    const char *name;
    const char *folder;
    const char *full;
};

class FullNameIn : public ::testing::TestWithParam<JoinCase> {};

TEST_P(FullNameIn, JoinsWithOneSeparator)
{
    EXPECT_EQ(core::fullNameIn(GetParam().folder, "a.jpg"), GetParam().full);
}

// Any separators that end the folder are dropped before one separator is added, and an empty
// folder joins as if it were the root.
const JoinCase joinCases[] = {
    {"plain", "/pics", "/pics/a.jpg"},
    {"trailingSlash", "/pics/", "/pics/a.jpg"},
    {"trailingSlashes", "/pics//", "/pics/a.jpg"},
    {"root", "/", "/a.jpg"},
    {"empty", "", "/a.jpg"},
};

INSTANTIATE_TEST_SUITE_P(Table, FullNameIn, ::testing::ValuesIn(joinCases),
                         [](const ::testing::TestParamInfo<JoinCase> &info) { return info.param.name; });

// A name with no separator has an empty folder part and is its own name part.
TEST(FolderPart, BareNameHasNoFolder)
{
    EXPECT_EQ(core::folderPart("a.jpg"), "");
    EXPECT_EQ(core::namePart("a.jpg"), "a.jpg");
}

} // namespace
