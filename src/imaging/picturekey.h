#pragma once

#include "core/filesystem.h"
#include "imaging/pixelsize.h"

#include <compare>
#include <string>

namespace imaging {

// A decoded picture is known by its file, the size it was decoded at and the
// file's stamp when its header was read, so that a changed file is never answered
// from an old decode.
struct PictureKey {
    std::string file;
    PixelSize size;
    core::FileStamp stamp;
    unsigned orientation = 0;   // as the picture is turned upright and on screen

    auto operator<=>(const PictureKey &) const = default;
};

// The key of a file as it is now; stamp.bytes stays -1 when the file cannot be looked at.
PictureKey pictureKey(const std::string &file, PixelSize size);

} // namespace imaging
