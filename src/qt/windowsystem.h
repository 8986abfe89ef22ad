#pragma once

class QWidget;

namespace qt {

// The window system the application runs on. Code written for one of them (X11 atoms
// and window states, a display's colour profile, the backing store's memory) asks here
// first and does nothing elsewhere.
enum class WindowSystem { X11, Wayland, Other };

WindowSystem windowSystem();

// Brings a top-level window to the front with the keyboard focus. Only the desktop
// window systems stack windows: the offscreen and minimal platforms say so at every
// call to raise one.
void bringToFront(QWidget *window);

} // namespace qt
