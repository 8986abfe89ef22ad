#include "system/trash.h"

#include "core/folderpath.h"
#include "system/constants.h"
#include "system/configfolder.h"
#include "system/descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace os {

namespace {

constexpr mode_t UserOnlyFolder = 0700;
constexpr mode_t InfoFileMode = 0600;
constexpr std::string_view InfoSuffix = ".trashinfo";

std::error_code lastError()
{
    return std::error_code(errno, std::generic_category());
}

class RefusalCategory : public std::error_category {
public:
    const char *name() const noexcept override { return "trash"; }
    std::string message(int reason) const override
    {
        switch (TrashRefused(reason)) {
        case TrashRefused::NoTrash:
            return "no trash can be used on this file system";
        case TrashRefused::PlaceTaken:
            return "another file has its place now";
        case TrashRefused::FolderGone:
            return "its folder is gone";
        }
        return "refused";
    }
};

// A folder of the user's own that no link stands in for.
bool ownRealFolder(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Made for the user alone when missing.
bool ownFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), UserOnlyFolder) != 0 && errno != EEXIST)
        return false;
    return ownRealFolder(path);
}

// The trash at the top of a file system: the user's folder in the .Trash the
// administrator made, when that is a real sticky folder, else the user's .Trash-<uid>;
// "" when neither can be had.
std::string topTrash(const std::string &top)
{
    const std::string uid = std::to_string(::geteuid());
    const std::string shared = core::fullNameIn(top, ".Trash");
    struct stat st {};
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const std::string own = core::fullNameIn(shared, uid);
        if (ownFolder(own))
            return own;
    }
    const std::string own = core::fullNameIn(top, ".Trash-" + uid);
    return ownFolder(own) ? own : "";
}

std::string localTimeText(std::time_t time)
{
    std::tm local {};
    char text[32];
    if (!::localtime_r(&time, &local) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        return "";
    return text;
}

// The n-th name tried for a file in the trash: the name itself, then a number before
// its extension, so that the file still opens as what it is.
std::string candidateName(const std::string &name, int n)
{
    if (n == 1)
        return name;
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return name + "." + std::to_string(n);
    return name.substr(0, dot) + "." + std::to_string(n) + name.substr(dot);
}

// Never over another file. A file system without the no-replace rename takes a new
// link and the removal of the old name, which fails the same way on a taken name.
int renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::link(from.c_str(), to.c_str()) != 0)
        return -1;
    return ::unlink(from.c_str());
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data.remove_prefix(std::size_t(put));
    }
    return true;
}

// Information files whose file never came, from a move killed between the two steps,
// once no move could still be on its way.
void removeOrphans(const std::string &files, const std::string &info, std::time_t now)
{
    DIR *dir = ::opendir(info.c_str());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() <= InfoSuffix.size() || name.substr(name.size() - InfoSuffix.size()) != InfoSuffix)
            continue;
        struct stat st {};
        const std::string file = core::fullNameIn(files, name.substr(0, name.size() - InfoSuffix.size()));
        if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT
            && ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode) && st.st_mtime + TrashOrphanAge <= now)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

bool unreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
           || std::string_view("-_.!~*'()/").find(char(byte)) != std::string_view::npos;
}

} // namespace

std::error_code make_error_code(TrashRefused reason)
{
    static const RefusalCategory category;
    return std::error_code(int(reason), category);
}

std::string homeTrashFolder()
{
    const std::string data = userDataFolder();
    return data.empty() ? "" : data + "/Trash";
}

std::string percentEncodedPath(const std::string &path)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (unreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xF];
        }
    }
    return encoded;
}

Trash::Trash(std::string homeTrash, core::DriveTable drives, Clock now)
    : m_homeTrash(std::move(homeTrash)), m_drives(std::move(drives)), m_now(std::move(now))
{
}

std::error_code Trash::moveToTrash(const std::string &path, TrashedFile &trashed) const
{
    struct stat st {};
    if (path.empty() || path.front() != '/' || core::namePart(path).empty())
        return std::make_error_code(std::errc::invalid_argument);
    if (::lstat(path.c_str(), &st) != 0)
        return lastError();
    const std::string top = m_drives.driveOf(path);
    if (top.empty())
        return TrashRefused::NoTrash;

    // The home trash records the whole path; a trash at the top of a file system the
    // path from that top, so that the medium can be mounted elsewhere.
    std::string trash;
    std::string recorded;
    if (!m_homeTrash.empty() && m_drives.driveOf(m_homeTrash) == top) {
        if (!makeFolders(m_homeTrash))
            return TrashRefused::NoTrash;
        trash = m_homeTrash;
        recorded = path;
    } else {
        trash = topTrash(top);
        recorded = path.substr(top == "/" ? 1 : top.size() + 1);
    }
    if (trash.empty())
        return TrashRefused::NoTrash;
    const std::string files = core::fullNameIn(trash, "files");
    const std::string info = core::fullNameIn(trash, "info");
    if (!ownFolder(files) || !ownFolder(info))
        return TrashRefused::NoTrash;

    const std::time_t now = m_now();
    removeOrphans(files, info, now);
    const std::string content = "[Trash Info]\nPath=" + percentEncodedPath(recorded)
                                + "\nDeletionDate=" + localTimeText(now) + "\n";
    for (int n = 1; n <= TrashNameAttempts; ++n) {
        const std::string name = candidateName(core::namePart(path), n);
        const std::string file = core::fullNameIn(files, name);
        if (::lstat(file.c_str(), &st) == 0)
            continue;
        // The information file is made first and claims the name.
        const std::string infoFile = core::fullNameIn(info, name + std::string(InfoSuffix));
        const Descriptor fd(::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, InfoFileMode));
        if (fd.get() < 0 && errno == EEXIST)
            continue;
        if (fd.get() < 0)
            return lastError();
        if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0) {
            const std::error_code error = lastError();
            ::unlink(infoFile.c_str());
            return error;
        }
        if (renameNoReplace(path, file) != 0) {
            const int failure = errno;
            ::unlink(infoFile.c_str());
            if (failure == EEXIST)
                continue;
            return std::error_code(failure, std::generic_category());
        }
        trashed = {path, file, infoFile};
        return {};
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code Trash::restore(const TrashedFile &trashed) const
{
    struct stat st {};
    if (::stat(core::folderPart(trashed.original).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return TrashRefused::FolderGone;
    if (renameNoReplace(trashed.file, trashed.original) != 0)
        return errno == EEXIST ? std::error_code(TrashRefused::PlaceTaken) : lastError();
    if (::unlink(trashed.info.c_str()) != 0 && errno != ENOENT)
        return lastError();
    return {};
}

} // namespace os
