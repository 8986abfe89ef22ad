#include "imaging/picturekey.h"

#include <sys/stat.h>

namespace imaging {

namespace {

long long nanoseconds(const timespec &time)
{
    constexpr long long NsPerSecond = 1000000000LL;
    return (long long)time.tv_sec * NsPerSecond + time.tv_nsec;
}

} // namespace

PictureKey pictureKey(const std::string &file, QSize size)
{
    PictureKey key;
    key.file = file;
    key.size = size;
    struct stat info;
    if (::stat(file.c_str(), &info) == 0) {
        key.bytes = (long long)info.st_size;
        key.modifiedNs = nanoseconds(info.st_mtim);
        key.changedNs = nanoseconds(info.st_ctim);
        key.device = std::uint64_t(info.st_dev);
        key.inode = std::uint64_t(info.st_ino);
    }
    return key;
}

} // namespace imaging
