// Measures how pictures come out reduced for the screen, and how fast: an
// area average (what the JPEG path used before the resampler), the Lanczos-3
// resampler, and a Lanczos-3 reference in double precision written here.
//
//   quality [photo.jpg]
//
// Without a file, a synthetic detailed picture stands in for a photo.

#include "imaging/resample.h"

#include <QImage>

#include <cstdio>   // the JPEG library's header needs FILE
#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr QSize Screen(1920, 1080);
constexpr int ZonePlateSide = 4096;
constexpr QSize SyntheticPhoto(5640, 3172);
constexpr int Lobes = 3;
constexpr int TimingRuns = 15;
// The zone plate's rings count as beyond what the target can hold from this
// multiple of its Nyquist frequency: below it the filter is still rolling off.
constexpr double BeyondNyquist = 1.25;
constexpr double SourceNyquistMargin = 0.9;   // of the radius where the source reaches its Nyquist

QSize fit(QSize picture, QSize box)
{
    return picture.scaled(box, Qt::KeepAspectRatio);
}

// cos(k r^2) about the centre: the local frequency k r / pi cycles per pixel
// grows with the radius and reaches the picture's own Nyquist at the edge midpoints.
double zonePlateK()
{
    return std::numbers::pi * 0.5 / (ZonePlateSide / 2.0);
}

QImage zonePlate()
{
    QImage image(ZonePlateSide, ZonePlateSide, QImage::Format_RGB888);
    const double k = zonePlateK(), c = ZonePlateSide / 2.0;
    for (int y = 0; y < ZonePlateSide; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < ZonePlateSide; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            const int v = int(std::lround(127.5 + 127.5 * std::cos(k * (dx * dx + dy * dy))));
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = uchar(v);
        }
    }
    return image;
}

// Detail at every scale: smooth shading, hard-edged shapes, thin lines and grain.
QImage syntheticPhoto()
{
    QImage image(SyntheticPhoto, QImage::Format_RGB888);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::array<double, 5>> waves;   // frequency x, y, phase, amplitude, channel
    for (int i = 0; i < 60; ++i) {
        const double f = 0.002 * std::pow(100.0, unit(random));   // up to 0.2 cycles per pixel
        const double angle = 2 * std::numbers::pi * unit(random);
        waves.push_back({f * std::cos(angle), f * std::sin(angle), 2 * std::numbers::pi * unit(random),
                         12.0 * std::sqrt(0.002 / f), double(i % 3)});
    }
    std::vector<double> shade(std::size_t(SyntheticPhoto.width()) * 3);
    for (int y = 0; y < SyntheticPhoto.height(); ++y) {
        uchar *line = image.scanLine(y);
        std::fill(shade.begin(), shade.end(), 110.0);
        for (const auto &w : waves)
            for (int x = 0; x < SyntheticPhoto.width(); ++x)
                shade[std::size_t(3 * x) + std::size_t(w[4])] +=
                    w[3] * std::sin(2 * std::numbers::pi * (w[0] * x + w[1] * y) + w[2]);
        for (int i = 0; i < SyntheticPhoto.width() * 3; ++i)
            line[i] = uchar(std::clamp(int(shade[std::size_t(i)] + 18 * (unit(random) - 0.5)), 0, 255));
    }
    for (int i = 0; i < 400; ++i) {
        const int w = 4 + int(400 * unit(random) * unit(random)), h = 4 + int(400 * unit(random) * unit(random));
        const int x0 = int(unit(random) * (SyntheticPhoto.width() - w));
        const int y0 = int(unit(random) * (SyntheticPhoto.height() - h));
        const uchar colour[3] = {uchar(random()), uchar(random()), uchar(random())};
        const bool line = i % 4 == 0;   // a one- or two-pixel stroke
        for (int y = y0; y < y0 + (line ? 1 + i % 2 : h); ++y)
            for (int x = x0; x < x0 + w; ++x)
                std::copy(colour, colour + 3, image.scanLine(y) + 3 * x);
    }
    return image;
}

// Decodes at scaleNum / 8 of the stored size.
QImage readJpeg(const std::string &path, int scaleNum)
{
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return QImage();
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    cinfo.scale_num = unsigned(scaleNum);
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return image;
}

// The smallest of the decoder's M/8 scales that still covers the target, as the JPEG path picks it.
int dctScale(QSize stored, QSize target)
{
    for (int m = 1; m < 8; ++m)
        if ((stored.width() * m + 7) / 8 >= target.width() && (stored.height() * m + 7) / 8 >= target.height())
            return m;
    return 8;
}

// One axis of an area average: each target pixel the mean of the source span
// it covers, a partly covered source pixel counting by the part covered.
std::vector<std::vector<std::pair<int, double>>> areaAxis(int count, int target)
{
    std::vector<std::vector<std::pair<int, double>>> taps(static_cast<std::size_t>(target));
    const double scale = double(count) / target;
    for (int x = 0; x < target; ++x) {
        const double from = x * scale, to = (x + 1) * scale;
        for (int j = int(std::floor(from)); j < std::min(count, int(std::ceil(to))); ++j) {
            const double covered = std::min(to, j + 1.0) - std::max(from, double(j));
            if (covered > 0)
                taps[std::size_t(x)].push_back({j, covered / scale});
        }
    }
    return taps;
}

// The reduction the JPEG path made before the resampler, in 8-bit RGB (reduction only).
QImage areaAverage(const QImage &src, QSize size)
{
    const auto across = areaAxis(src.width(), size.width()), down = areaAxis(src.height(), size.height());
    QImage out(size, QImage::Format_RGB888);
    std::vector<double> row(std::size_t(src.width()) * 3);
    for (int y = 0; y < size.height(); ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        for (const auto &[sy, w] : down[std::size_t(y)]) {
            const uchar *line = src.constScanLine(sy);
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] += w * line[i];
        }
        uchar *o = out.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                double v = 0;
                for (const auto &[sx, w] : across[std::size_t(x)])
                    v += w * row[std::size_t(3 * sx + c)];
                o[3 * x + c] = uchar(std::clamp(std::lround(v), 0L, 255L));
            }
    }
    return out;
}

double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-12)
        return 1.0;
    if (x >= Lobes)
        return 0.0;
    const double px = std::numbers::pi * x;
    return Lobes * std::sin(px) * std::sin(px / Lobes) / (px * px);
}

// One axis in double precision: every tap computed, edges repeated, normalised.
std::vector<double> referenceAxis(const std::vector<double> &in, int stride, int count, int target)
{
    const double scale = double(count) / target, widen = std::max(1.0, scale), reach = Lobes * widen;
    std::vector<double> out(std::size_t(target) * std::size_t(stride), 0.0);
    for (int x = 0; x < target; ++x) {
        const double centre = (x + 0.5) * scale;
        double total = 0;
        for (int j = int(std::floor(centre - reach)); j <= int(std::ceil(centre + reach)); ++j) {
            const double w = lanczos((j + 0.5 - centre) / widen);
            const int s = std::clamp(j, 0, count - 1);
            for (int c = 0; c < stride; ++c)
                out[std::size_t(x) * std::size_t(stride) + std::size_t(c)] += w * in[std::size_t(s) * std::size_t(stride) + std::size_t(c)];
            total += w;
        }
        for (int c = 0; c < stride; ++c)
            out[std::size_t(x) * std::size_t(stride) + std::size_t(c)] /= total;
    }
    return out;
}

QImage referenceLanczos(const QImage &src, QSize size)
{
    const int sw = src.width(), sh = src.height();
    // Across each row, then down each column of the result.
    std::vector<double> rows(std::size_t(size.width()) * 3 * std::size_t(sh));
    std::vector<double> line(std::size_t(sw) * 3);
    for (int y = 0; y < sh; ++y) {
        std::copy(src.constScanLine(y), src.constScanLine(y) + 3 * sw, line.begin());
        const std::vector<double> r = referenceAxis(line, 3, sw, size.width());
        std::copy(r.begin(), r.end(), rows.begin() + std::ptrdiff_t(std::size_t(y) * r.size()));
    }
    const int columns = size.width() * 3;
    QImage out(size, QImage::Format_RGB888);
    std::vector<double> column(static_cast<std::size_t>(sh));
    for (int c = 0; c < columns; ++c) {
        for (int y = 0; y < sh; ++y)
            column[std::size_t(y)] = rows[std::size_t(y) * std::size_t(columns) + std::size_t(c)];
        const std::vector<double> d = referenceAxis(column, 1, sh, size.height());
        for (int y = 0; y < size.height(); ++y)
            out.scanLine(y)[c] = uchar(std::clamp(std::lround(d[std::size_t(y)]), 0L, 255L));
    }
    return out;
}

double luminance(const uchar *p)
{
    return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
}

// Standard deviation of the four-neighbour Laplacian of the luminance, away from the edges.
double sharpness(const QImage &image)
{
    constexpr int Border = 3;
    double sum = 0, squares = 0;
    long n = 0;
    for (int y = Border; y < image.height() - Border; ++y)
        for (int x = Border; x < image.width() - Border; ++x) {
            const auto at = [&image](int px, int py) { return luminance(image.constScanLine(py) + 3 * px); };
            const double l = at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1) - 4 * at(x, y);
            sum += l;
            squares += l * l;
            ++n;
        }
    const double mean = sum / double(n);
    return std::sqrt(squares / double(n) - mean * mean);
}

struct Aliasing {
    double rms = 0, largest = 0;
};

// Over the reduced zone plate's pixels whose rings are finer than BeyondNyquist
// times the target's Nyquist frequency across or down (the local frequency is
// k (dx, dy) / pi: a diagonal ring finer than the Nyquist radius still fits the
// grid), and clear of the source's own Nyquist where the 8-bit source is itself
// a beat pattern, the deviation from the flat grey a perfect filter leaves there.
Aliasing aliasing(const QImage &reduced)
{
    const double scale = double(ZonePlateSide) / reduced.width();
    const double k = zonePlateK(), c = ZonePlateSide / 2.0;
    const double from = BeyondNyquist * (0.5 / scale) * std::numbers::pi / k;   // in source pixels
    const double to = SourceNyquistMargin * c;
    double squares = 0;
    long n = 0;
    Aliasing a;
    for (int y = 0; y < reduced.height(); ++y)
        for (int x = 0; x < reduced.width(); ++x) {
            const double r = std::max(std::abs((x + 0.5) * scale - c), std::abs((y + 0.5) * scale - c));
            if (r < from || r > to)
                continue;
            const double d = reduced.constScanLine(y)[3 * x] - 127.5;
            squares += d * d;
            a.largest = std::max(a.largest, std::abs(d));
            ++n;
        }
    a.rms = std::sqrt(squares / double(n));
    return a;
}

struct Difference {
    double rms = 0;
    int largest = 0;
};

Difference difference(const QImage &a, const QImage &b)
{
    Difference d;
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int i = 0; i < a.width() * 3; ++i) {
            const int e = a.constScanLine(y)[i] - b.constScanLine(y)[i];
            squares += double(e) * e;
            d.largest = std::max(d.largest, std::abs(e));
        }
    d.rms = std::sqrt(squares / (double(a.width()) * a.height() * 3));
    return d;
}

template <typename Work>
double medianMs(Work work)
{
    std::vector<double> ms;
    for (int i = 0; i < TimingRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void compare(const char *name, const QImage &source, bool isZonePlate)
{
    const QSize target = fit(source.size(), Screen);
    const QImage area = areaAverage(source, target);
    const QImage fresh = imaging::resample(source, target);
    const QImage reference = referenceLanczos(source, target);
    std::printf("\n%s, %dx%d to %dx%d\n", name, source.width(), source.height(), target.width(), target.height());
    std::printf("  %-22s %10s %14s %14s\n", "", "sharpness", isZonePlate ? "aliasing rms" : "", isZonePlate ? "aliasing max" : "");
    const auto row = [isZonePlate](const char *method, const QImage &image) {
        std::printf("  %-22s %10.2f", method, sharpness(image));
        if (isZonePlate) {
            const Aliasing a = aliasing(image);
            std::printf(" %14.2f %14.1f", a.rms, a.largest);
        }
        std::printf("\n");
    };
    row("area average", area);
    row("resampler", fresh);
    row("reference (double)", reference);
    const Difference d = difference(fresh, reference);
    std::printf("  resampler vs reference: rms %.3f, largest %d\n", d.rms, d.largest);
}

void timeResizes()
{
    std::printf("\nMedian of %d runs, ms (one thread; two: two bands on two threads)\n", TimingRuns);
    std::printf("  %-26s %-8s %8s %8s %8s\n", "resize", "format", "one", "two", "stream");
    const QSize sources[] = {{1500, 1000}, {3000, 2000}};
    const QSize targets[] = {{1620, 1080}, {1440, 960}};
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
        for (const QSize from : sources) {
            QImage src(from, QImage::Format_RGB888);
            std::mt19937 random(3);
            for (int y = 0; y < from.height(); ++y)
                for (int i = 0; i < from.width() * 3; ++i)
                    src.scanLine(y)[i] = uchar(random());
            src = src.convertToFormat(format);
            for (const QSize to : targets) {
                const imaging::Resampler resampler(from, to);
                QImage out(to, format);
                const double one = medianMs([&] { imaging::resample(src, to); });
                const double two = medianMs([&] {
                    const imaging::Resampler plan(from, to);
                    std::thread other([&] { plan.run(src, out, to.height() / 2, to.height()); });
                    plan.run(src, out, 0, to.height() / 2);
                    other.join();
                });
                const double stream = medianMs([&] {
                    imaging::StreamingResampler s(from, out);
                    for (int y = 0; y < from.height(); ++y)
                        s.addRow(src.constScanLine(y));
                });
                char label[64];
                std::snprintf(label, sizeof label, "%dx%d to %dx%d", from.width(), from.height(), to.width(), to.height());
                std::printf("  %-26s %-8s %8.2f %8.2f %8.2f\n", label,
                            format == QImage::Format_RGB888 ? "RGB888" : "RGB32", one, two, stream);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    compare("zone plate", zonePlate(), true);
    if (argc > 1) {
        const QImage full = readJpeg(argv[1], 8);
        if (full.isNull()) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        compare(argv[1], full, false);
        // The JPEG path: the decoder's own reduction first, then the rest.
        const QImage dct = readJpeg(argv[1], dctScale(full.size(), fit(full.size(), Screen)));
        compare("the same, decoder-reduced first", dct, false);
    } else {
        compare("synthetic photo", syntheticPhoto(), false);
    }
    timeResizes();
    return 0;
}
