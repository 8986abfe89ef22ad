// PNG and the first frame of an animated PNG (its default image) through libpng.
#include "decodehelper/picture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace decodehelper {

namespace {

struct Reading {
    Bytes file;
    std::size_t at = 0;
};

void readBytes(png_structp png, png_bytep out, png_size_t size)
{
    auto *reading = static_cast<Reading *>(png_get_io_ptr(png));
    if (reading->file.size() - reading->at < size)
        png_error(png, "cut short");
    std::memcpy(out, reading->file.data() + reading->at, size);
    reading->at += size;
}

// libpng's messages stay unsaid; an error goes back to the decode's start.
void quietWarning(png_structp, png_const_charp) {}

[[noreturn]] void quietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

} // namespace

bool decodePng(Bytes file, Picture &out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    Reading reading{file};
    std::vector<png_bytep> rows;
    // libpng reports an error by a long jump back here; nothing with a destructor is made
    // between this point and the reads.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reading, readBytes);
    // The size was checked against the memory plan already; libpng's own limit would only refuse it.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    const int depth = png_get_bit_depth(png, info);
    // Every form to R G B A: palettes and few-bit greys expanded, transparency to alpha.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, depth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    if (depth == 16)
        png_set_swap(png);   // the samples in the machine's order
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileBytes = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileBytes) && profile)
        out.icc.assign(profile, profile + profileBytes);
    if (!out.allocate(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)), depth == 16)
        || png_get_rowbytes(png, info) != out.rowBytes())
        png_error(png, "no room");
    rows.resize(std::size_t(out.height));
    for (int y = 0; y < out.height; ++y)
        rows[std::size_t(y)] = out.pixels + std::size_t(y) * out.rowBytes();
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace decodehelper
