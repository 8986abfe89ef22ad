#include "imaging/rowscaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace imaging {

namespace {

constexpr int Unit = 256;   // weights of one target pixel add up to this

// Integer weights from exact ones, adding up to Unit: the rounding remainder
// goes to the largest.
std::vector<int> toUnits(const std::vector<double> &exact)
{
    std::vector<int> units(exact.size());
    int total = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        units[i] = int(std::lround(exact[i] * Unit));
        total += units[i];
        if (exact[i] > exact[largest])
            largest = i;
    }
    if (!units.empty())
        units[largest] += Unit - total;
    return units;
}

// Weights across: each target pixel from `taps` source pixels starting at first.
template <int Taps>
void across(const std::uint16_t *sum, uchar *out, int width, const int *first,
            const std::uint16_t *weights, int taps)
{
    const int n = Taps > 0 ? Taps : taps;
    for (int x = 0; x < width; ++x, weights += n, out += 3) {
        const std::uint16_t *p = sum + 3 * first[x];
        std::uint32_t r = 0, g = 0, b = 0;
        for (int k = 0; k < n; ++k) {
            const std::uint32_t w = weights[k];
            r += w * p[3 * k];
            g += w * p[3 * k + 1];
            b += w * p[3 * k + 2];
        }
        // Both passes weigh in Unit: the sum carries Unit * Unit.
        out[0] = uchar((r + Unit * Unit / 2) >> 16);
        out[1] = uchar((g + Unit * Unit / 2) >> 16);
        out[2] = uchar((b + Unit * Unit / 2) >> 16);
    }
}

} // namespace

RowScaler::RowScaler(QSize source, QImage &target)
    : m_source(source), m_target(target)
{
    const int sw = source.width(), sh = source.height();
    const int tw = std::max(1, target.width()), th = std::max(1, target.height());

    // Down, in exact terms first: which share of each target row each source row gives.
    const double scaleY = double(sh) / th;
    m_weightHere.assign(std::size_t(sh), 0);
    m_weightNext.assign(std::size_t(sh), 0);
    m_endsRow.assign(std::size_t(sh), 0);
    for (int y = 0; y < th; ++y) {
        const double from = y * scaleY, to = std::min(double(sh), (y + 1) * scaleY);
        const int first = int(from);
        const int last = std::min(sh - 1, int(std::ceil(to)) - 1);
        std::vector<double> exact;
        for (int s = first; s <= last; ++s)
            exact.push_back(std::max(0.0, std::min(to, s + 1.0) - std::max(from, double(s))) / scaleY);
        const std::vector<int> units = toUnits(exact);
        for (int s = first; s <= last; ++s) {
            // A source row shared with the row above gave that one its first share.
            const bool shared = s == first && y > 0 && from > s;
            (shared ? m_weightNext : m_weightHere)[std::size_t(s)] = std::uint16_t(units[std::size_t(s - first)]);
        }
        m_endsRow[std::size_t(last)] = 1;
    }

    // Across: the same, padded to the largest number of source pixels a target pixel covers.
    const double scaleX = double(sw) / tw;
    std::vector<std::vector<int>> perPixel(static_cast<std::size_t>(tw));
    m_first.resize(std::size_t(tw));
    for (int x = 0; x < tw; ++x) {
        const double from = x * scaleX, to = std::min(double(sw), (x + 1) * scaleX);
        const int first = int(from);
        const int last = std::min(sw - 1, int(std::ceil(to)) - 1);
        std::vector<double> exact;
        for (int s = first; s <= last; ++s)
            exact.push_back(std::max(0.0, std::min(to, s + 1.0) - std::max(from, double(s))) / scaleX);
        perPixel[std::size_t(x)] = toUnits(exact);
        m_first[std::size_t(x)] = first;
        m_taps = std::max(m_taps, int(exact.size()));
    }
    m_weights.assign(std::size_t(tw) * std::size_t(m_taps), 0);
    for (int x = 0; x < tw; ++x) {
        // Near the right edge the padding must not reach past the row.
        int &first = m_first[std::size_t(x)];
        const std::vector<int> &units = perPixel[std::size_t(x)];
        const int shift = std::max(0, first + m_taps - sw);
        first -= shift;
        for (std::size_t k = 0; k < units.size(); ++k)
            m_weights[std::size_t(x) * std::size_t(m_taps) + std::size_t(shift) + k] = std::uint16_t(units[k]);
    }

    m_sum.assign(std::size_t(sw) * 3, 0);
}

void RowScaler::addRow(const uchar *rgb)
{
    if (m_rowsIn >= m_source.height() || m_rowOut >= m_target.height())
        return;
    const std::size_t row = std::size_t(m_rowsIn);
    const std::size_t n = m_sum.size();
    // Sixteen bits hold a full target row: 255 * Unit fits.
    if (const std::uint16_t w = m_weightHere[row]) {
        std::uint16_t *sum = m_sum.data();
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = std::uint16_t(sum[i] + w * rgb[i]);
    }
    ++m_rowsIn;
    if (m_endsRow[row]) {
        finishRow();
        if (const std::uint16_t w = m_weightNext[row]) {
            std::uint16_t *sum = m_sum.data();
            for (std::size_t i = 0; i < n; ++i)
                sum[i] = std::uint16_t(w * rgb[i]);
        }
    }
}

void RowScaler::finishRow()
{
    uchar *out = m_target.scanLine(m_rowOut);
    const int tw = m_target.width();
    const int *first = m_first.data();
    const std::uint16_t *w = m_weights.data();
    switch (m_taps) {
    case 1: across<1>(m_sum.data(), out, tw, first, w, 1); break;
    case 2: across<2>(m_sum.data(), out, tw, first, w, 2); break;
    case 3: across<3>(m_sum.data(), out, tw, first, w, 3); break;
    case 4: across<4>(m_sum.data(), out, tw, first, w, 4); break;
    default: across<0>(m_sum.data(), out, tw, first, w, m_taps); break;
    }
    ++m_rowOut;
    std::fill(m_sum.begin(), m_sum.end(), std::uint16_t(0));
}

} // namespace imaging
