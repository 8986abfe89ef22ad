#pragma once

#include <functional>
#include <string>
#include <vector>

// Input events as the logic sees them: positions in twips; keys, buttons and modifiers
// by name.

namespace core {

// The mouse buttons, by the numbers a press reports (1 left, 2 right, 4 middle).
enum class MouseButton { None = 0, Left = 1, Right = 2, Middle = 4 };

// The modifier keys held with an input, as a set of bits (1 Shift, 2 Ctrl, 4 Alt).
enum class Modifiers { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

constexpr Modifiers operator|(Modifiers a, Modifiers b)
{
    return Modifiers(int(a) | int(b));
}

// The keys the program gives a meaning; every other key is Other and goes on to the
// focused control. A key of the keypad is the key it types (Plus, Minus, Digit0 ...).
enum class Key {
    Other, Space, PageUp, PageDown, End, Home, Left, Up, Right, Down, Delete, Escape, F11, Q, Z,
    Plus, Equal, Minus, Digit0, Digit1, Digit2, Digit3, L, R,
};

struct MouseEvent {
    MouseButton button = MouseButton::None;   // of the press or release; None for a move
    Modifiers modifiers = Modifiers::None;
    double x = 0.0;   // twips, relative to the control that reports it
    double y = 0.0;
};

// A key press seen before the focused control.
struct KeyEvent {
    Key key = Key::Other;
    Modifiers modifiers = Modifiers::None;
    bool repeat = false;   // sent again by the keyboard while the key is held
};

// A turn of the mouse wheel, in whole notches: positive away from the user, negative
// towards the user.
struct WheelEvent {
    int notches = 0;
    Modifiers modifiers = Modifiers::None;
};

// Full local paths of the dropped items, in the order the drop source gives them.
using DropPaths = std::vector<std::string>;

using MouseHandler = std::function<void(const MouseEvent &)>;
// True when the handler took the key: it then goes no further.
using KeyHandler = std::function<bool(const KeyEvent &)>;
using DropHandler = std::function<void(const DropPaths &)>;
using WheelHandler = std::function<void(const WheelEvent &)>;
using Handler = std::function<void()>;
using IndexHandler = std::function<void(int index)>;

} // namespace core
