#pragma once

#include "core/pictureformat.h"
#include "imaging/storedheader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// The format of a HEIF container by the brands of its leading "ftyp" box: AVIF for the
// AV1 brands, HEIF for the HEVC ones (and for a plain image file that names no AV1);
// none when the bytes do not begin with such a box.
std::optional<core::PictureFormat> heifBrand(std::span<const std::uint8_t> head);

// The primary image of a HEIF or AVIF file: its size from the "ispe" property associated
// with it, its orientation from the "irot" and "imir" properties in the order they are
// associated. None when the boxes are cut short, or the primary image has no size.
std::optional<StoredHeader> heifHeader(std::span<const std::uint8_t> file);

} // namespace imaging
