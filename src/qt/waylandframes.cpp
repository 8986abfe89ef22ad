#include "qt/waylandframes.h"

#include "system/runtimelibrary.h"

#include <wayland-client-core.h>
#include <wayland-util.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qt {

namespace {

constexpr char DisableClientFrames[] = "QT_WAYLAND_DISABLE_WINDOWDECORATION";
constexpr char FramesInterface[] = "zxdg_decoration_manager_v1";
constexpr std::uint32_t GetRegistry = 1;   // the display's request for its registry

// The registry's events, in the order the protocol sends them.
struct RegistryListener {
    void (*global)(void *data, wl_proxy *registry, std::uint32_t name, const char *interface,
                   std::uint32_t version);
    void (*globalRemove)(void *data, wl_proxy *registry, std::uint32_t name);
};

void noteGlobal(void *data, wl_proxy *, std::uint32_t, const char *interface, std::uint32_t)
{
    if (std::strcmp(interface, FramesInterface) == 0)
        *static_cast<bool *>(data) = true;
}

void ignoreRemoval(void *, wl_proxy *, std::uint32_t) {}

// Whether the compositor at WAYLAND_DISPLAY offers to draw the frames: one round trip
// on a connection of its own, through the client library the toolkit's plugin loads
// anyway, looked up at run time so that the build and an X11 machine need not have it.
bool compositorDrawsFrames()
{
    if (!std::getenv("WAYLAND_DISPLAY"))
        return false;
    const os::RuntimeLibrary wayland("libwayland-client.so.0");
    auto connect = wayland.function<decltype(wl_display_connect)>("wl_display_connect");
    auto disconnect = wayland.function<decltype(wl_display_disconnect)>("wl_display_disconnect");
    auto roundtrip = wayland.function<decltype(wl_display_roundtrip)>("wl_display_roundtrip");
    auto construct = wayland.function<decltype(wl_proxy_marshal_constructor)>("wl_proxy_marshal_constructor");
    auto listen = wayland.function<decltype(wl_proxy_add_listener)>("wl_proxy_add_listener");
    auto destroy = wayland.function<decltype(wl_proxy_destroy)>("wl_proxy_destroy");
    auto *registryInterface = wayland.function<const wl_interface>("wl_registry_interface");
    if (!connect || !disconnect || !roundtrip || !construct || !listen || !destroy || !registryInterface)
        return false;
    wl_display *display = connect(nullptr);
    if (!display)
        return false;   // the toolkit says so, once it tries
    bool offered = false;
    static const RegistryListener listener = {noteGlobal, ignoreRemoval};
    wl_proxy *registry = construct(reinterpret_cast<wl_proxy *>(display), GetRegistry, registryInterface, nullptr);
    if (registry) {
        listen(registry, reinterpret_cast<void (**)(void)>(const_cast<RegistryListener *>(&listener)), &offered);
        roundtrip(display);
        destroy(registry);
    }
    disconnect(display);
    return offered;
}

} // namespace

void leaveFramesToTheCompositor()
{
    if (!std::getenv(DisableClientFrames) && compositorDrawsFrames())
        setenv(DisableClientFrames, "1", 0);
}

} // namespace qt
