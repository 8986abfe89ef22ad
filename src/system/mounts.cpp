/*
 * Reads all of /proc/self/mounts into a string and hands it to DriveTable::fromMountTable. Its
 * test asks whether a mount point's attributes are exactly AttributeDirectory.
 */
#include "system/mounts.h"

#include "system/systemfilesystem.h"

#include <fstream>
#include <sstream>

namespace os {

core::DriveTable systemDrives()
{
    std::ifstream file("/proc/self/mounts");
    std::stringstream text;
    text << file.rdbuf();
    return core::DriveTable::fromMountTable(text.str(), [](const std::string &point) {
        return SystemFileSystem().attributes(point) == core::AttributeDirectory;
    });
}

} // namespace os
