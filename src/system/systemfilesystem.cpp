#include "system/systemfilesystem.h"

#include "system/namecompare.h"

#include <sys/stat.h>

namespace os {

namespace {

long long nanoseconds(const timespec &time)
{
    constexpr long long NsPerSecond = 1000000000LL;
    return (long long)time.tv_sec * NsPerSecond + time.tv_nsec;
}

} // namespace

int SystemFileSystem::attributes(const std::string &path) const
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return core::AttributeOther;
    if (S_ISDIR(info.st_mode))
        return core::AttributeDirectory;
    if (S_ISREG(info.st_mode))
        return core::AttributeFile;
    return core::AttributeOther;
}

core::FileStamp SystemFileSystem::stamp(const std::string &path) const
{
    core::FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        stamp.bytes = (long long)info.st_size;
        stamp.modifiedNs = nanoseconds(info.st_mtim);
        stamp.changedNs = nanoseconds(info.st_ctim);
        stamp.device = std::uint64_t(info.st_dev);
        stamp.inode = std::uint64_t(info.st_ino);
    }
    return stamp;
}

int SystemFileSystem::compareNames(const std::string &a, const std::string &b) const
{
    return os::compareNames(a, b);
}

} // namespace os
