#pragma once

#include "core/events.h"
#include "core/picturesource.h"

#include <optional>
#include <string>
#include <vector>

// The controls a view is built from. Places and sizes are twips; text is UTF-8.
// Event handlers are plain members: an empty one means the event is not handled,
// and for onDrop it means the control refuses drops.

namespace core {

// Anything with a place, a size and a visibility inside a form's client area.
class Control {
public:
    virtual ~Control() = default;
    virtual double left() const = 0;
    virtual double top() const = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void setLeft(double twips) = 0;
    virtual void setTop(double twips) = 0;
    virtual void setWidth(double twips) = 0;
    virtual void setHeight(double twips) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool on) = 0;
    virtual void raise() = 0;          // draw above the form's other controls
    virtual void setFocus() = 0;
    virtual bool hasFocus() const = 0;

    DropHandler onDrop;
    // Empty leaves the wheel to the control's own scrolling.
    WheelHandler onWheel;
};

// The hidden decoding box: takes a picture file and reports its size in twips.
class DecodeBox {
public:
    virtual ~DecodeBox() = default;
    // Reads the picture (BMP, JPEG, GIF, ICO), turned on screen by that many quarter
    // turns clockwise on top of its own orientation; false when it cannot be read or decoded.
    virtual bool load(const std::string &file, int quarterTurns) = 0;
    bool load(const std::string &file) { return load(file, 0); }
    virtual double width() const = 0;   // pixel width x tppX
    virtual double height() const = 0;  // pixel height x tppY
    // What the last load read from the header; empty before a load, and after a
    // failed one only the file and why. The window system's picture boxes draw from it.
    virtual const PictureSource &source() const
    {
        static const PictureSource none;
        return none;
    }
    // Full names of the pictures likely wanted next, nearest first: they may be
    // decoded ahead. Changes nothing the box reports.
    virtual void readAhead(const std::vector<std::string> &files) { (void)files; }
};

// A picture shown at a scale of its own over the box: device pixels a picture pixel, and
// where the picture's top-left corner lies from the box's, in device pixels. The box
// says the percent for a moment whenever the scale changes, and the standing text
// for as long as it is given.
struct Zoom {
    double scale = 1.0;
    double left = 0.0;
    double top = 0.0;
    std::string percent;
    std::string standing;
};

// A picture slot with a persistent surface: repainting, hiding, showing or
// moving it never decodes or scales again.
class PictureBox : public Control {
public:
    virtual void clear() = 0;                                   // erase what was drawn, to black
    virtual void drawStretched(const DecodeBox &picture) = 0;   // into the box's full rectangle
    virtual void setPicture(const DecodeBox &picture) = 0;      // own picture, natural size, top-left
    virtual std::string shownFile() const = 0;                  // file drawn last, "" when cleared
    // The program ends with this box on screen: its picture may be kept for the next start.
    virtual void keepForNextStart() {}
    // The picture the decoding box last tried cannot be shown: the box, black, says which
    // and why (its source's fault) until it is drawn or cleared again.
    virtual void showFault(const DecodeBox &picture) { (void)picture; }
    // The picture asked for last, in its upright (turned) pixels; 0 when there is none.
    virtual int pictureWidth() const { return 0; }
    virtual int pictureHeight() const { return 0; }
    // Shows the picture at the zoom over the whole box, or at the box's own size again.
    // Any drawing or clearing ends the zoom.
    virtual void setZoom(const std::optional<Zoom> &zoom) { (void)zoom; }
    virtual bool zoomed() const { return false; }

    MouseHandler onMouseDown;
    MouseHandler onMouseUp;
    MouseHandler onMouseMove;
};

// The names an image list shows, in list order.
class ListNames {
public:
    virtual ~ListNames() = default;
    virtual int count() const = 0;
    virtual std::string name(int index) const = 0;   // "" outside 0 .. count-1
};

// The image list: shows a list of names and its selection. It is told of each change
// once the names have changed; it reports the user's own moves of the selection (by
// mouse or keyboard), and only those.
class ImageList : public Control {
public:
    // Shows these names from now on, as they are now, nothing selected.
    virtual void showNames(const ListNames &names) = 0;
    virtual void namesReset() = 0;             // all replaced; nothing selected
    virtual void nameInserted(int index) = 0;
    virtual void nameRemoved(int index) = 0;
    // Highlights the entry and scrolls to it; -1 highlights none.
    virtual void selectionChanged(int index) = 0;

    IndexHandler onSelect;   // the user moved the selection to an entry
    MouseHandler onMouseUp;
};

// The hidden list of a folder's files: pattern "**", hidden files left out, name order.
class FileList {
public:
    virtual ~FileList() = default;
    virtual bool setPath(const std::string &folder) = 0;   // false, unchanged, when it cannot be opened
    virtual std::string path() const = 0;
    virtual int count() const = 0;
    virtual std::string item(int index) const = 0;
};

// The drive selector. drive() is a token that FolderList::setPath opens as that
// drive's current folder.
class DriveSelector : public Control {
public:
    virtual std::string drive() const = 0;
    // Selects the drive the path lies on; false, unchanged, when there is none.
    // Raises onChange synchronously, and only when the drive really changes.
    virtual bool setDrive(const std::string &path) = 0;

    Handler onChange;
};

// The folder list: the open folder's ancestors and subfolders. A click highlights
// an entry, a double click or Enter opens it.
class FolderList : public Control {
public:
    virtual std::string path() const = 0;                  // the open folder
    // Opens a folder, or a drive token's current folder; false, unchanged, when
    // it cannot be opened. Raises onChange synchronously, only on a real change.
    virtual bool setPath(const std::string &folderOrDrive) = 0;
    virtual int listIndex() const = 0;                     // -1: the open folder
    virtual std::string list(int index) const = 0;         // full path of an entry; -1 the open folder

    Handler onChange;
    MouseHandler onMouseDown;
};

class Button : public Control {
public:
    Handler onClick;
    MouseHandler onMouseDown;
};

class Label : public Control {
public:
    virtual void setCaption(const std::string &text) = 0;
};

} // namespace core
