#pragma once

#include "imaging/iccprofile.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// What a BMP's header says about its colours. Older headers, calibrated and
// linked spaces, and profiles beyond MaxIccProfileBytes say nothing usable:
// Unknown, to be shown as sRGB.
struct BmpColour {
    enum class Kind { Unknown, Srgb, Embedded };
    Kind kind = Kind::Unknown;
    IccProfile profile;   // for Embedded
};

// file: the whole file; the profile may lie anywhere in it.
BmpColour bmpColour(std::span<const std::uint8_t> file);

// How a bitmap's pixels are stored, where that bounds what the file can hold.
struct BmpLayout {
    int bitsPerPixel = 0;
    bool runLength = false;   // RLE4 or RLE8
};

// None when the file is too short to say.
std::optional<BmpLayout> bmpLayout(std::span<const std::uint8_t> file);

// Whether a bitmap of this many bytes can hold this many pixels: an uncompressed one
// spends its bits on every pixel, a run-length one two bytes on every 255. A header
// that claims more is damaged or forged.
bool bmpClaimFits(long long pixels, long long fileBytes, const BmpLayout &layout);

} // namespace imaging
