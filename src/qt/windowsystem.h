#pragma once

namespace qt {

// The window system the application runs on. Code written for one of them (X11 atoms
// and window states, a display's colour profile, the backing store's memory) asks here
// first and does nothing elsewhere.
enum class WindowSystem { X11, Wayland, Other };

WindowSystem windowSystem();

} // namespace qt
