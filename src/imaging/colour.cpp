/*
 * Builds Little CMS transforms from a picture's profile to the display's and applies them to
 * QImages in place or to CMYK rows. transform is the shared path: it keys each request by pixel
 * types and a digest of the profile and, under a mutex, returns a kept transform or builds and
 * keeps one, null included. When cmyk gets no transform back, toRgb uses a fixed formula.
 */
#include "imaging/colour.h"

#include <QCryptographicHash>

#include <lcms2.h>

#include <algorithm>
#include <cstring>

namespace imaging {

namespace {

// Keeps this many transforms: a folder's pictures mostly share one or two profiles.
constexpr std::size_t MaxTransforms = 16;

std::shared_ptr<void> ownedProfile(cmsHPROFILE profile)
{
    // A null handle stays null, so callers can test whether Little CMS opened the profile.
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
        // 0 marks a format no transform takes; convert then leaves the picture alone.
        return 0;
    }
}

} // namespace

ColourTransforms::ColourTransforms(const IccProfile &display)
{
    if (!display.empty())
        m_display = ownedProfile(cmsOpenProfileFromMem(display.data(), cmsUInt32Number(display.size())));
    // Any readable RGB profile, even one describing sRGB, makes conversions run; anything else
    // falls back to the built-in sRGB profile and leaves the tag 0.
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
    // The key is 4 + 4 + 8 bytes of types and length, then the 32-byte SHA-256 digest: 48 bytes in
    // all.
    std::string key(sizeof inputType + sizeof outputType + sizeof length, '\0');
    std::memcpy(key.data(), &inputType, sizeof inputType);
    std::memcpy(key.data() + sizeof inputType, &outputType, sizeof outputType);
    std::memcpy(key.data() + sizeof inputType + sizeof outputType, &length, sizeof length);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(profile.data(), qsizetype(profile.size())), QCryptographicHash::Sha256);
    key.append(digest.constData(), std::size_t(digest.size()));

    // The lock is held through building too, so two threads asking for one profile build it once.
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_transforms.find(key); found != m_transforms.end())
        return found->second;
    if (m_transforms.size() >= MaxTransforms)
        m_transforms.clear();

    const std::shared_ptr<void> source = profile.empty()
        ? ownedProfile(cmsCreate_sRGBProfile())
        : ownedProfile(cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size())));
    // A CMYK input type needs a CMYK profile and any other an RGB one; a mismatch is kept as null,
    // so the profile is not opened again.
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
    // With no profile and an sRGB display the picture already has the display's colours.
    if (image.isNull() || type == 0 || (profile.empty() && m_displayIsSrgb))
        return false;
    const std::shared_ptr<void> t = transform(profile, type, type);
    if (!t)
        return false;
    uchar *bits = image.bits();   // detaches a shared picture before it is changed
    // Input and output share one buffer and stride, so any padding at each row's end is stepped
    // over.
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
