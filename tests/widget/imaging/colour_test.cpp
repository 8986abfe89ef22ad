/*
 * Checks that pictures come out in their intended colours: JPEG colour from APP2 ICC markers and
 * the APP14 Adobe marker, BMP colour spaces and embedded profiles, and conversion of whole images.
 * decodeJpeg drives libjpeg itself, keeps the APP2 and APP14 markers, hands them to
 * imaging::jpegColour, and picks the CMYK conversion or ColourTransforms::convert from what it
 * finds. The fixtures supply the files, and fixtures::referenceRgb supplies the colour a profile
 * should give for a littleCMS pixel type; results are compared by their largest channel
 * difference. Separate tests join ICC chunks, read markers from cut files, parse BMP headers, and
 * take files on disk through readPictureSource and decodePicture.
 */
#include "imaging/bmpheader.h"
#include "imaging/colour.h"
#include "imaging/jpegheader.h"

#include "imaging/picturedecode.h"
#include "support/colourfixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>   // the JPEG library's header needs FILE
#include <jpeglib.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using imaging::ColourTransforms;
using imaging::IccProfile;
using imaging::JpegMarker;

using fixtures::JpegFixture;
using fixtures::largeCmykProfile;
using fixtures::Rgb;
using fixtures::Stored;
using fixtures::wideGamutProfile;
using fixtures::writeJpeg;
using Cmyk = std::array<std::uint8_t, 4>;   // ink, 255 for full

constexpr int Side = fixtures::JpegSide;
constexpr int JpegTolerance = 4;     // what the compression may move a flat colour by
// largeCmykProfile is asserted to exceed this, so it has to be split over at least two APP2
// markers.
constexpr std::size_t IccChunk = 65519;   // the most profile bytes one APP2 marker holds

// The bytes of text, without the terminating zero.
std::vector<std::uint8_t> bytesOf(const char *text)
{
    return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

// converted holds what ColourTransforms::convert returned and is set only for RGB files; CMYK
// files are converted row by row and leave it false.
struct Decoded {
    QImage image;          // Format_RGB888
    bool converted = false;
    IccProfile profile;
};

// The decoder's side: keep the APP2 and APP14 markers, ask for CMYK when
// the file holds it, and convert as the markers say.
Decoded decodeJpeg(const std::vector<std::uint8_t> &file, const ColourTransforms &transforms)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    // Markers are kept only if asked for before jpeg_read_header, and 0xFFFF keeps each one whole.
    jpeg_save_markers(&cinfo, imaging::JpegApp2, 0xFFFF);
    jpeg_save_markers(&cinfo, imaging::JpegApp14, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // YCCK files are also read out as CMYK, leaving libjpeg to undo the YCC step.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    std::vector<JpegMarker> markers;
    // The JpegMarker entries point into libjpeg's saved marker data, so jpegColour reads them
    // here, before jpeg_destroy_decompress.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        markers.push_back({m->marker, m->data, m->data_length});
    const imaging::JpegColour colour = imaging::jpegColour(markers);
    const ColourTransforms::Cmyk toRgb = transforms.cmyk(colour.profile, colour.adobe);

    jpeg_start_decompress(&cinfo);
    Decoded out;
    out.image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    // One output row: 3 samples a pixel for RGB, 4 for CMYK.
    std::vector<JSAMPLE> row(std::size_t(cinfo.output_width) * std::size_t(cinfo.output_components));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // y is taken before the read, which advances output_scanline.
        const int y = int(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, rows, 1);
        if (cmyk)
            toRgb.toRgb(row.data(), out.image.scanLine(y), int(cinfo.output_width));
        else
            std::memcpy(out.image.scanLine(y), row.data(), row.size());
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // RGB pictures are converted whole, once all rows are in.
    if (!cmyk)
        out.converted = transforms.convert(out.image, colour.profile);
    out.profile = colour.profile;
    return out;
}

Rgb reference(const IccProfile &profile, cmsUInt32Number inputType, const std::uint8_t *pixel)
{
    return fixtures::referenceRgb(profile, inputType, pixel);
}

// Ink to RGB with no profile, truncating: ink {30, 170, 60, 20} gives 225 * 235 / 255 = 207, 85 *
// 235 / 255 = 78 and 195 * 235 / 255 = 179.
Rgb plainFormula(Cmyk ink)
{
    Rgb rgb;
    for (int c = 0; c < 3; ++c)
        rgb[std::size_t(c)] = (255 - ink[std::size_t(c)]) * (255 - ink[3]) / 255;
    return rgb;
}

// Reads three bytes at the middle pixel, so the image must be Format_RGB888.
Rgb centre(const QImage &image)
{
    const uchar *p = image.constScanLine(Side / 2) + 3 * (Side / 2);
    return {p[0], p[1], p[2]};
}

// The largest difference over the three channels: (10, 20, 30) against (12, 15, 30) gives 5.
int distance(Rgb a, Rgb b)
{
    int d = 0;
    for (std::size_t c = 0; c < 3; ++c)
        d = std::max(d, std::abs(a[c] - b[c]));
    return d;
}

// Adobe files store each ink as 255 minus its value: 30 becomes 225.
Cmyk inverted(Cmyk ink)
{
    for (std::uint8_t &v : ink)
        v = std::uint8_t(255 - v);
    return ink;
}

TEST(JpegColour, WideGamutGreenComesOutAsItsProfileSays)
{
    const ColourTransforms transforms;
    const std::array<std::uint8_t, 4> green{40, 190, 50, 0};
    const IccProfile profile = wideGamutProfile();
    const std::vector<std::uint8_t> file = writeJpeg({Stored::Rgb, green, profile, false});

    const Decoded decoded = decodeJpeg(file, transforms);
    // The expected colour is the green read through the file's profile, not the stored bytes.
    const Rgb expected = reference(profile, TYPE_RGB_8, green.data());
    ASSERT_TRUE(decoded.converted);
    EXPECT_LE(distance(centre(decoded.image), expected), JpegTolerance);
    // The fixture shows the fault: left unconverted it would be far off.
    EXPECT_GT(distance(Rgb{green[0], green[1], green[2]}, expected), 4 * JpegTolerance);
    // The file's own bytes give the same profile as the decoder's markers.
    EXPECT_EQ(imaging::jpegColour(imaging::jpegMarkers(file)).profile, profile);
}

struct CmykCase {
    const char *name;
    Stored stored;
    bool withProfile;
    bool adobe;
};

void PrintTo(const CmykCase &c, std::ostream *os)
{
    *os << c.name;
}

class CmykJpeg : public testing::TestWithParam<CmykCase> {};

TEST_P(CmykJpeg, DecodesToTheInkColour)
{
    const CmykCase &c = GetParam();
    const ColourTransforms transforms;
    const Cmyk ink{30, 170, 60, 20};
    const IccProfile profile = c.withProfile ? largeCmykProfile() : IccProfile();
    // Adobe cases store the ink inverted, but the expectation uses the real ink, so the decoder
    // has to undo the inversion.
    const Cmyk stored = c.adobe ? inverted(ink) : ink;
    const std::vector<std::uint8_t> file = writeJpeg({c.stored, stored, profile, c.adobe});

    const Decoded decoded = decodeJpeg(file, transforms);
    const Rgb expected = c.withProfile ? reference(profile, TYPE_CMYK_8, ink.data()) : plainFormula(ink);
    EXPECT_LE(distance(centre(decoded.image), expected), JpegTolerance);
    if (c.withProfile) {
        // Only a profile joined from both markers can equal the one written, and the final check
        // shows the profile result is far enough from the plain formula to tell the two apart.
        ASSERT_GT(profile.size(), IccChunk);   // it took two markers
        EXPECT_EQ(decoded.profile, profile);
        EXPECT_GT(distance(plainFormula(ink), expected), 4 * JpegTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Imaging, CmykJpeg,
                         testing::Values(CmykCase{"Plain", Stored::Cmyk, false, false},
                                         CmykCase{"AdobeInverted", Stored::Cmyk, false, true},
                                         CmykCase{"AdobeInvertedYcck", Stored::Ycck, false, true},
                                         CmykCase{"ProfileInTwoMarkers", Stored::Cmyk, true, false},
                                         CmykCase{"ProfileAdobeInverted", Stored::Ycck, true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(JpegColour, BrokenProfileLeavesThePictureUnconverted)
{
    const ColourTransforms transforms;
    const std::array<std::uint8_t, 4> colour{40, 190, 50, 0};
    IccProfile broken = wideGamutProfile();
    // Everything after the first 128 bytes, the ICC header, is overwritten with 0xA5.
    std::fill(broken.begin() + 128, broken.end(), 0xA5);   // header intact, tag table gone

    // For a damaged profile and for bytes that are not a profile at all, the picture is not
    // converted and keeps its stored colour.
    for (const IccProfile &profile : {broken, bytesOf("not a profile")}) {
        const Decoded decoded = decodeJpeg(writeJpeg({Stored::Rgb, colour, profile, false}), transforms);
        EXPECT_FALSE(decoded.converted);
        EXPECT_LE(distance(centre(decoded.image), Rgb{colour[0], colour[1], colour[2]}), JpegTolerance);
    }
    // A CMYK picture with a profile that cannot be used falls back to the plain formula.
    const Cmyk ink{30, 170, 60, 20};
    const Decoded cmyk = decodeJpeg(writeJpeg({Stored::Cmyk, ink, wideGamutProfile(), false}), transforms);
    EXPECT_LE(distance(centre(cmyk.image), plainFormula(ink)), JpegTolerance);
}

// APP2 markers made by hand: an ICC tag, the piece's number and count, its bytes.
struct Piece {
    int number, count;
    std::string bytes;
};

struct ChunkCase {
    const char *name;
    std::vector<Piece> pieces;
    std::string expected;   // the joined profile; empty for none
};

void PrintTo(const ChunkCase &c, std::ostream *os)
{
    *os << c.name;
}

class IccChunks : public testing::TestWithParam<ChunkCase> {};

TEST_P(IccChunks, JoinInNumberOrderOrNotAtAll)
{
    // All payloads are built before any marker takes data(): pushing into payloads can move
    // earlier payloads and leave their pointers dangling.
    std::vector<std::vector<std::uint8_t>> payloads;
    for (const Piece &p : GetParam().pieces) {
        // The payload is "ICC_PROFILE", a zero byte, the piece's number, the count of pieces, then
        // its bytes.
        std::vector<std::uint8_t> payload = bytesOf("ICC_PROFILE");
        payload.push_back(0);
        payload.push_back(std::uint8_t(p.number));
        payload.push_back(std::uint8_t(p.count));
        payload.insert(payload.end(), p.bytes.begin(), p.bytes.end());
        payloads.push_back(payload);
    }
    // A leading APP2 marker without the ICC tag must be passed over without adding bytes.
    std::vector<JpegMarker> markers{{imaging::JpegApp2, reinterpret_cast<const std::uint8_t *>("other"), 5}};
    for (const auto &payload : payloads)
        markers.push_back({imaging::JpegApp2, payload.data(), payload.size()});
    const IccProfile joined = imaging::jpegColour(markers).profile;
    EXPECT_EQ(std::string(joined.begin(), joined.end()), GetParam().expected);
}

// Pieces join in number order whatever their order in the file; a missing or repeated number,
// disagreeing counts or a number of 0 give no profile, as does having no pieces.
INSTANTIATE_TEST_SUITE_P(
    Imaging, IccChunks,
    testing::Values(ChunkCase{"One", {{1, 1, "abc"}}, "abc"},
                    ChunkCase{"InOrder", {{1, 3, "ab"}, {2, 3, "cd"}, {3, 3, "e"}}, "abcde"},
                    ChunkCase{"OutOfOrder", {{2, 2, "cd"}, {1, 2, "ab"}}, "abcd"},
                    ChunkCase{"Missing", {{1, 3, "ab"}, {3, 3, "e"}}, ""},
                    ChunkCase{"Twice", {{1, 2, "ab"}, {1, 2, "ab"}, {2, 2, "cd"}}, ""},
                    ChunkCase{"CountsDisagree", {{1, 2, "ab"}, {2, 3, "cd"}}, ""},
                    ChunkCase{"NumberZero", {{0, 1, "ab"}}, ""},
                    ChunkCase{"None", {}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JpegMarkers, HeaderIsReadUpToTheScanAndDamageEndsIt)
{
    // The file carries both an Adobe marker and a profile, and jpegMarkers reading the bytes on
    // its own must find both.
    const std::vector<std::uint8_t> file = writeJpeg({Stored::Cmyk, {1, 2, 3, 4}, wideGamutProfile(), true});
    const std::vector<JpegMarker> markers = imaging::jpegMarkers(file);
    EXPECT_TRUE(imaging::jpegColour(markers).adobe);
    EXPECT_EQ(imaging::jpegColour(markers).profile, wideGamutProfile());

    // Cut inside the profile's marker: the markers before it stay, nothing reads past the end.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), std::size_t(40), std::size_t(300)}) {
        const std::vector<std::uint8_t> part(file.begin(), file.begin() + std::ptrdiff_t(cut));
        EXPECT_TRUE(imaging::jpegColour(imaging::jpegMarkers(part)).profile.empty()) << cut;
    }
    EXPECT_TRUE(imaging::jpegMarkers(bytesOf("not a picture")).empty());
}

// A bitmap's file and V5 info header with the given colour space, then the profile bytes.
std::vector<std::uint8_t> bmpHeader(std::uint32_t infoSize, std::uint32_t space, const IccProfile &profile,
                                    std::uint32_t profileOffset)
{
    // The buffer is first made large enough for every V5 field, so that the writes below stay in
    // bounds for shorter headers.
    std::vector<std::uint8_t> file(14 + std::max<std::size_t>(infoSize, 124), 0);
    const auto put = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(14, infoSize);
    put(14 + 56, space);
    put(14 + 112, profileOffset);
    put(14 + 116, std::uint32_t(profile.size()));
    // Cutting back to 14 + infoSize drops the fields past the declared header: at 40 the colour
    // space goes too, at 108 only the profile offset and size.
    file.resize(14 + infoSize);
    file.insert(file.end(), profile.begin(), profile.end());
    return file;
}

TEST(BmpColour, HeaderSaysSrgbOrCarriesAProfile)
{
    using Kind = imaging::BmpColour::Kind;
    const IccProfile profile = wideGamutProfile();
    constexpr std::uint32_t Srgb = 0x73524742, Windows = 0x57696E20, Embedded = 0x4D424544, Calibrated = 0;
    // Profile offsets count from the start of the info header, so 124 is the byte right after a V5
    // header.
    const std::uint32_t after = 124;   // the profile right after the header

    EXPECT_EQ(imaging::bmpColour(bmpHeader(124, Srgb, {}, 0)).kind, Kind::Srgb);
    // A 108-byte header with the Windows colour space also counts as sRGB.
    EXPECT_EQ(imaging::bmpColour(bmpHeader(108, Windows, {}, 0)).kind, Kind::Srgb);
    EXPECT_EQ(imaging::bmpColour(bmpHeader(124, Calibrated, {}, 0)).kind, Kind::Unknown);
    EXPECT_EQ(imaging::bmpColour(bmpHeader(40, Srgb, {}, 0)).kind, Kind::Unknown);   // no colour fields

    const imaging::BmpColour embedded = imaging::bmpColour(bmpHeader(124, Embedded, profile, after));
    EXPECT_EQ(embedded.kind, Kind::Embedded);
    EXPECT_EQ(embedded.profile, profile);

    // A profile said to lie past the end of the file is not read.
    std::vector<std::uint8_t> cut = bmpHeader(124, Embedded, profile, after);
    // One byte short, the profile's stated end lies past the end of the file.
    cut.resize(cut.size() - 1);
    EXPECT_EQ(imaging::bmpColour(cut).kind, Kind::Unknown);
    // An offset this large points far past the end of any file.
    EXPECT_EQ(imaging::bmpColour(bmpHeader(124, Embedded, profile, 0xFFFFFFF0u)).kind, Kind::Unknown);

    // A profile beyond the largest taken is ignored, though the file holds all of it.
    IccProfile large = profile;
    // The limit is inclusive: MaxIccProfileBytes is taken, one byte more is refused.
    large.resize(imaging::MaxIccProfileBytes + 1);
    EXPECT_EQ(imaging::bmpColour(bmpHeader(124, Embedded, large, after)).kind, Kind::Unknown);
    large.resize(imaging::MaxIccProfileBytes);
    EXPECT_EQ(imaging::bmpColour(bmpHeader(124, Embedded, large, after)).kind, Kind::Embedded);
}

TEST(ColourTransforms, DisplayProfileAndPixelFormats)
{
    // Untagged pictures are sRGB: left alone for an sRGB display, converted for another.
    QImage untagged(4, 4, QImage::Format_RGB888);
    untagged.fill(QColor(40, 190, 50));
    // With no display profile, and with a display profile that cannot be read, nothing is
    // converted.
    EXPECT_FALSE(ColourTransforms().convert(untagged, {}));
    EXPECT_FALSE(ColourTransforms(bytesOf("broken display")).convert(untagged, {}));
    QImage toWide = untagged.copy();
    // Against a wide-gamut display the same sRGB pixel must change.
    EXPECT_TRUE(ColourTransforms(wideGamutProfile()).convert(toWide, {}));
    EXPECT_NE(toWide.pixel(1, 1), untagged.pixel(1, 1));

    // The 32-bit formats keep their fourth byte: opaque stays opaque, colour stays within alpha.
    const ColourTransforms transforms;
    const IccProfile profile = wideGamutProfile();
    QImage opaque(4, 4, QImage::Format_RGB32);
    opaque.fill(QColor(40, 190, 50));
    ASSERT_TRUE(transforms.convert(opaque, profile));
    const std::array<std::uint8_t, 4> green{40, 190, 50, 0};
    EXPECT_LE(distance({qRed(opaque.pixel(1, 1)), qGreen(opaque.pixel(1, 1)), qBlue(opaque.pixel(1, 1))},
                       reference(profile, TYPE_RGB_8, green.data())), 1);
    EXPECT_EQ(qAlpha(opaque.pixel(1, 1)), 255);

    // In the premultiplied format the stored channels cannot exceed alpha, so the converted pixel
    // must keep alpha 128, stay at or under it in every channel, and still differ from the input.
    QImage clear(4, 4, QImage::Format_ARGB32_Premultiplied);
    clear.fill(qRgba(20, 95, 25, 128));
    ASSERT_TRUE(transforms.convert(clear, profile));
    const QRgb p = clear.pixel(2, 2);
    EXPECT_EQ(qAlpha(p), 128);
    EXPECT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), 128);
    EXPECT_NE(p, qRgba(20, 95, 25, 128));
}

// A whole bitmap of one colour, 24 bits a pixel, with a V5 header whose profile
// is embedded after the pixels.
std::vector<std::uint8_t> bmpFile(Rgb colour, const IccProfile &profile)
{
    constexpr std::uint32_t FileHeader = 14, Info = 124, Embedded = 0x4D424544;
    // Rows are padded to a multiple of four bytes: 10 pixels take 30 bytes, padded to 32.
    const std::uint32_t rowBytes = (3 * Side + 3) / 4 * 4, pixels = rowBytes * Side;
    std::vector<std::uint8_t> file(FileHeader + Info + pixels, 0);
    const auto put = [&file](std::size_t at, std::uint32_t v, int bytes = 4) {
        for (int i = 0; i < bytes; ++i)
            file[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    // The size field counts the profile appended at the end.
    put(2, std::uint32_t(file.size() + profile.size()));
    put(10, FileHeader + Info);
    put(14, Info);
    put(18, Side);
    // A positive height means bottom-up, which makes no difference for a picture of one colour.
    put(22, Side);
    put(26, 1, 2);    // planes
    put(28, 24, 2);   // bits a pixel, no compression
    put(34, pixels);
    put(14 + 56, Embedded);
    // Info + pixels counts from the info header, which puts the profile right after the pixels.
    put(14 + 112, Info + pixels);   // from the start of the info header
    put(14 + 116, std::uint32_t(profile.size()));
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            for (int c = 0; c < 3; ++c)   // blue, green, red
                file[FileHeader + Info + std::size_t(y) * rowBytes + std::size_t(3 * x + c)] =
                    std::uint8_t(colour[std::size_t(2 - c)]);
    file.insert(file.end(), profile.begin(), profile.end());
    return file;
}

// A picture file on the whole road to a slot: read from disk, reduced, its colours converted.
struct FileCase {
    const char *name;
    const char *extension;
    std::vector<std::uint8_t> (*file)();
    Rgb (*expected)();
};

void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr std::array<std::uint8_t, 4> Green{40, 190, 50, 0};
constexpr Cmyk Ink{30, 170, 60, 20};

// BrokenProfile expects the stored green unchanged; the rest expect what each file's profile or
// the plain formula gives.
const FileCase FileCases[] = {
    {"WideGamutJpeg", "jpg", [] { return writeJpeg({Stored::Rgb, Green, wideGamutProfile(), false}); },
     [] { return reference(wideGamutProfile(), TYPE_RGB_8, Green.data()); }},
    {"PlainCmykJpeg", "jpg", [] { return writeJpeg({Stored::Cmyk, Ink, {}, false}); },
     [] { return plainFormula(Ink); }},
    {"InvertedYcckWithProfileInTwoMarkers", "jpg",
     [] { return writeJpeg({Stored::Ycck, inverted(Ink), largeCmykProfile(), true}); },
     [] { return reference(largeCmykProfile(), TYPE_CMYK_8, Ink.data()); }},
    {"BrokenProfile", "jpg", [] { return writeJpeg({Stored::Rgb, Green, bytesOf("not a profile"), false}); },
     [] { return Rgb{Green[0], Green[1], Green[2]}; }},
    {"WideGamutBitmap", "bmp", [] { return bmpFile({40, 190, 50}, wideGamutProfile()); },
     [] { return reference(wideGamutProfile(), TYPE_RGB_8, Green.data()); }},
};

class PictureFile : public testing::TestWithParam<FileCase> {};

TEST_P(PictureFile, ComesOutInItsColoursAtTheSizeAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The extension is part of the path given to readPictureSource.
    const std::string path = dir.filePath(QString("picture.") + GetParam().extension).toStdString();
    const std::vector<std::uint8_t> bytes = GetParam().file();
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The whole file has to be written before it is read back.
    ASSERT_EQ(out.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())), qint64(bytes.size()));
    out.close();

    // Asked for half the size on each side; since each picture is one colour, the pixel at a
    // quarter of the side stands for the whole.
    const QImage image = imaging::decodePicture(imaging::readPictureSource(path), QSize(Side / 2, Side / 2)).image;
    ASSERT_EQ(image.size(), QSize(Side / 2, Side / 2));
    const QColor seen = image.pixelColor(Side / 4, Side / 4);
    EXPECT_LE(distance({seen.red(), seen.green(), seen.blue()}, GetParam().expected()), JpegTolerance);
}

INSTANTIATE_TEST_SUITE_P(Imaging, PictureFile, testing::ValuesIn(FileCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
