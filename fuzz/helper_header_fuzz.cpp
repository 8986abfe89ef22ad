// The headers of the formats decoded in the helper process, read in the viewer's own
// process: the format by the first bytes, then that format's header reader, and each
// of the other readers too, on the same bytes. What a reader accepts must hold: a size
// of positive sides, an orientation of three bits, a byte bound that is not negative.
#include "fuzzfile.h"
#include "imaging/contentformat.h"

#include <cstdint>

namespace {

using core::PictureFormat;

void check(bool holds, const char *what)
{
    if (!holds)
        fuzz::failure("helper_header_fuzz", what);
}

void checkHeader(const std::optional<imaging::StoredHeader> &header)
{
    if (!header)
        return;
    check(header->width > 0 && header->height > 0, "a side of no pixels");
    check(header->orientation < 8, "orientation beyond three bits");
    check(header->leastFileBytes >= 0, "a negative byte bound");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<PictureFormat> format = imaging::formatOfContent(bytes);
    if (format && core::decodedInHelper(*format))
        checkHeader(imaging::helperFormatHeader(bytes, *format));
    for (const PictureFormat other : {PictureFormat::Png, PictureFormat::WebP, PictureFormat::Heif, PictureFormat::Jxl,
                                      PictureFormat::Tiff})
        checkHeader(imaging::helperFormatHeader(bytes, other));
    return 0;
}
