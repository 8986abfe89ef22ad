#include "system/folderfilelist.h"

#include "system/namecompare.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace os {

namespace {

// Most file systems tell the type in the directory entry; only links and
// unknown types cost a stat, so a big folder is listed without a stat per file.
bool isRegularFile(int folderFd, const dirent *entry)
{
    if (entry->d_type == DT_REG)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat info;
    if (fstatat(folderFd, entry->d_name, &info, 0) != 0)
        return false;
    return S_ISREG(info.st_mode);
}

} // namespace

bool FolderFileList::setPath(const std::string &folder)
{
    if (folder.empty())
        return false;
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return false;
    const int fd = dirfd(dir);
    std::vector<std::string> names;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (isRegularFile(fd, entry))
            names.emplace_back(entry->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), NameLess());
    m_names = std::move(names);
    m_path = folder;
    return true;
}

std::string FolderFileList::item(int index) const
{
    if (index < 0 || index >= count())
        return std::string();
    return m_names[std::size_t(index)];
}

} // namespace os
