#include "imaging/keptpicture.h"

#include "core/texts.h"
#include "imaging/picturedecode.h"
#include "imaging/picturememory.h"
#include "imaging/tunables.h"
#include "system/descriptor.h"
#include "system/filereplace.h"
#include "system/fullio.h"
#include "system/regularfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string_view>

namespace imaging {

namespace {

constexpr char Magic[8] = {'p', 't', 'k', 'e', 'p', 't', '0', '2'};
constexpr std::uint32_t MaxFileName = 4096;
constexpr int MaxSide = 1 << 15;

// Fixed-size fields first, in this machine's byte order: the file never leaves it.
// The picture file's stamp as PictureKey holds it, then the pixels' size and format.
struct Header {
    char magic[8];
    std::uint64_t colours;
    std::int64_t bytes;
    std::int64_t modifiedNs;
    std::int64_t changedNs;
    std::uint64_t device;
    std::uint64_t inode;
    std::int32_t width;
    std::int32_t height;
    std::int32_t format;
    std::uint32_t fileNameLength;
};

bool keptFormat(std::int32_t format)
{
    return format == QImage::Format_RGB888 || format == QImage::Format_RGB32;
}

// A row's length in the file, from the width and the format alone: three or four
// bytes a pixel, each row padded to a multiple of four bytes as the picture lays it
// out in memory.
long long rowBytes(std::int32_t width, std::int32_t format)
{
    constexpr long long RowAlignBytes = 4;
    const long long pixelBytes = format == QImage::Format_RGB888 ? 3 : 4;
    return (width * pixelBytes + RowAlignBytes - 1) / RowAlignBytes * RowAlignBytes;
}

} // namespace

std::string keptFile(const std::string &folder)
{
    return folder + "/shown-at-exit";
}

bool writeKeptPicture(const std::string &path, const KeptPicture &kept)
{
    const QImage &image = kept.image;
    if (path.empty() || image.isNull() || !keptFormat(image.format()) || kept.key.stamp.bytes < 0
        || kept.key.file.size() > MaxFileName || pixelSize(image.size()) != kept.key.size
        || image.bytesPerLine() != rowBytes(image.width(), image.format()))
        return false;
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.colours = kept.colours;
    header.bytes = kept.key.stamp.bytes;
    header.modifiedNs = kept.key.stamp.modifiedNs;
    header.changedNs = kept.key.stamp.changedNs;
    header.device = kept.key.stamp.device;
    header.inode = kept.key.stamp.inode;
    header.width = image.width();
    header.height = image.height();
    header.format = image.format();
    header.fileNameLength = std::uint32_t(kept.key.file.size());

    const std::string_view pixels(reinterpret_cast<const char *>(image.constBits()), std::size_t(image.sizeInBytes()));
    const std::error_code error = os::replaceFileContent(
        path, {std::string_view(reinterpret_cast<const char *>(&header), sizeof header), kept.key.file, pixels});
    if (error)
        std::cerr << texts::CommandName << ": the picture on screen is not kept in " << path << ": "
                  << error.message() << '\n';
    return !error;
}

std::optional<KeptPicture> readKeptPicture(const std::string &path, const std::string &file,
                                           std::uint64_t colours)
{
    const os::Descriptor fd(os::openRegularFile(path));
    struct stat info;
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        return std::nullopt;
    return readKeptPicture(fd.get(), (long long)info.st_size, pictureKey(file, PixelSize()), colours);
}

std::optional<KeptPicture> readKeptPicture(int fd, long long length, const PictureKey &current,
                                           std::uint64_t colours)
{
    Header header;
    if (!os::readAll(fd, &header, sizeof header) || std::memcmp(header.magic, Magic, sizeof Magic) != 0
        || header.colours != colours || header.fileNameLength != current.file.size()
        || header.width <= 0 || header.height <= 0 || header.width > MaxSide || header.height > MaxSide
        || !keptFormat(header.format))
        return std::nullopt;
    // The file holds exactly the rows its width, format and height make, and they fit
    // what a decoded picture may take, before anything is allocated for them.
    const long long pixels = rowBytes(header.width, header.format) * header.height;
    if (length != (long long)(sizeof header + current.file.size()) + pixels
        || (long long)header.width * header.height > MaxPicturePixels || pixels > pictureBudgetBytes())
        return std::nullopt;
    std::string name(current.file.size(), '\0');
    if (!os::readAll(fd, name.data(), name.size()) || name != current.file)
        return std::nullopt;

    // The picture's file must be the one the pixels were made from, as it was then.
    KeptPicture kept;
    kept.key = current;
    kept.key.size = PixelSize{header.width, header.height};
    const core::FileStamp then{header.bytes, header.modifiedNs, header.changedNs, header.device, header.inode};
    if (current.stamp.bytes < 0 || current.stamp != then)
        return std::nullopt;
    kept.colours = colours;
    kept.image = picturePrepared(qSize(kept.key.size), QImage::Format(header.format));
    if (kept.image.isNull() || kept.image.bytesPerLine() != rowBytes(header.width, header.format))
        return std::nullopt;
    if (!os::readAll(fd, kept.image.bits(), std::size_t(pixels)))
        return std::nullopt;
    return kept;
}

} // namespace imaging
