#pragma once

#include "engine/viewpolicy.h"

namespace engine {

// The way an arrow key scrolls: Down and Right bring the lower and right parts of the
// picture into view, Up and Left move it back.
enum class Arrow { Left, Up, Right, Down };

struct SlotOffset {
    double left = 0.0;
    double top = 0.0;
};

// Mode C scrolling: moves the slot by speed twips for an arrow key, never past the
// image's edges.
SlotOffset scrollSlot(Arrow arrow, SlotOffset at, double slotW, double slotH, Viewport view,
                      double speed);

} // namespace engine
