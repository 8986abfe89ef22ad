/*
 * Sizes a Picture's pixel store and maps CICP transfer codes to Transfer. 16-bit samples go into
 * the Picture's own vector wideRoom, and 8-bit ones go into memory from the finalRoom callback.
 */
#include "decodehelper/picture.h"

namespace decodehelper {

bool Picture::allocate(int w, int h, bool sixteenBits)
{
    // Sizes in bytes stay far inside the range of every type they pass through.
    constexpr long long MaxPixels = 1LL << 30;
    // A 40000 by 30000 picture has 1.2e9 pixels, which is above 2^30 (about 1.07e9), so it is
    // refused before anything is changed.
    if (w <= 0 || h <= 0 || (long long)w * h > MaxPixels)
        return false;
    width = w;
    height = h;
    wide = sixteenBits;
    const std::size_t samples = std::size_t(w) * std::size_t(h) * 4;
    if (wide) {
        wideRoom.assign(samples, 0);
        // pixels aliases wideRoom's storage as bytes, so it stays valid only while wideRoom is not
        // resized or reassigned.
        pixels = reinterpret_cast<std::uint8_t *>(wideRoom.data());
    } else {
        pixels = finalRoom ? finalRoom(samples) : nullptr;
    }
    return pixels != nullptr;
}

Transfer transferOfCicp(std::uint32_t transfer)
{
    switch (transfer) {
    case 4: return Transfer::Gamma22;
    case 5: return Transfer::Gamma28;
    case 8: return Transfer::Linear;
    case 16: return Transfer::Pq;
    case 18: return Transfer::Hlg;
    // Every other code, unknown ones included, is read as sRGB.
    default: return Transfer::Srgb;
    }
}

} // namespace decodehelper
