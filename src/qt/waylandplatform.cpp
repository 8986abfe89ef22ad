#include "qt/windowplatform.h"

#include <QWidget>

namespace qt {

namespace {

// A Wayland compositor: it places the windows itself and never says where, and only its
// own full-screen state puts a window over the whole output. A backing store has no
// buffer before the compositor's first configure, and only an X11 colour manager
// publishes a monitor profile: pictures come for an sRGB monitor.
class WaylandPlatform final : public WindowPlatform {
public:
    bool placeKnown() const override { return false; }
    void prepareFullScreen(QWidget *window) const override
    {
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    }
};

} // namespace

const WindowPlatform &waylandPlatform()
{
    static const WaylandPlatform platform;
    return platform;
}

} // namespace qt
