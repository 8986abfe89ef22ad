#include "qt/windowplatform.h"

#include "qt/x11displayprofile.h"
#include "qt/x11windowstate.h"
#include "system/memorypages.h"

#include <QBackingStore>
#include <QWidget>

namespace qt {

namespace {

// An X server and its window manager: full screen and out of the taskbar by the
// manager's window states, the monitor profile from the root window, and a backing
// store that is an image from the start.
class X11Platform final : public WindowPlatform {
public:
    void prepareFullScreen(QWidget *window) const override;
    void prepareBackingStore(QWidget *window) const override;
    imaging::IccProfile displayProfile() const override { return x11DisplayProfile(); }
};

void X11Platform::prepareFullScreen(QWidget *window) const
{
    leaveOutOfTaskbar(window);
    // Full screen to the window manager as well: docks and panels stay below the view,
    // and the manager hands it the focus back when a window above it closes.
    requestWindowStates(window, {"_NET_WM_STATE_FULLSCREEN"});
}

void X11Platform::prepareBackingStore(QWidget *window) const
{
    // Its pages get their memory in one call instead of a fault for each.
    QBackingStore *store = window->backingStore();
    if (!store)
        return;
    if (store->size() != window->size())
        store->resize(window->size());
    QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const QImage *image = static_cast<const QImage *>(device);
    os::preparePages(const_cast<uchar *>(image->constBits()), std::size_t(image->sizeInBytes()));
}

} // namespace

const WindowPlatform &x11Platform()
{
    static const X11Platform platform;
    return platform;
}

} // namespace qt
