/*
 * Walks ISO base media boxes to tell AVIF from HEIF by the brands in the leading "ftyp" box, and
 * to read the primary image's size and orientation. The file is split into boxes by boxes(), and
 * child() finds the first box of a type. Fields reads the numbers inside a box and notes any read
 * past its end. heifHeader goes from "meta" to "pitm" for the primary item's number, then through
 * "iprp" to the properties in "ipco" and their links to items in "ipma".
 */
#include "imaging/heifheader.h"

#include "imaging/bigendian.h"
#include "imaging/orientation.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace imaging {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t FullBoxHead = 4;   // version and flags
constexpr std::string_view AvifBrands[] = {"avif", "avis"};
constexpr std::string_view HevcBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs"};
constexpr std::string_view PlainBrands[] = {"mif1", "msf1"};

struct Box {
    std::string_view type;
    Bytes payload;
};

// The boxes one after the other in bytes; a box cut short ends the list.
std::vector<Box> boxes(Bytes bytes)
{
    std::vector<Box> list;
    // Each box begins with a four-byte size and a four-byte type. Size 1 means a 64-bit size
    // follows, and 0 means the box runs to the end. A size below its own head or beyond the bytes
    // left stops the list, so a cut file yields only its whole boxes.
    while (bytes.size() >= 8) {
        std::uint64_t size = bigEndian32(bytes.data());
        std::size_t head = 8;
        if (size == 1) {
            if (bytes.size() < 16)
                break;
            size = bigEndian64(bytes.data() + 8);
            head = 16;
        } else if (size == 0) {
            size = bytes.size();   // to the end of what holds it
        }
        // The 64-bit size is checked against the bytes left before it is narrowed to std::size_t.
        if (size < head || size > bytes.size())
            break;
        list.push_back({std::string_view(reinterpret_cast<const char *>(bytes.data() + 4), 4),
                        bytes.subspan(head, std::size_t(size) - head)});
        bytes = bytes.subspan(std::size_t(size));
    }
    return list;
}

std::optional<Bytes> child(Bytes bytes, std::string_view type)
{
    for (const Box &box : boxes(bytes)) {
        if (box.type == type)
            return box.payload;
    }
    return std::nullopt;
}

template <std::size_t N>
bool among(std::string_view brand, const std::string_view (&brands)[N])
{
    return std::find(std::begin(brands), std::end(brands), brand) != std::end(brands);
}

// Reads numbers of one to four bytes in order; any read past the end fails them all.
class Fields {
public:
    explicit Fields(Bytes bytes) : m_bytes(bytes) {}
    std::uint32_t take(std::size_t n)
    {
        // m_at never passes the end, so the subtraction cannot wrap. On failure m_at moves to the
        // end, so every later take of one or more bytes fails as well.
        if (m_bytes.size() - m_at < n) {
            m_failed = true;
            m_at = m_bytes.size();
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < n; ++i)
            value = value << 8 | m_bytes[m_at + i];
        m_at += n;
        return value;
    }
    bool failed() const { return m_failed; }

private:
    Bytes m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

} // namespace

std::optional<core::PictureFormat> heifBrand(Bytes head)
{
    // Only the first 4096 bytes are looked at for the leading box.
    const std::vector<Box> top = boxes(head.first(std::min<std::size_t>(head.size(), 4096)));
    if (top.empty() || top.front().type != "ftyp" || top.front().payload.size() < 8)
        return std::nullopt;
    const Bytes ftyp = top.front().payload;
    const auto brandAt = [&ftyp](std::size_t at) {
        return std::string_view(reinterpret_cast<const char *>(ftyp.data() + at), 4);
    };
    // The major brand, then the compatible ones after the minor version.
    std::vector<std::string_view> brands{brandAt(0)};
    for (std::size_t at = 8; at + 4 <= ftyp.size(); at += 4)
        brands.push_back(brandAt(at));
    // The first brand found on the AVIF or HEVC list decides. With major brand "mif1" and "avif"
    // among the compatible ones, "mif1" is on neither list, so the loop goes on and answers AVIF.
    // Only when no brand is on either list does a plain brand make it HEIF.
    for (std::string_view brand : brands) {
        if (among(brand, AvifBrands))
            return core::PictureFormat::Avif;
        if (among(brand, HevcBrands))
            return core::PictureFormat::Heif;
    }
    if (std::any_of(brands.begin(), brands.end(), [](std::string_view b) { return among(b, PlainBrands); }))
        return core::PictureFormat::Heif;
    return std::nullopt;
}

std::optional<StoredHeader> heifHeader(Bytes file)
{
    const std::optional<Bytes> meta = child(file, "meta");
    if (!meta || meta->size() < FullBoxHead)
        return std::nullopt;
    // "meta" is a full box, so its children start after the version and flags.
    const Bytes inMeta = meta->subspan(FullBoxHead);
    const std::optional<Bytes> pitm = child(inMeta, "pitm");
    const std::optional<Bytes> iprp = child(inMeta, "iprp");
    if (!pitm || !iprp)
        return std::nullopt;
    Fields primaryFields(*pitm);
    const std::uint32_t pitmVersion = primaryFields.take(1);
    primaryFields.take(3);
    // Version 0 of "pitm" stores the item number in two bytes; later versions use four.
    const std::uint32_t primary = primaryFields.take(pitmVersion == 0 ? 2 : 4);
    const std::optional<Bytes> ipco = child(*iprp, "ipco");
    const std::optional<Bytes> ipma = child(*iprp, "ipma");
    if (primaryFields.failed() || !ipco || !ipma)
        return std::nullopt;
    const std::vector<Box> properties = boxes(*ipco);

    // The properties associated with the primary item, by their index from 1, in order.
    std::vector<std::uint32_t> associated;
    Fields fields(*ipma);
    const std::uint32_t version = fields.take(1);
    const std::uint32_t flags = fields.take(3);
    // Each entry names an item: two bytes before version 1, four after. Then comes a count of its
    // associations. Entries of other items are read only to step past them.
    const std::uint32_t entries = fields.take(4);
    for (std::uint32_t e = 0; e < entries && !fields.failed(); ++e) {
        const std::uint32_t item = fields.take(version < 1 ? 2 : 4);
        const std::uint32_t count = fields.take(1);
        for (std::uint32_t a = 0; a < count && !fields.failed(); ++a) {
            // The top bit says whether the property is essential; the rest is its index.
            const std::uint32_t index = (flags & 1) ? fields.take(2) & 0x7FFF : fields.take(1) & 0x7F;
            if (item == primary)
                associated.push_back(index);
        }
    }
    // A list cut short anywhere gives no header, even though the primary item's links may already
    // have been read.
    if (fields.failed())
        return std::nullopt;

    StoredHeader header;
    bool sized = false;
    for (const std::uint32_t index : associated) {
        // Index 0 links no property, and an index beyond the "ipco" boxes is skipped.
        if (index == 0 || index > properties.size())
            continue;
        const Box &property = properties[index - 1];
        Fields values(property.payload);
        if (property.type == "ispe") {
            // "ispe" is a full box: its version and flags come before the width and height. A
            // second "ispe" on the primary item overrides the first. A size that is zero, does not
            // fit an int or is cut short rejects the whole header.
            values.take(FullBoxHead);
            const std::uint32_t width = values.take(4), height = values.take(4);
            if (values.failed() || width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
                return std::nullopt;
            header.width = int(width);
            header.height = int(height);
            sized = true;
        } else if (property.type == "irot") {
            const std::uint32_t angle = values.take(1);
            if (!values.failed())
                header.orientation = turnedAnticlockwise(header.orientation, angle & 3);
        } else if (property.type == "imir") {
            // Mode 0 exchanges top and bottom, mode 1 left and right.
            const std::uint32_t mode = values.take(1);
            if (!values.failed())
                header.orientation = (mode & 1) ? mirrored(header.orientation) : flipped(header.orientation);
        }
    }
    if (!sized)
        return std::nullopt;
    return header;
}

} // namespace imaging
