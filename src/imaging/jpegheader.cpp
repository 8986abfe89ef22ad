#include "imaging/jpegheader.h"

#include "imaging/tunables.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace imaging {

namespace {

// An APP2 marker holding a piece of an ICC profile: this tag, then the
// piece's number from 1 and the count of pieces, then the bytes.
constexpr char IccTag[] = "ICC_PROFILE";   // with its terminating zero
constexpr std::size_t IccHeader = sizeof IccTag + 2;
// A JPEG's profile is never larger than the largest taken: at most 255 pieces, each
// what a marker's payload holds after the tag.
constexpr std::size_t MaxIccPieces = 255, MaxMarkerPayload = 0xFFFF - 2;
static_assert(MaxIccPieces * (MaxMarkerPayload - IccHeader) <= MaxIccProfileBytes);
constexpr char AdobeTag[] = "Adobe";
constexpr std::size_t AdobeTagLength = sizeof AdobeTag - 1;

constexpr std::uint8_t MarkerStart = 0xFF;
constexpr std::uint8_t Soi = 0xD8, Eoi = 0xD9, Sos = 0xDA, Tem = 0x01, Rst0 = 0xD0, Rst7 = 0xD7;

// A JPEG frame's markers: SOF0 to SOF15 but for DHT, JPG and DAC, which share the range.
constexpr int Sof0 = 0xC0, Sof15 = 0xCF, Dht = 0xC4, Jpg = 0xC8, Dac = 0xCC;
// The frames whose scans each cover part of every coefficient: progressive, and the
// differential (hierarchical) ones.
constexpr int ProgressiveSofs[] = {0xC2, 0xC6, 0xCA, 0xCE};
constexpr int BlockSide = 8;
constexpr long long CoefficientBytes = 2 * BlockSide * BlockSide;   // one block's, 16-bit each
constexpr std::size_t FrameHeader = 6, FrameComponent = 3;

// The densest encoding, in pixels a byte of the file holds at most: a bit a block.
constexpr long long JpegPixelsPerByte = 8LL * BlockSide * BlockSide;

// A JPEG's own numbers are stored most significant byte first.
int bigEndian16(const std::uint8_t *at) { return int(at[0]) << 8 | at[1]; }

long long ceilDiv(long long a, long long b) { return (a + b - 1) / b; }

bool startsWith(const JpegMarker &marker, const char *tag, std::size_t length)
{
    return marker.size >= length && std::memcmp(marker.data, tag, length) == 0;
}

} // namespace

std::vector<JpegMarker> jpegMarkers(std::span<const std::uint8_t> file)
{
    std::vector<JpegMarker> markers;
    if (file.size() < 2 || file[0] != MarkerStart || file[1] != Soi)
        return markers;
    std::size_t at = 2;
    while (at < file.size()) {
        if (file[at] != MarkerStart)
            break;   // not a marker where one must be: the header ends here
        while (at < file.size() && file[at] == MarkerStart)
            ++at;   // fill bytes
        if (at >= file.size())
            break;
        const std::uint8_t code = file[at++];
        if (code == Sos || code == Eoi)
            break;
        if (code == Tem || (code >= Rst0 && code <= Rst7))
            continue;   // markers without a length
        if (at + 2 > file.size())
            break;
        const std::size_t length = std::size_t(bigEndian16(&file[at]));
        if (length < 2 || at + length > file.size())
            break;
        markers.push_back({code, file.data() + at + 2, length - 2});
        at += length;
    }
    return markers;
}

JpegColour jpegColour(std::span<const JpegMarker> markers)
{
    JpegColour colour;
    std::vector<const JpegMarker *> pieces;
    bool broken = false;
    for (const JpegMarker &marker : markers) {
        if (marker.code == JpegApp14 && startsWith(marker, AdobeTag, AdobeTagLength))
            colour.adobe = true;
        if (marker.code != JpegApp2 || !startsWith(marker, IccTag, sizeof IccTag) || marker.size < IccHeader)
            continue;
        const int number = marker.data[sizeof IccTag], count = marker.data[sizeof IccTag + 1];
        if (pieces.empty())
            pieces.assign(std::size_t(count), nullptr);
        // Numbers from 1, each once, all agreeing on the count.
        if (number < 1 || std::size_t(count) != pieces.size() || number > count || pieces[std::size_t(number - 1)])
            broken = true;
        else
            pieces[std::size_t(number - 1)] = &marker;
    }
    const bool complete = !pieces.empty() && std::all_of(pieces.begin(), pieces.end(), [](auto p) { return p; });
    if (broken || !complete)
        return colour;
    for (const JpegMarker *piece : pieces)
        colour.profile.insert(colour.profile.end(), piece->data + IccHeader, piece->data + piece->size);
    return colour;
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

bool jpegClaimFits(long long pixels, long long fileBytes)
{
    return pixels <= fileBytes * JpegPixelsPerByte;
}

} // namespace imaging
