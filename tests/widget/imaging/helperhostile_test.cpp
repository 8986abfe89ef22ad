// Files of the helper's formats that must not show, and helpers that fail: a header that
// lies about its size, a file cut short, a claim beyond the pixels accepted, a file
// whose decode crashes its helper, hangs it or breaks its filter. Each gives its fault,
// and the next picture decodes in a fresh helper.
#include "imaging/helperdecode.h"
#include "imaging/picturedecode.h"
#include "support/encodedfixtures.h"
#include "support/imagefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

using core::PictureFault;
using core::PictureFormat;
using core::PictureSource;
using imaging::DecodedPicture;

const QImage Picture = fixtures::quarters(64, 48, Qt::red, Qt::green, Qt::blue, Qt::white);

class HelperHostile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString made(const char *name, const fixtures::EncoderCommand &command)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(fixtures::encodePicture(Picture, path, command)) << name;
        return path;
    }

    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    DecodedPicture decoded(const QString &path)
    {
        const PictureSource source = imaging::readPictureSource(path.toStdString(), core::FormatChoice::All);
        if (source.isNull())
            return source.fault;
        return imaging::decodePicture(source, imaging::pictureSize(source), nullptr, nullptr, &m_helpers);
    }

    QTemporaryDir m_dir;
    // A short timeout: the hung helper is given up on soon.
    const imaging::HelperDecoder m_helpers{PITORIKA_DECODE_HELPER, std::chrono::seconds(3)};
};

TEST_F(HelperHostile, AHeaderThatLiesAboutItsSizeIsDamaged)
{
    // The HEIF's ispe boxes say the picture is 576 pixels wide; its HEVC data is 64.
    const QString heif = made("lying.heic", {"heif-enc", "-q", "90", "IN", "-o", "OUT"});
    QByteArray bytes = bytesOf(heif);
    for (qsizetype ispe = bytes.indexOf("ispe"); ispe >= 0; ispe = bytes.indexOf("ispe", ispe + 1))
        bytes[ispe + 4 + 4 + 2] = char(2);   // after the type, version and flags: the width's second byte
    ASSERT_TRUE(write(heif, bytes));
    const PictureSource claimed = imaging::readPictureSource(heif.toStdString(), core::FormatChoice::All);
    EXPECT_EQ(imaging::pictureSize(claimed), QSize(576, 48));
    EXPECT_EQ(decoded(heif).fault, PictureFault::Damaged);

    // A still WebP whose canvas is larger than its image.
    const QString webp = made("lying.webp", {"cwebp", "-lossless", "-metadata", "all", "IN", "-o", "OUT"});
    bytes = bytesOf(webp);
    bytes.insert(12, QByteArray("VP8X\x0a\x00\x00\x00\x00\x00\x00\x00\xff\x00\x00\x2f\x00\x00", 18));
    ASSERT_TRUE(write(webp, bytes));
    EXPECT_EQ(decoded(webp).fault, PictureFault::Damaged);
}

TEST_F(HelperHostile, AFileCutShortIsDamaged)
{
    const struct {
        const char *name;
        fixtures::EncoderCommand command;
    } files[] = {
        {"cut.png", {"convert", "IN", "OUT"}},
        {"cut.webp", {"cwebp", "-q", "90", "IN", "-o", "OUT"}},
        {"cut.avif", {"avifenc", "-s", "10", "IN", "OUT"}},
        {"cut.heic", {"heif-enc", "-q", "90", "IN", "-o", "OUT"}},
        {"cut.jxl", {"cjxl", "-d", "1", "IN", "OUT"}},
        {"cut.tif", {"convert", "IN", "-compress", "zip", "OUT"}},
    };
    for (const auto &f : files) {
        const QString path = made(f.name, f.command);
        const QByteArray bytes = bytesOf(path);
        ASSERT_TRUE(write(path, bytes.left(bytes.size() / 2))) << f.name;
        EXPECT_EQ(decoded(path).fault, PictureFault::Damaged) << f.name;
    }
}

TEST_F(HelperHostile, AClaimBeyondThePixelsAcceptedIsTooLarge)
{
    // A JPEG XL size header of 20000 x 20000: eighteen-bit height, ratio 1:1, default metadata.
    std::uint64_t bits = 0;
    int at = 0;
    const auto put = [&bits, &at](std::uint64_t value, int n) {
        bits |= value << at;
        at += n;
    };
    put(0, 1);
    put(2, 2);
    put(20000 - 1, 18);
    put(1, 3);
    put(1, 1);
    QByteArray bytes("\xff\x0a", 2);
    for (int i = 0; i < 8; ++i)
        bytes.append(char((bits >> (8 * i)) & 0xFF));
    const QString path = m_dir.filePath("huge.jxl");
    ASSERT_TRUE(write(path, bytes));
    EXPECT_EQ(imaging::readPictureSource(path.toStdString(), core::FormatChoice::All).fault, PictureFault::TooLarge);
}

TEST_F(HelperHostile, AHelperThatCrashesHangsOrBreaksItsFilterGivesDamagedAndTheNextDecodes)
{
    const QString good = made("good.png", {"convert", "IN", "OUT"});
    for (const char *hook : {"crash", "hang", "breach"}) {
        const QString path = m_dir.filePath(QString("hook-%1.png").arg(hook));
        ASSERT_TRUE(write(path, bytesOf(good) + "pitorika-test:" + hook));
        EXPECT_EQ(decoded(path).fault, PictureFault::Damaged) << hook;
        const DecodedPicture next = decoded(good);
        EXPECT_EQ(next.fault, PictureFault::None) << "after " << hook;
        EXPECT_EQ(next.image.size(), QSize(64, 48)) << "after " << hook;
    }
}

TEST_F(HelperHostile, TheContentDecidesWithEveryFormatTheNameWithTheFour)
{
    const QString png = made("shot.png", {"convert", "IN", "OUT"});
    const QString named = m_dir.filePath("shot.jpg");
    ASSERT_TRUE(QFile::copy(png, named));
    const PictureSource all = imaging::readPictureSource(named.toStdString(), core::FormatChoice::All);
    EXPECT_EQ(all.format, PictureFormat::Png);
    EXPECT_EQ(all.fault, PictureFault::None);
    EXPECT_EQ(imaging::readPictureSource(named.toStdString()).fault, PictureFault::Damaged);

    // A JPEG named as a PNG opens as the JPEG it is.
    const QString jpeg = m_dir.filePath("photo.png");
    ASSERT_TRUE(fixtures::writeImage(jpeg, 32, 24, Qt::red, "jpg"));
    const PictureSource jpegAll = imaging::readPictureSource(jpeg.toStdString(), core::FormatChoice::All);
    EXPECT_EQ(jpegAll.format, PictureFormat::Jpeg);
    EXPECT_EQ(jpegAll.fault, PictureFault::None);
}

} // namespace
