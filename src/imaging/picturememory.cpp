/*
 * Works out, in bytes, the memory a decode may use on this machine, what a helper process may map,
 * and what a decode holds at most.
 */
#include "imaging/picturememory.h"

#include <unistd.h>

#include <algorithm>

namespace imaging {

long long pictureBudgetFor(long long physicalBytes)
{
    // Negative physical sizes count as zero; the share is then capped at MaxPictureBudgetBytes.
    return std::min(MaxPictureBudgetBytes, std::max(0LL, physicalBytes) / PhysicalMemoryShare);
}

long long pictureBudgetBytes()
{
    // Read once from sysconf on the first call, then reused.
    static const long long budget = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
        // A machine that does not say is taken to have enough for the largest budget.
        if (pages <= 0 || pageSize <= 0)
            return MaxPictureBudgetBytes;
        return pictureBudgetFor((long long)pages * pageSize);
    }();
    return budget;
}

long long helperPictureBytes(core::PictureFormat format, long long pixels, long long fileBytes)
{
    using core::PictureFormat;
    const long long perPixel = format == PictureFormat::Jxl ? JxlHelperPixelBytes
                               : format == PictureFormat::Avif || format == PictureFormat::Heif
                                   ? PlanarHelperPixelBytes
                                   : PlainHelperPixelBytes;
    // The whole file plus, for every pixel, the wide pixel handed back and the format's working
    // bytes.
    return fileBytes + (WidePixelBytes + perPixel) * pixels;
}

long long helperAddressSpace(core::PictureFormat format, long long pixels, long long fileBytes)
{
    return HelperBaseBytes + helperPictureBytes(format, pixels, fileBytes);
}

long long pictureBytes(const core::PictureSource &source, QSize size)
{
    // Example: a 1000×800 JPEG takes 3 × 800000 = 2400000 bytes; other formats take 3200000.
    return (source.format == core::PictureFormat::Jpeg ? 3LL : 4LL) * size.width() * size.height();
}

long long decodeNeed(const core::PictureSource &source, QSize size)
{
    return source.workBytes + pictureBytes(source, size);
}

} // namespace imaging
