#include "qt/windowplatform.h"

#include <QWidget>

namespace qt {

namespace {

// A Wayland compositor: it places the windows itself and never says where, and only its
// own full-screen state puts a window over the whole output.
class WaylandPlatform final : public WindowPlatform {
public:
    bool placeKnown() const override { return false; }

    void prepareFullScreen(QWidget *window) const override
    {
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    }

    // A Wayland backing store has no buffer before the compositor's first configure.
    void prepareBackingStore(QWidget *) const override {}

    void bringToFront(QWidget *window) const override
    {
        window->raise();
        window->activateWindow();
    }

    // Only an X11 colour manager publishes a profile: pictures come for an sRGB monitor.
    imaging::IccProfile displayProfile() const override { return {}; }
};

} // namespace

const WindowPlatform &waylandPlatform()
{
    static const WaylandPlatform platform;
    return platform;
}

} // namespace qt
