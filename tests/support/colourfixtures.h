#pragma once

#include "imaging/colour.h"

#include <array>
#include <cstdint>
#include <vector>

// Colour profiles and JPEGs that carry them, made on the spot, and what Little CMS
// itself makes of a pixel: the reference the colour tests compare with.

namespace fixtures {

using Rgb = std::array<int, 3>;

// Primaries, white point and gamma of Adobe RGB (1998).
imaging::IccProfile wideGamutProfile();

// A CMYK profile from a grid of 11^4 points: larger than one APP2 marker holds.
// Its inks are bluish and its black weak, so it differs from the plain formula.
imaging::IccProfile largeCmykProfile();

enum class Stored { Rgb, Cmyk, Ycck, Grey };

constexpr int JpegSide = 16;   // fixture JPEGs are one flat colour, this many pixels square

struct JpegFixture {
    Stored stored = Stored::Rgb;
    std::array<std::uint8_t, 4> pixel{};   // as written: R, G, B or C, M, Y, K
    imaging::IccProfile profile;
    bool adobe = false;                    // for CMYK: the Adobe marker, and inverted values
    // How it is stored: the pixels, the first component's sampling (2 x 2 is 4:2:0),
    // progressive scans, and a restart marker after every so many rows of units.
    int width = JpegSide, height = JpegSide;
    int lumaH = 2, lumaV = 2;
    bool progressive = false;
    int restartRows = 0;
};

// The JPEG file's bytes, written at full quality with the profile's APP2 markers.
std::vector<std::uint8_t> writeJpeg(const JpegFixture &f);

// The pixel (of the profile's kind, 8 bits a channel) taken from the profile to
// sRGB the way the conversion is meant to be set up.
Rgb referenceRgb(const imaging::IccProfile &profile, std::uint32_t inputType, const std::uint8_t *pixel);

} // namespace fixtures
