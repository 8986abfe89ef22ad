/*
 * Opens a folder one path component at a time from the root or the working folder, each with
 * O_NOFOLLOW, so no symbolic link is followed unchecked. A link met on the way is followed only
 * when trustedLink accepts its owner; its target's components go in front of those still left, and
 * MaxLinkHops bounds how many links are followed. With make, a missing component is created with
 * mode 0700.
 */
#include "system/trustedfolder.h"

#include "system/constants.h"
#include "system/filereplace.h"
#include "system/syserror.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace os {

namespace {

constexpr mode_t UserOnlyFolder = 0700;
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Splits on '/' and drops empty parts, so "a//b/" gives "a" and "b"; atFront puts a link's target
// ahead of the components still to walk.
void appendComponents(std::deque<std::string> &to, const std::string &path, bool atFront)
{
    std::deque<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (atFront)
        to.insert(to.begin(), parts.begin(), parts.end());
    else
        to.insert(to.end(), parts.begin(), parts.end());
}

} // namespace

bool trustedLink(const struct stat &link)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

Descriptor openTrustedFolder(const std::string &path, bool make, std::error_code &error)
{
    error.clear();
    // A leading '/' starts the walk at the root, anything else at the working folder; an empty
    // path returns that start folder.
    Descriptor at(::open(path.rfind('/', 0) == 0 ? "/" : ".", FolderFlags));
    std::deque<std::string> left;
    appendComponents(left, path, false);
    int hops = 0;
    while (at.get() >= 0 && !left.empty()) {
        const std::string name = left.front();
        left.pop_front();
        if (name == ".")
            continue;
        int fd = ::openat(at.get(), name.c_str(), FolderFlags);
        // ".." is never created; a missing one fails below as ENOENT.
        if (fd < 0 && errno == ENOENT && make && name != "..") {
            if (::mkdirat(at.get(), name.c_str(), UserOnlyFolder) != 0 && errno != EEXIST) {
                error = lastError();
                return Descriptor(-1);
            }
            fd = ::openat(at.get(), name.c_str(), FolderFlags);
        }
        if (fd >= 0) {
            at = Descriptor(fd);
            continue;
        }
        const int failure = errno;
        struct stat st {};
        // With O_NOFOLLOW a link shows up only as ENOTDIR or ELOOP; any other failure, or an entry
        // that is not a link, is returned as it is.
        if ((failure != ENOTDIR && failure != ELOOP)
            || ::fstatat(at.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) {
            error = errorOf(failure);
            return Descriptor(-1);
        }
        if (!trustedLink(st)) {
            error = WriteRefused::LinkOfAnotherUser;
            return Descriptor(-1);
        }
        if (++hops > MaxLinkHops) {
            error = errorOf(ELOOP);
            return Descriptor(-1);
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlinkat(at.get(), name.c_str(), target.data(), target.size());
        // A result that fills the whole buffer may be cut short, so it counts as too long.
        if (size <= 0 || std::size_t(size) == target.size()) {
            error = size < 0 ? lastError() : errorOf(ENAMETOOLONG);
            return Descriptor(-1);
        }
        target.resize(std::size_t(size));
        // A relative target resolves from the link's own folder, which at still holds.
        if (target.front() == '/')
            at = Descriptor(::open("/", FolderFlags));
        appendComponents(left, target, true);
    }
    if (at.get() < 0)
        error = lastError();
    return at;
}

} // namespace os
