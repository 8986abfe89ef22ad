/*
 * Tests the scaled JPEG decode on pictures the fixtures write. It checks the exact output size and
 * corner colours for each stored and asked size, and enlargement past the stored size. It also
 * checks closeness to a whole decode followed by a resample, grey input, unreadable and cut files,
 * cancellation, and holding. Every test in the fixture first decodes a small probe JPEG and is
 * skipped when that decode is not handled, so the rest run only where the library decodes row by
 * row. The last group checks jpegDecoderSize on its own against a table of stored and wanted
 * sizes.
 */
#include "imaging/jpegscaledecode.h"

#include "imaging/colour.h"
#include "imaging/decodehold.h"
#include "imaging/picturedecode.h"
#include "imaging/resample.h"
#include "support/imagefixtures.h"
#include "support/rownames.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

using imaging::ScaledJpeg;

namespace {

// Wraps the library call with one sRGB transform set, made on the first call and shared by every
// later one, so tests pass only the file, the size and the cancel flag.
ScaledJpeg decodeJpegScaled(const std::string &file, QSize size, const std::atomic<bool> *cancel)
{
    static const imaging::ColourTransforms srgb;
    return imaging::decodeJpegScaled(file, size, srgb, cancel);
}

// Peak signal-to-noise ratio in decibels over the three colour channels of two pictures of the
// same size; both are converted to RGB32 first, so their stored formats make no difference.
double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += d * d;
        }
    }
    // Mean squared error per channel sample. A mean of 1 gives 10 log10(65025), about 48.1 dB, and
    // the 38 dB bar used below allows a mean of about 10.3.
    const double mean = squares / (3.0 * x.width() * x.height());
    // Identical pictures would divide by zero, so they score a fixed 99.
    return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

class JpegScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(fixtures::writeImage(m_dir.filePath("probe.jpg"), 16, 16, Qt::red, "jpg"));
        // A 16 by 16 probe asked at 8 by 8: when it comes back unhandled, no later test in this
        // fixture can say anything, so each is skipped rather than failed.
        if (!decodeJpegScaled(path("probe.jpg"), QSize(8, 8), nullptr).handled)
            GTEST_SKIP() << "no JPEG library to decode row by row: JPEGs go the toolkit's way";
    }
    QString file(const char *name) const { return m_dir.filePath(name); }
    std::string path(const char *name) const { return file(name).toStdString(); }

    QTemporaryDir m_dir;
};

struct SizeCase {
    QSize stored;
    QSize asked;
};

std::ostream &operator<<(std::ostream &os, const SizeCase &c)
{
    return os << c.stored.width() << 'x' << c.stored.height() << " as " << c.asked.width() << 'x'
              << c.asked.height();
}

// Each row pairs a stored size with an asked one; the notes say where the asked size falls against
// the decoder's eighths of 600 by 400, of which 75 by 50 is the smallest.
const SizeCase sizeCases[] = {
    {{600, 400}, {600, 400}},   // full size
    {{600, 400}, {300, 200}},   // a DCT scale exactly
    {{600, 400}, {256, 171}},   // between two scales
    {{600, 400}, {75, 50}},     // the smallest scale
    {{600, 400}, {40, 26}},     // below the smallest scale
    {{601, 399}, {257, 133}},   // odd sizes
    {{600, 400}, {600, 10}},    // another shape
    {{600, 400}, {1, 1}},
};

class JpegScaleSizeTest : public JpegScaleTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(JpegScaleSizeTest, GivesExactlyTheSizeWithTheCornersInPlace)
{
    const SizeCase c = GetParam();
    const QColor tl(220, 30, 30), tr(30, 200, 30), bl(30, 30, 220), br(230, 230, 40);
    // Four flat quarters in clearly different colours, so a mirrored, shifted or wrongly scaled
    // picture puts a wrong colour in some corner.
    ASSERT_TRUE(fixtures::writeImage(file("q.jpg"), fixtures::quarters(c.stored.width(), c.stored.height(), tl, tr, bl, br), "jpg"));
    const ScaledJpeg out = decodeJpegScaled(path("q.jpg"), c.asked, nullptr);
    ASSERT_TRUE(out.handled);
    ASSERT_EQ(out.image.size(), c.asked);
    EXPECT_EQ(out.image.format(), QImage::Format_RGB888);
    // The probes sit one pixel in from each corner; on pictures under 8 pixels a side, such as 1
    // by 1, such a point may not fall inside one quarter, so only the size is checked there.
    if (c.asked.width() >= 8 && c.asked.height() >= 8) {
        const int w = c.asked.width(), h = c.asked.height();
        EXPECT_TRUE(fixtures::nearColour(out.image.pixelColor(1, 1), tl, fixtures::JpegTolerance));
        EXPECT_TRUE(fixtures::nearColour(out.image.pixelColor(w - 2, 1), tr, fixtures::JpegTolerance));
        EXPECT_TRUE(fixtures::nearColour(out.image.pixelColor(1, h - 2), bl, fixtures::JpegTolerance));
        EXPECT_TRUE(fixtures::nearColour(out.image.pixelColor(w - 2, h - 2), br, fixtures::JpegTolerance));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, JpegScaleSizeTest, ::testing::ValuesIn(sizeCases), rownames::printed);

TEST_F(JpegScaleTest, LargerThanStoredIsEnlargedFromTheFullSize)
{
    const QColor left(200, 40, 40), right(40, 40, 200);
    ASSERT_TRUE(fixtures::writeImage(file("small.jpg"), fixtures::quarters(60, 40, left, right, left, right), "jpg"));
    // One pixel wider, one pixel taller, and four times the stored 60 by 40: each is larger than
    // stored on at least one side, and each must still give the asked size with left and right in
    // place.
    for (const QSize asked : {QSize(61, 40), QSize(30, 41), QSize(240, 160)}) {
        const ScaledJpeg out = decodeJpegScaled(path("small.jpg"), asked, nullptr);
        ASSERT_TRUE(out.handled);
        ASSERT_EQ(out.image.size(), asked);
        EXPECT_TRUE(fixtures::nearColour(out.image.pixelColor(1, asked.height() / 2), left, fixtures::JpegTolerance));
        EXPECT_TRUE(fixtures::nearColour(out.image.pixelColor(asked.width() - 2, asked.height() / 2), right, fixtures::JpegTolerance));
    }
}

TEST_F(JpegScaleTest, MatchesTheWholeDecodeResampled)
{
    ASSERT_TRUE(fixtures::writeNoisyJpeg(file("photo.jpg"), 1200, 800, 3, 90));
    const QSize asked(384, 256);   // the 3/8 scale, then a reduction
    const ScaledJpeg ours = decodeJpegScaled(path("photo.jpg"), asked, nullptr);
    ASSERT_TRUE(ours.handled);
    // The reference is the toolkit's own full decode brought down by the same resample step, so a
    // high PSNR shows the scaled path stays close to it.
    const QImage theirs = imaging::resample(QImage(file("photo.jpg")), asked);
    ASSERT_EQ(theirs.size(), asked);
    EXPECT_GT(psnr(ours.image, theirs), 38.0);
}

TEST_F(JpegScaleTest, GreyPicturesComeOutAsRgb)
{
    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(QColor(90, 90, 90));
    ASSERT_TRUE(grey.save(file("grey.jpg"), "jpg", 95));
    const ScaledJpeg out = decodeJpegScaled(path("grey.jpg"), QSize(32, 24), nullptr);
    ASSERT_TRUE(out.handled);
    // A grey file still comes back in the RGB888 format, with the grey value in all three channels
    // to within 4.
    EXPECT_TRUE(fixtures::nearColour(out.image.pixelColor(10, 10), QColor(90, 90, 90), 4));
}

struct Unreadable {
    const char *label;
    bool (*make)(const QString &path);
};

std::ostream &operator<<(std::ostream &os, const Unreadable &u)
{
    return os << u.label;
}

// The missing case writes nothing, so make returns true without creating the path.
const Unreadable unreadable[] = {
    {"missing", [](const QString &) { return true; }},
    {"zero bytes", [](const QString &p) { return fixtures::writeZeroBytes(p); }},
    {"random bytes", [](const QString &p) { return fixtures::writeRandomBytes(p, 4096); }},
};

class JpegScaleFailureTest : public JpegScaleTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(JpegScaleFailureTest, FailsWithoutAPictureAndLeavesNothingToFallBackOn)
{
    ASSERT_TRUE(GetParam().make(file("bad.jpg")));
    const ScaledJpeg out = decodeJpegScaled(path("bad.jpg"), QSize(10, 10), nullptr);
    // handled stays true on failure, which tells the caller to take the null picture as the answer
    // rather than try another decoder.
    EXPECT_TRUE(out.handled);
    EXPECT_TRUE(out.image.isNull());
}

INSTANTIATE_TEST_SUITE_P(Files, JpegScaleFailureTest, ::testing::ValuesIn(unreadable), rownames::printed);

TEST_F(JpegScaleTest, CutFileGivesAPictureOfTheSizeAsked)
{
    ASSERT_TRUE(fixtures::writeTruncatedJpeg(file("cut.jpg"), 300, 200));
    // A file cut short still yields a picture of the asked size, not a failure.
    const ScaledJpeg out = decodeJpegScaled(path("cut.jpg"), QSize(150, 100), nullptr);
    EXPECT_TRUE(out.handled);
    EXPECT_EQ(out.image.size(), QSize(150, 100));
}

TEST_F(JpegScaleTest, CancelledDecodeGivesNothing)
{
    ASSERT_TRUE(fixtures::writeNoisyJpeg(file("photo.jpg"), 400, 300, 5, 90));
    // The flag is set before the call, so the decode must stop at its first check; the
    // picture-level decodePicture is held to the same rule on the next line.
    const std::atomic<bool> cancel{true};
    const ScaledJpeg out = decodeJpegScaled(path("photo.jpg"), QSize(200, 150), &cancel);
    EXPECT_TRUE(out.handled);
    EXPECT_TRUE(out.image.isNull());
    EXPECT_TRUE(imaging::decodePicture(imaging::readPictureSource(path("photo.jpg")), QSize(200, 150), &cancel).image.isNull());
}

TEST_F(JpegScaleTest, HeldDecodePausesAndGoesOnToTheSamePictureOrStopsWhenCancelled)
{
    ASSERT_TRUE(fixtures::writeNoisyJpeg(file("photo.jpg"), 800, 600, 5, 90));
    const ScaledJpeg whole = decodeJpegScaled(path("photo.jpg"), QSize(400, 300), nullptr);
    ASSERT_FALSE(whole.image.isNull());

    for (const bool cancelWhileHeld : {false, true}) {
        // Each pass uses a fresh hold that is set before the worker starts, so the worker's Scope
        // meets it already held.
        imaging::DecodeHold hold;
        hold.set(true);
        std::atomic<bool> cancel{false};
        std::atomic<bool> done{false};
        ScaledJpeg out;
        std::thread worker([&] {
            const imaging::DecodeHold::Scope scope(hold);
            out = decodeJpegScaled(path("photo.jpg"), QSize(400, 300), &cancel);
            done = true;
        });
        // The pause gives the worker time to reach the hold; done still being false afterwards
        // shows the worker is waiting there.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(done);   // waiting at its first rows
        if (cancelWhileHeld)
            cancel = true;
        else
            hold.set(false);
        // Either release must let the worker end: clearing the hold lets it finish, and setting
        // cancel must free it even though the hold stays set.
        worker.join();
        if (cancelWhileHeld) {
            EXPECT_TRUE(out.image.isNull());
        } else {
            // The resumed decode must equal the unheld one pixel for pixel, so pausing must lose
            // or repeat no rows.
            EXPECT_EQ(out.image, whole.image);
        }
    }
}

} // namespace

namespace {

struct DecoderSizeRow {
    QSize stored;
    QSize atLeast;
    QSize decoded;
};

class JpegDecoderSize : public ::testing::TestWithParam<DecoderSizeRow> {};

TEST_P(JpegDecoderSize, IsTheSmallestEighthThatCoversRoundedUp)
{
    EXPECT_EQ(imaging::jpegDecoderSize(GetParam().stored, GetParam().atLeast), GetParam().decoded);
}

// Each row follows ceil(stored x M / 8) for the smallest M from 1 to 8 that covers both wanted
// sides. For example, 6000 by 4000 wanting 1920 by 1280 falls short at M=2 (1500 by 1000) and
// passes at M=3 (2250 by 1500). In the same way, 1001 at M=1 is 125.125, rounded up to 126.
const DecoderSizeRow decoderSizeRows[] = {
    {{6000, 4000}, {1920, 1280}, {2250, 1500}},
    {{6000, 4000}, {1620, 1080}, {2250, 1500}},
    {{6000, 4000}, {750, 10}, {750, 500}},
    {{1001, 1001}, {126, 1}, {126, 126}},       // 1001 / 8 rounds up
    {{1600, 1200}, {1440, 1080}, {1600, 1200}},
    {{1600, 1200}, {1920, 1440}, {1600, 1200}},  // beyond the picture: the full size
};

INSTANTIATE_TEST_SUITE_P(Table, JpegDecoderSize, ::testing::ValuesIn(decoderSizeRows),
                         rownames::byText([](const DecoderSizeRow &r) {
                             return rownames::text(r.stored.width(), "x", r.stored.height(), "_atLeast_",
                                                   r.atLeast.width(), "x", r.atLeast.height());
                         }));

} // namespace
