// Mode C scrolling of the picture on screen.
#include "engine/engine.h"
#include "engine/scroll.h"

namespace engine {

void Engine::Scroll(Arrow arrow)
{
    core::PictureBox &slot = *m_state.NowPic;
    const SlotOffset to = scrollSlot(arrow, {slot.left(), slot.top()}, slot.width(), slot.height(),
                                     m_policy.viewport(), double(m_shared.ScrollSpeed));
    if (to.top != slot.top())
        slot.setTop(to.top);
    if (to.left != slot.left())
        slot.setLeft(to.left);
}

} // namespace engine
