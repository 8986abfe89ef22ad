/*
 * Adds states to a window's _NET_WM_STATE property. It reads the atoms the window already holds,
 * appends each requested name the server gives an atom for that is not there yet, and writes the
 * whole list back in one replaceProperty. leaveOutOfTaskbar is one such request, for the taskbar
 * and pager states.
 */
#include "qt/x11windowstate.h"

#include "qt/x11calls.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qt {

namespace {

constexpr std::uint32_t MaxStates = 1024;   // in 32-bit units: far more states than any window has
constexpr std::uint8_t AtomBits = 32;

} // namespace

void requestWindowStates(QWidget *window, std::initializer_list<const char *> names)
{
    const X11Calls x11;
    if (!x11.usable())
        return;
    const xcb_atom_t state = x11.atom("_NET_WM_STATE", false);
    if (state == XCB_ATOM_NONE)
        return;

    const auto id = xcb_window_t(window->winId());
    std::vector<std::uint32_t> states;
    // A property of another format or type, or none at all, leaves the list empty, so only the
    // requested states are written.
    if (const std::optional<X11Calls::Property> held = x11.property(id, state, MaxStates);
        held && held->format == AtomBits && held->type == XCB_ATOM_ATOM) {
        // Whole atoms only: 12 bytes give 3 states.
        states.resize(held->bytes.size() / sizeof(xcb_atom_t));
        std::memcpy(states.data(), held->bytes.data(), states.size() * sizeof(xcb_atom_t));
    }
    for (const char *name : names) {
        const xcb_atom_t a = x11.atom(name, false);
        // The find keeps each atom once, so asking again before every showing never grows the
        // list.
        if (a != XCB_ATOM_NONE && std::find(states.begin(), states.end(), a) == states.end())
            states.push_back(a);
    }
    x11.replaceProperty(id, state, XCB_ATOM_ATOM, states);
}

void leaveOutOfTaskbar(QWidget *window)
{
    requestWindowStates(window, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

} // namespace qt
