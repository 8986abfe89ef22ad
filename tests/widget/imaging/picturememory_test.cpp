// What a picture's decode will need, read from its header before anything is allocated,
// and the pictures refused before a decode: claims no file of that length can hold, and
// needs beyond what a picture may take.
#include "imaging/bmpheader.h"
#include "imaging/gifheader.h"
#include "imaging/jpegheader.h"
#include "imaging/picturedecode.h"
#include "imaging/picturememory.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using core::PictureFault;
using core::PictureFormat;

constexpr long long GiB = 1LL << 30, MiB = 1LL << 20;

TEST(PictureBudget, IsAQuarterOfTheMachinesMemoryUpToOneGiB)
{
    EXPECT_EQ(imaging::pictureBudgetFor(0), 0);
    EXPECT_EQ(imaging::pictureBudgetFor(2 * GiB), 512 * MiB);
    EXPECT_EQ(imaging::pictureBudgetFor(4 * GiB), GiB);
    EXPECT_EQ(imaging::pictureBudgetFor(64 * GiB), GiB);
    EXPECT_GT(imaging::pictureBudgetBytes(), 0);
    EXPECT_LE(imaging::pictureBudgetBytes(), GiB);
}

// A JPEG frame marker's payload: precision, height, width, then each component's id,
// sampling (horizontal << 4 | vertical) and table.
struct FrameCase {
    const char *name;
    int code;
    std::vector<std::uint8_t> payload;
    std::optional<long long> workBytes;
};

std::vector<std::uint8_t> frame(int width, int height, std::vector<std::uint8_t> samplings)
{
    std::vector<std::uint8_t> p{8, std::uint8_t(height >> 8), std::uint8_t(height), std::uint8_t(width >> 8),
                                std::uint8_t(width), std::uint8_t(samplings.size())};
    for (std::size_t i = 0; i < samplings.size(); ++i)
        p.insert(p.end(), {std::uint8_t(i + 1), samplings[i], 0});
    return p;
}

constexpr long long BlockBytes = 128;   // 64 coefficients of 16 bits

class JpegFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(JpegFrames, GiveTheDecodesWorkingMemory)
{
    const FrameCase &c = GetParam();
    const imaging::JpegMarker markers[] = {{0xE0, nullptr, 0}, {c.code, c.payload.data(), c.payload.size()}};
    EXPECT_EQ(imaging::jpegWorkBytes(markers), c.workBytes);
}

const FrameCase frames[] = {
    // 100 x 60 in 4:2:0: units of 16 x 16, 7 across and 4 down; Y has 2 x 2 blocks a
    // unit, each chroma one.
    {"Progressive420", 0xC2, frame(100, 60, {0x22, 0x11, 0x11}), (7 * 4 * 4 + 2 * 7 * 4) * BlockBytes},
    {"ProgressiveGrey", 0xC2, frame(100, 60, {0x11}), 13 * 8 * BlockBytes},
    {"ProgressiveCmyk", 0xC2, frame(16, 8, {0x11, 0x11, 0x11, 0x11}), 4 * 2 * BlockBytes},
    {"Baseline", 0xC0, frame(10000, 10000, {0x22, 0x11, 0x11}), 0},
    {"HuffmanTablesAreNoFrame", 0xC4, frame(100, 60, {0x11}), std::nullopt},
    {"CutFrame", 0xC2, {8, 0, 60, 0, 100, 3, 1, 0x22}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Imaging, JpegFrames, ::testing::ValuesIn(frames),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PictureClaims, FitOnlyWhatTheDensestEncodingCanHoldInTheFile)
{
    // A JPEG spends at least a bit an 8 x 8 block.
    EXPECT_TRUE(imaging::jpegClaimFits(512 * 1000, 1000));
    EXPECT_FALSE(imaging::jpegClaimFits(512 * 1000 + 1, 1000));
    // An uncompressed bitmap spends its bits on every pixel; a run-length one 2 bytes on 255.
    EXPECT_TRUE(imaging::bmpClaimFits(8000, 1000, {1, false}));
    EXPECT_FALSE(imaging::bmpClaimFits(8000, 1000, {24, false}));
    EXPECT_TRUE(imaging::bmpClaimFits(127 * 1000, 1000, {8, true}));
    EXPECT_FALSE(imaging::bmpClaimFits(128 * 1000, 1000, {8, true}));
    // A GIF's 12-bit code stands for 4096 pixels at most.
    EXPECT_FALSE(imaging::gifClaimFits(65535LL * 65535, 1000));
    EXPECT_TRUE(imaging::gifClaimFits(5000 * 4000, 100000));
}

// A bitmap of one bit a pixel whose header claims the size; the file is as long as
// its rows need, and sparse.
bool writeSparseBitmap(const QString &path, int width, int height)
{
    constexpr int FileHeader = 14, InfoHeader = 40, Palette = 8;
    const long long rowBytes = (width + 31) / 32 * 4;
    QByteArray h(FileHeader + InfoHeader + Palette, '\0');
    const auto put32 = [&h](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = char(v >> (8 * i));
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(2, std::uint32_t(h.size() + rowBytes * height));
    put32(10, std::uint32_t(h.size()));
    put32(14, InfoHeader);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    h[26] = 1;   // planes
    h[28] = 1;   // bits a pixel
    put32(FileHeader + InfoHeader + 4, 0x00FFFFFF);   // the palette's second colour, white
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(h) == h.size() && file.resize(h.size() + rowBytes * height);
}

struct HeaderCase {
    const char *name;
    bool (*write)(const QString &path);
    PictureFault fault;
};

bool writeJpeg(const QString &path, bool progressive)
{
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

const HeaderCase headers[] = {
    {"Baseline", [](const QString &p) { return writeJpeg(p, false); }, PictureFault::None},
    {"Progressive", [](const QString &p) { return writeJpeg(p, true); }, PictureFault::None},
    {"Missing", [](const QString &) { return true; }, PictureFault::Unreadable},
    {"PlainText",
     [](const QString &p) {
         QFile f(p);
         return f.open(QIODevice::WriteOnly) && f.write("no picture here") > 0;
     },
     PictureFault::Damaged},
    // A JPEG header claiming 65535 x 65535 pixels in a few hundred bytes.
    {"ClaimBeyondTheFile",
     [](const QString &p) {
         if (!writeJpeg(p, false))
             return false;
         QFile f(p);
         if (!f.open(QIODevice::ReadWrite))
             return false;
         QByteArray bytes = f.readAll();
         const int sof = bytes.indexOf("\xFF\xC0");
         if (sof < 0)
             return false;
         bytes.replace(sof + 5, 4, "\xFF\xFF\xFF\xFF", 4);
         return f.seek(0) && f.write(bytes) == bytes.size();
     },
     PictureFault::Damaged},
    // 121 megapixels, each stored: more than any picture is allowed.
    {"BeyondTheLargestPicture", [](const QString &p) { return writeSparseBitmap(p, 11000, 11000); },
     PictureFault::TooLarge},
};

class PictureHeaders : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaders, SayWhyAPictureCannotBeShownBeforeAnythingIsAllocated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString(GetParam().name) + ".jpg");
    ASSERT_TRUE(GetParam().write(path));
    const imaging::PictureSource source = imaging::readPictureSource(path.toStdString());
    EXPECT_EQ(source.fault, GetParam().fault);
    EXPECT_EQ(source.isNull(), GetParam().fault != PictureFault::None);
    EXPECT_EQ(source.file, path.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Imaging, PictureHeaders, ::testing::ValuesIn(headers),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PictureHeaders, ProgressiveJpegsNeedTheirCoefficientsBaselineOnesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeJpeg(dir.filePath("p.jpg"), true));
    ASSERT_TRUE(writeJpeg(dir.filePath("b.jpg"), false));
    const imaging::PictureSource progressive = imaging::readPictureSource(dir.filePath("p.jpg").toStdString());
    const imaging::PictureSource baseline = imaging::readPictureSource(dir.filePath("b.jpg").toStdString());
    // At least one component's blocks for every pixel.
    EXPECT_GE(progressive.workBytes, (100 / 8) * (60 / 8) * BlockBytes);
    EXPECT_EQ(baseline.workBytes, 0);
    EXPECT_EQ(imaging::decodeNeed(baseline, QSize(50, 30)), 50 * 30 * 3);
}

} // namespace
