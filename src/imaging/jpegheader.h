#pragma once

#include "imaging/iccprofile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imaging {

// A marker of a JPEG header as the decoder keeps it (jpeg_save_markers): its
// code (0xE0 + n for APPn) and its payload, without the length field.
struct JpegMarker {
    int code = 0;
    const std::uint8_t *data = nullptr;
    std::size_t size = 0;
};

constexpr int JpegApp2 = 0xE2;
constexpr int JpegApp14 = 0xEE;

// The markers of a JPEG file's header, up to its first scan; they point into file.
std::vector<JpegMarker> jpegMarkers(std::span<const std::uint8_t> file);

// What a JPEG's header says about its colours.
struct JpegColour {
    IccProfile profile;         // joined from its APP2 chunks; empty when missing or incomplete
    bool adobe = false;         // an Adobe APP14 marker: CMYK is stored inverted, 0 for full ink
};

JpegColour jpegColour(std::span<const JpegMarker> markers);

// The working memory of a JPEG's decode, from its header's frame: a progressive (or
// hierarchical) picture keeps every coefficient of the whole picture until its last
// scan, at every scale; a sequential one decodes a few rows at a time. None when the
// header has no frame.
std::optional<long long> jpegWorkBytes(std::span<const JpegMarker> markers);

// Whether a JPEG of this many bytes can hold this many pixels: the densest encoding
// spends a bit on every 8 x 8 block. A header that claims more is damaged or forged.
bool jpegClaimFits(long long pixels, long long fileBytes);

} // namespace imaging
