#pragma once

#include "decodehelper/protocol.h"

#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

// A helper's answer as the viewer may use it: where its pixels and profile lie in the
// memory file, and what their colours are measured in.
struct HelperAnswer {
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    bool opaque = false;
    decodehelper::Colour colour = decodehelper::Colour::Srgb;
    std::uint32_t primaries = 0;
    std::uint64_t pixelBytes = 0;   // from the memory file's start, 4 a pixel
    std::uint64_t iccBytes = 0;     // right after the pixels
};

// The answer in message, checked against what was asked and the memory file's size:
// one whole Reply that says Decoded, for the very size the header claimed, with flags
// of known values, and pixels and profile inside the memory file. None otherwise: the
// helper's data is taken for damaged.
std::optional<HelperAnswer> checkedAnswer(std::span<const std::uint8_t> message,
                                          const decodehelper::Request &request, std::uint64_t memoryFileBytes);

} // namespace imaging
