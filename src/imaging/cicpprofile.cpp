/*
 * Builds an ICC profile in memory with Little CMS for a CICP primaries number found in a small
 * table of white points and RGB chromaticities, every channel given sRGB's tone curve.
 */
#include "imaging/cicpprofile.h"

#include <lcms2.h>

namespace imaging {

namespace {

struct Primaries {
    std::uint32_t number;
    cmsCIExyY white;
    cmsCIExyYTRIPLE rgb;
};

constexpr cmsCIExyY D65{0.3127, 0.3290, 1}, IlluminantC{0.310, 0.316, 1}, DciWhite{0.314, 0.351, 1};

const Primaries Known[] = {
    {4, IlluminantC, {{0.67, 0.33, 1}, {0.21, 0.71, 1}, {0.14, 0.08, 1}}},
    {5, D65, {{0.64, 0.33, 1}, {0.29, 0.60, 1}, {0.15, 0.06, 1}}},
    {6, D65, {{0.630, 0.340, 1}, {0.310, 0.595, 1}, {0.155, 0.070, 1}}},
    {7, D65, {{0.630, 0.340, 1}, {0.310, 0.595, 1}, {0.155, 0.070, 1}}},
    {9, D65, {{0.708, 0.292, 1}, {0.170, 0.797, 1}, {0.131, 0.046, 1}}},
    {11, DciWhite, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}},
    {12, D65, {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}},
};

} // namespace

IccProfile profileOfPrimaries(std::uint32_t primaries)
{
    const Primaries *known = nullptr;
    // A number not in the table, 1 among them, leaves known null and gives an empty profile.
    for (const Primaries &p : Known) {
        if (p.number == primaries)
            known = &p;
    }
    if (!known)
        return {};
    // sRGB's curve: a power of 2.4 with a linear foot.
    const cmsFloat64Number srgb[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    // Parametric type 4 is Y = (aX + b)^g from d up and cX below, taking its five values as g, a,
    // b, c, d.
    cmsToneCurve *curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    cmsToneCurve *curves[] = {curve, curve, curve};
    cmsHPROFILE profile = curve ? cmsCreateRGBProfile(&known->white, &known->rgb, curves) : nullptr;
    IccProfile bytes;
    cmsUInt32Number size = 0;
    // The first save, with no buffer, only measures; a failed second save clears the bytes, so the
    // caller gets an empty profile.
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile)
        cmsCloseProfile(profile);
    if (curve)
        cmsFreeToneCurve(curve);
    return bytes;
}

} // namespace imaging
