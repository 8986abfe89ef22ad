#include "imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Where the processor has them, both passes also run on 256-bit registers, twice
// the values at a time with the same arithmetic: the pixels come out the same.
#if defined(__SSE2__) && defined(__GNUC__)
#include <immintrin.h>
#define PITORIKA_WIDE_SIMD 1
#define PITORIKA_WIDE __attribute__((target("avx2")))
#endif

namespace imaging {

namespace {

constexpr int Lobes = 3;   // Lanczos-3: the kernel reaches three source pixels each way at 1:1

// The passes meet in 16 bits: the down pass keeps this many bits below the
// 8-bit value, room enough for the kernel's overshoot above 255 and below 0.
constexpr int ColumnBits = 6;
constexpr int DownShift = ResampleAxis::WeightBits - ColumnBits;
constexpr int AcrossShift = ResampleAxis::WeightBits + ColumnBits;
// The across pass reads whole 16-byte blocks, up to this many values past the
// last pixel it weighs.
constexpr int ColumnSlack = 16;

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are read as B, G, R, A bytes");
constexpr int AlphaByte = 3;

double lanczos(double x)
{
    x = std::abs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= Lobes)
        return 0.0;
    const double px = std::numbers::pi * x;
    return Lobes * std::sin(px) * std::sin(px / Lobes) / (px * px);
}

int bytesPerPixel(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888:
        return 3;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return 4;
    default:
        return 0;
    }
}

// The weight of a pair of taps, as the multiply-add below reads two
// neighbouring 16-bit weights at once.
std::int32_t weightPair(const std::int16_t *w)
{
    std::int32_t pair;
    std::memcpy(&pair, w, sizeof pair);
    return pair;
}

#ifdef PITORIKA_WIDE_SIMD
// The down pass below, 32 values at a time; returns how many it did.
PITORIKA_WIDE int downRowWide(const uchar *const *rows, const std::int16_t *w, int count, int bytes, std::int16_t *out)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i half = _mm256_set1_epi32(1 << (DownShift - 1));
    int i = 0;
    for (; i + 32 <= bytes; i += 32) {
        __m256i s0 = half, s1 = half, s2 = half, s3 = half;
        for (int k = 0; k < count; k += 2) {
            const __m256i pair = _mm256_set1_epi32(weightPair(w + k));
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[k] + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[k + 1] + i));
            const __m256i aLow = _mm256_unpacklo_epi8(a, zero), aHigh = _mm256_unpackhi_epi8(a, zero);
            const __m256i bLow = _mm256_unpacklo_epi8(b, zero), bHigh = _mm256_unpackhi_epi8(b, zero);
            s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi16(aLow, bLow), pair));
            s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi16(aLow, bLow), pair));
            s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi16(aHigh, bHigh), pair));
            s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi16(aHigh, bHigh), pair));
        }
        // Each 128-bit half holds its own 16 values: values 0-7 and 16-23 in the first
        // pack, 8-15 and 24-31 in the second.
        const __m256i first = _mm256_packs_epi32(_mm256_srai_epi32(s0, DownShift), _mm256_srai_epi32(s1, DownShift));
        const __m256i second = _mm256_packs_epi32(_mm256_srai_epi32(s2, DownShift), _mm256_srai_epi32(s3, DownShift));
        __m256i *o = reinterpret_cast<__m256i *>(out + i);
        _mm256_storeu_si256(o, _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(o + 1, _mm256_permute2x128_si256(first, second, 0x31));
    }
    return i;
}
#endif

// Down pass for one target row: `bytes` values from each of the rows, weighed
// and summed, kept with ColumnBits of fraction. rows and w hold an even count
// of entries, the last pair padded with a zero weight.
void downRow(const uchar *const *rows, const std::int16_t *w, int count, int bytes, std::int16_t *out, bool wide)
{
    int i = 0;
#ifdef PITORIKA_WIDE_SIMD
    if (wide)
        i = downRowWide(rows, w, count, bytes, out);
#else
    (void)wide;
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi32(1 << (DownShift - 1));
    for (; i + 16 <= bytes; i += 16) {
        __m128i s0 = half, s1 = half, s2 = half, s3 = half;
        for (int k = 0; k < count; k += 2) {
            const __m128i pair = _mm_set1_epi32(weightPair(w + k));
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k] + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[k + 1] + i));
            const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
            const __m128i bLow = _mm_unpacklo_epi8(b, zero), bHigh = _mm_unpackhi_epi8(b, zero);
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(aLow, bLow), pair));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(aLow, bLow), pair));
            s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(aHigh, bHigh), pair));
            s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(aHigh, bHigh), pair));
        }
        __m128i *o = reinterpret_cast<__m128i *>(out + i);
        _mm_storeu_si128(o, _mm_packs_epi32(_mm_srai_epi32(s0, DownShift), _mm_srai_epi32(s1, DownShift)));
        _mm_storeu_si128(o + 1, _mm_packs_epi32(_mm_srai_epi32(s2, DownShift), _mm_srai_epi32(s3, DownShift)));
    }
#endif
    for (; i < bytes; ++i) {
        int sum = 1 << (DownShift - 1);
        for (int k = 0; k < count; ++k)
            sum += w[k] * rows[k][i];
        out[i] = std::int16_t(std::clamp(sum >> DownShift, -32768, 32767));
    }
}

// A target pixel's bytes, as the across pass made them; Format says what the
// fourth byte holds.
template <int Channels, QImage::Format Format>
void storePixel(int packed, uchar *out)
{
    uchar px[4];
    std::memcpy(px, &packed, sizeof px);
    if constexpr (Format == QImage::Format_RGB32) {
        px[AlphaByte] = 0xff;
    } else if constexpr (Format == QImage::Format_ARGB32_Premultiplied) {
        // The kernel's overshoot must not lift a colour above its own alpha.
        for (int c = 0; c < AlphaByte; ++c)
            px[c] = std::min(px[c], px[AlphaByte]);
    }
    std::memcpy(out, px, Channels);
}

// Across pass for target pixel x: from its run of the column's pixels, with
// Channels values per pixel; its bytes packed in an int.
template <int Channels>
int acrossPixel(const std::int16_t *column, const ResampleAxis &axis, int x)
{
    const int stride = axis.taps + (axis.taps & 1);
    const std::int16_t *p = column + Channels * axis.first[std::size_t(x)];
    const std::int16_t *w = axis.weights.data() + std::size_t(stride) * std::size_t(x);
#if defined(__SSE2__)
    __m128i sum = _mm_set1_epi32(1 << (AcrossShift - 1));
    for (int k = 0; k < stride; k += 2, p += 2 * Channels) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Each channel of the two neighbours side by side, for the multiply-add.
        const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 2 * Channels));
        sum = _mm_add_epi32(sum, _mm_madd_epi16(pairs, _mm_set1_epi32(weightPair(w + k))));
    }
    sum = _mm_srai_epi32(sum, AcrossShift);
    return _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(sum, sum), sum));
#else
    uchar px[4] = {};
    for (int c = 0; c < Channels; ++c) {
        int sum = 1 << (AcrossShift - 1);
        for (int k = 0; k < axis.taps; ++k)
            sum += w[k] * p[Channels * k + c];
        px[c] = uchar(std::clamp(sum >> AcrossShift, 0, 255));
    }
    int packed;
    std::memcpy(&packed, px, sizeof packed);
    return packed;
#endif
}

#ifdef PITORIKA_WIDE_SIMD
// The across pass two target pixels at a time, one in each 128-bit half, each
// half computing as acrossPixel does; returns how many pixels it did.
template <int Channels, QImage::Format Format>
PITORIKA_WIDE int acrossRowWide(const std::int16_t *column, const ResampleAxis &axis, int width, uchar *out)
{
    const int stride = axis.taps + (axis.taps & 1);
    const __m256i half = _mm256_set1_epi32(1 << (AcrossShift - 1));
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        const std::int16_t *p0 = column + Channels * axis.first[std::size_t(x)];
        const std::int16_t *p1 = column + Channels * axis.first[std::size_t(x) + 1];
        const std::int16_t *w0 = axis.weights.data() + std::size_t(stride) * std::size_t(x);
        const std::int16_t *w1 = w0 + stride;
        __m256i sum = half;
        for (int k = 0; k < stride; k += 2, p0 += 2 * Channels, p1 += 2 * Channels) {
            const __m256i v = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p0))),
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(p1)), 1);
            const __m256i pairs = _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 2 * Channels));
            const __m256i weights = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_set1_epi32(weightPair(w0 + k))), _mm_set1_epi32(weightPair(w1 + k)), 1);
            sum = _mm256_add_epi32(sum, _mm256_madd_epi16(pairs, weights));
        }
        sum = _mm256_srai_epi32(sum, AcrossShift);
        const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(sum, sum), sum);
        storePixel<Channels, Format>(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)), out + Channels * x);
        storePixel<Channels, Format>(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)), out + Channels * (x + 1));
    }
    return x;
}
#endif

template <int Channels, QImage::Format Format>
void acrossRow(const std::int16_t *column, const ResampleAxis &axis, int width, uchar *out, bool wide)
{
    int x = 0;
#ifdef PITORIKA_WIDE_SIMD
    if (wide)
        x = acrossRowWide<Channels, Format>(column, axis, width, out);
#else
    (void)wide;
#endif
    for (; x < width; ++x)
        storePixel<Channels, Format>(acrossPixel<Channels>(column, axis, x), out + Channels * x);
}

void across(const std::int16_t *column, const ResampleAxis &axis, int width, QImage::Format format, uchar *out,
            bool wide)
{
    switch (format) {
    case QImage::Format_RGB888:
        acrossRow<3, QImage::Format_RGB888>(column, axis, width, out, wide);
        break;
    case QImage::Format_RGB32:
        acrossRow<4, QImage::Format_RGB32>(column, axis, width, out, wide);
        break;
    default:
        acrossRow<4, QImage::Format_ARGB32_Premultiplied>(column, axis, width, out, wide);
        break;
    }
}

bool wideSimdAvailable()
{
#ifdef PITORIKA_WIDE_SIMD
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
#else
    return false;
#endif
}

// The down weights of target row y and the pointers to its source rows, both
// padded to an even count.
struct DownTaps {
    const std::int16_t *weights;
    int count;
    std::vector<const uchar *> rows;
};

DownTaps downTaps(const ResampleAxis &down, int y)
{
    const int count = down.taps + (down.taps & 1);
    return {down.weights.data() + std::size_t(count) * std::size_t(y), count,
            std::vector<const uchar *>(std::size_t(count))};
}

void padPair(DownTaps &taps)
{
    // The zero-weighted partner of an odd last tap: any readable row.
    if (taps.count > 0 && taps.rows.back() == nullptr)
        taps.rows.back() = taps.rows.front();
}

std::vector<std::int16_t> columnBuffer(int width, int channels)
{
    return std::vector<std::int16_t>(std::size_t(width) * std::size_t(channels) + ColumnSlack, 0);
}

} // namespace

ResampleAxis::ResampleAxis(int source, int target)
{
    if (source <= 0 || target <= 0)
        return;
    const double scale = double(source) / target;
    const double widen = std::max(1.0, scale);   // reducing: the kernel stretched over the source
    const double reach = Lobes * widen;
    constexpr int Unit = 1 << WeightBits;

    std::vector<std::vector<std::int16_t>> runs(static_cast<std::size_t>(target));
    first.resize(std::size_t(target));
    for (int x = 0; x < target; ++x) {
        const double centre = (x + 0.5) * scale;   // in source pixels, pixel j spanning [j, j + 1)
        const int from = int(std::floor(centre - reach));
        const int to = int(std::ceil(centre + reach));
        const int lo = std::clamp(from, 0, source - 1), hi = std::clamp(to, 0, source - 1);
        std::vector<double> exact(std::size_t(hi - lo + 1), 0.0);
        double total = 0;
        for (int j = from; j <= to; ++j) {
            const double w = lanczos((j + 0.5 - centre) / widen);
            exact[std::size_t(std::clamp(j, 0, source - 1) - lo)] += w;
            total += w;
        }
        // Whole units adding up to Unit exactly, so a flat area stays flat:
        // the rounding remainder goes to the largest weight.
        std::vector<std::int16_t> units(exact.size());
        int sum = 0;
        std::size_t largest = 0;
        for (std::size_t i = 0; i < exact.size(); ++i) {
            units[i] = std::int16_t(std::lround(exact[i] / total * Unit));
            sum += units[i];
            if (exact[i] > exact[largest])
                largest = i;
        }
        units[largest] = std::int16_t(units[largest] + Unit - sum);
        // Taps that rounded to nothing at either end cost time and give nothing.
        std::size_t begin = 0, end = units.size();
        while (begin + 1 < end && units[begin] == 0)
            ++begin;
        while (end - 1 > begin && units[end - 1] == 0)
            --end;
        runs[std::size_t(x)].assign(units.begin() + std::ptrdiff_t(begin), units.begin() + std::ptrdiff_t(end));
        first[std::size_t(x)] = lo + int(begin);
        taps = std::max(taps, int(end - begin));
    }

    // One run length for all, even for the passes that weigh taps in pairs;
    // near the far edge a run starts earlier rather than reach past it.
    const int stride = taps + (taps & 1);
    weights.assign(std::size_t(target) * std::size_t(stride), 0);
    for (int x = 0; x < target; ++x) {
        int &start = first[std::size_t(x)];
        const std::vector<std::int16_t> &run = runs[std::size_t(x)];
        const int shift = std::max(0, start + taps - source);
        start -= shift;
        std::copy(run.begin(), run.end(),
                  weights.begin() + std::ptrdiff_t(std::size_t(x) * std::size_t(stride) + std::size_t(shift)));
    }
}

Resampler::Resampler(QSize source, QSize target, Simd simd)
    : m_source(source), m_target(target), m_across(source.width(), target.width()),
      m_down(source.height(), target.height()), m_wide(simd == Simd::Widest && wideSimdAvailable())
{
}

void Resampler::run(const QImage &src, QImage &dst, int rowBegin, int rowEnd) const
{
    const int channels = bytesPerPixel(src.format());
    if (channels == 0 || dst.format() != src.format() || src.size() != m_source || dst.size() != m_target
        || m_across.taps == 0 || m_down.taps == 0)
        return;
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, m_target.height());
    std::vector<std::int16_t> column = columnBuffer(m_source.width(), channels);
    const int bytes = m_source.width() * channels;
    for (int y = rowBegin; y < rowEnd; ++y) {
        DownTaps taps = downTaps(m_down, y);
        const int first = m_down.first[std::size_t(y)];
        for (int k = 0; k < m_down.taps; ++k)
            taps.rows[std::size_t(k)] = src.constScanLine(first + k);
        padPair(taps);
        downRow(taps.rows.data(), taps.weights, taps.count, bytes, column.data(), m_wide);
        across(column.data(), m_across, m_target.width(), src.format(), dst.scanLine(y), m_wide);
    }
}

QImage resample(const QImage &src, QSize size)
{
    if (src.isNull() || size.isEmpty())
        return QImage();
    QImage source = src;
    if (bytesPerPixel(source.format()) == 0)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
    QImage out(size, source.format());
    if (out.isNull())
        return QImage();
    Resampler(source.size(), size).run(source, out, 0, size.height());
    return out;
}

StreamingResampler::StreamingResampler(QSize source, QImage &target, Simd simd)
    : m_plan(source, target.size(), simd), m_target(target),
      m_rowBytes(std::max(0, source.width()) * bytesPerPixel(target.format()))
{
    if (m_rowBytes == 0 || m_plan.m_down.taps == 0 || m_plan.m_across.taps == 0) {
        m_rowOut = target.height();   // nothing to fill
        return;
    }
    m_ring.resize(std::size_t(m_rowBytes) * std::size_t(m_plan.m_down.taps));
    m_column = columnBuffer(source.width(), bytesPerPixel(target.format()));
}

void StreamingResampler::addRow(const uchar *row)
{
    const ResampleAxis &down = m_plan.m_down;
    if (m_rowsIn >= m_plan.m_source.height() || m_rowOut >= m_target.height())
        return;
    const auto slot = [this, &down](int s) {
        return m_ring.data() + std::size_t(s % down.taps) * std::size_t(m_rowBytes);
    };
    std::memcpy(slot(m_rowsIn), row, std::size_t(m_rowBytes));
    // Every target row whose last source row this is can be made now.
    while (m_rowOut < m_target.height() && down.first[std::size_t(m_rowOut)] + down.taps - 1 <= m_rowsIn) {
        DownTaps taps = downTaps(down, m_rowOut);
        const int first = down.first[std::size_t(m_rowOut)];
        for (int k = 0; k < down.taps; ++k)
            taps.rows[std::size_t(k)] = slot(first + k);
        padPair(taps);
        downRow(taps.rows.data(), taps.weights, taps.count, m_rowBytes, m_column.data(), m_plan.m_wide);
        across(m_column.data(), m_plan.m_across, m_target.width(), m_target.format(), m_target.scanLine(m_rowOut),
               m_plan.m_wide);
        ++m_rowOut;
    }
    ++m_rowsIn;
}

} // namespace imaging
