#include "imaging/pngheader.h"

#include "imaging/bigendian.h"
#include "imaging/tiffheader.h"

#include <cstring>
#include <string_view>

namespace imaging {

namespace {

constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t ChunkHead = 8, ChunkCrc = 4;   // length and type; the check after the data
constexpr std::size_t IhdrBytes = 13;
// A chunk's length is below 2^31, and a side of the picture too.
constexpr std::uint32_t MaxLength = 0x7FFFFFFF;
constexpr long long DeflateMostPerByte = 1032;

// Samples a pixel of each colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
int samples(std::uint8_t colourType)
{
    switch (colourType) {
    case 0: case 3: return 1;
    case 4: return 2;
    case 2: return 3;
    case 6: return 4;
    default: return 0;
    }
}

bool validDepth(std::uint8_t colourType, std::uint8_t depth)
{
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    default: return depth == 8 || depth == 16;
    }
}

} // namespace

bool pngSignature(std::span<const std::uint8_t> head)
{
    return head.size() >= sizeof Signature && std::memcmp(head.data(), Signature, sizeof Signature) == 0;
}

std::optional<StoredHeader> pngHeader(std::span<const std::uint8_t> file)
{
    if (!pngSignature(file) || file.size() < sizeof Signature + ChunkHead + IhdrBytes)
        return std::nullopt;
    const std::uint8_t *ihdr = file.data() + sizeof Signature;
    if (bigEndian32(ihdr) != IhdrBytes || std::memcmp(ihdr + 4, "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint8_t *fields = ihdr + ChunkHead;
    const std::uint32_t width = bigEndian32(fields), height = bigEndian32(fields + 4);
    const std::uint8_t depth = fields[8], colourType = fields[9], interlace = fields[12];
    if (width == 0 || height == 0 || width > MaxLength || height > MaxLength || samples(colourType) == 0
        || !validDepth(colourType, depth) || interlace > 1)
        return std::nullopt;
    StoredHeader header;
    header.width = int(width);
    header.height = int(height);
    // Each row is a filter byte and its samples; an interlaced picture has a few more rows.
    const long long rowBytes = 1 + ((long long)width * samples(colourType) * depth + 7) / 8;
    header.leastFileBytes = rowBytes * height / DeflateMostPerByte;

    // The chunks up to the image data, for an orientation stated before it.
    std::size_t at = sizeof Signature;
    while (file.size() - at >= ChunkHead) {
        const std::uint32_t length = bigEndian32(file.data() + at);
        const std::string_view type(reinterpret_cast<const char *>(file.data() + at + 4), 4);
        if (length > MaxLength || type == "IDAT" || file.size() - at - ChunkHead < std::size_t(length) + ChunkCrc)
            break;
        if (type == "eXIf")
            header.orientation = exifBlockOrientation(file.subspan(at + ChunkHead, length));
        at += ChunkHead + length + ChunkCrc;
    }
    return header;
}

} // namespace imaging
