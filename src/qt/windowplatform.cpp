#include "qt/windowplatform.h"

#include <QGuiApplication>
#include <QWidget>

namespace qt {

namespace {

// Any other platform (offscreen, minimal): nothing to ask of a window manager, and no
// stacking of windows, which those platforms decline aloud at every call to raise one.
class PlainPlatform final : public WindowPlatform {
public:
    void prepareFullScreen(QWidget *) const override {}
    void bringToFront(QWidget *window) const override { window->activateWindow(); }
};

const WindowPlatform &platformNamed(const QString &name)
{
    static const PlainPlatform plain;
    if (name == QLatin1String("xcb"))
        return x11Platform();
    // The toolkit's Wayland plugins are "wayland" and variants such as "wayland-egl".
    if (name.startsWith(QLatin1String("wayland")))
        return waylandPlatform();
    return plain;
}

} // namespace

void WindowPlatform::bringToFront(QWidget *window) const
{
    window->raise();
    window->activateWindow();
}

const WindowPlatform &windowPlatform()
{
    static const WindowPlatform &chosen = platformNamed(QGuiApplication::platformName());
    return chosen;
}

} // namespace qt
