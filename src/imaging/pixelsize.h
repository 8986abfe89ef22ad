#pragma once

#include <compare>

namespace imaging {

// A size in pixels, as the decode plan and the cache know a picture by; the toolkit's
// sizes are turned into it where a request is made (picturedecode.h).
struct PixelSize {
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    auto operator<=>(const PixelSize &) const = default;
};

} // namespace imaging
