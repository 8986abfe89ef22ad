#include "imaging/picturekey.h"

#include "system/systemfilesystem.h"

namespace imaging {

PictureKey pictureKey(const std::string &file, QSize size)
{
    const core::FileStamp stamp = os::SystemFileSystem().stamp(file);
    return {file, size, stamp.bytes, stamp.modifiedNs, stamp.changedNs, stamp.device, stamp.inode};
}

} // namespace imaging
