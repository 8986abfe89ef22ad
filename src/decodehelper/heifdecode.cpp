// HEIC and other HEIF pictures, the primary image, through libheif.
#include "decodehelper/picture.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace decodehelper {

namespace {

// unique_ptr deleters for libheif's free functions: Freed for those taking a plain pointer,
// FreedConst for those taking a const pointer.
template <typename T, void (*Free)(T *)>
struct Freed {
    void operator()(T *p) const { Free(p); }
};
template <typename T, void (*Free)(const T *)>
struct FreedConst {
    void operator()(T *p) const { Free(p); }
};
using Context = std::unique_ptr<heif_context, Freed<heif_context, heif_context_free>>;
using Handle = std::unique_ptr<heif_image_handle, FreedConst<heif_image_handle, heif_image_handle_release>>;
using Image = std::unique_ptr<heif_image, FreedConst<heif_image, heif_image_release>>;
using Options = std::unique_ptr<heif_decoding_options, Freed<heif_decoding_options, heif_decoding_options_free>>;

// Copies a raw ICC profile (prof or rICC) and clears it if the read fails. Otherwise it takes the
// nclx primaries and transfer numbers, then frees the nclx block.
void takeColour(heif_image_handle *handle, Picture &out)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        out.icc.resize(heif_image_handle_get_raw_color_profile_size(handle));
        if (heif_image_handle_get_raw_color_profile(handle, out.icc.data()).code != heif_error_Ok)
            out.icc.clear();
        return;
    }
    heif_color_profile_nclx *nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok && nclx) {
        out.primaries = nclx->color_primaries;
        out.transfer = transferOfCicp(nclx->transfer_characteristics);
        heif_nclx_color_profile_free(nclx);
    }
}

} // namespace

bool decodeHeif(Bytes file, Picture &out)
{
    const Context context(heif_context_alloc());
    if (!context)
        return false;
    // Zero threads, so libheif decodes on the calling thread.
    heif_context_set_max_decoding_threads(context.get(), 0);
    heif_image_handle *primary = nullptr;
    // The context reads the bytes without copying them, so file's memory must stay mapped until
    // the context is freed on return.
    if (heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr).code != heif_error_Ok
        || heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return false;
    // Owned from here, so every later return releases the handle.
    const Handle handle(primary);
    takeColour(handle.get(), out);
    // Luma depth picks 8-bit RGBA or 16-bit little-endian RRGGBBAA, and the matching picture room.
    const int bits = heif_image_handle_get_luma_bits_per_pixel(handle.get());
    const bool wide = bits > 8;
    const Options options(heif_decoding_options_alloc());
    if (!options)
        return false;
    // The pixels as stored: the viewer turns them by the header's rotation and mirror.
    options->ignore_transformations = 1;
    heif_image *decoded = nullptr;
    if (heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB,
                          wide ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RGBA, options.get())
            .code
        != heif_error_Ok)
        return false;
    const Image image(decoded);
    int stride = 0;
    const std::uint8_t *plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    // The stride may be wider than a row, so it must be at least rowBytes, and rows are copied one
    // at a time.
    if (!plane || !out.allocate(width, height, wide) || stride < 0 || std::size_t(stride) < out.rowBytes())
        return false;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.pixels + std::size_t(y) * out.rowBytes(), plane + std::size_t(y) * std::size_t(stride),
                    out.rowBytes());
    if (wide) {
        // Samples of 10 or 12 bits, stretched to the 16 bits the tone mapping reads.
        const int range = heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved);
        // A range of 1 to 15 bits gives its top value, and anything else is taken as full 16 bits.
        // For 10 bits, top is 1023, so 1023 becomes 65535 and 512 becomes 32799. Samples above top
        // are clamped first.
        const std::uint32_t top = range > 0 && range < 16 ? (1u << range) - 1 : 0xFFFF;
        for (std::uint16_t &sample : out.wideRoom)
            sample = std::uint16_t(std::min<std::uint32_t>(sample, top) * 0xFFFFu / top);
    }
    // Whether alpha is premultiplied comes from the handle, not from the decoded image.
    out.premultiplied = heif_image_handle_is_premultiplied_alpha(handle.get());
    return true;
}

} // namespace decodehelper
