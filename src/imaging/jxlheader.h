#pragma once

#include "imaging/storedheader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// Whether the bytes begin as a JPEG XL file does: a bare codestream or its container.
bool jxlSignature(std::span<const std::uint8_t> head);

// A JPEG XL picture's size from its codestream's size header and its orientation from
// the image metadata that follows, in a bare codestream or the container's first
// codestream box. None when the codestream is missing or cut short.
std::optional<StoredHeader> jxlHeader(std::span<const std::uint8_t> file);

} // namespace imaging
