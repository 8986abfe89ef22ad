#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The drives a user can pick: mounted file systems, each named by its mount point.
// A path's drive is the longest mount point that prefixes it; a drive's current
// folder is the folder last opened on it, at first its root.

namespace core {

class DriveTable {
public:
    explicit DriveTable(std::vector<std::string> roots);
    // The drives listed in a mount table in the format of /proc/self/mounts:
    // real file systems only, "/" always, sorted. Containers bind single files
    // (/etc/hosts...) from real file systems: isFolder, when given, keeps folders only.
    static DriveTable fromMountTable(const std::string &mounts,
                                     const std::function<bool(const std::string &)> &isFolder = {});

    const std::vector<std::string> &roots() const { return m_roots; }
    // Mount point of the drive the absolute path lies on, the longest root that holds
    // it once cleaned (see cleanPath); "" when none.
    std::string driveOf(const std::string &path) const;
    std::string currentFolder(const std::string &root) const;
    void setCurrentFolder(const std::string &folder);

private:
    std::vector<std::string> m_roots;
    std::map<std::string, std::string> m_current;
};

} // namespace core
