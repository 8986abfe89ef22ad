/*
 * Checks that imaging::resample, the banded Resampler and the row-fed StreamingResampler give the
 * same bytes in the three formats listed below. Further tests check that a flat colour and a
 * same-size copy come out exact, and that the widest and narrow SIMD paths agree. The remaining
 * tests check what the filter does to a fine checker, a hard edge and premultiplied alpha, and
 * what happens with input that cannot be resampled. Every comparison is done byte for byte over
 * the visible pixels of each line.
 */
#include "imaging/resample.h"
#include "support/rownames.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using imaging::Resampler;
using imaging::StreamingResampler;

const QImage::Format Formats[] = {QImage::Format_RGB888, QImage::Format_RGB32,
                                  QImage::Format_ARGB32_Premultiplied};

// A seeded mt19937 makes each seed give the same picture. Opaque formats get their alpha forced to
// 0xff. For the premultiplied format, converting from ARGB32 scales the random colours down by
// their random alpha.
QImage noise(QSize size, QImage::Format format, unsigned seed = 1)
{
    QImage image(size, QImage::Format_ARGB32);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random() | (format == QImage::Format_ARGB32_Premultiplied ? 0u : 0xff000000u);
    }
    return image.convertToFormat(format);
}

bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    // Only the pixel bytes of each line are compared, not the padding that pads a line to 4 bytes.
    // For example, 123 pixels of RGB888 are 369 bytes in a 372-byte line.
    const std::size_t bytes = std::size_t(a.width()) * std::size_t(a.depth() / 8);
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0)
            return false;
    return true;
}

// The largest difference of any channel from the value, over the picture's colour channels.
int largestDeviation(const QImage &image, int value)
{
    int largest = 0;
    // Converting to RGB888 drops alpha and gives every format three bytes a pixel.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        for (int i = 0; i < rgb.width() * 3; ++i)
            largest = std::max(largest, std::abs(rgb.constScanLine(y)[i] - value));
    return largest;
}

struct Resize {
    QSize from, to;
};

const Resize Resizes[] = {
    {{1500, 1000}, {405, 270}},   // down 3.7
    {{300, 200}, {481, 321}},     // up, odd factor
    {{640, 480}, {640, 120}},     // one axis only
    {{1, 1}, {5, 3}},             // the edge is the whole picture
    {{2, 3}, {7, 1}},
};

class EveryFormat : public testing::TestWithParam<QImage::Format> {};

TEST_P(EveryFormat, FlatStaysFlat)
{
    // The premultiplied case uses half alpha, so the alpha channel has to survive the filter as
    // well.
    const QColor colour = GetParam() == QImage::Format_ARGB32_Premultiplied ? QColor(200, 30, 90, 128)
                                                                            : QColor(200, 30, 90);
    for (const Resize &r : Resizes) {
        QImage flat(r.from, GetParam());
        flat.fill(colour);
        QImage expected(r.to, GetParam());
        expected.fill(colour);
        // An exact match needs the weights of each target pixel to add up to exactly one after
        // rounding. Any drift would shift the flat colour.
        EXPECT_TRUE(samePixels(imaging::resample(flat, r.to), expected)) << r.from.width() << " to " << r.to.width();
    }
}

TEST_P(EveryFormat, SameSizeIsExact)
{
    const QImage image = noise({123, 77}, GetParam());
    EXPECT_TRUE(samePixels(imaging::resample(image, image.size()), image));
}

TEST_P(EveryFormat, BandsAndRowStreamMatchOneCall)
{
    for (const Resize &r : Resizes) {
        const QImage image = noise(r.from, GetParam());
        const QImage whole = imaging::resample(image, r.to);

        const Resampler resampler(r.from, r.to);
        QImage banded(r.to, GetParam());
        // The lower band runs before the upper one, so the result of a band cannot depend on the
        // bands run before it.
        const int middle = r.to.height() / 2;
        resampler.run(image, banded, middle, r.to.height());
        resampler.run(image, banded, 0, middle);
        EXPECT_TRUE(samePixels(banded, whole));

        QImage streamed(r.to, GetParam());
        // The stream is fed source rows top to bottom, and rowsTaken must count every one of them.
        StreamingResampler stream(r.from, streamed);
        for (int y = 0; y < r.from.height(); ++y)
            stream.addRow(image.constScanLine(y));
        EXPECT_EQ(stream.rowsTaken(), r.from.height());
        EXPECT_TRUE(samePixels(streamed, whole)) << r.from.width() << " to " << r.to.width();
    }
}

TEST_P(EveryFormat, WidestAndNarrowRegistersGiveTheSamePixels)
{
    for (const Resize &r : Resizes) {
        const QImage image = noise(r.from, GetParam(), 2);
        QImage widest(r.to, GetParam()), narrow(r.to, GetParam());
        Resampler(r.from, r.to).run(image, widest, 0, r.to.height());
        // The default resampler and one built with Simd::Narrow must round identically for their
        // outputs to be equal.
        Resampler(r.from, r.to, imaging::Simd::Narrow).run(image, narrow, 0, r.to.height());
        EXPECT_TRUE(samePixels(widest, narrow)) << r.from.width() << " to " << r.to.width();
    }
}

// Each instantiation is named after the format's enum value.
INSTANTIATE_TEST_SUITE_P(Imaging, EveryFormat, testing::ValuesIn(Formats),
                         rownames::byText([](QImage::Format f) { return int(f); }));

TEST(Resample, FinestCheckerReducedIsFlatGrey)
{
    QImage checker(1500, 1000, QImage::Format_RGB888);
    for (int y = 0; y < checker.height(); ++y)
        for (int x = 0; x < checker.width(); ++x)
            std::memset(checker.scanLine(y) + 3 * x, (x + y) % 2 ? 255 : 0, 3);
    // Kept away from the edges, where the repeated edge pixel tilts the mean.
    const QImage reduced = imaging::resample(checker, {405, 270}).copy(4, 4, 397, 262);
    EXPECT_LE(largestDeviation(reduced, 128), 2);
}

TEST(Resample, StepEdgeStaysSharp)
{
    QImage step(800, 40, QImage::Format_RGB888);
    step.fill(Qt::black);
    for (int y = 0; y < step.height(); ++y)
        std::memset(step.scanLine(y), 255, 400 * 3);
    // Columns 0 to 399 are white and the rest black, so halving the picture puts the edge at
    // target column 200.
    const QImage half = imaging::resample(step, {400, 20});
    const uchar *row = half.constScanLine(10);
    // From 90 % to 10 % within two target pixels of the edge at 200.
    EXPECT_GE(row[3 * 198], 230);
    EXPECT_LE(row[3 * 201], 25);
    // The far ends must stay exactly 255 and 0, so the filter may not ring at the picture's
    // borders.
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[3 * 399], 0);
}

TEST(Resample, PremultipliedColourNeverExceedsAlpha)
{
    // A hard edge from opaque white to clear: the kernel's overshoot must not
    // give colour where there is less alpha to carry it.
    QImage edge(90, 9, QImage::Format_ARGB32_Premultiplied);
    edge.fill(Qt::transparent);
    for (int y = 0; y < edge.height(); ++y)
        for (int x = 0; x < 45; ++x)
            edge.setPixel(x, y, qRgba(255, 255, 255, 255));
    // The size list covers both a reduction, 90 x 9 to 31 x 4, and an enlargement, to 200 x 20.
    for (const QSize size : {QSize(31, 4), QSize(200, 20)}) {
        const QImage out = imaging::resample(edge, size);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QRgb p = out.pixel(x, y);
                ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << x;
            }
    }
}

TEST(Resample, UnsuitableInputLeavesTargetAlone)
{
    const QImage image = noise({40, 30}, QImage::Format_RGB888);
    QImage other(20, 15, QImage::Format_RGB32);
    other.fill(Qt::blue);
    const QImage before = other.copy();
    // A source of RGB888 and a target of RGB32 differ in format, so the target must keep its blue
    // fill.
    Resampler({40, 30}, {20, 15}).run(image, other, 0, 15);   // formats differ
    EXPECT_TRUE(samePixels(other, before));
    // A null source, or a target of zero width, gives a null image.
    EXPECT_TRUE(imaging::resample(QImage(), {10, 10}).isNull());
    EXPECT_TRUE(imaging::resample(image, {0, 10}).isNull());
    // Other formats come out as the 32-bit ones.
    EXPECT_EQ(imaging::resample(image.convertToFormat(QImage::Format_Indexed8), {20, 15}).format(),
              QImage::Format_RGB32);
}

} // namespace
