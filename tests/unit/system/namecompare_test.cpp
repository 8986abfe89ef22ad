#include "system/namecompare.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using os::compareNames;

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

struct NamePair {
    const char *a;
    const char *b;
    int expected;   // sign of compareNames(a, b)
};

std::ostream &operator<<(std::ostream &os, const NamePair &p)
{
    return os << '"' << p.a << "\" vs \"" << p.b << '"';
}

const NamePair pairs[] = {
    {"a.jpg", "b.jpg", -1},
    {"B.jpg", "a.jpg", 1},                 // case ignored: b after a
    {"b.bmp", "photo.JPG", -1},
    {"img2.jpg", "img10.jpg", -1},         // digits by value
    {"img10.jpg", "img9.jpg", 1},
    {"img007.jpg", "img8.jpg", -1},        // leading zeros do not inflate a number
    {"img010.jpg", "img9.jpg", 1},
    {"x99999999999999999999999.jpg", "x100000000000000000000000.jpg", -1},   // longer than any integer
    {"a1b2", "a1b10", -1},                 // each run compared on its own
    {"abc", "abcd", -1},                   // a prefix comes first
    {"", "a", -1},
    {"a", "a", 0},
    {"", "", 0},
    {"Photo.jpg", "photo.jpg", -1},        // equal but for case: byte order decides
    {"photo.jpg", "Photo.jpg", 1},
    {"img01.jpg", "img1.jpg", -1},         // equal values: byte order decides
    {"a.jpg", "a1.jpg", -1},               // '.' before digits
    {"a_1", "a1", 1},                      // '_' after digits
    {"Z", "_", 1},                         // letters fold to lower case, after '_'
    {"z.jpg", "é.jpg", -1},                // non-ASCII after ASCII, by code point
    {"É.jpg", "é.jpg", -1},                // non-ASCII case folded, then byte order
    {"é.jpg", "ê.jpg", -1},
    {"あ.jpg", "い.jpg", -1},              // U+3042 before U+3044
    {"Ａ.jpg", "ｂ.jpg", -1},              // full-width letters fold too
    {"猫.jpg", "𠀋.jpg", -1},              // four-byte sequence by its code point
    {"\xff.jpg", "\xe3\x81\x82.jpg", 1},   // a stray byte sorts after every character
    {"\xe3\x81.jpg", "\xe3\x81\x82.jpg", 1},   // a cut sequence is bytes, not a character
};

class CompareNamesTest : public ::testing::TestWithParam<NamePair> {};

TEST_P(CompareNamesTest, OrdersPairAndItsReverse)
{
    const NamePair &p = GetParam();
    EXPECT_EQ(sign(compareNames(p.a, p.b)), p.expected);
    EXPECT_EQ(sign(compareNames(p.b, p.a)), -p.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, CompareNamesTest, ::testing::ValuesIn(pairs), rownames::printed);

// Sorting and binary search need a strict weak order: check it over a mixed set.
TEST(CompareNames, IsATotalOrderOverMixedNames)
{
    const std::vector<std::string> names = {
        "a", "A", "a0", "a00", "a1", "A1", "a01", "a001", "a2", "a10", "a010", "a.1", "a_1",
        "a 1", "a9", "a09", "b", "B", "1", "01", "001", "10", "9", "", "é", "É", "e", "E",
        "x1y2", "x1y10", "x01y2", "ｂ", "Ｂ", "\xff", "\xc3", "a\xff", "z", "_", "."};
    for (const std::string &a : names) {
        for (const std::string &b : names) {
            const int ab = sign(compareNames(a, b));
            ASSERT_EQ(ab, -sign(compareNames(b, a))) << a << " / " << b;
            ASSERT_EQ(ab == 0, a == b) << a << " / " << b;
            for (const std::string &c : names) {
                if (ab < 0 && compareNames(b, c) < 0) {
                    ASSERT_LT(compareNames(a, c), 0) << a << " < " << b << " < " << c;
                }
            }
        }
    }
}

TEST(CompareNames, SortsAFolderTheWayAPersonReadsIt)
{
    std::vector<std::string> names = {"img10.JPG", "Img2.jpg", "img1.jpg", "IMG1.jpg",
                                      "img02.gif", "b.bmp", "a.jpg"};
    std::sort(names.begin(), names.end(), os::NameLess());
    const std::vector<std::string> expected = {"a.jpg", "b.bmp", "IMG1.jpg", "img1.jpg",
                                               "img02.gif", "Img2.jpg", "img10.JPG"};
    EXPECT_EQ(names, expected);
}

} // namespace
