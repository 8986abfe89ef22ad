#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// A decode's result in the helper: pixels of 8 bits or 16 bits a sample, R G B A, and
// what their colours are measured in, before they go into the viewer's memory file.
namespace decodehelper {

// How the stored sample values are to be read: most SDR pictures as sRGB; HDR ones are
// tone mapped to it (tonemap.h).
enum class Transfer { Srgb, Linear, Gamma22, Gamma28, Pq, Hlg };

struct Picture {
    // Gives room for the final pixels of 8 bits a sample, in the memory the viewer reads;
    // null when there is none.
    std::function<std::uint8_t *(std::size_t bytes)> finalRoom;

    int width = 0;
    int height = 0;
    bool wide = false;             // 16 bits a sample, else 8
    bool premultiplied = false;
    std::uint8_t *pixels = nullptr;     // rows of 4 samples a pixel, without padding
    std::vector<std::uint8_t> icc;      // the embedded profile, when there is one
    std::uint32_t primaries = 1;   // CICP colour primaries when there is no profile (1: sRGB's)
    Transfer transfer = Transfer::Srgb;
    std::vector<std::uint16_t> wideRoom;   // 16-bit samples wait here for their tone mapping

    // Room for the pixels: 8-bit ones straight in the viewer's memory; false when the
    // size is out of range or there is no memory for it.
    bool allocate(int w, int h, bool sixteenBits);
    std::size_t rowBytes() const { return std::size_t(width) * (wide ? 8 : 4); }
};

using Bytes = std::span<const std::uint8_t>;

// The decoders, one a format: false for data that is broken. Each gives the first frame
// or page, its pixels as stored, without the orientation applied.
bool decodePng(Bytes file, Picture &out);
bool decodeWebp(Bytes file, Picture &out);
bool decodeAvif(Bytes file, Picture &out);
bool decodeHeif(Bytes file, Picture &out);
bool decodeJxl(Bytes file, Picture &out);
bool decodeTiff(Bytes file, Picture &out);

// The CICP transfer characteristics as a Transfer; those of SDR video count as sRGB.
Transfer transferOfCicp(std::uint32_t transfer);

} // namespace decodehelper
