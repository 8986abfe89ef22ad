#pragma once

#include <optional>

namespace imaging {

// What the header of a format decoded in the helper process says: the picture as it
// is stored, how it is turned upright (PictureSource::Orientation), and the fewest
// bytes a file can hold those pixels in (0 where the format's coding sets no bound).
struct StoredHeader {
    int width = 0;
    int height = 0;
    unsigned orientation = 0;
    long long leastFileBytes = 0;

    bool operator==(const StoredHeader &) const = default;
};

} // namespace imaging
