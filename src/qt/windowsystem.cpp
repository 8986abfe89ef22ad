#include "qt/windowsystem.h"

#include <QGuiApplication>
#include <QWidget>

namespace qt {

WindowSystem windowSystem()
{
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb"))
        return WindowSystem::X11;
    // The toolkit's Wayland plugins are "wayland" and variants such as "wayland-egl".
    if (name.startsWith(QLatin1String("wayland")))
        return WindowSystem::Wayland;
    return WindowSystem::Other;
}

void bringToFront(QWidget *window)
{
    if (windowSystem() != WindowSystem::Other)
        window->raise();
    window->activateWindow();
}

} // namespace qt
