#pragma once

#include "core/pictureformat.h"
#include "imaging/storedheader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// Bytes at the start of a file that tell every format apart.
inline constexpr std::size_t ContentHeadBytes = 4096;

// The format a file's first bytes say it is, of every format the viewer shows; none
// for anything else. The name plays no part.
std::optional<core::PictureFormat> formatOfContent(std::span<const std::uint8_t> head);

// The header of a format decoded in the helper process, by that format's reader;
// none when it is cut short or invalid, or the format is one of the first four.
std::optional<StoredHeader> helperFormatHeader(std::span<const std::uint8_t> file, core::PictureFormat format);

} // namespace imaging
