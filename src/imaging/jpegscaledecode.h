#pragma once

#include <QImage>
#include <QSize>

#include <atomic>
#include <string>

namespace imaging {

struct ScaledJpeg {
    bool handled = false;   // false: this way cannot take the file, decode it another way
    QImage image;           // null when handled: the file could not be decoded, or cancel was set
};

// Decodes a JPEG straight to exactly `size` pixels as stored (before any
// orientation), in one pass over the file: the decoder's DCT scaling brings it
// to the smallest scale not below the size, and each decoded row is folded at
// once into an area-averaging reduction, so no full-size picture is ever held.
// The result is 24-bit RGB. Not handled: no JPEG library on the system, CMYK
// pictures, a size above the stored one on either axis. Thread-safe; stops
// soon after cancel is set.
ScaledJpeg decodeJpegScaled(const std::string &file, QSize size, const std::atomic<bool> *cancel);

} // namespace imaging
