#pragma once

#include "imaging/storedheader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// Whether the bytes begin as a TIFF's do ("II*\0" or "MM\0*").
bool tiffSignature(std::span<const std::uint8_t> head);

// The first page of a TIFF file: its size from the first directory, its orientation
// tag, and for an uncompressed page the bytes its samples take. None when the
// directory is missing, cut short, or gives no size.
std::optional<StoredHeader> tiffHeader(std::span<const std::uint8_t> file);

// The orientation an EXIF block states (a TIFF structure, with or without the "Exif\0\0"
// that leads it in some containers); 0 when it states none, or none that is valid.
unsigned exifBlockOrientation(std::span<const std::uint8_t> exif);

} // namespace imaging
