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
    // Zoomed, the arrows and the left button are the picture's in every mode.
    {Key::Left, Anything, When::Zoomed, Command::PanLeft},
    {Key::Up, Anything, When::Zoomed, Command::PanUp},
    {Key::Right, Anything, When::Zoomed, Command::PanRight},
    {Key::Down, Anything, When::Zoomed, Command::PanDown},
    {MouseButton::Left, Anything, When::Zoomed, Command::Grab},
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
    // The zoom keys are a list's letters and digits while it has the keyboard. Plus is
    // typed with Shift on many keyboards; the keypad's keys come as the keys they type.
    {Key::Plus, Anything, When::PanelLacksKeyboard, Command::ZoomIn},
    {Key::Equal, Alone, When::PanelLacksKeyboard, Command::ZoomIn},
    {Key::Minus, Alone, When::PanelLacksKeyboard, Command::ZoomOut},
    {Key::Digit1, Alone, When::PanelLacksKeyboard, Command::Zoom100},
    {Key::Digit2, Alone, When::PanelLacksKeyboard, Command::Zoom200},
    {Key::Digit3, Alone, When::PanelLacksKeyboard, Command::Zoom300},
    {Key::Digit0, Alone, When::PanelLacksKeyboard, Command::ZoomFit},
    {Key::L, Alone, When::PanelLacksKeyboard, Command::Lock},
    {Key::R, Alone, When::PanelLacksKeyboard, Command::TurnClockwise},
    {Key::R, Modifiers::Shift, When::PanelLacksKeyboard, Command::TurnCounterClockwise},
    // The pointer's place and the modifiers of a press play no part.
    {MouseButton::Left, Anything, When::Always, Command::StepForward},
    {MouseButton::Right, Anything, When::Always, Command::StepBack},
    {MouseButton::Middle, Anything, When::Always, Command::Loupe},
    // With Ctrl the wheel zooms at the pointer: away from the user in, as a page comes closer.
    {WheelTurn::AwayFromUser, Modifiers::Ctrl, When::Always, Command::ZoomIn},
    {WheelTurn::TowardsUser, Modifiers::Ctrl, When::Always, Command::ZoomOut},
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
    case When::Zoomed: return context.zoomed;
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
