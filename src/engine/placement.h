#pragma once

#include "core/codes.h"
#include "engine/viewpolicy.h"

namespace engine {

// Where a slot goes, in twips relative to the view's client area.
struct SlotPlace {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool natural = false;   // shown unscaled as the slot's own picture
};

struct FitInput {
    ViewKind kind = ViewKind::Windowed;
    core::DisplayMode mode = core::DisplayMode::A;
    double pictureW = 0.0;     // decoded picture in twips
    double pictureH = 0.0;
    Viewport view;             // twips
    int screenW = 0;           // full-screen view: the screen in pixels
    int screenH = 0;
    double tppX = 15.0;
    double tppY = 15.0;
};

// Fits a decoded picture into the view for the display mode and centres it.
SlotPlace placeImage(const FitInput &in);

} // namespace engine
