// Every flavour of the helper's formats, made by the distribution's encoders: its first
// bytes name its format, its header gives its stored size and orientation, and the
// helper process decodes it in its colours.
#include "imaging/contentformat.h"
#include "imaging/helperdecode.h"
#include "imaging/picturedecode.h"
#include "support/colourfixtures.h"
#include "support/encodedfixtures.h"
#include "support/imagefixtures.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <span>
#include <string>
#include <vector>

namespace {

using core::PictureFormat;
using core::PictureSource;
using fixtures::EncoderCommand;

// Every picture is 64 x 48, so quarterColours samples at (16,12), (48,12), (16,36) and (48,36),
// the middle of each 32 x 24 quarter and away from the edges that lossy coding blurs.
constexpr int Width = 64, Height = 48;
const QColor Red(255, 0, 0), Green(0, 255, 0), Blue(0, 0, 255), White(255, 255, 255);
// Clear is fully transparent. The first test checks only its alpha, and the second paints it over
// black, so its green is never compared.
const QColor Clear(0, 255, 0, 0);
const QColor DarkGrey(64, 64, 64), LightGrey(192, 192, 192), Black(0, 0, 0);

// Each flavour names the picture handed to its encoder; a row that names none gets Colours.
enum class Source { Colours, Alpha, Greys, HdrGreys };

// Builds a fresh quarters picture for the kind. The empty image after the switch is reached only
// for a value outside the enum.
QImage sourcePicture(Source kind)
{
    switch (kind) {
    case Source::Colours: return fixtures::quarters(Width, Height, Red, Green, Blue, White);
    case Source::Alpha: return fixtures::quarters(Width, Height, Red, Clear, Blue, White);
    case Source::Greys: return fixtures::quarters(Width, Height, DarkGrey, LightGrey, Black, White);
    // Coded values of an HDR picture: dim, the reference white, bright, the brightest.
    case Source::HdrGreys:
        return fixtures::quarters(Width, Height, QColor(64, 64, 64), QColor(148, 148, 148), QColor(192, 192, 192), White);
    }
    return {};
}

// One row of the parameter table: the command that makes the file, the format its content must
// report, and how its decoded quarters must look. The fields after command have defaults, so a row
// that sets a later field must also give every field before it, in order.
struct Flavour {
    const char *name;
    PictureFormat format;
    const char *extension;
    EncoderCommand command;
    Source source = Source::Colours;
    int tolerance = 0;               // per channel, for lossy coding
    unsigned orientation = 0;        // the header's, PictureSource::Orientation
    // The quarters as they show, when not as the source's colours: an HDR picture's tone
    // mapped. A grey's value each, top-left, top-right, bottom-left, bottom-right.
    std::vector<int> shownGreys = {};
    bool wideProfile = false;        // the source carries wideProfile(), which the colours go through
};

// Shared by every convert-based row; convertTo works on a copy, so the prefix itself never
// changes.
const EncoderCommand Convert{"convert", "IN"};

// Puts the options between the input and output words: {"-depth", "16"} gives convert IN -depth 16
// OUT, and no options give convert IN OUT.
EncoderCommand convertTo(std::vector<std::string> options)
{
    EncoderCommand command = Convert;
    command.insert(command.end(), options.begin(), options.end());
    command.push_back("OUT");
    return command;
}

// The tone mapping of PQ and HLG pictures as the README states it, at the coded values of
// HdrGreys: PQ's reference white (148) shows near white, the brightest clip to white
// only above it, and a dim grey stays dim.
const std::vector<int> PqShown = {45, 246, 255, 255};
// In shownGreys order: top-left, top-right, bottom-left, bottom-right.
const std::vector<int> HlgShown = {62, 165, 247, 255};

// Each row's name becomes its test's name through the generator below, so names must be unique and
// usable as identifiers.
const Flavour flavours[] = {
    {"Png", PictureFormat::Png, "png", convertTo({}), Source::Colours},
    {"PngSixteenBits", PictureFormat::Png, "png", convertTo({"-depth", "16"}), Source::Colours},
    {"PngAlpha", PictureFormat::Png, "png", convertTo({}), Source::Alpha},
    {"PngGrey", PictureFormat::Png, "png", convertTo({"-colorspace", "Gray"}), Source::Greys},
    {"PngPalette", PictureFormat::Png, "png", {"convert", "IN", "PNG8:OUT"}, Source::Colours},
    {"PngInterlaced", PictureFormat::Png, "png", convertTo({"-interlace", "PNG"}), Source::Colours},
    {"WebpLossy", PictureFormat::WebP, "webp", {"cwebp", "-q", "95", "IN", "-o", "OUT"}, Source::Colours, 24},
    {"WebpLossless", PictureFormat::WebP, "webp", {"cwebp", "-lossless", "IN", "-o", "OUT"}, Source::Colours},
    {"WebpAnimated", PictureFormat::WebP, "webp",
     {"convert", "-delay", "10", "IN", "(", "IN", "-negate", ")", "-loop", "0", "-define", "webp:lossless=true", "OUT"},
     Source::Colours},
    {"WebpAlpha", PictureFormat::WebP, "webp", {"cwebp", "-lossless", "-exact", "IN", "-o", "OUT"}, Source::Alpha},
    {"AvifLossy", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "IN", "OUT"}, Source::Colours, 24},
    {"AvifLossless", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-l", "IN", "OUT"}, Source::Colours},
    {"AvifTenBits", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-d", "10", "IN", "OUT"}, Source::Colours, 24},
    {"AvifTwelveBits", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-d", "12", "IN", "OUT"}, Source::Colours, 24},
    {"AvifAlpha", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-l", "IN", "OUT"}, Source::Alpha},
    {"AvifPq", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-l", "--cicp", "9/16/0", "IN", "OUT"},
     Source::HdrGreys, 3, 0, PqShown},
    {"AvifHlg", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-l", "--cicp", "9/18/0", "IN", "OUT"},
     Source::HdrGreys, 3, 0, HlgShown},
    {"AvifProfile", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-l", "--icc", "PROFILE", "IN", "OUT"},
     Source::Colours, 3, 0, {}, true},
    {"PngProfile", PictureFormat::Png, "png", convertTo({"-profile", "PROFILE"}), Source::Colours, 3, 0, {}, true},
    {"AvifGrey", PictureFormat::Avif, "avif", {"avifenc", "-s", "10", "-y", "400", "IN", "OUT"}, Source::Greys, 8},
    // A quarter turn anticlockwise, then left and right exchanged.
    {"AvifTurnedAndMirrored", PictureFormat::Avif, "avif",
     {"avifenc", "-s", "10", "-l", "--irot", "1", "--imir", "1", "IN", "OUT"}, Source::Colours, 0,
     PictureSource::Mirror | PictureSource::QuarterTurn},
    {"HeifLossy", PictureFormat::Heif, "heic", {"heif-enc", "-q", "95", "IN", "-o", "OUT"}, Source::Colours, 32},
    {"HeifTenBits", PictureFormat::Heif, "heic", {"heif-enc", "-q", "95", "-b", "10", "IN", "-o", "OUT"}, Source::Colours, 32},
    {"HeifAlpha", PictureFormat::Heif, "heic", {"heif-enc", "-q", "95", "IN", "-o", "OUT"}, Source::Alpha, 32},
    {"HeifAvifBrand", PictureFormat::Avif, "avif", {"heif-enc", "-A", "-q", "95", "IN", "-o", "OUT"}, Source::Colours, 32},
    {"JxlLossless", PictureFormat::Jxl, "jxl", {"cjxl", "-d", "0", "IN", "OUT"}, Source::Colours},
    {"JxlLossy", PictureFormat::Jxl, "jxl", {"cjxl", "-d", "1", "IN", "OUT"}, Source::Colours, 24},
    {"JxlAlpha", PictureFormat::Jxl, "jxl", {"cjxl", "-d", "0", "IN", "OUT"}, Source::Alpha},
    {"JxlGrey", PictureFormat::Jxl, "jxl", {"cjxl", "-d", "0", "IN", "OUT"}, Source::Greys},
    {"Tiff", PictureFormat::Tiff, "tif", convertTo({}), Source::Colours},
    {"TiffSixteenBits", PictureFormat::Tiff, "tif", convertTo({"-depth", "16"}), Source::Colours},
    {"TiffDeflate", PictureFormat::Tiff, "tif", convertTo({"-compress", "zip"}), Source::Colours},
    {"TiffAlpha", PictureFormat::Tiff, "tif", convertTo({}), Source::Alpha},
    {"TiffGrey", PictureFormat::Tiff, "tif", convertTo({"-colorspace", "Gray"}), Source::Greys},
    {"TiffTurned", PictureFormat::Tiff, "tif", convertTo({"-orient", "RightTop"}), Source::Colours, 0,
     PictureSource::QuarterTurn},
};

// Reads the whole file for sniffing its format. A file that will not open gives an empty vector,
// which then fails the format assertion.
std::vector<std::uint8_t> fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The colour at the middle of each quarter: top-left, top-right, bottom-left, bottom-right.
std::vector<QColor> quarterColours(const QImage &image)
{
    const int w = image.width(), h = image.height();
    return {image.pixelColor(w / 4, h / 4), image.pixelColor(3 * w / 4, h / 4), image.pixelColor(w / 4, 3 * h / 4),
            image.pixelColor(3 * w / 4, 3 * h / 4)};
}

// The colours each quarter shows once decoded: the source's, the tone mapping's greys,
// or the source's taken through the profile it carries (when converted is set).
std::vector<QColor> shownColours(const Flavour &f, const QImage &source, bool converted)
{
    // Starts from the source's sampled quarters, then replaces the first shownGreys.size() of
    // them. An empty shownGreys leaves all four as they are.
    std::vector<QColor> colours = quarterColours(source);
    for (std::size_t i = 0; i < f.shownGreys.size(); ++i)
        colours[i] = QColor(f.shownGreys[i], f.shownGreys[i], f.shownGreys[i]);
    // The first test passes false: it compares the helper's pixels before any profile is applied,
    // and checks separately that a profile came back.
    if (f.wideProfile && converted) {
        for (QColor &c : colours) {
            const std::uint8_t pixel[] = {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
            // Reads the three bytes as colours in the wide profile and gives the colour they
            // should show. TYPE_RGB_8 is lcms2's layout of three 8-bit channels per pixel.
            const fixtures::Rgb rgb = fixtures::referenceRgb(fixtures::wideGamutProfile(), TYPE_RGB_8, pixel);
            c = QColor(rgb[0], rgb[1], rgb[2]);
        }
    }
    return colours;
}

// Each test gets its own temporary folder, while one HelperDecoder serves the whole suite.
class HelperFormats : public ::testing::TestWithParam<Flavour> {
protected:
    // The picture of the flavour, made in the test's folder.
    QString made(const Flavour &f)
    {
        const QString path = m_dir.filePath(QString("picture.") + f.extension);
        // The profile is written for every row, even one whose command never names PROFILE, so it
        // is on disk before any encoder runs.
        const QString profile = m_dir.filePath("wide.icc");
        const imaging::IccProfile wide = fixtures::wideGamutProfile();
        QFile file(profile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)
                    && file.write(reinterpret_cast<const char *>(wide.data()), qint64(wide.size())) == qint64(wide.size()));
        file.close();
        EncoderCommand command = f.command;
        // Swaps the PROFILE word for the written profile's path. Commands without that word pass
        // through unchanged.
        for (std::string &arg : command) {
            if (arg == "PROFILE")
                arg = profile.toStdString();
        }
        // The failure names the command's first word, the encoder program, so a missing tool is
        // easy to spot.
        EXPECT_TRUE(fixtures::encodePicture(sourcePicture(f.source), path, command)) << f.command.front();
        return path;
    }

    // Made once for the suite with a 20-second timeout. TearDownTestSuite deletes it and clears
    // the pointer.
    static void SetUpTestSuite() { s_decoder = new imaging::HelperDecoder(PITORIKA_DECODE_HELPER, std::chrono::seconds(20)); }
    static void TearDownTestSuite()
    {
        delete s_decoder;
        s_decoder = nullptr;
    }
    static imaging::HelperDecoder *s_decoder;
    QTemporaryDir m_dir;
};

imaging::HelperDecoder *HelperFormats::s_decoder = nullptr;

TEST_P(HelperFormats, HeaderAndHelperGiveThePictureInItsColours)
{
    const Flavour &f = GetParam();
    const QString path = made(f);
    const QImage source = sourcePicture(f.source);
    const std::vector<std::uint8_t> bytes = fileBytes(path);

    // The format is found from the bytes alone, so the extension plays no part.
    ASSERT_EQ(imaging::formatOfContent(bytes), f.format);
    const std::optional<imaging::StoredHeader> header = imaging::helperFormatHeader(bytes, f.format);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->orientation, f.orientation);
    // A quarter turn swaps the sides: 64 x 48 becomes 48 x 64. The header still gives the stored
    // 64 x 48.
    const QSize upright = imaging::turnedSize(QSize(Width, Height), f.orientation);
    // The encoders store the picture as given; the orientation only says how to show it.
    EXPECT_EQ(QSize(header->width, header->height), QSize(Width, Height));

    // Built by hand rather than with readPictureSource, so this test reaches the helper without
    // the usual header reading. It is given the upright size and the header's orientation.
    PictureSource picture;
    picture.file = path.toStdString();
    picture.format = f.format;
    picture.width = upright.width();
    picture.height = upright.height();
    picture.orientation = f.orientation;
    const imaging::HelperPicture decoded = s_decoder->decode(picture, nullptr);
    ASSERT_EQ(decoded.fault, core::PictureFault::None);
    // The helper returns the picture as stored, 64 x 48 even for a turned row. Turning it upright
    // is checked in the second test.
    ASSERT_EQ(decoded.image.size(), QSize(Width, Height));
    // A profile must come back exactly when the row carries the wide profile or has tone-mapped
    // greys. Every other row must come back with none.
    EXPECT_EQ(decoded.profile.empty(), !f.wideProfile && f.shownGreys.empty());
    const std::vector<QColor> expected = shownColours(f, source, false);
    const std::vector<QColor> got = quarterColours(decoded.image.convertToFormat(QImage::Format_ARGB32));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].alpha(), expected[i].alpha()) << "quarter " << i;
        // Colour is compared only where the expected quarter is opaque. For the transparent
        // quarter, the alpha check above is the whole test.
        if (expected[i].alpha() == 255) {
            EXPECT_TRUE(fixtures::nearColour(got[i], expected[i], f.tolerance))
                << "quarter " << i << ": " << got[i].name().toStdString() << " for " << expected[i].name().toStdString();
        }
    }
}

// Through the decode path as a slot takes it: the header read by content with every
// format chosen, the picture upright at the size asked, alpha shown over black.
TEST_P(HelperFormats, OpensUprightOverBlackAtTheSizeAsked)
{
    const Flavour &f = GetParam();
    const QString path = made(f);
    const QImage source = sourcePicture(f.source);

    // FormatChoice::All lets the content pick the format, so every helper format is accepted here.
    const PictureSource picture = imaging::readPictureSource(path.toStdString(), core::FormatChoice::All);
    ASSERT_EQ(picture.fault, core::PictureFault::None);
    EXPECT_EQ(picture.format, f.format);
    const QSize upright = imaging::turnedSize(QSize(Width, Height), f.orientation);
    // Unlike the header in the first test, the source's size is upright, e.g. 48 x 64 for
    // TiffTurned.
    ASSERT_EQ(imaging::pictureSize(picture), upright);
    const imaging::DecodedPicture decoded = imaging::decodePicture(picture, upright, nullptr, nullptr, s_decoder);
    ASSERT_EQ(decoded.fault, core::PictureFault::None);
    // Painting the source over black makes the expected picture opaque, so the transparent quarter
    // is expected as black. It is then turned upright and, for profile rows, passed through the
    // profile.
    QImage expected(source.size(), QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter(&expected).drawImage(0, 0, source);
    const std::vector<QColor> want = shownColours(f, imaging::uprightPicture(expected, f.orientation), true);
    // decodePicture's image is compared as it is, with no alpha check, since the expected colours
    // are all opaque.
    const std::vector<QColor> got = quarterColours(decoded.image);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_TRUE(fixtures::nearColour(got[i], want[i], f.tolerance))
            << "quarter " << i << ": " << got[i].name().toStdString() << " for " << want[i].name().toStdString();
    }
}

// The generator names each instance after its row, e.g.
// Table/HelperFormats.OpensUprightOverBlackAtTheSizeAsked/PngAlpha.
INSTANTIATE_TEST_SUITE_P(Table, HelperFormats, ::testing::ValuesIn(flavours),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
