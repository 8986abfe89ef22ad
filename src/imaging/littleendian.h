#pragma once

#include <cstdint>

namespace imaging {

// The numbers of the bitmap, GIF and icon headers, stored least significant byte first.
inline std::uint32_t littleEndian16(const std::uint8_t *at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8;
}

inline std::uint32_t littleEndian32(const std::uint8_t *at)
{
    return littleEndian16(at) | littleEndian16(at + 2) << 16;
}

} // namespace imaging
