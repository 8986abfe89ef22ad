#pragma once

#include "core/filesystem.h"
#include "core/pictureformat.h"

#include <string>

namespace core {

// Why a picture cannot be shown.
enum class PictureFault {
    None,
    Unreadable,   // the file cannot be opened or read
    Damaged,      // not a picture of one of the formats, or damaged
    TooLarge,     // its decode would need more memory than this machine gives a picture
};

// What is known of a picture file after reading its header: enough to decode it
// later at any size, on any thread. The decoding box reads it; the picture boxes
// of the same window system draw from it.
struct PictureSource {
    // How the stored pixels are turned upright, as the file's orientation tag
    // says: a mirror left to right, a flip top to bottom, then a quarter turn
    // clockwise, each when its bit is set.
    enum Orientation : unsigned { Mirror = 1, Flip = 2, QuarterTurn = 4 };

    std::string file;
    // The file as it was when its header was read, from the descriptor the header was
    // read through: the decodes and their cache know the picture by it.
    FileStamp stamp;
    int width = 0;        // upright pixels, after the orientation
    int height = 0;
    PictureFormat format = PictureFormat::Bmp;
    unsigned orientation = 0;
    // Quarter turns clockwise on screen, joined into the orientation and the size above;
    // a picture turned so is the user's view of it, not the file's.
    int quarterTurns = 0;
    int imageIndex = 0;   // which image of an icon file
    // Memory its decode holds at most beside the picture it makes, in bytes: the
    // stored picture as the toolkit reads it whole, or a progressive JPEG's coefficients.
    long long workBytes = 0;
    PictureFault fault = PictureFault::None;   // why a header that was read gave no picture

    bool isNull() const { return file.empty() || width <= 0 || height <= 0; }
    bool operator==(const PictureSource &other) const = default;
};

} // namespace core
