#pragma once

#include "engine/scroll.h"

namespace engine {

// Sizes and points of the zoom, in device pixels of the view or in pixels of the
// picture as it shows upright (turned included).
struct Extent {
    double width = 0.0;
    double height = 0.0;
};

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A zoomed picture on screen: device pixels per picture pixel, and where the picture's
// top-left corner lies from the view's, in device pixels.
struct ZoomPlace {
    double scale = 1.0;
    double left = 0.0;
    double top = 0.0;
};

// The scale the display mode shows the picture at: its slot's width in device pixels
// over the picture's.
double fitScale(Extent slot, Extent picture);

// How far a zoom out goes: the fit, or 100 % when that is smaller and the whole
// picture fits in the view at 100 %.
double leastScale(double fit, Extent picture, Extent view);

// A press in, or out: a factor of ZoomFactor, up to MostZoom, down to least; a step
// across the fit stops on it, and a scale within rounding of a bound is the bound.
double zoomedIn(double scale, double fit);
double zoomedOut(double scale, double fit, double least);

// The same as a scale: whether two differ by more than rounding.
bool sameScale(double a, double b);

// The picture point under the view point.
Point picturePoint(const ZoomPlace &place, Point at);

// The picture at another scale, the picture point under the view point at staying where
// it is as far as the bounds let it.
ZoomPlace zoomedAt(const ZoomPlace &from, double scale, Point at, Extent picture, Extent view);

// The picture at the scale with the picture point under the view point at.
ZoomPlace placedUnder(double scale, Point picturePoint, Point at, Extent picture, Extent view);

// Never a gap at an edge where the picture is larger than the view; centred on an axis
// where it is smaller.
ZoomPlace bounded(const ZoomPlace &place, Extent picture, Extent view);

// Moved by the distance, within the bounds.
ZoomPlace moved(const ZoomPlace &place, double dx, double dy, Extent picture, Extent view);

// An arrow key's pan by step device pixels: Down and Right bring the lower and right
// parts into view, as the arrows scroll in display mode C.
ZoomPlace panned(const ZoomPlace &place, Arrow arrow, double step, Extent picture, Extent view);

// The picture point at the view's centre, as a fraction of the picture's width and height:
// what a locked zoom carries to the next picture.
Point centreFraction(const ZoomPlace &place, Extent picture, Extent view);

// The picture at the scale with the point at that fraction of it at the view's centre.
ZoomPlace placedAtFraction(double scale, Point fraction, Extent picture, Extent view);

} // namespace engine
