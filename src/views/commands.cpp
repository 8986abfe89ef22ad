// The view's input: each key, button press and notch of the wheel runs the command the
// binding table gives it in the view's present context.
#include "views/view.h"

#include <cstdlib>

namespace views {

bool View::panelControlHasFocus() const
{
    return m_c.List1->hasFocus() || m_c.Dir1->hasFocus() || m_c.Drive1->hasFocus();
}

bool View::take(const Trigger &trigger, core::Modifiers modifiers, bool repeat)
{
    m_notice->setVisible(false);   // a notice stands until the next input
    const Context context{m_kind, m_shared.HyouziMode, panelControlHasFocus(), zoomed()};
    const Binding *binding = bindingFor(trigger, modifiers, context);
    if (!binding)
        return false;
    if (!repeat || binding->repeats)
        run(binding->command);
    return true;
}

void View::wheel(const core::WheelEvent &turn)
{
    const WheelTurn notch = turn.notches < 0 ? WheelTurn::TowardsUser : WheelTurn::AwayFromUser;
    for (int n = std::abs(turn.notches); n > 0; --n)
        take(notch, turn.modifiers);
}

void View::run(Command command)
{
    if (runZoom(command))
        return;
    // Any other command shows the picture at its fit again; a locked zoom goes on on the
    // picture shown afterwards.
    m_drag.reset();
    m_loupe.reset();
    endZoom();
    switch (command) {
    case Command::StepForward: m_engine->StepList(core::StepForward); break;
    case Command::StepBack: m_engine->StepList(core::StepBack); break;
    case Command::ShowFirst:
    case Command::ShowLast: {
        engine::PictureList &list = m_engine->pictures();
        if (list.count() == 0)
            break;
        list.select(command == Command::ShowFirst ? 0 : list.count() - 1);
        m_engine->Lapper(core::Para::Redisplay);
        break;
    }
    case Command::ScrollLeft: m_engine->Scroll(engine::Arrow::Left); break;
    case Command::ScrollUp: m_engine->Scroll(engine::Arrow::Up); break;
    case Command::ScrollRight: m_engine->Scroll(engine::Arrow::Right); break;
    case Command::ScrollDown: m_engine->Scroll(engine::Arrow::Down); break;
    case Command::Trash: deleteShown(); break;
    case Command::PutBack: putBack(); break;
    case Command::SwitchView:
        m_host.switchView(m_kind == engine::ViewKind::FullScreen ? core::FormId::Windowed
                                                                 : core::FormId::FullScreen);
        break;
    case Command::LeaveFullScreen: m_host.switchView(core::FormId::Windowed); break;
    case Command::Exit: m_host.exitProgram(); return;   // the settings are written first
    default: break;   // the zoom's, above
    }
    carryLockedZoom();
}

} // namespace views
