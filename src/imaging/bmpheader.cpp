/*
 * Reads the BMP header fields the viewer needs: the colour space and any embedded profile of a V4
 * or V5 header, and the depth and run-length compression that bmpClaimFits weighs against the
 * file's size. Each reads little-endian fields at fixed offsets and gives a default answer when
 * the bytes run short.
 */
#include "imaging/bmpheader.h"

#include "imaging/littleendian.h"
#include "imaging/tunables.h"

#include <cstddef>

namespace imaging {

namespace {

// The info header follows the file header; its first field is its own size.
constexpr std::size_t BmpFileHeader = 14;
// The core header has the depth at 10; every later one the depth at 14 and the
// compression at 16.
constexpr std::size_t CoreInfoSize = 12, CoreDepthAt = 10, DepthAt = 14, CompressionAt = 16;
constexpr std::size_t LayoutBytes = 20;
constexpr std::uint32_t Rle8 = 1, Rle4 = 2;
// The colour space fields, by offset from the start of the info header.
constexpr std::size_t BmpV4Size = 108, BmpV5Size = 124;
constexpr std::size_t BmpColourSpaceAt = 56, BmpProfileDataAt = 112, BmpProfileSizeAt = 116;
constexpr std::uint32_t LcsSrgb = 0x73524742;              // 'sRGB'
constexpr std::uint32_t LcsWindowsColourSpace = 0x57696E20; // 'Win '
constexpr std::uint32_t ProfileEmbedded = 0x4D424544;      // 'MBED'

// Integer division makes this 127: a 1000-byte run-length file may claim at most 127000 pixels.
constexpr long long RunLengthPixelsPerByte = 255 / 2;   // two bytes, 255 pixels

} // namespace

BmpColour bmpColour(std::span<const std::uint8_t> file)
{
    BmpColour colour;
    if (file.size() < BmpFileHeader + BmpV4Size || file[0] != 'B' || file[1] != 'M')
        return colour;
    const std::span<const std::uint8_t> info = file.subspan(BmpFileHeader);
    const std::uint32_t infoSize = littleEndian32(info.data());
    if (infoSize < BmpV4Size)
        return colour;
    const std::uint32_t space = littleEndian32(info.data() + BmpColourSpaceAt);
    if (space == LcsSrgb || space == LcsWindowsColourSpace) {
        colour.kind = BmpColour::Kind::Srgb;
    } else if (space == ProfileEmbedded && infoSize >= BmpV5Size && info.size() >= BmpV5Size) {
        // The offset counts from the info header's start, not the file's; the V5 size test keeps
        // both fields inside info.
        const std::size_t offset = littleEndian32(info.data() + BmpProfileDataAt);
        const std::size_t size = littleEndian32(info.data() + BmpProfileSizeAt);
        // Comparing size with what remains past offset avoids overflowing offset + size; a profile
        // that does not fit leaves the kind Unknown.
        if (size > 0 && size <= MaxIccProfileBytes && offset <= info.size() && size <= info.size() - offset) {
            colour.kind = BmpColour::Kind::Embedded;
            colour.profile.assign(info.begin() + std::ptrdiff_t(offset), info.begin() + std::ptrdiff_t(offset + size));
        }
    }
    return colour;
}

std::optional<BmpLayout> bmpLayout(std::span<const std::uint8_t> file)
{
    if (file.size() < BmpFileHeader + LayoutBytes)
        return std::nullopt;
    const std::uint8_t *info = file.data() + BmpFileHeader;
    // A 12-byte core header has its depth elsewhere and no compression field, so it counts as
    // uncompressed.
    const bool core = littleEndian32(info) == CoreInfoSize;
    BmpLayout layout;
    layout.bitsPerPixel = int(littleEndian16(info + (core ? CoreDepthAt : DepthAt)));
    const std::uint32_t compression = core ? 0 : littleEndian32(info + CompressionAt);
    layout.runLength = compression == Rle8 || compression == Rle4;
    return layout;
}

bool bmpClaimFits(long long pixels, long long fileBytes, const BmpLayout &layout)
{
    if (layout.runLength)
        return pixels <= fileBytes * RunLengthPixelsPerByte;
    // A zero depth cannot bound the count, so the claim passes; at 24 bits, 3000 bytes hold at
    // most 3000 * 8 / 24 = 1000 pixels.
    return layout.bitsPerPixel <= 0 || pixels <= fileBytes * 8 / layout.bitsPerPixel;
}

} // namespace imaging
