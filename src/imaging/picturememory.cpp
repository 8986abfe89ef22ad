#include "imaging/picturememory.h"

#include "imaging/colour.h"

#include <unistd.h>

#include <algorithm>

namespace imaging {

namespace {

// A JPEG frame's markers: SOF0 to SOF15 but for DHT, JPG and DAC, which share the range.
constexpr int Sof0 = 0xC0, Sof15 = 0xCF, Dht = 0xC4, Jpg = 0xC8, Dac = 0xCC;
// The frames whose scans each cover part of every coefficient: progressive, and the
// differential (hierarchical) ones.
constexpr int ProgressiveSofs[] = {0xC2, 0xC6, 0xCA, 0xCE};
constexpr int BlockSide = 8;
constexpr long long CoefficientBytes = 2 * BlockSide * BlockSide;   // one block's, 16-bit each
constexpr std::size_t FrameHeader = 6, FrameComponent = 3;

// The densest encodings, in pixels a byte of the file holds at most.
constexpr long long JpegPixelsPerByte = 8LL * BlockSide * BlockSide;   // a bit a block
constexpr long long GifPixelsPerByte = 4096LL * 8 / 12;                // a 12-bit code, 4096 pixels
constexpr long long RunLengthPixelsPerByte = 255 / 2;                  // two bytes, 255 pixels
// An icon's entries are small bitmaps, or PNGs (deflate at most 1032 to 1, a bit a pixel).
constexpr long long IconPixelsPerByte = 1032LL * 8;

int bigEndian16(const std::uint8_t *at) { return int(at[0]) << 8 | at[1]; }

long long ceilDiv(long long a, long long b) { return (a + b - 1) / b; }

} // namespace

long long pictureBudgetFor(long long physicalBytes)
{
    return std::min(MaxPictureBudgetBytes, std::max(0LL, physicalBytes) / PhysicalMemoryShare);
}

long long pictureBudgetBytes()
{
    static const long long budget = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
        // A machine that does not say is taken to have enough for the largest budget.
        if (pages <= 0 || pageSize <= 0)
            return MaxPictureBudgetBytes;
        return pictureBudgetFor((long long)pages * pageSize);
    }();
    return budget;
}

long long pictureBytes(const core::PictureSource &source, QSize size)
{
    return (source.format == core::PictureFormat::Jpeg ? 3LL : 4LL) * size.width() * size.height();
}

long long decodeNeed(const core::PictureSource &source, QSize size)
{
    return source.workBytes + pictureBytes(source, size);
}

std::optional<long long> jpegWorkBytes(std::span<const JpegMarker> markers)
{
    for (const JpegMarker &m : markers) {
        if (m.code < Sof0 || m.code > Sof15 || m.code == Dht || m.code == Jpg || m.code == Dac)
            continue;
        if (m.size < FrameHeader)
            return std::nullopt;
        if (std::find(std::begin(ProgressiveSofs), std::end(ProgressiveSofs), m.code) == std::end(ProgressiveSofs))
            return 0;
        const long long height = bigEndian16(m.data + 1), width = bigEndian16(m.data + 3);
        const std::size_t components = m.data[5];
        if (m.size < FrameHeader + components * FrameComponent)
            return std::nullopt;
        int maxH = 1, maxV = 1;
        for (std::size_t c = 0; c < components; ++c) {
            const std::uint8_t sampling = m.data[FrameHeader + c * FrameComponent + 1];
            maxH = std::max(maxH, sampling >> 4);
            maxV = std::max(maxV, sampling & 0xF);
        }
        // Each component's blocks, padded to whole units of the largest sampling, as
        // the decoder allocates them.
        const long long unitsAcross = ceilDiv(width, BlockSide * maxH), unitsDown = ceilDiv(height, BlockSide * maxV);
        long long bytes = 0;
        for (std::size_t c = 0; c < components; ++c) {
            const std::uint8_t sampling = m.data[FrameHeader + c * FrameComponent + 1];
            bytes += unitsAcross * std::max(1, sampling >> 4) * unitsDown * std::max(1, sampling & 0xF)
                * CoefficientBytes;
        }
        return bytes;
    }
    return std::nullopt;
}

bool claimFits(core::PictureFormat format, long long pixels, long long fileBytes, int bmpBitsPerPixel,
               bool bmpRunLength)
{
    switch (format) {
    case core::PictureFormat::Jpeg:
        return pixels <= fileBytes * JpegPixelsPerByte;
    case core::PictureFormat::Gif:
        return pixels <= fileBytes * GifPixelsPerByte;
    case core::PictureFormat::Ico:
        return pixels <= fileBytes * IconPixelsPerByte;
    case core::PictureFormat::Bmp:
        if (bmpRunLength)
            return pixels <= fileBytes * RunLengthPixelsPerByte;
        return bmpBitsPerPixel <= 0 || pixels <= fileBytes * 8 / bmpBitsPerPixel;
    }
    return false;
}

} // namespace imaging
