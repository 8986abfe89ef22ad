#pragma once

// The program's fixed numbers, each with its unit.

namespace core {

inline constexpr int ScrollSpeed = 150;                 // twips an arrow key scrolls in mode C
inline constexpr double DefaultWindowWidth = 6000.0;    // twips, windowed view without settings
inline constexpr double DefaultWindowHeight = 4500.0;   // twips
inline constexpr double DefaultWindowTop = 0.0;         // twips
inline constexpr double DefaultWindowLeft = 0.0;        // twips
inline constexpr double NewControlWidth = 1215.0;      // twips, a control until it is placed
inline constexpr double NewControlHeight = 495.0;      // twips
inline constexpr double NoticePoints = 11.25;           // points, the text of every notice on a view
inline constexpr double ZoomFactor = 1.4142135623730951;   // scale a zoom key multiplies by: the square root of 2
inline constexpr double MostZoom = 16.0;                // device pixels a picture pixel at most, 1600 %
inline constexpr double LoupeScale = 1.0;               // device pixels a picture pixel in the loupe, unless zoomed to that already
inline constexpr int DragSlop = 4;                      // device pixels a left press may move and still step
inline constexpr int ZoomLabelMs = 1000;                // milliseconds the zoom's label shows

} // namespace core
