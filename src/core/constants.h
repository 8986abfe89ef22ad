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

} // namespace core
