#include "core/folderpath.h"

#include <gtest/gtest.h>

namespace {

struct CleanCase {
    const char *path;
    const char *clean;
};

std::ostream &operator<<(std::ostream &os, const CleanCase &c)
{
    return os << '"' << c.path << '"';
}

class CleanPath : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanPath, RemovesDotsRepeatedAndTrailingSlashes)
{
    EXPECT_EQ(core::cleanPath(GetParam().path), GetParam().clean);
}

const CleanCase cleanCases[] = {
    {"/", "/"},
    {"//", "/"},
    {"/a/b", "/a/b"},
    {"/a/b/", "/a/b"},
    {"/a//b///c", "/a/b/c"},
    {"/a/./b/.", "/a/b"},
    {"/a/b/..", "/a"},
    {"/a/b/../../..", "/"},
    {"/..", "/"},
    {"/a/..b/.c/...", "/a/..b/.c/..."},   // names that merely start with dots
    {"/caf\xE9/x/../y", "/caf\xE9/y"},     // bytes that are not UTF-8 stay as they are
    {"relative/../x", "relative/../x"},
    {"", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, CleanPath, ::testing::ValuesIn(cleanCases));

} // namespace
