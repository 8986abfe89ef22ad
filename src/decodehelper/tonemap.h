#pragma once

#include "decodehelper/picture.h"

#include <cstdint>

namespace decodehelper {

// Writes the picture's pixels as 8-bit samples in sRGB's transfer (its primaries stay
// its own): 16-bit samples rounded, other transfers converted, and HDR pictures (PQ,
// HLG) tone mapped. The mapping, per channel: light in cd/m² (PQ's as coded; HLG's
// scene light shown on a 1000 cd/m² display, system gamma 1.2) relative to the
// reference white of 203 cd/m², kept as it is up to 0.8 of that white and above it
// rolled off exponentially towards 1, y = 0.8 + 0.2 (1 - exp(-(x - 0.8) / 0.2)), so that
// highlights are compressed, never clipped, and the white of the page shows at 0.93.
// Alpha is only rounded. out holds width * height * 4 bytes.
void toEightBitSrgb(const Picture &picture, std::uint8_t *out);

// Whether the picture's samples are 8-bit sRGB already, so that nothing is to be done.
bool isEightBitSrgb(const Picture &picture);

} // namespace decodehelper
