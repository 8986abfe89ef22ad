#pragma once

#include "core/events.h"

#include <memory>
#include <string>

// A popup menu of submenus with checkable items, shown at the mouse pointer.

namespace core {

class MenuItem {
public:
    virtual ~MenuItem() = default;
    virtual std::string caption() const = 0;
    virtual bool checked() const = 0;
    virtual void setChecked(bool on) = 0;
    virtual void trigger() = 0;   // as if the user chose it

    Handler onClick;
};

class Submenu {
public:
    virtual ~Submenu() = default;
    virtual std::string caption() const = 0;
    virtual MenuItem *addItem(const std::string &caption) = 0;
};

class PopupMenu {
public:
    virtual ~PopupMenu() = default;
    virtual std::string caption() const = 0;   // the root's own caption, never shown
    virtual Submenu *addSubmenu(const std::string &caption) = 0;
    virtual void popupAtCursor() = 0;   // returns once the menu is open; items fire onClick later
};


} // namespace core
