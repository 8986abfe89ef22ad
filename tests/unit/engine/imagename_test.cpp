#include "engine/imagename.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

namespace {

struct NameRow {
    const char *name;
    bool image;
};

class ImageNameTest : public ::testing::TestWithParam<NameRow> {};

TEST_P(ImageNameTest, Classifies)
{
    EXPECT_EQ(engine::IsImageName(GetParam().name), GetParam().image) << GetParam().name;
}

const NameRow rows[] = {
    {"photo.JPG", true},   {"icon.Ico", true},  {"b.bmp", true},     {"a.gif", true},
    {"xjpg", true},        {"GIF", true},       {"a.jpeg", false},   {"a.png", false},
    {"a.tif", false},      {"pg", false},       {"", false},         {"readme.txt", false},
    {"写真.jpg", true},    {"a.ｊｐｇ", false}, {"写真ＪＰＧ", false}, {"a.jpg ", false},
};

INSTANTIATE_TEST_SUITE_P(Table, ImageNameTest, ::testing::ValuesIn(rows),
                         rownames::byText([](const NameRow &r) { return r.name; }));

} // namespace
