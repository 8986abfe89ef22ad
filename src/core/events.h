#pragma once

#include <functional>
#include <string>
#include <vector>

// Input events as the logic sees them: positions in twips, button and shift codes as numbers.

namespace core {

enum MouseButton { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
enum ShiftState { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };
enum KeyCode {
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyDelete = 46,
    KeyQ = 81,
    KeyZ = 90,
    KeyF11 = 122,
};

struct MouseEvent {
    int button = 0;   // MouseButton of the press or release, 0 for a move
    int shift = 0;    // ShiftState bits
    double x = 0.0;   // twips, relative to the control that reports it
    double y = 0.0;
};

// A key press seen before the focused control; setting keyCode to 0 consumes it.
struct KeyEvent {
    int keyCode = 0;
    int shift = 0;
    bool repeat = false;   // sent again by the keyboard while the key is held
};

// A turn of the mouse wheel, in whole notches: positive away from the user, negative
// towards the user.
struct WheelEvent {
    int notches = 0;
};

// Full local paths of the dropped items, in the order the drop source gives them.
using DropPaths = std::vector<std::string>;

using MouseHandler = std::function<void(const MouseEvent &)>;
using KeyHandler = std::function<void(KeyEvent &)>;
using DropHandler = std::function<void(const DropPaths &)>;
using WheelHandler = std::function<void(const WheelEvent &)>;
using Handler = std::function<void()>;

} // namespace core
