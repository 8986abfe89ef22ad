#include "system/namecompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The sort by keys must give exactly the order of compareNames, ties and all.
TEST(SortNames, GivesTheOrderOfCompareNames)
{
    std::vector<std::string> names = {
        "a", "A", "a0", "a00", "a1", "A1", "a01", "a001", "a2", "a10", "a010", "a.1", "a_1", "a 1",
        "a9", "a09", "b", "B", "1", "01", "001", "10", "9", "", "é", "É", "e", "E", "x1y2", "x1y10",
        "x01y2", "ｂ", "Ｂ", "\xff", "\xc3", "a\xff", "z", "_", ".", "/", ":", "0", "00", "0a",
        "img007.jpg", "img8.jpg", "img010.jpg", "x99999999999999999999999.jpg",
        "x100000000000000000000000.jpg", "あ.jpg", "い.jpg", "猫.jpg", "𠀋.jpg", "\xe3\x81.jpg",
        "\xe3\x81\x82.jpg", "\xe2\x84\xaa", "k", "K", "Photo.jpg", "photo.jpg", "P00002.jpg", "P2.jpg",
        "a" + std::string(300, '7'), "a" + std::string(299, '8'), "a" + std::string(256, '1') + "b",
        "a" + std::string(255, '9'), "a" + std::string(254, '9')};
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(), os::NameLess());
    // Every order of the input gives the same result.
    for (int turn = 0; turn < 3; ++turn) {
        std::rotate(names.begin(), names.begin() + 7, names.end());
        if (turn == 1)
            std::reverse(names.begin(), names.end());
        std::vector<std::string> sorted = names;
        os::sortNames(sorted);
        EXPECT_EQ(sorted, expected);
    }
}

// Names built at random from the pieces that matter to the order, among them
// names sharing long beginnings, as a big folder's do.
TEST(SortNames, GivesTheOrderOfCompareNamesForManyNames)
{
    const std::vector<std::string> pieces = {"IMG_", "img_", "0", "00", "7", "12", "999", "A", "a", "Z", "_",
                                             " ", ".", "-", "é", "É", "あ", "\xff", "\xe3\x81", ".jpg", ".JPG"};
    std::mt19937 random(12345);
    std::vector<std::string> names;
    for (int n = 0; n < 5000; ++n) {
        std::string name = n % 2 ? "IMG_" : "";
        for (int k = random() % 6; k >= 0; --k)
            name += pieces[random() % pieces.size()];
        names.push_back(name);
    }
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(), os::NameLess());
    os::sortNames(names);
    EXPECT_EQ(names, expected);
}

} // namespace
