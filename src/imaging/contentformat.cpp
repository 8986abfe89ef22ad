/*
 * Recognises a picture's format from its first bytes and picks the header reader for the formats
 * decoded by the helper. Three fixed signatures are compared directly, the rest go to each
 * format's own signature test, and whatever none claims goes to heifBrand, whose answer is
 * returned as it is.
 */
#include "imaging/contentformat.h"

#include "imaging/gifheader.h"
#include "imaging/heifheader.h"
#include "imaging/jxlheader.h"
#include "imaging/pngheader.h"
#include "imaging/tiffheader.h"
#include "imaging/webpheader.h"

#include <cstring>

namespace imaging {

using core::PictureFormat;

std::optional<PictureFormat> formatOfContent(std::span<const std::uint8_t> head)
{
    constexpr std::uint8_t Jpeg[] = {0xFF, 0xD8, 0xFF}, Bmp[] = {'B', 'M'}, Ico[] = {0, 0, 1, 0};
    const auto startsWith = [head](const auto &bytes) {
        // A head shorter than the signature fails the test instead of being read past its end.
        return head.size() >= sizeof bytes && std::memcmp(head.data(), bytes, sizeof bytes) == 0;
    };
    if (startsWith(Jpeg))
        return PictureFormat::Jpeg;
    if (startsWith(Bmp))
        return PictureFormat::Bmp;
    if (startsWith(Ico))
        return PictureFormat::Ico;
    if (gifSignature(head))
        return PictureFormat::Gif;
    if (pngSignature(head))
        return PictureFormat::Png;
    if (webpSignature(head))
        return PictureFormat::WebP;
    if (jxlSignature(head))
        return PictureFormat::Jxl;
    if (tiffSignature(head))
        return PictureFormat::Tiff;
    return heifBrand(head);
}

std::optional<StoredHeader> helperFormatHeader(std::span<const std::uint8_t> file, PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return pngHeader(file);
    case PictureFormat::WebP: return webpHeader(file);
    case PictureFormat::Avif:
    case PictureFormat::Heif: return heifHeader(file);
    case PictureFormat::Jxl: return jxlHeader(file);
    case PictureFormat::Tiff: return tiffHeader(file);
    case PictureFormat::Bmp:
    case PictureFormat::Jpeg:
    case PictureFormat::Gif:
    // These four have no reader here and give none.
    case PictureFormat::Ico: break;
    }
    return std::nullopt;
}

} // namespace imaging
