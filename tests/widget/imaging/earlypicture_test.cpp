// The picture a start shows first, decoded before its size is known.
#include "imaging/backgroundpictureprovider.h"
#include "imaging/keptpicture.h"

#include "support/gateddecoder.h"
#include "support/imagefixtures.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using imaging::BackgroundPictureProvider;
using imaging::PictureRequest;
using imaging::PictureSource;

namespace {

class EarlyPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_gate.decodeFiles();   // the usual way decodes for real, and counts
        m_provider = std::make_unique<BackgroundPictureProvider>(2, 1 << 24, m_gate.decoder());
    }

    // Quarters red, green / blue, yellow as stored, with an orientation tag.
    PictureSource jpeg(const char *name, int w, int h, int orientation = 1)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(fixtures::writeJpegWithOrientation(
            path, fixtures::quarters(w, h, Qt::red, Qt::green, Qt::blue, Qt::yellow), orientation));
        const PictureSource source = imaging::readPictureSource(path.toStdString());
        EXPECT_FALSE(source.isNull());
        return source;
    }

    QImage ask(const PictureSource &source, QSize size, bool onScreen = false)
    {
        QImage answer;
        bool answered = false;
        PictureRequest r;
        r.source = source;
        r.size = size;
        r.onScreen = [onScreen] { return onScreen; };
        r.deliver = [&](const imaging::DecodedPicture &decoded) {
            answer = decoded.image;
            answered = true;
        };
        m_provider->request(std::move(r));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_provider->idle(); }, 10000));
        return answer;
    }

    static bool near(const QImage &image, QPoint at, QColor colour)
    {
        return fixtures::nearColour(image.pixelColor(at), colour, fixtures::JpegTolerance);
    }

    QTemporaryDir m_dir;
    gated::GatedDecoder m_gate;
    std::unique_ptr<BackgroundPictureProvider> m_provider;
};

TEST_F(EarlyPictureTest, FirstRequestForThePreparedPictureIsMadeFromTheEarlyDecode)
{
    const PictureSource first = jpeg("first.jpg", 1600, 1200);
    m_provider->prepare(first.file, QSize(400, 300));
    const QImage shown = ask(first, QSize(360, 270));
    ASSERT_EQ(shown.size(), QSize(360, 270));
    EXPECT_TRUE(near(shown, {40, 40}, Qt::red));
    EXPECT_TRUE(near(shown, {320, 40}, Qt::green));
    EXPECT_TRUE(near(shown, {40, 230}, Qt::blue));
    EXPECT_TRUE(near(shown, {320, 230}, Qt::yellow));
    EXPECT_EQ(m_gate.startedCount(first.file), 0);   // the usual way never ran
    // It serves once: the next request decodes the usual way.
    ask(first, QSize(200, 150));
    EXPECT_EQ(m_gate.startedCount(first.file), 1);
}

TEST_F(EarlyPictureTest, PictureMadeFromTheEarlyDecodeHasTheUsualDecodesPixels)
{
    // Decoded at the scale the usual decode picks, resampled in bands: the same pixels.
    const QString path = m_dir.filePath("photo.jpg");
    ASSERT_TRUE(fixtures::writeNoisyJpeg(path, 3000, 2000));
    const PictureSource photo = imaging::readPictureSource(path.toStdString());
    m_provider->prepare(photo.file, QSize(750, 500));
    const QImage shown = ask(photo, QSize(700, 466));
    const QImage usual = imaging::decodePicture(photo, QSize(700, 466)).image;
    ASSERT_EQ(shown.size(), usual.size());
    ASSERT_EQ(shown.format(), usual.format());
    for (int y = 0; y < shown.height(); ++y)
        ASSERT_EQ(std::memcmp(shown.constScanLine(y), usual.constScanLine(y), std::size_t(shown.width()) * 3), 0)
            << "row " << y;
    EXPECT_EQ(m_gate.startedCount(photo.file), 0);
}

TEST_F(EarlyPictureTest, TurnsAPictureStoredOnItsSideUpright)
{
    // Orientation 6: the stored picture is turned a quarter clockwise to stand upright.
    const PictureSource first = jpeg("turned.jpg", 800, 600, 6);
    ASSERT_EQ(imaging::pictureSize(first), QSize(600, 800));
    m_provider->prepare(first.file, QSize(300, 300));
    const QImage shown = ask(first, QSize(225, 300));
    ASSERT_EQ(shown.size(), QSize(225, 300));
    const QImage usual = imaging::decodePicture(first, QSize(225, 300)).image;
    for (const QPoint at : {QPoint(30, 30), QPoint(190, 30), QPoint(30, 270), QPoint(190, 270)})
        EXPECT_TRUE(near(shown, at, usual.pixelColor(at))) << at.x() << ',' << at.y();
    EXPECT_EQ(m_gate.startedCount(first.file), 0);
}

TEST_F(EarlyPictureTest, WaitsForItsOwnRequestUntilTheScreenIsAnsweredAnotherPicture)
{
    // A start given a file to open asks for the remembered folder's picture first.
    const PictureSource prepared = jpeg("prepared.jpg", 800, 600);
    const PictureSource other = jpeg("other.jpg", 800, 600);
    m_provider->prepare(prepared.file, QSize(200, 150));
    EXPECT_FALSE(ask(other, QSize(200, 150)).isNull());
    EXPECT_EQ(m_gate.startedCount(other.file), 1);
    EXPECT_FALSE(ask(prepared, QSize(200, 150)).isNull());
    EXPECT_EQ(m_gate.startedCount(prepared.file), 0);

    // The screen shows another picture: the early one is let go.
    m_provider->prepare(prepared.file, QSize(200, 150));
    EXPECT_FALSE(ask(other, QSize(200, 150), true).isNull());
    EXPECT_FALSE(ask(prepared, QSize(300, 225)).isNull());
    EXPECT_EQ(m_gate.startedCount(prepared.file), 1);

    // Decoded to cover a small screen, it cannot make a larger picture.
    m_provider->prepare(prepared.file, QSize(100, 75));
    const QImage large = ask(prepared, QSize(700, 525));
    EXPECT_EQ(large.size(), QSize(700, 525));
    EXPECT_EQ(m_gate.startedCount(prepared.file), 2);
}

TEST_F(EarlyPictureTest, APictureEnlargedForTheScreenIsMadeFromTheEarlyDecode)
{
    // Smaller than the screen: the early decode is the whole picture, all the
    // usual way would start from too.
    const PictureSource small = jpeg("small.jpg", 400, 300);
    m_provider->prepare(small.file, QSize(800, 450));
    const QImage shown = ask(small, QSize(800, 600));
    ASSERT_EQ(shown.size(), QSize(800, 600));
    EXPECT_TRUE(near(shown, {100, 100}, Qt::red));
    EXPECT_TRUE(near(shown, {700, 500}, Qt::yellow));
    EXPECT_EQ(m_gate.startedCount(small.file), 0);
}

// The picture on screen at exit serves the next start on it, pixel for pixel and
// without a decode, at the size it was kept at and while its file stays the same.
TEST_F(EarlyPictureTest, PictureKeptAtExitServesTheNextStartOnItWhileItsFileIsUnchanged)
{
    const std::string cache = m_dir.filePath("cache/pitorika").toStdString();
    const PictureSource first = jpeg("first.jpg", 1600, 1200);
    const auto start = [&] {
        m_provider = std::make_unique<BackgroundPictureProvider>(2, 1 << 24, m_gate.decoder());
        m_provider->keepShownPictureIn(cache);
        m_provider->prepare(first.file, QSize(400, 300));
    };
    start();
    const QImage shown = ask(first, QSize(400, 300));
    m_provider->keepForNextStart(first.file, QSize(400, 300));
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(imaging::keptFile(cache))));

    start();
    const int decodes = m_gate.startedCount(first.file);
    const QImage again = ask(first, QSize(400, 300));
    EXPECT_EQ(again.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(m_gate.startedCount(first.file), decodes);

    // Another size: the usual way.
    start();
    EXPECT_EQ(ask(first, QSize(200, 150)).size(), QSize(200, 150));
    EXPECT_EQ(m_gate.startedCount(first.file), decodes + 1);

    // The file written anew since: decoded early as any first picture, in its new colours.
    ASSERT_TRUE(fixtures::writeJpegWithOrientation(QString::fromStdString(first.file),
                                                   fixtures::quarters(1600, 1200, Qt::blue, Qt::blue, Qt::blue, Qt::blue), 1));
    start();
    const QImage changed = ask(imaging::readPictureSource(first.file), QSize(400, 300));
    EXPECT_TRUE(near(changed, {40, 40}, Qt::blue));
    EXPECT_TRUE(near(changed, {360, 260}, Qt::blue));
}

// Once read, the kept picture needs no worker: the slot's ask is answered at once.
TEST_F(EarlyPictureTest, KeptPictureReadAlreadyAnswersWithoutWaiting)
{
    const std::string cache = m_dir.filePath("cache").toStdString();
    const PictureSource first = jpeg("first.jpg", 800, 600);
    m_provider->keepShownPictureIn(cache);
    const QImage shown = ask(first, QSize(400, 300));
    m_provider->keepForNextStart(first.file, QSize(400, 300));

    imaging::EarlyPicture early(first.file, QSize(400, 300), imaging::keptFile(cache), 0);
    EXPECT_FALSE(early.keptAnswer(first, QSize(400, 300)));   // not read yet
    early.decode();
    const std::optional<QImage> kept = early.keptAnswer(first, QSize(400, 300));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(early.keptAnswer(first, QSize(200, 150)));
}

TEST_F(EarlyPictureTest, ProviderGoneWhileThePreparedPictureDecodesIsHarmless)
{
    const PictureSource first = jpeg("first.jpg", 1600, 1200);
    m_provider->prepare(first.file, QSize(400, 300));
    PictureRequest r;
    r.source = first;
    r.size = QSize(360, 270);
    r.deliver = [](const imaging::DecodedPicture &) { ADD_FAILURE() << "answered after the provider was gone"; };
    m_provider->request(std::move(r));
    m_provider.reset();
}

} // namespace
