/*
 * Implements the core control interfaces with plain fields that tests set and read. FakeControl
 * stores geometry and visibility for the widget-like fakes. FakeDecodeBox looks up picture sizes
 * instead of decoding, and FakePictureBox copies the file name and size of the decode box's last
 * load, so it must be handed a FakeDecodeBox. Function fields such as onLoad and openable, along
 * with the selection and change hooks, let a test observe or steer calls as they happen.
 */
#pragma once

// In-memory stand-ins for the platform controls, so the browsing routines can be
// driven and inspected without widgets.

#include "core/controls.h"
#include "core/quarterturn.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fakes {

// Keeps geometry and visibility in fields; raise does nothing and setFocus only counts its calls.
template <class Interface>
class FakeControl : public Interface {
public:
    double left() const override { return m_left; }
    double top() const override { return m_top; }
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    void setLeft(double v) override { m_left = v; }
    void setTop(double v) override { m_top = v; }
    void setWidth(double v) override { m_width = v; }
    void setHeight(double v) override { m_height = v; }
    bool visible() const override { return m_visible; }
    void setVisible(bool on) override { m_visible = on; }
    void raise() override {}
    void setFocus() override { ++focusCalls; }
    bool hasFocus() const override { return false; }   // the keyboard stays with the form

    // How many times setFocus has been called.
    int focusCalls = 0;

protected:
    // Every control starts at 0, 0 with no size, hidden.
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_visible = false;
};

// Decodes nothing: knows the pixel size of each file it is told about.
class FakeDecodeBox : public core::DecodeBox {
public:
    // Sizes are pixels times these factors: with the defaults, a 1600 x 1200 picture reports 24000
    // x 18000.
    explicit FakeDecodeBox(double tppX = 15, double tppY = 15) : m_tppX(tppX), m_tppY(tppY) {}
    using core::DecodeBox::load;
    // Counts the load and records the file, then runs onLoad before the lookup, so onLoad sees
    // every attempt. An unknown file returns false and leaves pixels and the reported size from
    // the previous load.
    bool load(const std::string &file, int quarterTurns) override
    {
        ++loads;
        lastFile = file;
        if (onLoad)
            onLoad(file);
        auto it = sizes.find(file);
        if (it == sizes.end())
            return false;
        const core::TurnedSize turned = core::turnedSize(it->second.first, it->second.second, quarterTurns);
        pixels = turned;
        m_w = turned.width * m_tppX;
        m_h = turned.height * m_tppY;
        return true;
    }
    double width() const override { return m_w; }
    double height() const override { return m_h; }

    // Unchanged by a failed load.
    core::TurnedSize pixels;   // of the last picture loaded, turned

    std::map<std::string, std::pair<int, int>> sizes;   // full file name -> pixels
    std::string lastFile;
    int loads = 0;
    std::function<void(const std::string &file)> onLoad;   // runs as each load begins

private:
    double m_tppX, m_tppY, m_w = 0, m_h = 0;
};

class FakePictureBox : public FakeControl<core::PictureBox> {
public:
    // Clears the file, the size and the zoom, and counts the call.
    void clear() override
    {
        m_file.clear();
        m_picture = {};
        zoom.reset();
        ++clears;
    }
    // natural is false after a stretched draw and true after setPicture.
    void drawStretched(const core::DecodeBox &box) override { take(box); natural = false; }
    void setPicture(const core::DecodeBox &box) override { take(box); natural = true; }
    // Records the decode box's last file; the picture shown stays as it was.
    void showFault(const core::DecodeBox &box) override
    {
        faultFile = static_cast<const FakeDecodeBox &>(box).lastFile;
    }
    std::string shownFile() const override { return m_file; }
    int pictureWidth() const override { return m_picture.width; }
    int pictureHeight() const override { return m_picture.height; }
    void setZoom(const std::optional<core::Zoom> &z) override { zoom = z; }
    bool zoomed() const override { return zoom.has_value(); }

    std::optional<core::Zoom> zoom;
    int clears = 0;
    bool natural = false;
    std::string faultFile;   // the picture it last said cannot be shown

private:
    // Copies the file name and turned size of the decode box's last load and drops any zoom.
    void take(const core::DecodeBox &box)
    {
        const auto &decoded = static_cast<const FakeDecodeBox &>(box);
        m_file = decoded.lastFile;
        m_picture = decoded.pixels;
        zoom.reset();
    }
    std::string m_file;
    core::TurnedSize m_picture;
};

// Shows the names it is given and highlights what it is told to; the user's moves
// of the selection are made with userSelects.
class FakeImageList : public FakeControl<core::ImageList> {
public:
    // Keeps only a pointer, so the names must outlive their use here; the highlight is cleared.
    void showNames(const core::ListNames &names) override
    {
        m_names = &names;
        highlighted = -1;
    }
    void namesReset() override { highlighted = -1; }
    // Keeps the highlight on the same name: with 3 highlighted, an insert at 2 or 3 moves it to 4,
    // and an insert at 5 leaves it at 3.
    void nameInserted(int index) override
    {
        if (highlighted >= index)
            ++highlighted;
    }
    // A removal leaves the highlight index as it is.
    void nameRemoved(int) override {}
    void selectionChanged(int index) override { highlighted = index; }

    // The entries as the widget would draw them.
    std::vector<std::string> entries() const;
    // The highlight changes before onSelect runs, so the callback sees the new index.
    void userSelects(int index)
    {
        highlighted = index;
        if (onSelect)
            onSelect(index);
    }

    int highlighted = -1;

private:
    const core::ListNames *m_names = nullptr;
};

// Folders are a map from path to file names; a path not in it cannot be opened.
class FakeFileList : public core::FileList {
public:
    // Paths match only as exact strings. On failure the path and names stay as they were; on
    // success the folder's names are copied.
    bool setPath(const std::string &folder) override
    {
        auto it = folders.find(folder);
        if (it == folders.end())
            return false;
        m_path = folder;
        m_names = it->second;
        return true;
    }
    std::string path() const override { return m_path; }
    int count() const override { return int(m_names.size()); }
    // at throws std::out_of_range for an index below 0 or at count.
    std::string item(int index) const override { return m_names.at(size_t(index)); }

    std::map<std::string, std::vector<std::string>> folders;

private:
    std::string m_path;
    std::vector<std::string> m_names;
};

class FakeDriveSelector : public FakeControl<core::DriveSelector> {
public:
    // setDrive accepts only paths starting with "/", so this gives "[/]".
    std::string drive() const override { return "[" + m_drive + "]"; }
    bool setDrive(const std::string &path) override
    {
        const std::string d = path.substr(0, 1);
        if (d != "/")
            return false;
        if (d == m_drive)
            return true;
        m_drive = d;
        if (onChange)
            onChange();
        return true;
    }

private:
    std::string m_drive = "/";
};

class FakeFolderList : public FakeControl<core::FolderList> {
public:
    std::string path() const override { return m_path; }
    // An unopenable folder fails first. The same path succeeds without onChange; a new one is
    // stored before onChange runs.
    bool setPath(const std::string &folder) override
    {
        if (!openable(folder))
            return false;
        if (folder == m_path)
            return true;
        m_path = folder;
        if (onChange)
            onChange();
        return true;
    }
    // No entry is highlighted, and every index gives the current path.
    int listIndex() const override { return -1; }
    std::string list(int) const override { return m_path; }

    // Accepts every folder until a test replaces it.
    std::function<bool(const std::string &)> openable = [](const std::string &) { return true; };

private:
    std::string m_path;
};

class FakeButton : public FakeControl<core::Button> {};
class FakeLabel : public FakeControl<core::Label> {
public:
    // Only records the text for tests to read.
    void setCaption(const std::string &text) override { caption = text; }
    std::string caption;
};

} // namespace fakes
