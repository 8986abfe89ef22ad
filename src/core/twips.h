#pragma once

// Twips and the conversions between twips and pixels.

namespace core {

// Whole-number conversion used everywhere a computed value becomes an integer:
// nearest whole number, a half going to the even neighbour (5062.5 -> 5062, 8.5 -> 8).
long long roundEven(double value);

// The display as the program measures it, in device pixels: the screen's size
// and the twips-per-pixel factor of each axis (1440 / dots per inch, 7.5 on a
// screen of pixel ratio 2). The window system may count in pixels of its own,
// pixelRatio device pixels each; the logic never sees them.
struct ScreenMetrics {
    int widthPx = 1024;
    int heightPx = 768;
    double tppX = 15.0;
    double tppY = 15.0;
    double pixelRatio = 1.0;
    int leftPx = 0;   // where the screen stands on the desktop
    int topPx = 0;
};

} // namespace core
