// Every way a JPEG is stored opens in its colours, as a slot reads and decodes it:
// baseline and progressive scans, each chroma subsampling, grey, CMYK and YCCK, with
// and without restart markers.
#include "imaging/picturedecode.h"
#include "support/colourfixtures.h"
#include "support/imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using fixtures::JpegFixture;
using fixtures::Stored;

struct Flavour {
    const char *name;
    JpegFixture jpeg;
    QColor expected;
};

JpegFixture stored(Stored kind, std::array<std::uint8_t, 4> pixel, int lumaH, int lumaV, bool progressive,
                   int restartRows = 0)
{
    JpegFixture f;
    f.stored = kind;
    f.pixel = pixel;
    // Not a whole number of units either way: the edges' padding is decoded too.
    f.width = 52;
    f.height = 37;
    f.lumaH = lumaH;
    f.lumaV = lumaV;
    f.progressive = progressive;
    f.restartRows = restartRows;
    return f;
}

// YCCK is written as Adobe writes it, with its marker and the inks inverted (255: none).
JpegFixture adobe(JpegFixture f)
{
    f.adobe = true;
    f.pixel = {255, 255, 255, 255};
    return f;
}

constexpr std::array<std::uint8_t, 4> Orange{230, 120, 40, 0}, Grey{90, 0, 0, 0}, NoInk{0, 0, 0, 0};
const QColor OrangeRgb(230, 120, 40), GreyRgb(90, 90, 90), Paper(255, 255, 255);

const Flavour flavours[] = {
    {"Baseline444", stored(Stored::Rgb, Orange, 1, 1, false), OrangeRgb},
    {"Baseline422", stored(Stored::Rgb, Orange, 2, 1, false), OrangeRgb},
    {"Baseline420", stored(Stored::Rgb, Orange, 2, 2, false), OrangeRgb},
    {"Baseline440", stored(Stored::Rgb, Orange, 1, 2, false), OrangeRgb},
    {"Baseline411", stored(Stored::Rgb, Orange, 4, 1, false), OrangeRgb},
    {"BaselineRestartMarkers", stored(Stored::Rgb, Orange, 2, 2, false, 1), OrangeRgb},
    {"BaselineGrey", stored(Stored::Grey, Grey, 1, 1, false), GreyRgb},
    {"BaselineCmyk", stored(Stored::Cmyk, NoInk, 1, 1, false), Paper},
    {"BaselineYcck", adobe(stored(Stored::Ycck, NoInk, 2, 2, false)), Paper},
    {"Progressive444", stored(Stored::Rgb, Orange, 1, 1, true), OrangeRgb},
    {"Progressive420", stored(Stored::Rgb, Orange, 2, 2, true), OrangeRgb},
    {"ProgressiveRestartMarkers", stored(Stored::Rgb, Orange, 2, 1, true, 1), OrangeRgb},
    {"ProgressiveGrey", stored(Stored::Grey, Grey, 1, 1, true), GreyRgb},
    {"ProgressiveCmyk", stored(Stored::Cmyk, NoInk, 1, 1, true), Paper},
    {"ProgressiveYcck", adobe(stored(Stored::Ycck, NoInk, 2, 2, true)), Paper},
};

class JpegFlavours : public ::testing::TestWithParam<Flavour> {};

TEST_P(JpegFlavours, OpenInTheirColoursAtEverySize)
{
    const Flavour &f = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const imaging::PictureSource source = fixtures::sourceOfBytes(dir.filePath("flavour.jpg"), fixtures::writeJpeg(f.jpeg));
    ASSERT_FALSE(source.isNull());
    EXPECT_EQ(imaging::pictureSize(source), QSize(52, 37));
    EXPECT_EQ(source.workBytes > 0, f.jpeg.progressive);
    // Reduced by the decoder's scaling, at the stored size, and enlarged.
    for (const QSize target : {QSize(13, 9), QSize(52, 37), QSize(104, 74)}) {
        const QImage image = imaging::decodePicture(source, target).image;
        ASSERT_EQ(image.size(), target);
        const QColor centre = image.pixelColor(target.width() / 2, target.height() / 2);
        EXPECT_TRUE(fixtures::nearColour(centre, f.expected, 3))
            << target.width() << " wide: " << centre.name().toStdString() << " for "
            << f.expected.name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Imaging, JpegFlavours, ::testing::ValuesIn(flavours),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
