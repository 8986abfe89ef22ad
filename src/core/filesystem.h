#pragma once

#include <compare>
#include <cstdint>
#include <string>

// The file system as the logic asks it: what a path is, a file's stamp, and the order
// of names in a folder.

namespace core {

// A path's attributes as a drop tests them.
enum FileAttribute { AttributeDirectory = 16, AttributeFile = 32, AttributeOther = -1 };

// A file's state when it was looked at: its identity (device, inode) and its change time
// besides its length and modification time, so that a file replaced by another of the
// same length and modification time (a copy that keeps times) is another file, and the
// change time moves on any write, whatever the modification time is set to afterwards.
struct FileStamp {
    long long bytes = -1;   // -1: the file could not be looked at
    long long modifiedNs = 0;
    long long changedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    auto operator<=>(const FileStamp &) const = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // AttributeDirectory for a folder, AttributeFile for a regular file, AttributeOther for
    // anything else or a path that cannot be looked at; links are followed.
    virtual int attributes(const std::string &path) const = 0;
    virtual FileStamp stamp(const std::string &path) const = 0;
    // The order a folder's names are listed in: < 0, 0 or > 0 as a comes before, with
    // or after b.
    virtual int compareNames(const std::string &a, const std::string &b) const = 0;
};

} // namespace core
