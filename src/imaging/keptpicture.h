#pragma once

#include "imaging/picturekey.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

namespace imaging {

// The picture on screen when the program ended, kept in a file of its own so
// that the next start, which opens on the same picture, shows it without
// decoding it again: the pixels exactly as the slot showed them, with what
// they were made from (the file as it was read, the size, the display's colours).
struct KeptPicture {
    PictureKey key;
    std::uint64_t colours = 0;   // ColourTransforms::displayTag() they were made in
    QImage image;                // Format_RGB888 or Format_RGB32, key.size
};

// The kept file in its folder.
std::string keptFile(const std::string &folder);

// Replaces the kept file as a whole, or leaves the old one (os::replaceFileContent).
// False, said on stderr with the reason, when it could not be written.
bool writeKeptPicture(const std::string &path, const KeptPicture &kept);

// The kept picture, when the file at `path` holds one of `file` made in these
// colours and the file is still as it was read then; nothing otherwise, a
// damaged or foreign file included.
std::optional<KeptPicture> readKeptPicture(const std::string &path, const std::string &file,
                                           std::uint64_t colours);

// The same reading, on a file opened already and `length` bytes long, for the
// picture's file as it is now (current: its name and stamp, pictureKey).
std::optional<KeptPicture> readKeptPicture(int fd, long long length, const PictureKey &current,
                                           std::uint64_t colours);

} // namespace imaging
