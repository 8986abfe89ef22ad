/*
 * Converts every sample of a picture to 8-bit sRGB encoding through lookup tables, one entry for
 * each possible sample value: 256 entries for 8-bit pictures, 65536 for 16-bit ones. Colour
 * samples go through the picture's transfer to linear light, with PQ and HLG rolled off above the
 * knee, and are then sRGB-encoded. Alpha uses the Srgb table, which in table() only rescales, so
 * it is rounded and never converted.
 */
#include "decodehelper/tonemap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace decodehelper {

namespace {

constexpr double ReferenceWhite = 203;   // cd/m², graphics white of an HDR picture
constexpr double HlgDisplayPeak = 1000;  // cd/m², the display HLG's scene light is shown on
constexpr double HlgSystemGamma = 1.2;
constexpr double Knee = 0.8;             // of reference white, kept linear below it

double srgbEncoded(double linear)
{
    linear = std::clamp(linear, 0.0, 1.0);
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double pqNits(double coded)
{
    constexpr double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32,
                     c3 = 2392.0 / 4096 * 32;
    const double p = std::pow(std::clamp(coded, 0.0, 1.0), 1 / m2);
    // max keeps the base at or above zero for the lowest codes, which give 0 cd/m²; coded 1 gives
    // p = 1, a ratio of exactly 1, and so 10000 cd/m².
    return 10000 * std::pow(std::max(p - c1, 0.0) / (c2 - c3 * p), 1 / m1);
}

double hlgNits(double coded)
{
    constexpr double a = 0.17883277, b = 1 - 4 * a, c = 0.5 - a * std::log(4 * a);
    coded = std::clamp(coded, 0.0, 1.0);
    // At coded 0.5 the scene light is 0.25/3 = 1/12, shown as 1000 × (1/12)^1.2 ≈ 51 cd/m²; coded
    // 1 gives scene light 1 and so the full 1000 cd/m².
    const double scene = coded <= 0.5 ? coded * coded / 3 : (std::exp((coded - c) / a) + b) / 12;
    return HlgDisplayPeak * std::pow(scene, HlgSystemGamma);
}

double rolledOff(double relative)
{
    if (relative <= Knee)
        return relative;
    // The slope is 1 at the knee, so the curve joins the linear part without a kink; relative 2
    // gives 0.8 + 0.2 (1 - e^-6) ≈ 0.9995, still below 1.
    return Knee + (1 - Knee) * (1 - std::exp(-(relative - Knee) / (1 - Knee)));
}

// Linear light from 0 to 1 of the SDR white for a sample from 0 to 1.
double linearLight(double coded, Transfer transfer)
{
    switch (transfer) {
    case Transfer::Srgb: return coded <= 0.04045 ? coded / 12.92 : std::pow((coded + 0.055) / 1.055, 2.4);
    case Transfer::Linear: return coded;
    case Transfer::Gamma22: return std::pow(coded, 2.2);
    case Transfer::Gamma28: return std::pow(coded, 2.8);
    case Transfer::Pq: return rolledOff(pqNits(coded) / ReferenceWhite);
    case Transfer::Hlg: return rolledOff(hlgNits(coded) / ReferenceWhite);
    }
    return coded;
}

std::vector<std::uint8_t> table(Transfer transfer, std::size_t entries)
{
    std::vector<std::uint8_t> values(entries);
    // entries is 256 or 65536 here, so top is never zero.
    const double top = double(entries - 1);
    for (std::size_t i = 0; i < entries; ++i) {
        const double coded = double(i) / top;
        // Srgb samples are already in the target encoding and are only scaled; for example, a
        // 16-bit 65535 becomes coded 1.0 and then 255.
        const double encoded = transfer == Transfer::Srgb ? coded : srgbEncoded(linearLight(coded, transfer));
        values[i] = std::uint8_t(std::lround(encoded * 255));
    }
    return values;
}

} // namespace

bool isEightBitSrgb(const Picture &picture)
{
    return !picture.wide && picture.transfer == Transfer::Srgb;
}

void toEightBitSrgb(const Picture &picture, std::uint8_t *out)
{
    const std::size_t samples = std::size_t(picture.width) * std::size_t(picture.height) * 4;
    const std::vector<std::uint8_t> colour = table(picture.transfer, picture.wide ? 65536 : 256);
    const std::vector<std::uint8_t> alpha = table(Transfer::Srgb, picture.wide ? 65536 : 256);
    for (std::size_t i = 0; i < samples; ++i) {
        // 16-bit values are read from wideRoom rather than through pixels, so each one indexes the
        // 65536-entry tables directly.
        const std::size_t value = picture.wide ? picture.wideRoom[i] : picture.pixels[i];
        out[i] = (i % 4 == 3 ? alpha : colour)[value];
    }
}

} // namespace decodehelper
