#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace imaging {

// One axis of a resize: for each target pixel, the run of source pixels it
// draws on and their weights. Lanczos-3, its reach widened by the reduction
// factor so that detail finer than the target can hold is filtered out rather
// than folded back as moire; taps beyond the edge count as the edge pixel.
struct ResampleAxis {
    ResampleAxis(int source, int target);

    static constexpr int WeightBits = 14;   // the weights of one target pixel add up to 1 << WeightBits

    int taps = 0;                      // the same for every target pixel: short runs are padded with zeros
    std::vector<int> first;            // per target pixel, its first source pixel
    std::vector<std::int16_t> weights; // per target pixel, `taps` weights
};

// Which registers the resampling runs on: the widest the processor has, or the
// 128-bit ones every x86-64 processor has. The pixels come out the same.
enum class Simd { Widest, Narrow };

// Resizes pictures of one size to another, down or up, sharp and without
// aliasing. Pictures are Format_RGB888, Format_RGB32 or
// Format_ARGB32_Premultiplied, the target in the source's format; colours are
// filtered as stored, so premultiplied alpha is weighed correctly.
class Resampler {
public:
    Resampler(QSize source, QSize target, Simd simd = Simd::Widest);

    QSize source() const { return m_source; }
    QSize target() const { return m_target; }

    // Fills target rows [rowBegin, rowEnd) of dst, which is allocated at the
    // target size in src's format. Const, so threads may fill separate bands
    // of one target at once.
    void run(const QImage &src, QImage &dst, int rowBegin, int rowEnd) const;

private:
    friend class StreamingResampler;

    QSize m_source;
    QSize m_target;
    ResampleAxis m_across;
    ResampleAxis m_down;
    bool m_wide;
};

// The whole picture resized; other formats are brought to RGB32 or
// ARGB32_Premultiplied first. A null or empty input or size gives a null image.
QImage resample(const QImage &src, QSize size);

// Resizes a picture as its rows arrive, so that the full-size picture is never
// held: only the last few source rows that the next target row draws on.
class StreamingResampler {
public:
    // target: allocated at its final size, in one of the Resampler's formats;
    // filled row by row as soon as the rows it draws on have arrived.
    StreamingResampler(QSize source, QImage &target, Simd simd = Simd::Widest);

    // The next source row: source.width() pixels laid out as in a scan line
    // of the target's format (R, G, B bytes for Format_RGB888).
    void addRow(const uchar *row);
    int rowsTaken() const { return m_rowsIn; }

private:
    Resampler m_plan;
    QImage &m_target;
    int m_rowBytes;
    int m_rowsIn = 0;
    int m_rowOut = 0;
    std::vector<uchar> m_ring;   // the last m_plan.m_down.taps source rows, row s at s % taps
    std::vector<std::int16_t> m_column;
};

} // namespace imaging
