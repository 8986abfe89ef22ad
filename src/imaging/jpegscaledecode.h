#pragma once

#include "imaging/jpegsplitdecode.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace imaging {

class ColourTransforms;

struct ScaledJpeg {
    bool handled = false;   // false: this way cannot take the file, decode it another way
    QImage image;           // null when handled: the file could not be decoded, or cancel was set
    bool unreadable = false;   // handled: the file could not be opened
    JpegSplitReport split;
};

// Decodes a JPEG straight to exactly `size` pixels as stored (before any
// orientation), in one pass over the file: the decoder's DCT scaling brings it
// to the smallest scale not below the size (or the full size), and each
// decoded row goes at once into the resampler, so no full-size picture is ever
// held. The result is 24-bit RGB in the colours' display space: an embedded
// profile is applied to the small picture, CMYK rows (plain or inverted as
// Adobe writes them) are turned into RGB as they arrive. Not handled: no JPEG
// library on the system. Thread-safe; stops soon after cancel is set. With a split
// allowed, a large baseline picture's entropy decoding takes a second thread
// (jpegsplitdecode.h); the picture is the same.
ScaledJpeg decodeJpegScaled(const std::string &file, QSize size, const ColourTransforms &colours,
                            const std::atomic<bool> *cancel, JpegSplit split = {});

// The size the decoder's own scaling brings a picture stored at `stored` to when
// at least `atLeast` is wanted: its smallest M/8 scale that covers it, or the
// full size when none does.
QSize jpegDecoderSize(QSize stored, QSize atLeast);

// A JPEG decoded only as far as the decoder's own scaling, for when the size it
// is wanted at is not known yet: the picture at jpegDecoderSize(stored, atLeast),
// as stored, 24-bit RGB in the colours of its file, and the profile it embeds.
struct DecoderScaledJpeg {
    bool handled = false;   // false: not a JPEG this way takes (no JPEG library, CMYK)
    QImage image;           // null when handled: the file could not be decoded, or cancel was set
    std::vector<std::uint8_t> profile;
    JpegSplitReport split;
};
DecoderScaledJpeg decodeJpegAtDecoderScale(const std::string &file, QSize atLeast,
                                           const std::atomic<bool> *cancel, JpegSplit split = {});

} // namespace imaging
