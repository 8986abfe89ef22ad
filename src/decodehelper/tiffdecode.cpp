// TIFF, its first page, through libtiff's RGBA reading, which takes every sample layout.
#include "decodehelper/picture.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace decodehelper {

namespace {

// The file in memory as libtiff's client procedures see it.
struct Memory {
    Bytes file;
    toff_t at = 0;
};

tsize_t readMemory(thandle_t handle, tdata_t out, tsize_t size)
{
    auto *m = static_cast<Memory *>(handle);
    if (size < 0 || m->at > m->file.size())
        return 0;
    const std::size_t n = std::min<std::size_t>(std::size_t(size), m->file.size() - std::size_t(m->at));
    std::memcpy(out, m->file.data() + m->at, n);
    m->at += n;
    return tsize_t(n);
}

tsize_t writeNothing(thandle_t, tdata_t, tsize_t)
{
    return 0;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    auto *m = static_cast<Memory *>(handle);
    const toff_t base = whence == SEEK_CUR ? m->at : whence == SEEK_END ? toff_t(m->file.size()) : 0;
    m->at = base + offset;
    return m->at;
}

int closeNothing(thandle_t)
{
    return 0;
}

toff_t memorySize(thandle_t handle)
{
    return static_cast<Memory *>(handle)->file.size();
}

int mapMemory(thandle_t handle, tdata_t *base, toff_t *size)
{
    auto *m = static_cast<Memory *>(handle);
    *base = const_cast<std::uint8_t *>(m->file.data());
    *size = m->file.size();
    return 1;
}

void unmapNothing(thandle_t, tdata_t, toff_t) {}

} // namespace

bool decodeTiff(Bytes file, Picture &out)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    Memory memory{file};
    TIFF *tiff = TIFFClientOpen("picture", "r", &memory, readMemory, writeNothing, seekMemory, closeNothing,
                                memorySize, mapMemory, unmapNothing);
    if (!tiff)
        return false;
    bool decoded = false;
    char message[1024] = {};
    TIFFRGBAImage image;
    if (TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&image, tiff, 1, message)) {
        // The rows as stored: the viewer turns the picture by its orientation tag.
        image.req_orientation = image.orientation;
        std::uint32_t count = 0;
        void *profile = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &count, &profile) && profile)
            out.icc.assign(static_cast<std::uint8_t *>(profile), static_cast<std::uint8_t *>(profile) + count);
        // libtiff gives alpha multiplied in, stored or not.
        out.premultiplied = image.alpha != 0;
        // Its pixels are 32-bit A B G R numbers: R G B A bytes on a little-endian machine.
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
        decoded = out.allocate(int(image.width), int(image.height), false)
                  && TIFFRGBAImageGet(&image, reinterpret_cast<std::uint32_t *>(out.pixels), image.width,
                                      image.height);
        TIFFRGBAImageEnd(&image);
    }
    TIFFClose(tiff);
    return decoded;
}

} // namespace decodehelper
