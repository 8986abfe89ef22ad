#include "imaging/keptpicture.h"

#include "core/texts.h"
#include "imaging/picturedecode.h"
#include "system/descriptor.h"
#include "system/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

namespace imaging {

namespace {

constexpr char Magic[8] = {'p', 't', 'k', 'e', 'p', 't', '0', '1'};
constexpr std::uint32_t MaxFileName = 4096;
constexpr int MaxSide = 1 << 15;

// Fixed-size fields first, in this machine's byte order: the file never leaves it.
struct Header {
    char magic[8];
    std::uint64_t colours;
    std::int64_t bytes;
    std::int64_t modifiedNs;
    std::int32_t width;
    std::int32_t height;
    std::int32_t format;
    std::int32_t bytesPerLine;
    std::uint32_t fileNameLength;
    std::uint32_t reserved;
};

// Fills all of data, through short counts and interruptions.
bool readAll(int fd, void *data, std::size_t size)
{
    char *at = static_cast<char *>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        size -= std::size_t(n);
    }
    return true;
}

bool keptFormat(std::int32_t format)
{
    return format == QImage::Format_RGB888 || format == QImage::Format_RGB32;
}

} // namespace

std::string keptFile(const std::string &folder)
{
    return folder + "/shown-at-exit";
}

bool writeKeptPicture(const std::string &path, const KeptPicture &kept)
{
    const QImage &image = kept.image;
    if (path.empty() || image.isNull() || !keptFormat(image.format()) || kept.key.bytes < 0
        || kept.key.file.size() > MaxFileName || image.size() != kept.key.size)
        return false;
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    header.colours = kept.colours;
    header.bytes = kept.key.bytes;
    header.modifiedNs = kept.key.modifiedNs;
    header.width = image.width();
    header.height = image.height();
    header.format = image.format();
    header.bytesPerLine = std::int32_t(image.bytesPerLine());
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
    const os::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info;
    Header header;
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !readAll(fd.get(), &header, sizeof header)
        || std::memcmp(header.magic, Magic, sizeof Magic) != 0 || header.colours != colours
        || header.fileNameLength != file.size() || header.width <= 0 || header.height <= 0
        || header.width > MaxSide || header.height > MaxSide || !keptFormat(header.format))
        return std::nullopt;
    std::string name(file.size(), '\0');
    if (!readAll(fd.get(), name.data(), name.size()) || name != file)
        return std::nullopt;

    // The picture's file must be as it was when the pixels were made.
    KeptPicture kept;
    kept.key = pictureKey(file, QSize(header.width, header.height));
    if (kept.key.bytes != header.bytes || kept.key.modifiedNs != header.modifiedNs)
        return std::nullopt;
    // The file holds exactly the rows it says, before anything is allocated for them.
    const long long pixels = (long long)header.bytesPerLine * header.height;
    if (header.bytesPerLine <= 0 || info.st_size != (long long)(sizeof header + name.size()) + pixels)
        return std::nullopt;
    kept.colours = colours;
    kept.image = picturePrepared(QSize(header.width, header.height), QImage::Format(header.format));
    if (kept.image.isNull() || kept.image.bytesPerLine() != header.bytesPerLine)
        return std::nullopt;
    if (!readAll(fd.get(), kept.image.bits(), std::size_t(pixels)))
        return std::nullopt;
    return kept;
}

} // namespace imaging
