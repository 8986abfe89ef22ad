#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

// The middle value; the mean of the two middle ones for an even count, NaN for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace bench
