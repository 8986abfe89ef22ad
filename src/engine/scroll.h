#pragma once

#include "engine/viewpolicy.h"

namespace engine {

struct SlotOffset {
    double left = 0.0;
    double top = 0.0;
};

// Mode C scrolling: moves the slot by speed twips for an arrow key, never past the
// image's edges. Keys other than the four arrows leave the offset as it is.
SlotOffset scrollSlot(int keyCode, SlotOffset at, double slotW, double slotH, Viewport view,
                      double speed);

} // namespace engine
