#pragma once

#include "system/descriptor.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

// Moving a file to the desktop's trash and back. A file goes to the user's home trash
// when it lies on the same file system, else to the trash at the top of its own file
// system; it only ever moves by rename, so nothing is copied, and nothing is deleted.
// Each trash folder is opened once, checked, and used through its descriptor, so that
// no folder swapped in by another user on the way can send a file elsewhere.

namespace os {

// Why a file was not moved to the trash or back; each says so in its message.
enum class TrashRefused {
    NoTrash = 1,      // no trash can be used on the file's file system
    PlaceTaken,       // another file has the original path now
    FolderGone,       // the original folder is gone
    AlreadyInTrash,   // the file lies in a trash's folder of files already
    NotInTrash,       // the moved file is no longer in the trash
    NotTheSame,       // another file lies in the trash under its name
};
std::error_code make_error_code(TrashRefused reason);

// Which file an entry is, wherever it is renamed to. The inode number alone is not
// enough: a file system gives a freed one to the next new file, so the file's birth
// (where the file system keeps it), size and modification time count too; a folder's
// size and time, which change with its entries, do not.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    mode_t type = 0;   // S_IFMT bits
    std::int64_t bytes = 0;
    std::int64_t bornNs = 0;   // 0 where the file system keeps no birth time
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};
// The entry called name in the folder at (name "" for the folder itself); nothing when
// it is not there.
std::optional<FileIdentity> identityAt(int at, const std::string &name);

// A file in the trash: where it was, its two entries there, and what the move left
// there, so that only that file is ever put back.
struct TrashedFile {
    std::string original;
    std::string file;   // <trash>/files/<name>
    std::string info;   // <trash>/info/<name>.trashinfo
    std::time_t deleted = 0;
    FileIdentity moved;
    FileIdentity filesFolder;
    FileIdentity infoFolder;
};

// A trash's two folders, open and checked.
struct TrashFolders {
    Descriptor files;
    Descriptor info;
};

// The device of the file system that holds the folder at path; nothing when the
// folder cannot be reached.
using DeviceLookup = std::function<std::optional<dev_t>(const std::string &folder)>;
std::optional<dev_t> folderDevice(const std::string &folder);   // the machine's

// The trash folder in the user's data folder; "" when there is none.
std::string homeTrashFolder();

// The original path as a trash information file holds it: every byte but the
// unreserved ones of a URL and "/" as %XX, so that any byte sequence comes back.
std::string percentEncodedPath(const std::string &path);

// The n-th name tried for a file in the trash (1 for the first): the name, then a
// number before its extension, so that the file still opens as what it is; a name too
// long for its information file's name is shortened, keeping its extension.
std::string trashName(const std::string &name, int n);

class Trash {
public:
    using Clock = std::function<std::time_t()>;

    // homeTrash: the user's own trash folder, made when missing; devices: which file
    // system a folder is on, which tells a file's top folder; now: the deletion time.
    Trash(std::string homeTrash, DeviceLookup devices, Clock now);

    // Writes the information file first, then renames the file into the trash under
    // a name free in both of its folders; a failed rename takes the information back.
    // used, when given, receives the trash's folders.
    std::error_code moveToTrash(const std::string &path, TrashedFile &trashed,
                                TrashFolders *used = nullptr) const;

    // Renames the file back to where it was, never over another file and only when
    // the trash still holds the very file moved there, then removes its information file.
    std::error_code restore(const TrashedFile &trashed) const;

private:
    std::error_code openTrash(const std::string &folder, dev_t device, TrashFolders &trash,
                              std::string &where, std::string &recorded) const;
    bool inTrash(const std::string &folder) const;

    std::string m_homeTrash;
    DeviceLookup m_devices;
    Clock m_now;
};

// Removes the information files whose file never came, from a move killed between its
// two steps, once they are TrashOrphanAge old at `now`: no move can still be on its way.
// Stops early when *stop turns true.
void removeOrphans(const TrashFolders &trash, std::time_t now, const std::atomic<bool> *stop = nullptr);

} // namespace os

template <>
struct std::is_error_code_enum<os::TrashRefused> : std::true_type {};
