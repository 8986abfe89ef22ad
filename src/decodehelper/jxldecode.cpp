// JPEG XL, the first frame, through libjxl.
#include "decodehelper/picture.h"

#include <jxl/decode.h>

#include <memory>

namespace decodehelper {

namespace {

struct FreeDecoder {
    void operator()(JxlDecoder *d) const { JxlDecoderDestroy(d); }
};

// The colours as CICP numbers when the encoding names them, else the profile's bytes.
void takeColour(const JxlDecoder *decoder, Picture &out)
{
    JxlColorEncoding encoding;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding)
            == JXL_DEC_SUCCESS
        && encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.primaries != JXL_PRIMARIES_CUSTOM
        && encoding.white_point == JXL_WHITE_POINT_D65 && encoding.transfer_function != JXL_TRANSFER_FUNCTION_GAMMA
        && encoding.transfer_function != JXL_TRANSFER_FUNCTION_UNKNOWN) {
        // The numbers are CICP's, but for P3 with D65 white, which CICP numbers 12.
        constexpr std::uint32_t DisplayP3 = 12;
        out.primaries = encoding.primaries == JXL_PRIMARIES_P3 ? DisplayP3 : std::uint32_t(encoding.primaries);
        out.transfer = transferOfCicp(encoding.transfer_function);
        return;
    }
    std::size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS)
        return;
    out.icc.resize(size);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, out.icc.data(), size)
        != JXL_DEC_SUCCESS)
        out.icc.clear();
}

} // namespace

bool decodeJxl(Bytes file, Picture &out)
{
    const std::unique_ptr<JxlDecoder, FreeDecoder> decoder(JxlDecoderCreate(nullptr));
    if (!decoder)
        return false;
    JxlDecoder *d = decoder.get();
    // The pixels as stored: the viewer turns them by the header's orientation.
    if (JxlDecoderSetKeepOrientation(d, JXL_TRUE) != JXL_DEC_SUCCESS
        || JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE)
               != JXL_DEC_SUCCESS
        || JxlDecoderSetInput(d, file.data(), file.size()) != JXL_DEC_SUCCESS)
        return false;
    JxlDecoderCloseInput(d);
    JxlBasicInfo info{};
    JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    for (;;) {
        switch (JxlDecoderProcessInput(d)) {
        case JXL_DEC_BASIC_INFO:
            if (JxlDecoderGetBasicInfo(d, &info) != JXL_DEC_SUCCESS)
                return false;
            if (info.bits_per_sample > 8)
                format.data_type = JXL_TYPE_UINT16;
            out.premultiplied = info.alpha_premultiplied;
            break;
        case JXL_DEC_COLOR_ENCODING:
            takeColour(d, out);
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            std::size_t size = 0;
            if (!out.allocate(int(info.xsize), int(info.ysize), format.data_type == JXL_TYPE_UINT16)
                || JxlDecoderImageOutBufferSize(d, &format, &size) != JXL_DEC_SUCCESS
                || size != out.rowBytes() * std::size_t(out.height)
                || JxlDecoderSetImageOutBuffer(d, &format, out.pixels, size) != JXL_DEC_SUCCESS)
                return false;
            break;
        }
        case JXL_DEC_FULL_IMAGE:
            return true;   // the first frame is all that shows
        default:
            return false;   // an error, or the input ended before the first frame
        }
    }
}

} // namespace decodehelper
