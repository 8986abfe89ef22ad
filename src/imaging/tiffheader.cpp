/*
 * Reads the picture size, orientation and sample layout from the first directory of a TIFF
 * structure, for whole TIFF files and for EXIF blocks alike. firstDirectory checks the header and
 * entry table against the buffer's length, then keeps the first value of six tags, read through
 * Reader in the file's byte order. tiffHeader turns these into a StoredHeader with a least file
 * size, and exifBlockOrientation keeps only the orientation.
 */
#include "imaging/tiffheader.h"

#include "imaging/bigendian.h"
#include "imaging/littleendian.h"
#include "imaging/orientation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace imaging {

namespace {

constexpr std::size_t HeaderBytes = 8;   // byte order, 42, the first directory's offset
constexpr std::size_t EntryBytes = 12;   // tag, type, count, value or offset

enum Tag : std::uint32_t {
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    Orientation = 274,
    SamplesPerPixel = 277,
};
enum Type : std::uint32_t { Short = 3, Long = 4 };
constexpr std::uint32_t Uncompressed = 1;

// The first directory's numbers that a header reader needs, each its first value.
struct Directory {
    std::optional<std::uint32_t> width, height, bits, compression, orientation, samples;
};

class Reader {
public:
    // Callers match the signature first, so byte 0 is 'I' or 'M'; u16 and u32 check no offsets, so
    // callers bound them beforehand.
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes), m_little(bytes[0] == 'I') {}

    std::uint32_t u16(std::size_t at) const
    {
        return m_little ? littleEndian16(m_bytes.data() + at) : bigEndian16(m_bytes.data() + at);
    }
    std::uint32_t u32(std::size_t at) const
    {
        return m_little ? littleEndian32(m_bytes.data() + at) : bigEndian32(m_bytes.data() + at);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    bool m_little;
};

std::optional<Directory> firstDirectory(std::span<const std::uint8_t> bytes)
{
    if (!tiffSignature(bytes) || bytes.size() < HeaderBytes)
        return std::nullopt;
    const Reader read(bytes);
    const std::size_t at = read.u32(4);
    // Comparing before subtracting keeps an offset past the end from wrapping the size arithmetic.
    if (at > bytes.size() || bytes.size() - at < 2)
        return std::nullopt;
    const std::size_t entries = read.u16(at);
    // Dividing rather than multiplying entries by EntryBytes cannot overflow: 30 bytes after the
    // count hold 2 entries, so a count of 3 is refused.
    if ((bytes.size() - at - 2) / EntryBytes < entries)
        return std::nullopt;
    Directory directory;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = at + 2 + i * EntryBytes;
        const std::uint32_t type = read.u16(entry + 2);
        // Entries with no values or of other types leave their tag unset, so a skipped width or
        // height makes tiffHeader give none.
        if (read.u32(entry + 4) == 0 || (type != Short && type != Long))
            continue;
        // The first value stands in the entry itself, for a short at its start.
        const std::uint32_t value = type == Short ? read.u16(entry + 8) : read.u32(entry + 8);
        // Several shorts (bits per sample of each channel) beyond the entry's four bytes stand elsewhere.
        const bool inline_ = type == Long ? read.u32(entry + 4) == 1 : read.u32(entry + 4) <= 2;
        // A tag repeated in the directory keeps its last entry's value.
        switch (read.u16(entry)) {
        case ImageWidth: directory.width = value; break;
        case ImageLength: directory.height = value; break;
        case Compression: directory.compression = value; break;
        case Orientation: directory.orientation = value; break;
        case SamplesPerPixel: directory.samples = value; break;
        case BitsPerSample:
            // Only the first channel's bit depth is kept; an out-of-line offset that leaves no
            // room for a short leaves it unset.
            if (inline_) {
                directory.bits = value;
            } else if (const std::size_t where = read.u32(entry + 8); where <= bytes.size() - 2) {
                directory.bits = read.u16(where);
            }
            break;
        default: break;
        }
    }
    return directory;
}

} // namespace

bool tiffSignature(std::span<const std::uint8_t> head)
{
    constexpr std::uint8_t Little[] = {'I', 'I', 42, 0}, Big[] = {'M', 'M', 0, 42};
    return head.size() >= 4 && (std::memcmp(head.data(), Little, 4) == 0 || std::memcmp(head.data(), Big, 4) == 0);
}

std::optional<StoredHeader> tiffHeader(std::span<const std::uint8_t> file)
{
    const std::optional<Directory> directory = firstDirectory(file);
    if (!directory || !directory->width || !directory->height)
        return std::nullopt;
    // Each side then fits an int below.
    constexpr std::uint32_t MaxSide = 1u << 30;
    if (*directory->width == 0 || *directory->height == 0 || *directory->width > MaxSide || *directory->height > MaxSide)
        return std::nullopt;
    StoredHeader header;
    header.width = int(*directory->width);
    header.height = int(*directory->height);
    // A missing tag is passed as 1, and an empty result becomes 0.
    header.orientation = exifOrientation(directory->orientation.value_or(1)).value_or(0);
    // A page with no compression tag counts as uncompressed.
    if (directory->compression.value_or(Uncompressed) == Uncompressed) {
        // Uncompressed samples are all there: at least a bit each.
        // In floating point: a forged header's numbers multiply beyond any integer's range.
        const double bitsPerPixel = double(std::max<std::uint32_t>(1, directory->bits.value_or(1)))
                                    * std::max<std::uint32_t>(1, directory->samples.value_or(1));
        // Three pixels of three 8-bit samples take 72 bits, 9 bytes a row, so 2 rows give 18; five
        // 1-bit pixels round up to 1 byte.
        const double bytes = std::ceil(header.width * bitsPerPixel / 8) * header.height;
        header.leastFileBytes = bytes < 0x1p62 ? (long long)bytes : 1LL << 62;
    }
    return header;
}

unsigned exifBlockOrientation(std::span<const std::uint8_t> exif)
{
    constexpr std::uint8_t ExifLead[] = {'E', 'x', 'i', 'f', 0, 0};
    // Without the lead, the block is read as a TIFF structure from its first byte.
    if (exif.size() >= sizeof ExifLead && std::memcmp(exif.data(), ExifLead, sizeof ExifLead) == 0)
        exif = exif.subspan(sizeof ExifLead);
    const std::optional<Directory> directory = firstDirectory(exif);
    if (!directory || !directory->orientation)
        return 0;
    return exifOrientation(*directory->orientation).value_or(0);
}

} // namespace imaging
