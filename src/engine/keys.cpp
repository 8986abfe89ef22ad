// The view's key handling: Space steps, the arrows scroll in mode C.
#include "engine/engine.h"
#include "engine/scroll.h"

namespace engine {

void Engine::KeyDown(core::KeyEvent &key)
{
    // Shift+Space steps back and clears keyCode, so the plain Space test below no longer matches
    // and the press does not also step forward.
    if (key.keyCode == core::KeySpace && key.shift == core::ShiftKey) {
        StepList(core::StepBack);
        key.keyCode = 0;
    }
    if (key.keyCode == core::KeySpace) {
        StepList(core::StepForward);
        key.keyCode = 0;
    }
    // Arrows scroll only in display mode C; in other modes keyCode is left as it arrived.
    if (m_shared.HyouziMode != core::DisplayMode::C)
        return;
    switch (key.keyCode) {
    case core::KeyLeft:
    case core::KeyUp:
    case core::KeyRight:
    case core::KeyDown: {
        core::PictureBox &slot = *m_state.NowPic;
        const SlotOffset to = scrollSlot(key.keyCode, {slot.left(), slot.top()}, slot.width(),
                                         slot.height(), m_policy.viewport(),
                                         double(m_shared.ScrollSpeed));
        // Each coordinate is set only when it changes, so an arrow pressed at an edge moves
        // nothing.
        if (to.top != slot.top())
            slot.setTop(to.top);
        if (to.left != slot.left())
            slot.setLeft(to.left);
        // Clearing keyCode marks the arrow as handled.
        key.keyCode = 0;
        break;
    }
    default:
        break;
    }
}

} // namespace engine
