/*
 * Implements the fake form window and the null backend behind it. NullBackend hands out
 * FakeFormWindow objects that read its pictureSizes map by reference, and FakePopupMenu objects
 * that add to its menusShown counter, so the backend must outlive both. A form window owns every
 * control it adds, in one of three vectors, and returns raw pointers into them; those pointers
 * stay valid for the window's life. Decode boxes get a copy of the picture sizes as they stand
 * when the box is added, while file lists are real folder listings.
 */
#include "support/nullbackend.h"

#include "system/folderfilelist.h"

namespace fakes {

namespace {

class FakeMenuItem : public core::MenuItem {
public:
    explicit FakeMenuItem(std::string caption) : m_caption(std::move(caption)) {}
    std::string caption() const override { return m_caption; }
    bool checked() const override { return m_checked; }
    void setChecked(bool on) override { m_checked = on; }
    void trigger() override
    {
        // With no onClick handler set, triggering an item does nothing.
        if (onClick)
            onClick();
    }

private:
    std::string m_caption;
    bool m_checked = false;
};

class FakeSubmenu : public core::Submenu {
public:
    explicit FakeSubmenu(std::string caption) : m_caption(std::move(caption)) {}
    std::string caption() const override { return m_caption; }
    core::MenuItem *addItem(const std::string &caption) override
    {
        // The submenu owns its items; a returned pointer survives later additions because the
        // vector moves the unique_ptrs, not the items.
        m_items.push_back(std::make_unique<FakeMenuItem>(caption));
        return m_items.back().get();
    }

private:
    std::string m_caption;
    std::vector<std::unique_ptr<FakeMenuItem>> m_items;
};

class FakePopupMenu : public core::PopupMenu {
public:
    // m_shown is a reference to the backend's menusShown, so the counter outlives the menu only if
    // the backend does.
    FakePopupMenu(std::string caption, int &shown) : m_caption(std::move(caption)), m_shown(shown) {}
    std::string caption() const override { return m_caption; }
    core::Submenu *addSubmenu(const std::string &caption) override
    {
        m_submenus.push_back(std::make_unique<FakeSubmenu>(caption));
        return m_submenus.back().get();
    }
    // Showing a menu only counts; no item is triggered and nothing is chosen.
    void popupAtCursor() override { ++m_shown; }

private:
    std::string m_caption;
    int &m_shown;
    std::vector<std::unique_ptr<FakeSubmenu>> m_submenus;
};

// Default-constructs a T, gives ownership to `controls` and returns the raw pointer, valid while
// that vector lives.
template <class T>
T *keep(std::vector<std::unique_ptr<core::Control>> &controls)
{
    auto control = std::make_unique<T>();
    T *raw = control.get();
    controls.push_back(std::move(control));
    return raw;
}

} // namespace

// The map is held by reference, not copied: sizes set on the backend after the window exists still
// reach decode boxes added later.
FakeFormWindow::FakeFormWindow(const std::map<std::string, std::pair<int, int>> &pictureSizes)
    : m_pictureSizes(pictureSizes)
{
}

core::DriveSelector *FakeFormWindow::addDriveSelector() { return keep<FakeDriveSelector>(m_controls); }
core::FolderList *FakeFormWindow::addFolderList() { return keep<FakeFolderList>(m_controls); }
core::ImageList *FakeFormWindow::addImageList() { return keep<FakeImageList>(m_controls); }
core::PictureBox *FakeFormWindow::addPictureBox() { return keep<FakePictureBox>(m_controls); }

// Caption and font size are ignored; the fake button starts in its default state.
core::Button *FakeFormWindow::addButton(const std::string &, double)
{
    return keep<FakeButton>(m_controls);
}

core::Label *FakeFormWindow::addLabel(const std::string &, double)
{
    return keep<FakeLabel>(m_controls);
}

core::FileList *FakeFormWindow::addFileList()
{
    // A real folder listing, kept in a vector of its own typed as core::FileList.
    m_fileLists.push_back(std::make_unique<os::FolderFileList>());
    return m_fileLists.back().get();
}

core::DecodeBox *FakeFormWindow::addDecodeBox()
{
    auto box = std::make_unique<FakeDecodeBox>();
    // The box takes a copy of the sizes as they stand now, so later changes to the backend's map
    // do not reach a box already added.
    box->sizes = m_pictureSizes;
    m_decodeBoxes.push_back(std::move(box));
    return m_decodeBoxes.back().get();
}

void FakeFormWindow::resize(double w, double h)
{
    // An unchanged size returns early, so onResize fires only on a real change: setWidth(6000)
    // twice calls it once.
    if (w == m_width && h == m_height)
        return;
    m_width = w;
    m_height = h;
    if (onResize)
        onResize();
}

std::unique_ptr<core::FormWindow> NullBackend::createFormWindow(core::Environment &,
                                                                core::WindowStyle)
{
    // The environment and window style are ignored; every window shares this backend's
    // pictureSizes.
    return std::make_unique<FakeFormWindow>(pictureSizes);
}

std::unique_ptr<core::PopupMenu> NullBackend::createPopupMenu(const std::string &caption)
{
    return std::make_unique<FakePopupMenu>(caption, menusShown);
}

} // namespace fakes
