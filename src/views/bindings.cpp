// The binding table: which key, button or turn of the wheel runs which command, and when.
#include "views/bindings.h"

namespace views {

namespace {

using core::Key;
using core::Modifiers;
using core::MouseButton;

constexpr std::optional<Modifiers> Anything = std::nullopt;   // whatever modifiers are held
constexpr Modifiers Alone = Modifiers::None;

const Binding table[] = {
    // Space steps whatever is held, back with Shift alone, even in a focused list.
    {Key::Space, Modifiers::Shift, When::Always, Command::StepBack},
    {Key::Space, Anything, When::Always, Command::StepForward},
    // In mode C the arrows are the picture's, whatever has the keyboard.
    {Key::Left, Anything, When::ModeC, Command::ScrollLeft},
    {Key::Up, Anything, When::ModeC, Command::ScrollUp},
    {Key::Right, Anything, When::ModeC, Command::ScrollRight},
    {Key::Down, Anything, When::ModeC, Command::ScrollDown},
    // The keys a list moves its own highlight with are the list's while it has the keyboard.
    {Key::PageDown, Alone, When::PanelLacksKeyboard, Command::StepForward},
    {Key::PageUp, Alone, When::PanelLacksKeyboard, Command::StepBack},
    {Key::Home, Alone, When::PanelLacksKeyboard, Command::ShowFirst},
    {Key::End, Alone, When::PanelLacksKeyboard, Command::ShowLast},
    // Held down, Delete moves one picture: its repeats are not presses.
    {Key::Delete, Alone, When::PanelLacksKeyboard, Command::Trash, false},
    {Key::Z, Modifiers::Ctrl, When::Always, Command::PutBack},
    {Key::F11, Alone, When::Always, Command::SwitchView},
    {Key::Escape, Alone, When::FullScreen, Command::LeaveFullScreen},
    {Key::Q, Modifiers::Ctrl, When::Always, Command::Exit},
    // The pointer's place and the modifiers of a press play no part.
    {MouseButton::Left, Anything, When::Always, Command::StepForward},
    {MouseButton::Right, Anything, When::Always, Command::StepBack},
    // Towards the user the wheel goes on through the pictures, as a page scrolls down.
    {WheelTurn::TowardsUser, Anything, When::Always, Command::StepForward},
    {WheelTurn::AwayFromUser, Anything, When::Always, Command::StepBack},
};

bool holds(When when, const Context &context)
{
    switch (when) {
    case When::Always: return true;
    case When::ModeC: return context.mode == core::DisplayMode::C;
    case When::PanelLacksKeyboard: return !context.panelHasKeyboard;
    case When::FullScreen: return context.view == engine::ViewKind::FullScreen;
    }
    return false;
}

} // namespace

std::span<const Binding> bindings()
{
    return table;
}

const Binding *bindingFor(const Trigger &trigger, Modifiers modifiers, const Context &context)
{
    for (const Binding &b : table) {
        if (b.trigger == trigger && (!b.modifiers || *b.modifiers == modifiers) && holds(b.when, context))
            return &b;
    }
    return nullptr;
}

} // namespace views
