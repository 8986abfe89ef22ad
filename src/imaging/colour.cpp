#include "imaging/colour.h"

#include <QCryptographicHash>

#include <lcms2.h>

#include <algorithm>
#include <cstring>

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

// The bitmap header's colour space fields, by offset from the start of the info header.
constexpr std::size_t BmpFileHeader = 14;
constexpr std::size_t BmpV4Size = 108, BmpV5Size = 124;
constexpr std::size_t BmpColourSpaceAt = 56, BmpProfileDataAt = 112, BmpProfileSizeAt = 116;
constexpr std::uint32_t LcsSrgb = 0x73524742;              // 'sRGB'
constexpr std::uint32_t LcsWindowsColourSpace = 0x57696E20; // 'Win '
constexpr std::uint32_t ProfileEmbedded = 0x4D424544;      // 'MBED'

// Keeps this many transforms: a folder's pictures mostly share one or two profiles.
constexpr std::size_t MaxTransforms = 16;

std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
        | std::uint32_t(bytes[at + 3]) << 24;
}

bool startsWith(const JpegMarker &marker, const char *tag, std::size_t length)
{
    return marker.size >= length && std::memcmp(marker.data, tag, length) == 0;
}

std::shared_ptr<void> ownedProfile(cmsHPROFILE profile)
{
    if (!profile)
        return nullptr;
    return std::shared_ptr<void>(profile, [](void *p) { cmsCloseProfile(p); });
}

cmsUInt32Number imageType(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888:
        return TYPE_RGB_8;
    case QImage::Format_RGB32:
        return TYPE_BGRA_8;   // the fourth byte is left as it is
    case QImage::Format_ARGB32_Premultiplied:
        return TYPE_BGRA_8_PREMUL;
    default:
        return 0;
    }
}

} // namespace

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
        const std::size_t length = std::size_t(file[at]) << 8 | file[at + 1];
        if (length < 2 || at + length > file.size())
            break;
        markers.push_back({code, file.data() + at + 2, length - 2});
        at += length;
    }
    return markers;
}

BmpColour bmpColour(std::span<const std::uint8_t> file)
{
    BmpColour colour;
    if (file.size() < BmpFileHeader + BmpV4Size || file[0] != 'B' || file[1] != 'M')
        return colour;
    const std::span<const std::uint8_t> info = file.subspan(BmpFileHeader);
    const std::uint32_t infoSize = littleEndian32(info, 0);
    if (infoSize < BmpV4Size)
        return colour;
    const std::uint32_t space = littleEndian32(info, BmpColourSpaceAt);
    if (space == LcsSrgb || space == LcsWindowsColourSpace) {
        colour.kind = BmpColour::Kind::Srgb;
    } else if (space == ProfileEmbedded && infoSize >= BmpV5Size && info.size() >= BmpV5Size) {
        const std::size_t offset = littleEndian32(info, BmpProfileDataAt);
        const std::size_t size = littleEndian32(info, BmpProfileSizeAt);
        if (size > 0 && size <= MaxIccProfileBytes && offset <= info.size() && size <= info.size() - offset) {
            colour.kind = BmpColour::Kind::Embedded;
            colour.profile.assign(info.begin() + std::ptrdiff_t(offset), info.begin() + std::ptrdiff_t(offset + size));
        }
    }
    return colour;
}

ColourTransforms::ColourTransforms(const IccProfile &display)
{
    if (!display.empty())
        m_display = ownedProfile(cmsOpenProfileFromMem(display.data(), cmsUInt32Number(display.size())));
    if (m_display && cmsGetColorSpace(m_display.get()) == cmsSigRgbData) {
        m_displayIsSrgb = false;
        // FNV-1a over the profile's bytes: stable from one run of the program to the next.
        m_displayTag = 14695981039346656037ULL;
        for (std::uint8_t byte : display)
            m_displayTag = (m_displayTag ^ byte) * 1099511628211ULL;
    } else {
        m_display = ownedProfile(cmsCreate_sRGBProfile());
    }
}

ColourTransforms::~ColourTransforms() = default;

std::shared_ptr<void> ColourTransforms::transform(const IccProfile &profile, std::uint32_t inputType,
                                                  std::uint32_t outputType) const
{
    const std::uint64_t length = profile.size();
    std::string key(sizeof inputType + sizeof outputType + sizeof length, '\0');
    std::memcpy(key.data(), &inputType, sizeof inputType);
    std::memcpy(key.data() + sizeof inputType, &outputType, sizeof outputType);
    std::memcpy(key.data() + sizeof inputType + sizeof outputType, &length, sizeof length);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(profile.data(), qsizetype(profile.size())), QCryptographicHash::Sha256);
    key.append(digest.constData(), std::size_t(digest.size()));

    const std::lock_guard lock(m_mutex);
    if (const auto found = m_transforms.find(key); found != m_transforms.end())
        return found->second;
    if (m_transforms.size() >= MaxTransforms)
        m_transforms.clear();

    const std::shared_ptr<void> source = profile.empty()
        ? ownedProfile(cmsCreate_sRGBProfile())
        : ownedProfile(cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size())));
    const cmsColorSpaceSignature expected = T_COLORSPACE(inputType) == PT_CMYK ? cmsSigCmykData : cmsSigRgbData;
    std::shared_ptr<void> made;
    if (source && cmsGetColorSpace(source.get()) == expected) {
        // No one-pixel cache inside the transform: that is what lets threads share it.
        cmsUInt32Number flags = cmsFLAGS_NOCACHE;
        if (T_PREMUL(inputType))
            flags |= cmsFLAGS_COPY_ALPHA;
        if (expected == cmsSigCmykData)
            flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
        if (cmsHTRANSFORM t = cmsCreateTransform(source.get(), inputType, m_display.get(), outputType,
                                                 INTENT_PERCEPTUAL, flags))
            made = std::shared_ptr<void>(t, [](void *p) { cmsDeleteTransform(p); });
    }
    m_transforms.emplace(std::move(key), made);
    return made;
}

bool ColourTransforms::convert(QImage &image, const IccProfile &profile) const
{
    const cmsUInt32Number type = imageType(image.format());
    if (image.isNull() || type == 0 || (profile.empty() && m_displayIsSrgb))
        return false;
    const std::shared_ptr<void> t = transform(profile, type, type);
    if (!t)
        return false;
    uchar *bits = image.bits();   // detaches a shared picture before it is changed
    cmsDoTransformLineStride(t.get(), bits, bits, cmsUInt32Number(image.width()), cmsUInt32Number(image.height()),
                             cmsUInt32Number(image.bytesPerLine()), cmsUInt32Number(image.bytesPerLine()), 0, 0);
    return true;
}

ColourTransforms::Cmyk ColourTransforms::cmyk(const IccProfile &profile, bool inverted) const
{
    Cmyk cmyk;
    cmyk.m_inverted = inverted;
    if (!profile.empty())
        cmyk.m_transform = transform(profile, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, TYPE_RGB_8);
    return cmyk;
}

void ColourTransforms::Cmyk::toRgb(const std::uint8_t *cmyk, std::uint8_t *rgb, int pixels) const
{
    if (m_transform) {
        cmsDoTransform(m_transform.get(), cmyk, rgb, cmsUInt32Number(std::max(0, pixels)));
        return;
    }
    constexpr int Full = 255;
    for (int i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
        // What is left of the paper's white, per channel: 255 - ink, or the stored value when inverted.
        const auto left = [this](std::uint8_t v) { return m_inverted ? int(v) : Full - v; };
        const int k = left(cmyk[3]);
        for (int c = 0; c < 3; ++c)
            rgb[c] = std::uint8_t((left(cmyk[c]) * k + Full / 2) / Full);
    }
}

} // namespace imaging
