/*
 * Bounds an icon file's directory by where its first image starts, and its claimed pixels by the
 * file's length.
 */
#include "imaging/icoheader.h"

#include "imaging/littleendian.h"

#include <algorithm>
#include <cstddef>

namespace imaging {

namespace {

constexpr std::size_t HeaderBytes = 6, EntryBytes = 16, ImageOffsetAt = 12;

// 1032 to 1 at a bit a pixel gives 8256 pixels a byte.
constexpr long long IconPixelsPerByte = 1032LL * 8;

} // namespace

int icoEntriesHeld(std::span<const std::uint8_t> file)
{
    long long directoryEnd = (long long)file.size();
    // The first entry's image offset sits at bytes 18 to 21. An offset of 54 leaves (54 − 6) / 16
    // = 3 entries, and one below 6 leaves none.
    if (file.size() >= HeaderBytes + EntryBytes)
        directoryEnd = std::min<long long>(directoryEnd, littleEndian32(file.data() + HeaderBytes + ImageOffsetAt));
    return int(std::max<long long>(0, (directoryEnd - (long long)HeaderBytes) / (long long)EntryBytes));
}

bool icoClaimFits(long long pixels, long long fileBytes)
{
    return pixels <= fileBytes * IconPixelsPerByte;
}

} // namespace imaging
