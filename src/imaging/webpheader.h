#pragma once

#include "imaging/storedheader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// Whether the bytes begin as a WebP's ("RIFF", a size, "WEBP").
bool webpSignature(std::span<const std::uint8_t> head);

// A WebP's size from its chunks: the canvas of an extended file (whose single image must
// have the canvas's size), else the lossy or lossless bitstream's own; its orientation
// from an EXIF chunk. None when the chunks are cut short or disagree.
std::optional<StoredHeader> webpHeader(std::span<const std::uint8_t> file);

} // namespace imaging
