#pragma once

#include "core/picturesource.h"
#include "imaging/tunables.h"

#include <QSize>

#include <cstdint>

namespace imaging {

// The memory a picture may take while it is decoded, in bytes (MaxPictureBudgetBytes,
// PhysicalMemoryShare). The decodes on their way share it: one whose need does not fit
// beside those running waits until it does.
long long pictureBudgetBytes();   // this machine's
long long pictureBudgetFor(long long physicalBytes);

// The picture a decode hands back at this size, in bytes: JPEGs come as 24-bit
// pixels, other pictures as 32-bit.
long long pictureBytes(const core::PictureSource &source, QSize size);

// What a helper process may hold to decode a picture of the format, this many pixels,
// from a file of this many bytes, in bytes of address space (its RLIMIT_AS): its base,
// the file mapped, the pixels it hands back and its library's working memory.
long long helperAddressSpace(core::PictureFormat format, long long pixels, long long fileBytes);

// The part of that which the picture's own size makes: it must fit the budget.
long long helperPictureBytes(core::PictureFormat format, long long pixels, long long fileBytes);

// What decoding the picture at this size holds at most, in bytes: its working memory
// (PictureSource::workBytes) and the picture it makes.
long long decodeNeed(const core::PictureSource &source, QSize size);

} // namespace imaging
