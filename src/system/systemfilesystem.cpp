/*
 * Answers file system questions with stat: a path's kind, and a stamp of size, change times,
 * device and inode that lets callers tell whether a file changed. Name order is handed to
 * compareNames.
 */
#include "system/systemfilesystem.h"

#include "system/namecompare.h"

#include <sys/stat.h>

namespace os {

namespace {

long long nanoseconds(const timespec &time)
{
    constexpr long long NsPerSecond = 1000000000LL;
    // tv_sec 2 and tv_nsec 5 give 2000000005.
    return (long long)time.tv_sec * NsPerSecond + time.tv_nsec;
}

core::FileStamp stampOf(const struct stat &info)
{
    return {(long long)info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim),
            std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
}

} // namespace

int SystemFileSystem::attributes(const std::string &path) const
{
    struct stat info {};
    // stat follows links, so a link to a folder counts as a folder; any failure, missing or
    // forbidden, reads as AttributeOther.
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
    struct stat info {};
    // A failed stat gives a default FileStamp rather than an error.
    return ::stat(path.c_str(), &info) == 0 ? stampOf(info) : core::FileStamp();
}

core::FileStamp descriptorStamp(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? stampOf(info) : core::FileStamp();
}

int SystemFileSystem::compareNames(const std::string &a, const std::string &b) const
{
    return os::compareNames(a, b);
}

} // namespace os
