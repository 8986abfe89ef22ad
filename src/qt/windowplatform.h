#pragma once

#include "imaging/colour.h"

class QWidget;

namespace qt {

// What a window needs of the window system it runs on, beyond what the toolkit does alike
// everywhere. Each window system's own calls (X11 atoms, a compositor's full-screen state,
// a display's colour profile) sit behind it in a file of their own, so that the program on
// another one neither calls them nor needs them. What is not overridden is as a desktop
// window system has it.
class WindowPlatform {
public:
    virtual ~WindowPlatform() = default;

    // Readies a borderless window, before it shows, to cover its screen above docks and
    // panels and to stay out of the taskbar.
    virtual void prepareFullScreen(QWidget *window) const = 0;
    // Whether the window system tells a window where it is and lets it be placed.
    virtual bool placeKnown() const { return true; }
    // A window that has just shown: the first paint will write every pixel of its backing
    // store, whose pages may be given their memory beforehand.
    virtual void prepareBackingStore(QWidget *) const {}
    // Brings a top-level window to the front with the keyboard focus.
    virtual void bringToFront(QWidget *window) const;
    // The monitor profile the display publishes; empty without one.
    virtual imaging::IccProfile displayProfile() const { return {}; }
};

// The platform of the window system the application connected to, chosen at the first
// call, once the application object exists, and the same from then on.
const WindowPlatform &windowPlatform();

// The platforms of the desktop window systems, each in a file of its own.
const WindowPlatform &x11Platform();
const WindowPlatform &waylandPlatform();

} // namespace qt
