#pragma once

#include "core/picturesource.h"

#include <optional>

// Orientations as a source keeps them (PictureSource::Orientation: a mirror, a flip,
// then a quarter turn clockwise), built from the ways formats state them.
namespace imaging {

// The orientation of an EXIF (and TIFF, and JPEG XL) orientation value 1 to 8; none
// for any other value.
std::optional<unsigned> exifOrientation(unsigned value);

// The orientation followed by another step: a turn of quarters anticlockwise, a mirror
// (left and right exchanged) or a flip (top and bottom exchanged).
unsigned turnedAnticlockwise(unsigned orientation, unsigned quarters);
unsigned mirrored(unsigned orientation);
unsigned flipped(unsigned orientation);

} // namespace imaging
