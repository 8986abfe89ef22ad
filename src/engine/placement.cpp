/*
 * Sizes and centres a slot for the display mode. In mode A, a picture that fits is shown unscaled.
 * Otherwise it is scaled to the view's width or height, as its shape compared with the view's
 * requires, and centred on the other axis. Mode C takes the other axis.
 */
#include "engine/placement.h"

#include "core/twips.h"

namespace engine {

using core::roundEven;

SlotPlace placeImage(const FitInput &in)
{
    const double VW = in.view.width;
    const double VH = in.view.height;
    // The picture size arrives in twips; dividing by twips per pixel and rounding gives whole
    // pixels.
    const double w = double(roundEven(in.pictureW / in.tppX));
    const double h = double(roundEven(in.pictureH / in.tppY));
    const bool windowed = in.kind == ViewKind::Windowed;

    const bool fits = windowed ? (w <= VW / in.tppX && h <= VH / in.tppY)
                               : (w <= in.screenW && h <= in.screenH);
    if (in.mode == core::DisplayMode::A && fits)
        return {(VW - w * in.tppX) / 2, (VH - h * in.tppY) / 2, in.pictureW, in.pictureH, true};

    // The full-screen view compares with a fixed 4:3, not the screen's own shape.
    double r = windowed ? (w / VW - h / VH) : (w / 4 - h / 3);
    if (in.mode == core::DisplayMode::C)
        r = -r;
    if (r >= 0) {
        // The fitted height is the picture height scaled by the width ratio, in twips, rounded.
        const double fitted = double(roundEven(h * (VW / in.pictureW) * in.tppY));
        return {0.0, (VH - fitted) / 2, VW, fitted, false};
    }
    const double fitted = double(roundEven(w * (VH / in.pictureH) * in.tppX));
    return {(VW - fitted) / 2, 0.0, fitted, VH, false};
}

} // namespace engine
