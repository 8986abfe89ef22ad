/*
 * Recognises a GIF by its first six bytes, reads its logical screen's size from the four bytes
 * after them, and bounds the pixels a file of a given length can claim; short input gives false or
 * none.
 */
#include "imaging/gifheader.h"

#include "imaging/littleendian.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace imaging {

namespace {

constexpr std::string_view Signatures[] = {"GIF87a", "GIF89a"};
constexpr std::size_t SignatureBytes = 6;
// The screen's width and height follow the signature.
constexpr std::size_t ScreenAt = SignatureBytes, ScreenBytes = 4;

// 4096 pixels for 12 bits is 4096 × 8 / 12 per byte, which integer arithmetic makes 2730.
constexpr long long GifPixelsPerByte = 4096LL * 8 / 12;   // a 12-bit code, 4096 pixels

} // namespace

bool gifSignature(std::span<const std::uint8_t> head)
{
    if (head.size() < SignatureBytes)
        return false;
    const std::string_view start(reinterpret_cast<const char *>(head.data()), SignatureBytes);
    return std::find(std::begin(Signatures), std::end(Signatures), start) != std::end(Signatures);
}

std::optional<QSize> gifScreen(std::span<const std::uint8_t> file)
{
    if (file.size() < ScreenAt + ScreenBytes)
        return std::nullopt;
    const std::uint8_t *screen = file.data() + ScreenAt;
    // Width first, then height, each two bytes with the low byte first.
    return QSize(int(littleEndian16(screen)), int(littleEndian16(screen + 2)));
}

bool gifClaimFits(long long pixels, long long fileBytes)
{
    return pixels <= fileBytes * GifPixelsPerByte;
}

} // namespace imaging
