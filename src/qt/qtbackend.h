#pragma once

#include "core/environment.h"

#include <functional>
#include <memory>
#include <string>

namespace imaging { class PictureProvider; }

namespace qt {

// The window system of the running program: forms and menus made of Qt widgets, and
// the picture provider their picture boxes draw from.
class QtBackend : public core::Backend {
public:
    // Without a provider, pictures are decoded on the spot, before the drawing returns.
    // Following screens, the forms measure the screen they show on (qtformwindow.h)
    // and each view's load the primary screen; otherwise the environment's metrics
    // stay as they were given.
    explicit QtBackend(std::shared_ptr<imaging::PictureProvider> pictures = nullptr,
                       bool followScreens = false);

    std::unique_ptr<core::FormWindow> createFormWindow(core::Environment &env,
                                                       core::WindowStyle style) override;
    std::unique_ptr<core::PopupMenu> createPopupMenu(const std::string &caption) override;
    void yield() override;
    std::optional<core::ScreenMetrics> currentScreen() const override;

    imaging::PictureProvider &pictureProvider() const;

private:
    std::shared_ptr<imaging::PictureProvider> m_pictures;
    bool m_followScreens;
};

// Given the program's folder and the file system, the picture the start will likely show
// first; "" none.
using FirstPicture = std::function<std::string(const std::string &programFolder, const core::FileSystem &files)>;

// The running machine as the program sees it: the primary screen, then the screen
// each window shows on, the mounted drives, the folder holding the executable,
// pictures of the formats chosen decoded on worker threads in the display's colours.
// The first picture's decoding begins at once, while the windows are still to be built.
// Needs a running QApplication.
core::Environment systemEnvironment(const FirstPicture &firstPicture = {},
                                    core::FormatChoice formats = core::FormatChoice::Classic);

} // namespace qt
