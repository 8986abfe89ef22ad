#pragma once

#include "core/codes.h"
#include "core/events.h"
#include "engine/viewpolicy.h"

#include <optional>
#include <span>
#include <variant>

namespace views {

// What an input asks of a view.
enum class Command {
    StepForward,
    StepBack,
    ShowFirst,   // as a click on the first entry of the image list
    ShowLast,
    ScrollLeft,
    ScrollUp,
    ScrollRight,
    ScrollDown,
    Trash,       // the picture on screen
    PutBack,     // the picture trashed most recently
    SwitchView,
    LeaveFullScreen,
    Exit,        // as the Exit button
    ZoomIn,      // at the pointer over the view, else at its centre
    ZoomOut,
    Zoom100,     // one picture pixel a device pixel
    Zoom200,
    Zoom300,
    ZoomFit,     // back to the display mode's fit
    PanLeft,     // the zoomed picture, by the scroll speed
    PanUp,
    PanRight,
    PanDown,
    Grab,        // a left press on the zoomed picture: a drag pans it, a click steps
    Loupe,       // 100 % around the pointer while the middle button is held
    Lock,        // the zoom and the place kept across steps, or no longer
    TurnClockwise,
    TurnCounterClockwise,
};

// One notch of the wheel.
enum class WheelTurn { TowardsUser, AwayFromUser };

// A key; a mouse button pressed over a picture or the view's own surface; a notch of
// the wheel there.
using Trigger = std::variant<core::Key, core::MouseButton, WheelTurn>;

// Where an input arrives.
struct Context {
    engine::ViewKind view = engine::ViewKind::Windowed;
    core::DisplayMode mode = core::DisplayMode::B;
    bool panelHasKeyboard = false;   // the image list, the folder list or the drive selector
    bool zoomed = false;             // the picture on screen is shown at another scale than the fit
};

// The context a binding asks for.
enum class When {
    Always,
    ModeC,
    PanelLacksKeyboard,   // a panel control with the keyboard keeps its own keys
    FullScreen,
    Zoomed,
};

struct Binding {
    Trigger trigger;
    std::optional<core::Modifiers> modifiers;   // exactly these held; none: whatever is held
    When when;
    Command command;
    bool repeats = true;   // false: a held key's repeats are taken and do nothing
};

// Every input the views give a meaning, in the order they are tried.
std::span<const Binding> bindings();

// The first binding that takes the input in the context; nullptr when none does, and
// the input goes on to the control that has it.
const Binding *bindingFor(const Trigger &trigger, core::Modifiers modifiers, const Context &context);

} // namespace views
