#include "imaging/jxlheader.h"

#include "imaging/bigendian.h"
#include "imaging/orientation.h"

#include <cstring>
#include <string_view>

namespace imaging {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t CodestreamSignature[] = {0xFF, 0x0A};
constexpr std::uint8_t ContainerSignature[] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr std::size_t PartIndexBytes = 4;   // a partial codestream box's sequence number

// Bits taken least significant first, as the codestream packs them.
class Bits {
public:
    explicit Bits(Bytes bytes) : m_bytes(bytes) {}
    std::uint32_t take(int n)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < n; ++i, ++m_at) {
            if (m_at / 8 >= m_bytes.size()) {
                m_failed = true;
                return 0;
            }
            value |= std::uint32_t((m_bytes[m_at / 8] >> (m_at % 8)) & 1) << i;
        }
        return value;
    }
    // A side of the picture: one of four widths of field, chosen by two bits, plus one.
    std::uint32_t side()
    {
        constexpr int Widths[] = {9, 13, 18, 30};
        return 1 + take(Widths[take(2)]);
    }
    bool failed() const { return m_failed; }

private:
    Bytes m_bytes;
    std::size_t m_at = 0;
    bool m_failed = false;
};

// The codestream in a container: a whole one's box, or the first part's.
std::optional<Bytes> containedCodestream(Bytes file)
{
    while (file.size() >= 8) {
        std::uint64_t size = bigEndian32(file.data());
        std::size_t head = 8;
        if (size == 1) {
            if (file.size() < 16)
                return std::nullopt;
            size = bigEndian64(file.data() + 8);
            head = 16;
        } else if (size == 0) {
            size = file.size();
        }
        if (size < head)
            return std::nullopt;
        const std::string_view type(reinterpret_cast<const char *>(file.data() + 4), 4);
        // The codestream's header is at the start of its box: a box cut short still holds it.
        const Bytes payload = file.subspan(head, std::size_t(std::min<std::uint64_t>(size, file.size())) - head);
        if (type == "jxlc")
            return payload;
        if (type == "jxlp")
            return payload.size() < PartIndexBytes ? std::nullopt : std::optional(payload.subspan(PartIndexBytes));
        if (size > file.size())
            return std::nullopt;
        file = file.subspan(std::size_t(size));
    }
    return std::nullopt;
}

} // namespace

bool jxlSignature(Bytes head)
{
    return (head.size() >= sizeof CodestreamSignature
            && std::memcmp(head.data(), CodestreamSignature, sizeof CodestreamSignature) == 0)
           || (head.size() >= sizeof ContainerSignature
               && std::memcmp(head.data(), ContainerSignature, sizeof ContainerSignature) == 0);
}

std::optional<StoredHeader> jxlHeader(Bytes file)
{
    if (!jxlSignature(file))
        return std::nullopt;
    Bytes codestream = file;
    if (file[0] != CodestreamSignature[0]) {
        const std::optional<Bytes> contained = containedCodestream(file.subspan(sizeof ContainerSignature));
        if (!contained || !jxlSignature(*contained) || (*contained)[0] != CodestreamSignature[0])
            return std::nullopt;
        codestream = *contained;
    }
    Bits bits(codestream.subspan(sizeof CodestreamSignature));
    // The size header: small sides in eighths, a height, then a width or a ratio to the height.
    std::uint64_t width = 0, height = 0;
    const bool small = bits.take(1);
    height = small ? 8 * (1 + bits.take(5)) : bits.side();
    constexpr std::uint32_t Ratios[][2] = {{1, 1}, {12, 10}, {4, 3}, {3, 2}, {16, 9}, {5, 4}, {2, 1}};
    const std::uint32_t ratio = bits.take(3);
    if (ratio != 0)
        width = height * Ratios[ratio - 1][0] / Ratios[ratio - 1][1];
    else
        width = small ? 8 * (1 + bits.take(5)) : bits.side();
    // The image metadata: all defaults, or extra fields that open with the orientation.
    unsigned orientation = 0;
    if (!bits.take(1) && bits.take(1))
        orientation = exifOrientation(1 + bits.take(3)).value_or(0);
    if (bits.failed() || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return std::nullopt;
    StoredHeader header;
    header.width = int(width);
    header.height = int(height);
    header.orientation = orientation;
    return header;
}

} // namespace imaging
