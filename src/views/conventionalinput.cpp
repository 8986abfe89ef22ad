// The keys and the wheel a desktop user expects of a picture viewer. They take only
// what the view's own key handling passes on unused, and they leave a focused list its
// own keys: the user who has put the keyboard into a list is moving through that list.
#include "views/view.h"

#include <cstdlib>

namespace views {

namespace {

// The keys a list box or a drive selector moves its own highlight with. The image
// list moves its highlight as with the arrow keys, without showing the entry until a
// click; the folder list and the drive selector move theirs.
bool movesAHighlight(int keyCode)
{
    switch (keyCode) {
    case core::KeyPageUp:
    case core::KeyPageDown:
    case core::KeyHome:
    case core::KeyEnd:
    case core::KeyDelete:
        return true;
    default:
        return false;
    }
}

} // namespace

bool View::panelControlHasFocus() const
{
    return m_c.List1->hasFocus() || m_c.Dir1->hasFocus() || m_c.Drive1->hasFocus();
}

void View::conventionalKey(core::KeyEvent &key)
{
    const int code = key.keyCode;
    if (key.shift == core::CtrlKey) {
        if (code == core::KeyQ) {
            key.keyCode = 0;
            m_host.exitProgram();   // as the Exit button: the settings are written first
        } else if (code == core::KeyZ) {
            key.keyCode = 0;
            putBack();
        }
        return;
    }
    // Every other added key works alone; its combinations stay free.
    if (key.shift != 0 || (movesAHighlight(code) && panelControlHasFocus()))
        return;

    const bool fullScreen = m_kind == engine::ViewKind::FullScreen;
    switch (code) {
    case core::KeyPageDown:
        key.keyCode = 0;
        m_engine->StepList(core::StepForward);
        break;
    case core::KeyPageUp:
        key.keyCode = 0;
        m_engine->StepList(core::StepBack);
        break;
    case core::KeyHome:
    case core::KeyEnd: {
        key.keyCode = 0;
        // As a click on the first or last entry of the image list.
        core::ImageList &list = *m_c.List1;
        if (list.count() == 0)
            break;
        list.setListIndex(code == core::KeyHome ? 0 : list.count() - 1);
        m_engine->Lapper(core::Para::Redisplay);
        break;
    }
    case core::KeyDelete:
        key.keyCode = 0;
        // Held down, the key moves one picture: its repeats are not presses.
        if (!key.repeat)
            deleteShown();
        break;
    case core::KeyF11:
        key.keyCode = 0;
        m_host.switchView(fullScreen ? core::FormId::Windowed : core::FormId::FullScreen);
        break;
    case core::KeyEscape:
        if (!fullScreen)
            break;
        key.keyCode = 0;
        m_host.switchView(core::FormId::Windowed);
        break;
    default:
        break;
    }
}

void View::wheel(const core::WheelEvent &turn)
{
    // Turned towards the user the wheel goes on through the pictures, as a page
    // scrolls down; away from the user it goes back. A notch is one step.
    const int button = turn.notches < 0 ? core::StepForward : core::StepBack;
    for (int notch = std::abs(turn.notches); notch > 0; --notch)
        m_engine->StepList(button);
}

} // namespace views
