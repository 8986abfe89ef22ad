#pragma once

#include "core/controls.h"

#include <memory>
#include <string>

// A top-level window and the controls on it. The window owns every control it creates.

namespace core {


enum class WindowStyle {
    Borderless,   // no frame, not listed in the taskbar, full-screen to the window manager
    Resizable,    // standard frame with caption, minimise and maximise boxes
};

class FormWindow {
public:
    virtual ~FormWindow() = default;

    // Controls, created hidden, at 0,0 with a default size, in the order of the calls.
    virtual DriveSelector *addDriveSelector() = 0;
    virtual FolderList *addFolderList() = 0;
    virtual FileList *addFileList() = 0;
    virtual ImageList *addImageList() = 0;
    virtual Button *addButton(const std::string &caption, double fontPoints) = 0;
    virtual PictureBox *addPictureBox() = 0;
    virtual DecodeBox *addDecodeBox() = 0;
    virtual Label *addLabel(const std::string &caption, double fontPoints) = 0;

    // Outer place and size in twips, frame included; screen coordinates.
    virtual double left() const = 0;
    virtual double top() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    // Whether left() and top() are the window's real place. A window system that places
    // windows itself and never tells where (a Wayland compositor) has none to give, and
    // ignores setLeft and setTop.
    virtual bool placeKnown() const { return true; }
    virtual void setLeft(double twips) = 0;
    virtual void setTop(double twips) = 0;
    virtual void setWidth(double twips) = 0;
    virtual void setHeight(double twips) = 0;
    // Raises the outer height to a minimum: where setHeight takes the nearest whole
    // pixels, this takes the fewest that are not lower than twips.
    virtual void setHeightAtLeast(double twips) { setHeight(twips); }

    virtual std::string caption() const = 0;
    virtual void setCaption(const std::string &text) = 0;
    virtual bool minimized() const = 0;
    virtual bool visible() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    Handler onResize;          // after every change of the outer size
    Handler onClose;           // the user closed the window; never cancelled
    MouseHandler onMouseDown;  // over the form's own surface
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;
    WheelHandler onWheel;      // over the form's own surface
    KeyHandler onKeyDown;      // key preview: sees each key press before the focused control
    DropHandler onDrop;        // drops on the form's own surface; empty refuses them
};


} // namespace core
