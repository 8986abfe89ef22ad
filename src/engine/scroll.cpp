/*
 * Moves a slot by one arrow press. On each axis the slot steps by speed while more than that
 * remains, then snaps exactly to the edge. With offset 0, slot 20000, view 12000 and speed 3000,
 * the overshoot is 8000, so the offset becomes -3000. At -7000 the overshoot is 1000, so it snaps
 * to -8000 and the far edges meet.
 */
#include "engine/scroll.h"

namespace engine {

// One axis: offset of the slot's near edge, how far its far edge reaches past the view.
static double towardFarEdge(double offset, double slotSize, double viewSize, double speed)
{
    const double beyond = slotSize - viewSize + offset;
    if (beyond > speed)
        return offset - speed;
    if (beyond > 0)
        return viewSize - slotSize;
    return offset;
}

static double towardNearEdge(double offset, double speed)
{
    if (-offset > speed)
        return offset + speed;
    // Less than one step from the near edge, the offset snaps to 0; it never goes above 0.
    if (offset < 0)
        return 0.0;
    return offset;
}

SlotOffset scrollSlot(Arrow arrow, SlotOffset at, double slotW, double slotH, Viewport view,
                      double speed)
{
    switch (arrow) {
    case Arrow::Down: at.top = towardFarEdge(at.top, slotH, view.height, speed); break;
    case Arrow::Up: at.top = towardNearEdge(at.top, speed); break;
    case Arrow::Right: at.left = towardFarEdge(at.left, slotW, view.width, speed); break;
    case Arrow::Left: at.left = towardNearEdge(at.left, speed); break;
    }
    return at;
}

} // namespace engine
