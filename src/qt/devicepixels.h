#pragma once

#include "core/twips.h"

#include <QRect>

class QScreen;

// From twips to the window system, one way for every control and window: each
// figure becomes whole device pixels (halves to even), and Qt's coordinates are
// device pixels divided by the screen's pixel ratio. At ratio 1 both are the same.

namespace qt {

// The screen in device pixels, with its pixel ratio: its dots per inch are the
// window system's logical ones times the ratio.
core::ScreenMetrics measureScreen(const QScreen &screen);

// Whole device pixels of a twips figure, clamped to what a widget can take.
int devicePixels(double twips, double twipsPerPixel);

// The rectangle in device pixels of the client area.
QRect deviceRect(double left, double top, double width, double height, const core::ScreenMetrics &screen);

// The nearest rectangle in Qt's coordinates: each edge rounded.
QRect logicalRect(const QRect &device, double pixelRatio);

// The smallest rectangle in Qt's coordinates that covers the device one.
QRect coveringLogicalRect(const QRect &device, double pixelRatio);

// A position in Qt's coordinates, in twips.
double toTwips(double logical, double twipsPerPixel, double pixelRatio);

} // namespace qt
