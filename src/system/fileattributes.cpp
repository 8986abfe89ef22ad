/*
 * Classifies a path into the folder, regular-file or other code through stat, which follows
 * symbolic links.
 */
#include "system/fileattributes.h"

#include <sys/stat.h>

namespace os {

int fileAttributes(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return AttributeOther;
    if (S_ISDIR(info.st_mode))
        return AttributeDirectory;
    if (S_ISREG(info.st_mode))
        return AttributeFile;
    return AttributeOther;
}

} // namespace os
