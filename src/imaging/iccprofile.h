#pragma once

#include <cstdint>
#include <vector>

namespace imaging {

// An ICC profile as stored in a file; empty: none.
using IccProfile = std::vector<std::uint8_t>;

} // namespace imaging
