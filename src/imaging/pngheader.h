#pragma once

#include "imaging/storedheader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// Whether the bytes begin with PNG's signature (an animated PNG's too).
bool pngSignature(std::span<const std::uint8_t> head);

// A PNG's size and sample depth from its IHDR chunk, its orientation from an eXIf chunk
// before the image data, and the fewest bytes its compressed rows can take (deflate
// makes at most 1032 bytes of 1). None when the IHDR is missing, cut short or invalid.
std::optional<StoredHeader> pngHeader(std::span<const std::uint8_t> file);

} // namespace imaging
