/*
 * Pure zoom geometry in view pixels. Scales step by ZoomFactor between a least scale and MostZoom
 * and stop on the fit when they cross it. Each placing function ends in bounded, so the picture
 * keeps to the view's edges. zoomedAt and placedAtFraction both reduce to placedUnder, which fixes
 * one picture point under one view point.
 */
#include "engine/zoom.h"

#include "core/constants.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A scale this close to another is the same: steps in and out by an irrational factor
// must land on the fit and the bounds again.
constexpr double ScaleTolerance = 1e-9;

// One axis of the bounds: the picture's near edge, its extent and the view's.
double boundedEdge(double edge, double extent, double view)
{
    // A picture no larger than the view on this axis is centred and its edge is ignored: extent
    // 600 in a view of 800 gives 100.
    if (extent <= view)
        return (view - extent) / 2;
    // A picture larger than the view keeps its edge between view-extent and 0. For extent 1200 in
    // a view of 800, the edge stays in [-400, 0], so no gap shows.
    return std::clamp(edge, view - extent, 0.0);
}

} // namespace

double fitScale(Extent slot, Extent picture)
{
    // A picture of zero width gives 1.0 instead of a division by zero.
    return picture.width > 0 ? slot.width / picture.width : 1.0;
}

double leastScale(double fit, Extent picture, Extent view)
{
    const bool fitsAtFullSize = picture.width <= view.width && picture.height <= view.height;
    // A small picture that the fit enlarges may be zoomed out to 100 %: a fit of 2.0 gives 1.0 as
    // the least scale, while a fit of 0.5 stays 0.5.
    return fitsAtFullSize ? std::min(fit, 1.0) : fit;
}

bool sameScale(double a, double b)
{
    // The tolerance is relative to the larger scale, so it works alike at small and large scales.
    return std::abs(a - b) <= ScaleTolerance * std::max(a, b);
}

// A step that passes the fit stops on it.
double zoomedIn(double scale, double fit)
{
    double in = scale * core::ZoomFactor;
    // A scale below the fit whose step reaches or passes the fit lands exactly on it; a scale
    // already on the fit steps past it.
    if (scale < fit && !sameScale(scale, fit) && (in > fit || sameScale(in, fit)))
        in = fit;
    // A result at or beyond MostZoom becomes MostZoom, but a scale already above it is kept, so a
    // press in never shrinks the picture.
    return in > core::MostZoom || sameScale(in, core::MostZoom) ? std::max(core::MostZoom, scale) : in;
}

double zoomedOut(double scale, double fit, double least)
{
    double out = scale / core::ZoomFactor;
    if (scale > fit && !sameScale(scale, fit) && (out < fit || sameScale(out, fit)))
        out = fit;
    // Likewise, a scale already below the least is kept rather than raised.
    return out < least || sameScale(out, least) ? std::min(least, scale) : out;
}

Point picturePoint(const ZoomPlace &place, Point at)
{
    // Inverts view = left + picture * scale on each axis.
    return {(at.x - place.left) / place.scale, (at.y - place.top) / place.scale};
}

ZoomPlace placedUnder(double scale, Point picturePoint, Point at, Extent picture, Extent view)
{
    // Picks left and top so that the picture point lands on the view point, then bounds the
    // result, which may move it away again.
    return bounded({scale, at.x - picturePoint.x * scale, at.y - picturePoint.y * scale}, picture, view);
}

ZoomPlace zoomedAt(const ZoomPlace &from, double scale, Point at, Extent picture, Extent view)
{
    return placedUnder(scale, picturePoint(from, at), at, picture, view);
}

ZoomPlace bounded(const ZoomPlace &place, Extent picture, Extent view)
{
    return {place.scale, boundedEdge(place.left, picture.width * place.scale, view.width),
            boundedEdge(place.top, picture.height * place.scale, view.height)};
}

ZoomPlace moved(const ZoomPlace &place, double dx, double dy, Extent picture, Extent view)
{
    return bounded({place.scale, place.left + dx, place.top + dy}, picture, view);
}

ZoomPlace panned(const ZoomPlace &place, Arrow arrow, double step, Extent picture, Extent view)
{
    switch (arrow) {
    case Arrow::Left: return moved(place, step, 0, picture, view);
    case Arrow::Up: return moved(place, 0, step, picture, view);
    case Arrow::Right: return moved(place, -step, 0, picture, view);
    case Arrow::Down: return moved(place, 0, -step, picture, view);
    }
    return place;
}

Point centreFraction(const ZoomPlace &place, Extent picture, Extent view)
{
    const Point centre = picturePoint(place, {view.width / 2, view.height / 2});
    // An empty picture gives its centre, 0.5.
    return {picture.width > 0 ? centre.x / picture.width : 0.5,
            picture.height > 0 ? centre.y / picture.height : 0.5};
}

ZoomPlace placedAtFraction(double scale, Point fraction, Extent picture, Extent view)
{
    return placedUnder(scale, {fraction.x * picture.width, fraction.y * picture.height},
                       {view.width / 2, view.height / 2}, picture, view);
}

} // namespace engine
