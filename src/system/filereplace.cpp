#include "system/filereplace.h"

#include "core/folderpath.h"
#include "system/constants.h"
#include "system/exitsignalhold.h"
#include "system/fullio.h"
#include "system/syserror.h"
#include "system/trustedfolder.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace os {

namespace {

constexpr std::size_t MaxPidDigits = 7;   // the kernel's largest process id is 4194304

const char *refusalMessage(int reason)
{
    switch (WriteRefused(reason)) {
    case WriteRefused::LinkOfAnotherUser:
        return "a symbolic link that another user made is not followed";
    case WriteRefused::FileOfAnotherUser:
        return "the file belongs to another user and is left as it is";
    }
    return "refused";
}

// The folder a file is in; a bare name is in the working folder.
std::string folderOf(const std::string &path)
{
    const std::string folder = core::folderPart(path);
    return folder.empty() ? "." : folder;
}

bool ownedByUser(const struct stat &st)
{
    return st.st_uid == ::geteuid();
}

// Whether a failure to create or fill the temporary file means that the folder
// cannot take it, so that only a write in place is left.
bool folderRefuses(const std::error_code &error)
{
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted
           || error == std::errc::read_only_file_system;
}

// The file a path names once its symbolic links are followed; the links stay.
std::error_code followLinks(std::string &path)
{
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {};
        if (!trustedLink(st))
            return WriteRefused::LinkOfAnotherUser;
        std::string target(PATH_MAX, '\0');
        const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
        if (size < 0)
            return lastError();
        if (std::size_t(size) == target.size())
            return errorOf(ENAMETOOLONG);
        target.resize(std::size_t(size));
        if (!target.empty() && target.front() == '/') {
            path = target;
        } else {
            const std::size_t slash = path.find_last_of('/');
            path = slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        }
    }
    return errorOf(ELOOP);
}

// Temporary names: ".<file name>.<process id>.<serial>.tmp".
constexpr std::string_view TempSuffix = ".tmp";

std::string tempPrefix(const std::string &fileName)
{
    return "." + fileName + ".";
}

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made a temporary file of this file, by its name; 0 for other names.
pid_t ownerOfTemp(std::string_view name, const std::string &prefix)
{
    if (name.size() <= prefix.size() + TempSuffix.size() || name.substr(0, prefix.size()) != prefix
        || name.substr(name.size() - TempSuffix.size()) != TempSuffix)
        return 0;
    const std::string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - TempSuffix.size());
    const std::size_t dot = middle.find('.');
    const std::string_view pid = middle.substr(0, dot);
    if (dot == std::string_view::npos || !allDigits(pid) || !allDigits(middle.substr(dot + 1))
        || pid.size() > MaxPidDigits)
        return 0;
    return pid_t(std::stol(std::string(pid)));
}

// A writer killed in the moment between naming its temporary file and renaming it
// over the file leaves the file behind; the next write removes it once its process
// has gone. Files of running writers and all other names stay.
void removeTempsOfEndedWriters(const std::string &folder, const std::string &fileName)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = tempPrefix(fileName);
    while (const dirent *entry = ::readdir(dir)) {
        const pid_t owner = ownerOfTemp(entry->d_name, prefix);
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

std::size_t sizeOf(const FileContent &content)
{
    std::size_t size = 0;
    for (std::string_view piece : content)
        size += piece.size();
    return size;
}

// The pieces one after another where the descriptor stands, the start of the file.
std::error_code writeContent(int fd, const FileContent &content)
{
    for (std::string_view piece : content) {
        if (std::error_code error = writeAll(fd, piece))
            return error;
    }
    return {};
}

// The new content in a file of its own beside the old one. Where the file system
// can make a file without a name, the file has none until the moment before it
// replaces the old one, so a kill while it is written leaves nothing behind.
class TempFile {
public:
    TempFile(std::string folder, std::string target, mode_t mode)
        : m_folder(std::move(folder)), m_target(std::move(target)), m_mode(mode)
    {
    }
    ~TempFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    std::error_code create(bool unnamed)
    {
        if (unnamed) {
            m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, m_mode);
            return m_fd >= 0 ? std::error_code() : lastError();
        }
        for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
            const std::string name = uniqueName();
            m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_mode);
            if (m_fd >= 0) {
                m_name = name;
                return {};
            }
            if (errno != EEXIST)
                return lastError();
        }
        return errorOf(EEXIST);
    }

    // The old file's group and its whole mode, which the umask may have narrowed;
    // chown comes first because it may clear the set-user-ID and set-group-ID bits.
    std::error_code takeGroupAndMode(const struct stat &old)
    {
        struct stat own {};
        if (::fstat(m_fd, &own) != 0)
            return lastError();
        if (own.st_gid != old.st_gid && ::fchown(m_fd, uid_t(-1), old.st_gid) != 0)
            return lastError();
        if (::fchmod(m_fd, old.st_mode & 07777) != 0)
            return lastError();
        return {};
    }

    std::error_code fill(const FileContent &content)
    {
        if (std::error_code error = writeContent(m_fd, content))
            return error;
        if (::fsync(m_fd) != 0)
            return lastError();
        return {};
    }

    // Linking an unnamed file needs its entry under /proc, or else the right to
    // link any open file (AT_EMPTY_PATH).
    std::error_code giveName()
    {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
            const std::string name = uniqueName();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                || ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
                m_name = name;
                return {};
            }
            if (errno != EEXIST)
                return lastError();
        }
        return errorOf(EEXIST);
    }

    std::error_code renameOverTarget()
    {
        if (::rename(m_name.c_str(), m_target.c_str()) != 0)
            return lastError();
        m_name.clear();
        const int closed = ::close(std::exchange(m_fd, -1));
        syncFolder();
        return closed == 0 ? std::error_code() : lastError();
    }

private:
    std::string uniqueName() const
    {
        static std::atomic<unsigned> serial{0};
        return m_folder + "/" + tempPrefix(core::namePart(m_target)) + std::to_string(::getpid()) + "."
               + std::to_string(serial++) + std::string(TempSuffix);
    }

    // The rename itself reaches the disk; a folder that cannot be synced is no failure.
    void syncFolder() const
    {
        const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    std::string m_folder;
    std::string m_target;
    mode_t m_mode;   // made with, as the umask narrows it
    int m_fd = -1;
    std::string m_name;   // the name in the folder while the file has one
};

enum class TempResult { Replaced, InPlaceNeeded, Failed };

// old is the file being replaced, nullptr when it does not exist yet.
TempResult replaceThroughTemp(const std::string &target, const FileContent &content,
                              const struct stat *old, std::error_code &error)
{
    // Made for the user alone, whatever group and mode it is given next, so that no
    // other user can open it and keep reading it before then.
    const mode_t mode = old ? old->st_mode & S_IRWXU : NewFileMode;
    // Unnamed first; a file system without unnamed files or without a way to name
    // them takes a named one.
    for (const bool unnamed : {true, false}) {
        TempFile temp(folderOf(target), target, mode);
        error = temp.create(unnamed);
        if (error && folderRefuses(error))
            return TempResult::InPlaceNeeded;
        if (error && unnamed)
            continue;
        if (error)
            return TempResult::Failed;
        if (old) {
            error = temp.takeGroupAndMode(*old);
            if (error)
                return TempResult::InPlaceNeeded;
        }
        error = temp.fill(content);
        if (error)
            return TempResult::Failed;
        if (unnamed && temp.giveName())
            continue;
        error = temp.renameOverTarget();
        if (error)
            return TempResult::Failed;
        removeTempsOfEndedWriters(folderOf(target), core::namePart(target));
        return TempResult::Replaced;
    }
    return TempResult::Failed;
}

// Not atomic: a crash or a kill during the write leaves the old bytes partly
// overwritten. The window is kept small: space is reserved first, so a full disk
// stops the write before it begins, and the content goes in as one write.
std::error_code rewriteInPlace(const std::string &target, const FileContent &content)
{
    const std::size_t size = sizeOf(content);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return lastError();
    std::error_code error;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = lastError();
    else if (!S_ISREG(st.st_mode))
        error = errorOf(EINVAL);
    else if (!ownedByUser(st))
        error = WriteRefused::FileOfAnotherUser;
    if (!error && size > 0
        && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) != 0
        && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        error = lastError();
    if (!error)
        error = writeContent(fd, content);
    if (!error && ::ftruncate(fd, off_t(size)) != 0)
        error = lastError();
    if (!error && ::fsync(fd) != 0)
        error = lastError();
    if (::close(fd) != 0 && !error)
        error = lastError();
    return error;
}

} // namespace

std::error_code make_error_code(WriteRefused reason)
{
    static const RefusalCategory category("write refused", refusalMessage);
    return std::error_code(int(reason), category);
}

std::error_code replaceFileContent(const std::string &path, const FileContent &content)
{
    const ExitSignalHold hold;
    std::string target = path;
    if (std::error_code error = followLinks(target))
        return error;

    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return lastError();
    if (exists && !S_ISREG(old.st_mode))
        return errorOf(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    if (exists && !ownedByUser(old))
        return WriteRefused::FileOfAnotherUser;
    // A rename would part the file from its other names, which would keep the old content.
    if (exists && old.st_nlink > 1)
        return rewriteInPlace(target, content);

    std::error_code error;
    const TempResult result = replaceThroughTemp(target, content, exists ? &old : nullptr, error);
    if (result == TempResult::InPlaceNeeded && exists)
        return rewriteInPlace(target, content);
    return error;
}

} // namespace os
