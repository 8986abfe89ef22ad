// AVIF, its primary image, through libavif (AV1 decoded by dav1d).
#include "decodehelper/picture.h"

#include <avif/avif.h>

namespace decodehelper {

bool decodeAvif(Bytes file, Picture &out)
{
    // Returns true only when parsing, the first image and the YUV-to-RGB step all succeed; every
    // path after creation reaches the destroy at the end.
    avifDecoder *decoder = avifDecoderCreate();
    if (!decoder)
        return false;
    // One thread: the helper decodes one picture, beside the viewer's other decodes.
    decoder->maxThreads = 1;
    // Exif and XMP are skipped: only the pixels and the colour description are taken from the
    // file.
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    bool decoded = false;
    if (avifDecoderSetIOMemory(decoder, file.data(), file.size()) == AVIF_RESULT_OK
        && avifDecoderParse(decoder) == AVIF_RESULT_OK && avifDecoderNextImage(decoder) == AVIF_RESULT_OK) {
        const avifImage *image = decoder->image;
        // An ICC profile, when present, is used alone; otherwise the CICP primaries and transfer
        // describe the colours.
        if (image->icc.size > 0) {
            out.icc.assign(image->icc.data, image->icc.data + image->icc.size);
        } else {
            out.primaries = image->colorPrimaries;
            out.transfer = transferOfCicp(image->transferCharacteristics);
        }
        avifRGBImage rgb;
        avifRGBImageSetDefaults(&rgb, image);
        rgb.format = AVIF_RGB_FORMAT_RGBA;
        // Depths above 8, such as 10 or 12, are read as 16-bit samples, which is why allocate is
        // asked for wide room.
        rgb.depth = image->depth > 8 ? 16 : 8;
        if (out.allocate(int(image->width), int(image->height), rgb.depth == 16)) {
            // The conversion writes straight into the picture's own room, using its row stride.
            rgb.pixels = out.pixels;
            rgb.rowBytes = std::uint32_t(out.rowBytes());
            decoded = avifImageYUVToRGB(image, &rgb) == AVIF_RESULT_OK;
            out.premultiplied = image->alphaPremultiplied;
        }
    }
    avifDecoderDestroy(decoder);
    return decoded;
}

} // namespace decodehelper
