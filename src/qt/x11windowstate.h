#pragma once

#include <initializer_list>

class QWidget;

namespace qt {

// Asks an X11 window manager for window states (the names of _NET_WM_STATE atoms, such
// as "_NET_WM_STATE_SKIP_TASKBAR"), set on the unmapped window before it is shown: a
// manager drops the states when the window is withdrawn, so they are set before every
// showing. Elsewhere (offscreen, another platform) it does nothing.
void requestWindowStates(QWidget *window, std::initializer_list<const char *> states);

// Leaves the window out of the taskbar and the pager.
void leaveOutOfTaskbar(QWidget *window);

} // namespace qt
