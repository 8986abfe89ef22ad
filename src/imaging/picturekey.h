#pragma once

#include <QSize>

#include <cstdint>
#include <string>
#include <tuple>

namespace imaging {

// A decoded picture is known by its file, the size it was decoded at and the
// file's stamp when it was read (core::FileStamp), so that a changed file is never
// answered from an old decode.
struct PictureKey {
    std::string file;
    QSize size;
    long long bytes = -1;
    long long modifiedNs = 0;
    long long changedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const PictureKey &o) const = default;
    bool operator<(const PictureKey &o) const
    {
        return std::tuple(file, size.width(), size.height(), bytes, modifiedNs, changedNs, device, inode)
             < std::tuple(o.file, o.size.width(), o.size.height(), o.bytes, o.modifiedNs, o.changedNs,
                          o.device, o.inode);
    }
    // Whether both keys saw the file in the same state, whatever the sizes.
    bool sameStamp(const PictureKey &o) const
    {
        return std::tuple(bytes, modifiedNs, changedNs, device, inode)
            == std::tuple(o.bytes, o.modifiedNs, o.changedNs, o.device, o.inode);
    }
};

// The key of a file as it is now; bytes stays -1 when the file cannot be looked at.
PictureKey pictureKey(const std::string &file, QSize size);

} // namespace imaging
