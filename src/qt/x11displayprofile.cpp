#include "qt/x11displayprofile.h"

#include "system/runtimelibrary.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qt {

namespace {

constexpr char ProfileAtom[] = "_ICC_PROFILE";
// Read at most this much of the property, in the 32-bit units xcb counts in: a
// monitor profile is a few kilobytes, a large lookup-table one a few megabytes.
constexpr std::uint32_t MaxProfileUnits = 16 * 1024 * 1024 / 4;
constexpr std::uint8_t ByteFormat = 8;

} // namespace

imaging::IccProfile displayProfile()
{
    imaging::IccProfile profile;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return profile;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return profile;
    // The window system's own xcb library is loaded already; its calls are looked up there.
    const os::RuntimeLibrary loaded;
    const auto getSetup = loaded.function<decltype(xcb_get_setup)>("xcb_get_setup");
    const auto rootsIterator = loaded.function<decltype(xcb_setup_roots_iterator)>("xcb_setup_roots_iterator");
    const auto internAtom = loaded.function<decltype(xcb_intern_atom)>("xcb_intern_atom");
    const auto internAtomReply = loaded.function<decltype(xcb_intern_atom_reply)>("xcb_intern_atom_reply");
    const auto getProperty = loaded.function<decltype(xcb_get_property)>("xcb_get_property");
    const auto getPropertyReply = loaded.function<decltype(xcb_get_property_reply)>("xcb_get_property_reply");
    const auto getPropertyValue = loaded.function<decltype(xcb_get_property_value)>("xcb_get_property_value");
    const auto getPropertyValueLength = loaded.function<decltype(xcb_get_property_value_length)>("xcb_get_property_value_length");
    if (!getSetup || !rootsIterator || !internAtom || !internAtomReply || !getProperty || !getPropertyReply
        || !getPropertyValue || !getPropertyValueLength)
        return profile;

    const xcb_setup_t *setup = getSetup(connection);
    if (!setup)
        return profile;
    const xcb_screen_iterator_t roots = rootsIterator(setup);
    if (roots.rem <= 0 || !roots.data)
        return profile;
    xcb_intern_atom_reply_t *atom = internAtomReply(
        connection, internAtom(connection, 1, std::uint16_t(std::strlen(ProfileAtom)), ProfileAtom), nullptr);
    const xcb_atom_t name = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    if (name == XCB_ATOM_NONE)
        return profile;   // only-if-exists: nobody ever published one
    xcb_get_property_reply_t *reply = getPropertyReply(
        connection, getProperty(connection, 0, roots.data->root, name, XCB_GET_PROPERTY_TYPE_ANY, 0, MaxProfileUnits),
        nullptr);
    if (reply && reply->format == ByteFormat && reply->bytes_after == 0) {
        const auto *bytes = static_cast<const std::uint8_t *>(getPropertyValue(reply));
        profile.assign(bytes, bytes + getPropertyValueLength(reply));
    }
    std::free(reply);
    return profile;
}

} // namespace qt
