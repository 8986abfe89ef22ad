#pragma once

// Twips and the conversions between twips and pixels.

namespace core {

// Whole-number conversion used everywhere a computed value becomes an integer:
// nearest whole number, a half going to the even neighbour (5062.5 -> 5062, 8.5 -> 8).
long long roundEven(double value);

// The display as the program measures it: screen size in pixels and the
// twips-per-pixel factor of each axis (1440 / logical DPI).
struct ScreenMetrics {
    int widthPx = 1024;
    int heightPx = 768;
    double tppX = 15.0;
    double tppY = 15.0;
};

} // namespace core
