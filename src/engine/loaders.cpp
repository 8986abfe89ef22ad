// The three loaders: decode a list entry and place it in its slot for the display mode.
#include "engine/engine.h"
#include "core/folderpath.h"
#include "engine/imagename.h"
#include "engine/placement.h"

namespace engine {

void Engine::LoadNow(const std::string &name) { load(Loader::Now, name); }
void Engine::LoadPrev(const std::string &name) { load(Loader::Prev, name); }
void Engine::LoadNext(const std::string &name) { load(Loader::Next, name); }

std::string Engine::fullName(const std::string &name) const
{
    return core::fullNameIn(m_shared.path, name);
}

void Engine::load(Loader loader, const std::string &name)
{
    if (m_state.ListZero || name.empty())
        return;
    core::PictureBox *slot = loader == Loader::Now    ? m_state.NowPic
                                 : loader == Loader::Prev ? m_state.PrevPic
                                                          : m_state.NextPic;
    const Viewport view = m_policy.viewport();
    const std::string file = fullName(name);
    const auto turned = m_shared.quarterTurns.find(file);
    const bool decoded = m_c.Picture2->load(file, turned == m_shared.quarterTurns.end() ? 0 : turned->second);

    // A picture that cannot be shown leaves its slot black over the whole view, saying
    // why, so stepping goes on as for any other picture.
    SlotPlace place{0.0, 0.0, view.width, view.height, false};
    if (decoded) {
        FitInput in;
        in.kind = m_policy.kind;
        in.mode = m_shared.HyouziMode;
        in.pictureW = m_c.Picture2->width();
        in.pictureH = m_c.Picture2->height();
        in.view = view;
        in.screenW = m_state.ScreenW;
        in.screenH = m_state.ScreenH;
        in.tppX = m_screen.tppX;
        in.tppY = m_screen.tppY;
        place = placeImage(in);
    }

    if (loader == Loader::Now)
        slot->setVisible(false);
    slot->setLeft(place.left);
    slot->setTop(place.top);
    slot->setWidth(place.width);
    slot->setHeight(place.height);
    slot->clear();
    if (!decoded)
        slot->showFault(*m_c.Picture2);
    else if (place.natural)
        slot->setPicture(*m_c.Picture2);
    else
        slot->drawStretched(*m_c.Picture2);
    if (loader == Loader::Now)
        slot->setVisible(true);
    yieldTimes(loaderYields(m_policy.kind, loader, !place.natural));
}

} // namespace engine
