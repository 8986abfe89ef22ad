#pragma once

#include "core/drivetable.h"
#include "system/constants.h"

#include <ctime>
#include <functional>
#include <string>
#include <system_error>

// Moving a file to the desktop's trash and back. A file goes to the user's home trash
// when it lies on the same file system, else to the trash at the top of its own file
// system; it only ever moves by rename, so nothing is copied, and nothing is deleted.

namespace os {

// Why a file was not moved to the trash or back; each says so in its message.
enum class TrashRefused {
    NoTrash = 1,   // no trash can be used on the file's file system
    PlaceTaken,    // another file has the original path now
    FolderGone,    // the original folder is gone
};
std::error_code make_error_code(TrashRefused reason);

// A file in the trash: where it was, and its two entries there.
struct TrashedFile {
    std::string original;
    std::string file;   // <trash>/files/<name>
    std::string info;   // <trash>/info/<name>.trashinfo
};

// The trash folder in the user's data folder; "" when there is none.
std::string homeTrashFolder();

// The original path as a trash information file holds it: every byte but the
// unreserved ones of a URL and "/" as %XX, so that any byte sequence comes back.
std::string percentEncodedPath(const std::string &path);

class Trash {
public:
    using Clock = std::function<std::time_t()>;

    // homeTrash: the user's own trash folder, made when missing; drives: the mounted
    // file systems, which tell a file's top folder; now: the deletion time.
    Trash(std::string homeTrash, core::DriveTable drives, Clock now);

    // Writes the information file first, then renames the file into the trash under
    // a name free in both of its folders; a failed rename takes the information back.
    // A trash information file of an earlier move that never got its file (a writer
    // killed between the two) goes once it is older than TrashOrphanAge.
    std::error_code moveToTrash(const std::string &path, TrashedFile &trashed) const;

    // Renames the file back to where it was, never over another file, then removes its
    // information file.
    std::error_code restore(const TrashedFile &trashed) const;

private:
    std::string m_homeTrash;
    core::DriveTable m_drives;
    Clock m_now;
};

} // namespace os

template <>
struct std::is_error_code_enum<os::TrashRefused> : std::true_type {};
