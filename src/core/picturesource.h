#pragma once

#include "core/pictureformat.h"

#include <string>

namespace core {

// What is known of a picture file after reading its header: enough to decode it
// later at any size, on any thread. The decoding box reads it; the picture boxes
// of the same window system draw from it.
struct PictureSource {
    // How the stored pixels are turned upright, as the file's orientation tag
    // says: a mirror left to right, a flip top to bottom, then a quarter turn
    // clockwise, each when its bit is set.
    enum Orientation : unsigned { Mirror = 1, Flip = 2, QuarterTurn = 4 };

    std::string file;
    int width = 0;        // upright pixels, after the orientation
    int height = 0;
    PictureFormat format = PictureFormat::Bmp;
    unsigned orientation = 0;
    int imageIndex = 0;   // which image of an icon file

    bool isNull() const { return file.empty() || width <= 0 || height <= 0; }
    bool operator==(const PictureSource &other) const = default;
};

} // namespace core
