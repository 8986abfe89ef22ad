#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

namespace imaging {

// Reduces a picture as its rows arrive, so that the full-size picture is never
// held: each target pixel is the mean of the source area it covers, partly
// covered source pixels counting by the part covered (8-bit weights). Reduction
// only: the target is no larger than the source on either axis.
class RowScaler {
public:
    // target: allocated at its final size, Format_RGB888; filled row by row.
    RowScaler(QSize source, QImage &target);

    // The next source row: source.width() pixels as R, G, B bytes.
    void addRow(const uchar *rgb);

private:
    void finishRow();

    QSize m_source;
    QImage &m_target;
    int m_rowsIn = 0;
    int m_rowOut = 0;
    // Down: for each source row, its weight in the target row it ends in and
    // in the next one (the part that reaches into it).
    std::vector<std::uint16_t> m_weightHere;
    std::vector<std::uint16_t> m_weightNext;
    std::vector<std::uint8_t> m_endsRow;   // the source row completes a target row
    // Across: m_taps weights per target pixel, starting at m_first.
    int m_taps = 0;
    std::vector<int> m_first;
    std::vector<std::uint16_t> m_weights;
    // The target row being summed down, at the source's width.
    std::vector<std::uint16_t> m_sum;
};

} // namespace imaging
