#pragma once

#include "core/codes.h"

namespace views {

// What a view needs of the application object that owns it.
class Host {
public:
    virtual ~Host() = default;
    virtual void showMenu() = 0;                          // the settings menu at the pointer
    virtual void exitProgram() = 0;                       // save the settings, end at once
    virtual void setModeCheck(core::DisplayMode mode, bool on) = 0;   // the display-mode items
    // Switches to a view as its window-style item does; a host of one view ignores it.
    virtual void switchView(core::FormId to) { (void)to; }
};

} // namespace views
