/*
 * Checks IsImageName under both FormatChoice values, one table row per name, with each row giving
 * the expected answer for Classic and for All.
 */
#include "engine/imagename.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

namespace {

using core::FormatChoice;

struct NameRow {
    const char *name;
    bool classic;   // a picture's name by the four formats' rule
    bool all;       // a picture's name with every format chosen
};

class ImageNameTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(ImageNameTest, Classifies)
{
    EXPECT_EQ(engine::IsImageName(GetParam().name, FormatChoice::Classic), GetParam().classic) << GetParam().name;
    EXPECT_EQ(engine::IsImageName(GetParam().name, FormatChoice::All), GetParam().all) << GetParam().name;
}

// Classic compares only the last three characters against jpg, ico, bmp and gif in any case, so
// "xjpg" and "GIF" pass, "a.jpeg" fails and "pg" is too short. All needs a dot before one of its
// endings, so those two fail there while ".png" passes. Under both choices, full-width letters, a
// trailing space, or a later non-picture ending give false.
const NameRow rows[] = {
    {"photo.JPG", true, true},    {"icon.Ico", true, true},     {"b.bmp", true, true},
    {"a.gif", true, true},        {"xjpg", true, false},        {"GIF", true, false},
    {"a.jpeg", false, true},      {"a.JPE", false, true},       {"a.jfif", false, true},
    {"a.dib", false, true},       {"a.png", false, true},       {"a.APNG", false, true},
    {"a.webp", false, true},      {"a.avif", false, true},      {"a.HEIC", false, true},
    {"a.heif", false, true},      {"a.hif", false, true},       {"a.jxl", false, true},
    {"a.tif", false, true},       {"a.Tiff", false, true},      {"pg", false, false},
    {"", false, false},           {"readme.txt", false, false}, {"写真.jpg", true, true},
    {"a.ｊｐｇ", false, false},   {"写真ＪＰＧ", false, false}, {"a.jpg ", false, false},
    {"a.png.txt", false, false},  {"a.txt.png", false, true},   {"ajpg.", false, false},
    {".png", false, true},        {"a.svg", false, false},      {"a.jpgx", false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, ImageNameTest, ::testing::ValuesIn(rows),
                         rownames::byText([](const NameRow &r) { return r.name; }));

} // namespace
