#pragma once

#include <cstdint>

namespace imaging {

// The numbers of the PNG, HEIF and JPEG XL containers, stored most significant byte first.
inline std::uint32_t bigEndian16(const std::uint8_t *at)
{
    return std::uint32_t(at[0]) << 8 | std::uint32_t(at[1]);
}

inline std::uint32_t bigEndian32(const std::uint8_t *at)
{
    return bigEndian16(at) << 16 | bigEndian16(at + 2);
}

inline std::uint64_t bigEndian64(const std::uint8_t *at)
{
    return std::uint64_t(bigEndian32(at)) << 32 | bigEndian32(at + 4);
}

} // namespace imaging
