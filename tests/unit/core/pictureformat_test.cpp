/*
 * Checks how type names and file name endings map to a PictureFormat. formatOfType ignores case,
 * accepts aliases such as "JPG" and "dib", and gives nullopt for every other name. A second test
 * checks that each format's own typeName maps back to that format.
 */
#include "core/pictureformat.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

#include <optional>

using core::PictureFormat;

namespace {

struct TypeRow {
    const char *type;
    std::optional<PictureFormat> format;
};

class FormatOfType : public ::testing::TestWithParam<TypeRow> {};

TEST_P(FormatOfType, MapsEveryNameADecoderUsesAndNothingElse)
{
    EXPECT_EQ(core::formatOfType(GetParam().type), GetParam().format) << GetParam().type;
}

// "png" and the near-miss "jpegx" give no format, and so does the empty name, so only an exact
// alias in any case matches.
const TypeRow typeRows[] = {
    {"jpeg", PictureFormat::Jpeg}, {"JPG", PictureFormat::Jpeg}, {"bmp", PictureFormat::Bmp},
    {"dib", PictureFormat::Bmp},   {"gif", PictureFormat::Gif},  {"ICO", PictureFormat::Ico},
    {"png", std::nullopt},         {"", std::nullopt},           {"jpegx", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, FormatOfType, ::testing::ValuesIn(typeRows),
                         rownames::byText([](const TypeRow &r) { return r.type; }));

TEST(PictureFormat, EachFormatIsFoundByItsOwnNameEndingAndTypeName)
{
    // Each ending is in mixed case, so the lookup by name must ignore case.
    const struct {
        const char *name;
        PictureFormat format;
    } names[] = {{"a.Jpg", PictureFormat::Jpeg}, {"a.BMP", PictureFormat::Bmp},
                 {"a.gif", PictureFormat::Gif},  {"a.icO", PictureFormat::Ico}};
    for (const auto &n : names) {
        EXPECT_EQ(core::formatOfName(n.name), n.format) << n.name;
        // The round trip must return the same format: typeName, then formatOfType.
        EXPECT_EQ(core::formatOfType(core::typeName(n.format)), n.format) << n.name;
    }
}

} // namespace
