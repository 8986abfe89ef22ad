#pragma once

// A window system of stand-ins, so that views and the application object run without
// Qt: forms hold their geometry and fake controls, menus record their items, yielding
// does nothing. Folders are listed from the real file system; pictures decode to the
// sizes a test gives them.

#include "core/environment.h"
#include "support/fakecontrols.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fakes {

class FakeFormWindow : public core::FormWindow {
public:
    explicit FakeFormWindow(const std::map<std::string, std::pair<int, int>> &pictureSizes);

    core::DriveSelector *addDriveSelector() override;
    core::FolderList *addFolderList() override;
    core::FileList *addFileList() override;
    core::ImageList *addImageList() override;
    core::Button *addButton(const std::string &caption, double fontPoints) override;
    core::PictureBox *addPictureBox() override;
    core::DecodeBox *addDecodeBox() override;
    core::Label *addLabel(const std::string &caption, double fontPoints) override;

    double left() const override { return m_left; }
    double top() const override { return m_top; }
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    void setLeft(double twips) override { m_left = twips; }
    void setTop(double twips) override { m_top = twips; }
    void setWidth(double twips) override { resize(twips, m_height); }
    void setHeight(double twips) override { resize(m_width, twips); }

    std::string caption() const override { return m_caption; }
    void setCaption(const std::string &text) override { m_caption = text; }
    bool minimized() const override { return false; }
    bool visible() const override { return m_visible; }
    void show() override { m_visible = true; }
    void hide() override { m_visible = false; }

private:
    void resize(double w, double h);

    const std::map<std::string, std::pair<int, int>> &m_pictureSizes;
    std::vector<std::unique_ptr<core::Control>> m_controls;
    std::vector<std::unique_ptr<core::FileList>> m_fileLists;
    std::vector<std::unique_ptr<core::DecodeBox>> m_decodeBoxes;
    double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    std::string m_caption;
    bool m_visible = false;
};

class NullBackend : public core::Backend {
public:
    std::unique_ptr<core::FormWindow> createFormWindow(core::Environment &env,
                                                       core::WindowStyle style) override;
    std::unique_ptr<core::PopupMenu> createPopupMenu(const std::string &caption) override;
    void yield() override {}

    // Full file name -> pixel size of the pictures that decode; any other file fails.
    std::map<std::string, std::pair<int, int>> pictureSizes;
    int menusShown = 0;
};

} // namespace fakes
