#pragma once

// The numbers the window's picture memory is tuned by, each with its unit and why.
namespace qt {

// Pictures read ahead are cached up to this many screens' worth of 32-bit device pixels
// (imaging::WidePixelBytes each), in screens: the picture before and the one after the
// shown one.
inline constexpr long long CachedScreens = 2;

// A shown picture is kept for painting at its shown size up to this many screens' worth
// of pixels, in screens, and never less than as many small screens (in pixels): beyond
// that it is kept smaller, and painting scales the exposed part.
inline constexpr long long SurfaceScreens = 4;
inline constexpr long long SmallestScreenPixels = 1024LL * 768;

} // namespace qt
