#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace qt {

// The X11 connection of the running application and the few xcb calls this
// program makes on it. The window system's own xcb library is loaded already;
// its calls are looked up there rather than tie every build to it.
class X11Calls {
public:
    X11Calls();

    // False off X11 (offscreen, another platform) or when a call is missing.
    bool usable() const { return m_connection != nullptr; }

    xcb_window_t rootWindow() const;
    // The atom of a name; XCB_ATOM_NONE when it cannot be had, or when onlyIfExists
    // and nobody has made it yet.
    xcb_atom_t atom(const char *name, bool onlyIfExists) const;

    struct Property {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::uint8_t format = 0;        // bits per value: 8, 16 or 32
        bool complete = false;          // not cut at the length asked for
        std::vector<std::uint8_t> bytes;
    };
    // Up to `units` 32-bit units of a window's property of any type; nothing when absent.
    std::optional<Property> property(xcb_window_t window, xcb_atom_t name, std::uint32_t units) const;
    // Replaces a property with 32-bit values and sends the request at once.
    void replaceProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                         const std::vector<std::uint32_t> &values) const;

private:
    xcb_connection_t *m_connection = nullptr;
    decltype(&xcb_get_setup) m_getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) m_rootsIterator = nullptr;
    decltype(&xcb_intern_atom) m_internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) m_internAtomReply = nullptr;
    decltype(&xcb_get_property) m_getProperty = nullptr;
    decltype(&xcb_get_property_reply) m_getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) m_getPropertyValue = nullptr;
    decltype(&xcb_get_property_value_length) m_getPropertyValueLength = nullptr;
    decltype(&xcb_change_property) m_changeProperty = nullptr;
    decltype(&xcb_flush) m_flush = nullptr;
};

} // namespace qt
