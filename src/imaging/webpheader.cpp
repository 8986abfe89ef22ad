#include "imaging/webpheader.h"

#include "imaging/littleendian.h"
#include "imaging/tiffheader.h"

#include <cstring>
#include <string_view>

namespace imaging {

namespace {

constexpr std::size_t RiffHead = 12;              // "RIFF", size, "WEBP"
constexpr std::size_t ChunkHead = 8;              // four characters, the payload's size
constexpr std::size_t LossyHead = 10;             // frame tag, start code, width, height
constexpr std::uint8_t LossyStart[] = {0x9D, 0x01, 0x2A};
constexpr std::size_t LosslessHead = 5;           // signature byte, then 14 + 14 bits of size
constexpr std::uint8_t LosslessSignature = 0x2F;
constexpr std::size_t ExtendedHead = 10;          // flags, reserved, canvas width and height less one
constexpr std::uint8_t AnimationFlag = 0x02;

std::uint32_t littleEndian24(const std::uint8_t *at)
{
    return littleEndian16(at) | std::uint32_t(at[2]) << 16;
}

struct Size {
    std::uint32_t width = 0, height = 0;
};

// The size a lossy ("VP8 ") or lossless ("VP8L") bitstream's own header gives.
std::optional<Size> bitstreamSize(std::string_view type, std::span<const std::uint8_t> payload)
{
    if (type == "VP8 ") {
        // A key frame (bit 0 clear) opens every still picture.
        if (payload.size() < LossyHead || (payload[0] & 1) != 0 || std::memcmp(payload.data() + 3, LossyStart, 3) != 0)
            return std::nullopt;
        constexpr std::uint32_t SideBits = 0x3FFF;   // the top two bits scale, which decoders leave to us
        return Size{littleEndian16(payload.data() + 6) & SideBits, littleEndian16(payload.data() + 8) & SideBits};
    }
    if (type == "VP8L") {
        if (payload.size() < LosslessHead || payload[0] != LosslessSignature)
            return std::nullopt;
        const std::uint32_t bits = littleEndian32(payload.data() + 1);
        return Size{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    return std::nullopt;
}

} // namespace

bool webpSignature(std::span<const std::uint8_t> head)
{
    return head.size() >= RiffHead && std::memcmp(head.data(), "RIFF", 4) == 0 && std::memcmp(head.data() + 8, "WEBP", 4) == 0;
}

std::optional<StoredHeader> webpHeader(std::span<const std::uint8_t> file)
{
    if (!webpSignature(file))
        return std::nullopt;
    std::optional<Size> canvas, image;
    bool animated = false;
    unsigned orientation = 0;
    for (std::size_t at = RiffHead; file.size() - at >= ChunkHead;) {
        const std::string_view type(reinterpret_cast<const char *>(file.data() + at), 4);
        const std::size_t size = littleEndian32(file.data() + at + 4);
        if (file.size() - at - ChunkHead < size)
            break;   // a cut chunk: what came before it counts
        const std::span<const std::uint8_t> payload = file.subspan(at + ChunkHead, size);
        if (at == RiffHead && type == "VP8X") {
            if (size < ExtendedHead)
                return std::nullopt;
            animated = payload[0] & AnimationFlag;
            canvas = Size{littleEndian24(payload.data() + 4) + 1, littleEndian24(payload.data() + 7) + 1};
        } else if ((type == "VP8 " || type == "VP8L") && !image) {
            image = bitstreamSize(type, payload);
            if (!image)
                return std::nullopt;
        } else if (type == "EXIF") {
            orientation = exifBlockOrientation(payload);
        }
        // Chunks are padded to an even size.
        at += ChunkHead + size + (size & 1);
        if (at > file.size())
            break;
    }
    StoredHeader header;
    if (canvas) {
        // The frames of an animation lie on the canvas; a still picture's image fills it.
        if (!animated && (!image || image->width != canvas->width || image->height != canvas->height))
            return std::nullopt;
        header.width = int(canvas->width);
        header.height = int(canvas->height);
    } else if (image) {
        header.width = int(image->width);
        header.height = int(image->height);
    }
    if (header.width <= 0 || header.height <= 0)
        return std::nullopt;
    header.orientation = orientation;
    return header;
}

} // namespace imaging
