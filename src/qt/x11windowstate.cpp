#include "qt/x11windowstate.h"

#include "system/runtimelibrary.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qt {

void requestWindowStates(QWidget *window, std::initializer_list<const char *> names)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // The window system's own xcb library is loaded already; its calls are looked up
    // there rather than tie every build to it.
    const os::RuntimeLibrary loaded;
    const auto internAtom = loaded.function<decltype(xcb_intern_atom)>("xcb_intern_atom");
    const auto internAtomReply = loaded.function<decltype(xcb_intern_atom_reply)>("xcb_intern_atom_reply");
    const auto getProperty = loaded.function<decltype(xcb_get_property)>("xcb_get_property");
    const auto getPropertyReply = loaded.function<decltype(xcb_get_property_reply)>("xcb_get_property_reply");
    const auto getPropertyValue = loaded.function<decltype(xcb_get_property_value)>("xcb_get_property_value");
    const auto getPropertyValueLength = loaded.function<decltype(xcb_get_property_value_length)>("xcb_get_property_value_length");
    const auto changeProperty = loaded.function<decltype(xcb_change_property)>("xcb_change_property");
    const auto flush = loaded.function<decltype(xcb_flush)>("xcb_flush");
    if (!internAtom || !internAtomReply || !getProperty || !getPropertyReply || !getPropertyValue
        || !getPropertyValueLength || !changeProperty || !flush)
        return;

    const auto atom = [&](const char *name) -> xcb_atom_t {
        xcb_intern_atom_reply_t *reply = internAtomReply(connection, internAtom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    if (state == XCB_ATOM_NONE)
        return;

    const auto id = xcb_window_t(window->winId());
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t *reply = getPropertyReply(connection, getProperty(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *values = static_cast<const xcb_atom_t *>(getPropertyValue(reply));
            states.assign(values, values + getPropertyValueLength(reply) / int(sizeof(xcb_atom_t)));
        }
        free(reply);
    }
    for (const char *name : names) {
        const xcb_atom_t a = atom(name);
        if (a != XCB_ATOM_NONE && std::find(states.begin(), states.end(), a) == states.end())
            states.push_back(a);
    }
    changeProperty(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    flush(connection);
}

void leaveOutOfTaskbar(QWidget *window)
{
    requestWindowStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

} // namespace qt
