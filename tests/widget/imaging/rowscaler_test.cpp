#include "imaging/rowscaler.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

using imaging::RowScaler;

namespace {

QImage randomRgb(QSize size, unsigned seed)
{
    QImage image(size, QImage::Format_RGB888);
    std::mt19937 random(seed);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int i = 0; i < size.width() * 3; ++i)
            line[i] = uchar(random() & 0xFF);
    }
    return image;
}

QImage scaledRowByRow(const QImage &source, QSize target)
{
    QImage out(target, QImage::Format_RGB888);
    out.fill(Qt::magenta);   // a row left unwritten shows
    RowScaler scaler(source.size(), out);
    for (int y = 0; y < source.height(); ++y)
        scaler.addRow(source.constScanLine(y));
    return out;
}

// The exact area average of one channel of one target pixel, in doubles.
double areaMean(const QImage &source, QSize target, int tx, int ty, int channel)
{
    const double sx = double(source.width()) / target.width();
    const double sy = double(source.height()) / target.height();
    const double x0 = tx * sx, x1 = (tx + 1) * sx, y0 = ty * sy, y1 = (ty + 1) * sy;
    double sum = 0;
    for (int y = int(y0); y < source.height() && y < y1; ++y) {
        const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
        for (int x = int(x0); x < source.width() && x < x1; ++x) {
            const double wx = std::min(x1, x + 1.0) - std::max(x0, double(x));
            sum += wx * wy * source.constScanLine(y)[3 * x + channel];
        }
    }
    return sum / (sx * sy);
}

struct ScaleCase {
    QSize from;
    QSize to;
};

std::ostream &operator<<(std::ostream &os, const ScaleCase &c)
{
    return os << c.from.width() << 'x' << c.from.height() << " to " << c.to.width() << 'x'
              << c.to.height();
}

const ScaleCase scaleCases[] = {
    {{40, 30}, {40, 30}},      // same size: a copy
    {{40, 30}, {20, 15}},      // halves
    {{2250, 12}, {1920, 10}},  // the 3/8 scale of a 6000-pixel-wide photo to a full-HD width
    {{37, 91}, {13, 29}},      // odd factors on both axes
    {{50, 7}, {49, 6}},        // barely smaller
    {{33, 33}, {1, 1}},        // everything into one pixel
    {{300, 2}, {7, 1}},        // wide factors across
    {{3, 64}, {1, 5}},         // and down
};

class RowScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RowScalerTest, EachPixelIsTheMeanOfTheAreaItCovers)
{
    const ScaleCase c = GetParam();
    const QImage source = randomRgb(c.from, 7);
    const QImage out = scaledRowByRow(source, c.to);
    int worst = 0;
    for (int y = 0; y < c.to.height(); ++y) {
        for (int x = 0; x < c.to.width(); ++x) {
            for (int ch = 0; ch < 3; ++ch) {
                const double exact = areaMean(source, c.to, x, y, ch);
                worst = std::max(worst, int(std::lround(std::abs(out.constScanLine(y)[3 * x + ch] - exact))));
            }
        }
    }
    // Eight-bit weights: off by at most two steps of 255.
    EXPECT_LE(worst, 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RowScalerTest, ::testing::ValuesIn(scaleCases));

TEST(RowScaler, SameSizeIsAnExactCopy)
{
    const QImage source = randomRgb({23, 17}, 3);
    EXPECT_EQ(scaledRowByRow(source, source.size()), source);
}

TEST(RowScaler, FlatColourStaysExact)
{
    // Weights that do not add up to one would darken or brighten a flat area.
    QImage source(2250, 9, QImage::Format_RGB888);
    source.fill(QColor(255, 1, 128));
    const QImage out = scaledRowByRow(source, {1920, 7});
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixelColor(x, y), QColor(255, 1, 128)) << x << ',' << y;
}

TEST(RowScaler, RowsBeyondTheSourceAreIgnored)
{
    const QImage source = randomRgb({10, 4}, 5);
    QImage out(5, 2, QImage::Format_RGB888);
    RowScaler scaler(source.size(), out);
    for (int y = 0; y < source.height(); ++y)
        scaler.addRow(source.constScanLine(y));
    const QImage done = out.copy();
    scaler.addRow(source.constScanLine(0));
    EXPECT_EQ(out, done);
}

} // namespace
