#include "system/folderreading.h"

#include "system/constants.h"
#include "system/namecompare.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

namespace os {

namespace {

using Clock = std::chrono::steady_clock;

// What identifies a folder's contents as they were read.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    long long modifiedNs = 0;

    bool operator==(const Stamp &) const = default;
};

std::optional<Stamp> stampOf(const std::string &folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0)
        return std::nullopt;
    return Stamp{info.st_dev, info.st_ino,
                 (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec};
}

struct Kept {
    std::string folder;
    Stamp stamp;
    Clock::time_point readAt;
    std::shared_ptr<const FolderReading> reading;
};

std::mutex keptMutex;
std::optional<Kept> kept;

std::shared_ptr<FolderReading> readAfresh(const std::string &folder)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return nullptr;
    const int fd = dirfd(dir);
    auto reading = std::make_shared<FolderReading>();
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            errno = 0;
            continue;
        }
        // Most file systems tell the type in the entry, so a big folder is read
        // without a look at each file; links and unknown types are followed.
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info;
            type = fstatat(fd, entry->d_name, &info, 0) != 0 ? DT_UNKNOWN
                 : S_ISREG(info.st_mode)                     ? DT_REG
                 : S_ISDIR(info.st_mode)                     ? DT_DIR
                                                             : DT_UNKNOWN;
        }
        if (type == DT_REG)
            reading->files.emplace_back(entry->d_name);
        else if (type == DT_DIR)
            reading->folders.emplace_back(entry->d_name);
        errno = 0;
    }
    const bool complete = errno == 0;
    closedir(dir);
    if (!complete)
        return nullptr;
    sortNames(reading->files);
    sortNames(reading->folders);
    return reading;
}

} // namespace

std::shared_ptr<const FolderReading> readFolder(const std::string &folder)
{
    const std::optional<Stamp> before = stampOf(folder);
    {
        std::lock_guard<std::mutex> lock(keptMutex);
        std::optional<Kept> last = std::exchange(kept, std::nullopt);
        if (last && before && last->folder == folder && last->stamp == *before
            && Clock::now() - last->readAt < FolderReadingKeptFor)
            return last->reading;
    }
    std::shared_ptr<const FolderReading> reading = readAfresh(folder);
    // A folder changed while it was read is not kept: its stamp may be older than what was read.
    if (reading && before && stampOf(folder) == before) {
        std::lock_guard<std::mutex> lock(keptMutex);
        kept = Kept{folder, *before, Clock::now(), reading};
    }
    return reading;
}

} // namespace os
