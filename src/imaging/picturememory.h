#pragma once

#include "core/picturesource.h"
#include "imaging/tunables.h"

#include <QSize>

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

struct JpegMarker;

// The memory a picture may take while it is decoded, in bytes (MaxPictureBudgetBytes,
// PhysicalMemoryShare). The decodes on their way share it: one whose need does not fit
// beside those running waits until it does.
long long pictureBudgetBytes();   // this machine's
long long pictureBudgetFor(long long physicalBytes);

// The picture a decode hands back at this size, in bytes: JPEGs come as 24-bit
// pixels, other pictures as 32-bit.
long long pictureBytes(const core::PictureSource &source, QSize size);

// What decoding the picture at this size holds at most, in bytes: its working memory
// (PictureSource::workBytes) and the picture it makes.
long long decodeNeed(const core::PictureSource &source, QSize size);

// The working memory of a JPEG's decode, from its header's frame: a progressive (or
// hierarchical) picture keeps every coefficient of the whole picture until its last
// scan, at every scale; a sequential one decodes a few rows at a time. None when the
// header has no frame.
std::optional<long long> jpegWorkBytes(std::span<const JpegMarker> markers);

// Whether a file of this many bytes can hold a picture of this many pixels, as the
// densest encoding a real encoder writes in its format: a JPEG spends at least a bit
// on every 8 x 8 block, a GIF's codes stand for at most 4096 pixels each, an
// uncompressed bitmap spends its bits on every pixel and a run-length one two bytes
// on every 255. A header that claims more is damaged or forged, and is refused
// before anything is allocated for it. bmpBitsPerPixel and bmpRunLength: from a
// bitmap's header, else unused.
bool claimFits(core::PictureFormat format, long long pixels, long long fileBytes, int bmpBitsPerPixel = 0,
               bool bmpRunLength = false);

} // namespace imaging
