#include "core/drivetable.h"

#include "core/folderpath.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace core {

namespace {

// File systems that hold a user's files. Pseudo systems (proc, sysfs, tmpfs,
// cgroup, devpts, squashfs images of packages...) are left out.
const std::set<std::string> &userFileSystems()
{
    static const std::set<std::string> types = {
        "ext2", "ext3", "ext4", "xfs", "btrfs", "jfs", "reiserfs", "f2fs", "nilfs2", "bcachefs",
        "vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "hfsplus", "apfs",
        "iso9660", "udf", "zfs",
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "virtiofs",
        "overlay",
    };
    return types;
}

bool within(const std::string &path, const std::string &tree)
{
    return path == tree || path.compare(0, tree.size() + 1, tree + "/") == 0;
}

// Trees of the system itself, never offered even when a real file system is mounted
// there; removable media that a desktop mounts under /run/media are the user's.
bool underSystemTree(const std::string &mountPoint)
{
    if (within(mountPoint, "/run/media"))
        return false;
    for (const char *tree : {"/proc", "/sys", "/dev", "/run"}) {
        if (within(mountPoint, tree))
            return true;
    }
    return false;
}

// The kernel writes blanks, tabs, newlines and backslashes of a mount point as \ooo.
std::string decodeOctalEscapes(const std::string &field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += char(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Drops a trailing "/" (except on the root) so that roots compare as the folder list writes paths.
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The mount points of user file systems named in a mount table.
std::vector<std::string> userMountPoints(const std::string &mounts)
{
    std::vector<std::string> points;
    std::istringstream lines(mounts);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        mountPoint = withoutTrailingSlash(decodeOctalEscapes(mountPoint));
        if (mountPoint.empty() || mountPoint.front() != '/')
            continue;
        if (!userFileSystems().count(type) || underSystemTree(mountPoint))
            continue;
        // An overlay is the root of a container; elsewhere it is some tool's private layer.
        if (type == "overlay" && mountPoint != "/")
            continue;
        points.push_back(mountPoint);
    }
    return points;
}

DriveTable sortedTable(std::vector<std::string> roots)
{
    roots.push_back("/");
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return DriveTable(std::move(roots));
}

} // namespace

DriveTable::DriveTable(std::vector<std::string> roots)
    : m_roots(std::move(roots))
{
}

DriveTable DriveTable::fromMountTable(const std::string &mounts,
                                      const std::function<bool(const std::string &)> &isFolder)
{
    std::vector<std::string> roots;
    for (std::string &point : userMountPoints(mounts)) {
        if (!isFolder || isFolder(point))
            roots.push_back(std::move(point));
    }
    return sortedTable(std::move(roots));
}

std::string DriveTable::driveOf(const std::string &unclean) const
{
    if (unclean.empty() || unclean.front() != '/')
        return std::string();
    // The folder such a path opens: "/media/usb/.." lies on the drive of "/media".
    const std::string path = cleanPath(unclean);
    std::string best;
    bool found = false;
    for (const std::string &root : m_roots) {
        const std::string r = withoutTrailingSlash(root);
        const bool prefixes = r == "/"
            || (path.compare(0, r.size(), r) == 0 && (path.size() == r.size() || path[r.size()] == '/'));
        if (prefixes && (!found || r.size() > withoutTrailingSlash(best).size())) {
            best = root;
            found = true;
        }
    }
    return best;
}

std::string DriveTable::currentFolder(const std::string &root) const
{
    const auto it = m_current.find(root);
    if (it != m_current.end())
        return it->second;
    if (std::find(m_roots.begin(), m_roots.end(), root) != m_roots.end())
        return root;
    return std::string();
}

void DriveTable::setCurrentFolder(const std::string &folder)
{
    const std::string root = driveOf(folder);
    if (!root.empty())
        m_current[root] = folder;
}

} // namespace core
