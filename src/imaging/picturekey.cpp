/*
 * Keys a file at a size by its present stamp; orientation stays 0.
 */
#include "imaging/picturekey.h"

#include "system/systemfilesystem.h"

namespace imaging {

PictureKey pictureKey(const std::string &file, PixelSize size)
{
    return {file, size, os::SystemFileSystem().stamp(file)};
}

} // namespace imaging
