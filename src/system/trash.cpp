#include "system/trash.h"

#include "core/folderpath.h"
#include "system/configfolder.h"
#include "system/constants.h"
#include "system/fullio.h"
#include "system/syserror.h"
#include "system/trustedfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace os {

namespace {

constexpr mode_t UserOnlyFolder = 0700;
constexpr mode_t InfoFileMode = 0600;
constexpr std::string_view InfoSuffix = ".trashinfo";
constexpr std::size_t MaxNameBytes = NAME_MAX;
// The longest name a file in the trash may have: its information file adds the suffix.
constexpr std::size_t MaxTrashNameBytes = MaxNameBytes - InfoSuffix.size();
// An extension kept when a name is shortened; a longer "extension" is part of the name.
constexpr std::size_t MaxKeptExtensionBytes = 16;
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

const char *refusalMessage(int reason)
{
    switch (TrashRefused(reason)) {
    case TrashRefused::NoTrash: return "no trash can be used on this file system";
    case TrashRefused::PlaceTaken: return "another file has its place now";
    case TrashRefused::FolderGone: return "its folder is gone";
    case TrashRefused::AlreadyInTrash: return "it is already in the trash";
    case TrashRefused::NotInTrash: return "it is no longer in the trash";
    case TrashRefused::NotTheSame: return "another file lies in the trash in its place";
    }
    return "refused";
}

bool ownFolder(int fd)
{
    struct stat st {};
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The folder called name in the folder at, made for the user alone when missing, and
// the user's own: no link stands in for it.
Descriptor ownFolderIn(int at, const char *name)
{
    if (::mkdirat(at, name, UserOnlyFolder) != 0 && errno != EEXIST)
        return Descriptor();
    Descriptor folder(::openat(at, name, FolderFlags));
    return ownFolder(folder.get()) ? std::move(folder) : Descriptor();
}

bool openFilesAndInfo(int trash, TrashFolders &folders)
{
    folders.files = ownFolderIn(trash, "files");
    folders.info = ownFolderIn(trash, "info");
    return folders.files.valid() && folders.info.valid();
}

// The trash at the top of a file system: the user's folder in the .Trash that the
// administrator or the file system's owner made, when that is a real sticky folder,
// else the user's .Trash-<uid>; an invalid descriptor when neither can be had. path
// receives where it is.
Descriptor topTrash(const std::string &top, std::string &path)
{
    const Descriptor topFolder(::open(top.c_str(), FolderFlags));
    struct stat topInfo {};
    if (::fstat(topFolder.get(), &topInfo) != 0)
        return Descriptor();
    const std::string uid = std::to_string(::geteuid());
    const Descriptor shared(::openat(topFolder.get(), ".Trash", FolderFlags));
    struct stat st {};
    if (::fstat(shared.get(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)
        && (st.st_uid == 0 || st.st_uid == topInfo.st_uid)) {
        if (Descriptor own = ownFolderIn(shared.get(), uid.c_str()); own.valid()) {
            path = core::fullNameIn(core::fullNameIn(top, ".Trash"), uid);
            return own;
        }
    }
    path = core::fullNameIn(top, ".Trash-" + uid);
    return ownFolderIn(topFolder.get(), (".Trash-" + uid).c_str());
}

std::string localTimeText(std::time_t time)
{
    std::tm local {};
    char text[32];
    if (!::localtime_r(&time, &local) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        return "";
    return text;
}

// At most size bytes of text, never ending inside a UTF-8 sequence.
std::string_view cutAt(std::string_view text, std::size_t size)
{
    if (text.size() <= size)
        return text;
    while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
        --size;
    return text.substr(0, size);
}

// Never over another file. A file system without the no-replace rename takes a new
// link and the removal of the old name, which fails the same way on a taken name.
int renameNoReplace(int fromFolder, const std::string &from, int toFolder, const std::string &to)
{
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0)
        return -1;
    return ::unlinkat(fromFolder, from.c_str(), 0);
}

bool unreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
           || std::string_view("-_.!~*'()/").find(char(byte)) != std::string_view::npos;
}

// The folder of a trashed entry, when it is still the folder the move used.
Descriptor sameFolder(const std::string &entry, const FileIdentity &identity)
{
    std::error_code error;
    Descriptor folder = openTrustedFolder(core::folderPart(entry), false, error);
    return folder.valid() && identityAt(folder.get(), "") == identity ? std::move(folder) : Descriptor();
}

// The path with its folder's links resolved, so that the walk up to its file system's
// top and the path recorded from there follow the folders themselves.
std::optional<std::string> realFolder(const std::string &folder)
{
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

// The nearest folder at or above path that exists, with its links resolved.
std::optional<std::string> nearestRealFolder(std::string path)
{
    while (!path.empty()) {
        if (std::optional<std::string> real = realFolder(path))
            return real;
        if (path == "/")
            break;
        path = core::folderPart(path);
    }
    return std::nullopt;
}

} // namespace

std::error_code make_error_code(TrashRefused reason)
{
    static const RefusalCategory category("trash", refusalMessage);
    return std::error_code(int(reason), category);
}

std::optional<FileIdentity> identityAt(int at, const std::string &name)
{
    struct statx st {};
    const int flags = AT_SYMLINK_NOFOLLOW | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(at, name.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;
    const auto ns = [](const statx_timestamp &t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    // A folder's size and time change with every entry made or removed in it.
    const bool folder = S_ISDIR(st.stx_mode);
    return FileIdentity{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino, st.stx_uid,
                        mode_t(st.stx_mode & S_IFMT), folder ? 0 : std::int64_t(st.stx_size),
                        (st.stx_mask & STATX_BTIME) ? ns(st.stx_btime) : 0, folder ? 0 : ns(st.stx_mtime)};
}

std::optional<dev_t> folderDevice(const std::string &folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return st.st_dev;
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

std::string trashName(const std::string &name, int n)
{
    const std::size_t dot = name.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && dot != 0 && name.size() - dot <= MaxKeptExtensionBytes;
    const std::string_view stem = std::string_view(name).substr(0, hasExtension ? dot : name.size());
    const std::string_view extension = std::string_view(name).substr(stem.size());
    const std::string number = n == 1 ? "" : "." + std::to_string(n);
    const std::size_t room = MaxTrashNameBytes - number.size() - extension.size();
    return std::string(cutAt(stem, room)) + number + std::string(extension);
}

Trash::Trash(std::string homeTrash, DeviceLookup devices, Clock now)
    : m_homeTrash(std::move(homeTrash)), m_devices(std::move(devices)), m_now(std::move(now))
{
}

// A folder called "files" in a trash: the home trash, a .Trash-<uid>, or a folder in a .Trash.
bool Trash::inTrash(const std::string &folder) const
{
    if (core::namePart(folder) != "files")
        return false;
    const std::string trash = core::folderPart(folder);
    const std::string trashName = core::namePart(trash);
    struct stat here {};
    struct stat home {};
    return trashName.rfind(".Trash-", 0) == 0 || core::namePart(core::folderPart(trash)) == ".Trash"
           || (!m_homeTrash.empty() && ::stat(trash.c_str(), &here) == 0 && ::stat(m_homeTrash.c_str(), &home) == 0
               && here.st_dev == home.st_dev && here.st_ino == home.st_ino);
}

// The trash for a file in folder, on the file system device: the home trash, which
// records the whole path, when that is on the same file system, else the trash at the
// top of the file's file system, which records the path from that top, so that the
// medium can be mounted elsewhere.
std::error_code Trash::openTrash(const std::string &folder, dev_t device, TrashFolders &trash,
                                 std::string &where, std::string &recorded) const
{
    if (!m_homeTrash.empty()) {
        const std::optional<std::string> homeFolder = nearestRealFolder(m_homeTrash);
        const std::optional<dev_t> homeDevice = homeFolder ? m_devices(*homeFolder) : std::nullopt;
        if (homeDevice == device) {
            std::error_code error;
            const Descriptor home = openTrustedFolder(m_homeTrash, true, error);
            if (!ownFolder(home.get()) || !openFilesAndInfo(home.get(), trash))
                return TrashRefused::NoTrash;
            where = m_homeTrash;
            recorded = core::fullNameIn(folder, recorded);
            return {};
        }
    }
    // The top is the highest folder on the same file system.
    std::string top = folder;
    while (top != "/") {
        const std::string parent = core::folderPart(top);
        const std::optional<dev_t> parentDevice = m_devices(parent);
        if (!parentDevice)
            return TrashRefused::NoTrash;
        if (*parentDevice != device)
            break;
        top = parent;
    }
    const Descriptor topFolder = topTrash(top, where);
    if (!topFolder.valid() || !openFilesAndInfo(topFolder.get(), trash))
        return TrashRefused::NoTrash;
    const std::string fromTop = folder == top ? "" : folder.substr(top == "/" ? 1 : top.size() + 1);
    recorded = fromTop.empty() ? recorded : fromTop + "/" + recorded;
    return {};
}

std::error_code Trash::moveToTrash(const std::string &path, TrashedFile &trashed, TrashFolders *used) const
{
    const std::string name = core::namePart(path);
    if (path.empty() || path.front() != '/' || name.empty() || name == "." || name == "..")
        return std::make_error_code(std::errc::invalid_argument);
    const std::optional<std::string> folder = realFolder(core::folderPart(path));
    if (!folder)
        return lastError();
    const Descriptor origin(::open(folder->c_str(), FolderFlags));
    struct stat st {};
    if (!origin.valid() || ::fstatat(origin.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return lastError();
    if (inTrash(*folder))
        return TrashRefused::AlreadyInTrash;
    const std::optional<dev_t> device = m_devices(*folder);
    if (!device)
        return TrashRefused::NoTrash;

    TrashFolders trash;
    std::string where;
    std::string recorded = name;
    if (std::error_code error = openTrash(*folder, *device, trash, where, recorded))
        return error;

    const std::time_t now = m_now();
    const std::string content = "[Trash Info]\nPath=" + percentEncodedPath(recorded)
                                + "\nDeletionDate=" + localTimeText(now) + "\n";
    for (int n = 1; n <= TrashNameAttempts; ++n) {
        const std::string candidate = trashName(name, n);
        if (::fstatat(trash.files.get(), candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        // The information file is made first and claims the name.
        const std::string infoName = candidate + std::string(InfoSuffix);
        const Descriptor fd(::openat(trash.info.get(), infoName.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, InfoFileMode));
        if (!fd.valid() && errno == EEXIST)
            continue;
        if (!fd.valid())
            return lastError();
        std::error_code error = writeAll(fd.get(), content);
        if (!error && ::fsync(fd.get()) != 0)
            error = lastError();
        if (error) {
            ::unlinkat(trash.info.get(), infoName.c_str(), 0);
            return error;
        }
        if (renameNoReplace(origin.get(), name, trash.files.get(), candidate) != 0) {
            const int failure = errno;
            ::unlinkat(trash.info.get(), infoName.c_str(), 0);
            if (failure == EEXIST)
                continue;
            return errorOf(failure);
        }
        const std::optional<FileIdentity> moved = identityAt(trash.files.get(), candidate);
        const std::optional<FileIdentity> files = identityAt(trash.files.get(), "");
        const std::optional<FileIdentity> info = identityAt(trash.info.get(), "");
        trashed = {path,
                   core::fullNameIn(core::fullNameIn(where, "files"), candidate),
                   core::fullNameIn(core::fullNameIn(where, "info"), infoName),
                   now,
                   moved.value_or(FileIdentity{}),
                   files.value_or(FileIdentity{}),
                   info.value_or(FileIdentity{})};
        if (used)
            *used = std::move(trash);
        return {};
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code Trash::restore(const TrashedFile &trashed) const
{
    const Descriptor files = sameFolder(trashed.file, trashed.filesFolder);
    const std::string name = core::namePart(trashed.file);
    const std::optional<FileIdentity> lying = files.valid() ? identityAt(files.get(), name) : std::nullopt;
    if (!lying)
        return TrashRefused::NotInTrash;
    if (*lying != trashed.moved)
        return TrashRefused::NotTheSame;

    std::error_code error;
    const Descriptor origin = openTrustedFolder(core::folderPart(trashed.original), false, error);
    if (!origin.valid())
        return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory
                   ? std::error_code(TrashRefused::FolderGone)
                   : error;
    if (renameNoReplace(files.get(), name, origin.get(), core::namePart(trashed.original)) != 0)
        return errno == EEXIST ? std::error_code(TrashRefused::PlaceTaken) : lastError();
    const Descriptor info = sameFolder(trashed.info, trashed.infoFolder);
    if (info.valid() && ::unlinkat(info.get(), core::namePart(trashed.info).c_str(), 0) != 0 && errno != ENOENT)
        return lastError();
    return {};
}

void removeOrphans(const TrashFolders &trash, std::time_t now, const std::atomic<bool> *stop)
{
    const int readable = ::openat(trash.info.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = readable >= 0 ? ::fdopendir(readable) : nullptr;
    if (!dir) {
        if (readable >= 0)
            ::close(readable);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        const std::string_view name = entry->d_name;
        if (name.size() <= InfoSuffix.size() || name.substr(name.size() - InfoSuffix.size()) != InfoSuffix)
            continue;
        struct stat st {};
        const std::string file(name.substr(0, name.size() - InfoSuffix.size()));
        if (::fstatat(trash.files.get(), file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT
            && ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode) && st.st_mtime + TrashOrphanAge <= now)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace os
