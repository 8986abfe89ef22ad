/*
 * Binds a handful of xcb functions, looked up at run time, to the X11 connection the toolkit
 * already holds. m_connection is set only when the connection exists and every lookup succeeded,
 * so usable() gates every call. Without it, each query answers XCB_WINDOW_NONE, XCB_ATOM_NONE or
 * nullopt, and replaceProperty does nothing. Each request is sent and its reply awaited in a
 * single expression. Replies are allocated by xcb, their fields are copied out, and then they are
 * released with std::free.
 */
#include "qt/x11calls.h"

#include "system/runtimelibrary.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace qt {

X11Calls::X11Calls()
{
    // Off X11 the native interface is null, and the object stays unusable.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const os::RuntimeLibrary loaded;
    m_getSetup = loaded.function<decltype(xcb_get_setup)>("xcb_get_setup");
    m_rootsIterator = loaded.function<decltype(xcb_setup_roots_iterator)>("xcb_setup_roots_iterator");
    m_internAtom = loaded.function<decltype(xcb_intern_atom)>("xcb_intern_atom");
    m_internAtomReply = loaded.function<decltype(xcb_intern_atom_reply)>("xcb_intern_atom_reply");
    m_getProperty = loaded.function<decltype(xcb_get_property)>("xcb_get_property");
    m_getPropertyReply = loaded.function<decltype(xcb_get_property_reply)>("xcb_get_property_reply");
    m_getPropertyValue = loaded.function<decltype(xcb_get_property_value)>("xcb_get_property_value");
    m_getPropertyValueLength = loaded.function<decltype(xcb_get_property_value_length)>("xcb_get_property_value_length");
    m_changeProperty = loaded.function<decltype(xcb_change_property)>("xcb_change_property");
    m_flush = loaded.function<decltype(xcb_flush)>("xcb_flush");
    // All ten lookups must succeed; one missing leaves m_connection null, so no call is made
    // through a null pointer.
    if (m_getSetup && m_rootsIterator && m_internAtom && m_internAtomReply && m_getProperty && m_getPropertyReply
        && m_getPropertyValue && m_getPropertyValueLength && m_changeProperty && m_flush)
        m_connection = connection;
}

xcb_window_t X11Calls::rootWindow() const
{
    const xcb_setup_t *setup = usable() ? m_getSetup(m_connection) : nullptr;
    if (!setup)
        return XCB_WINDOW_NONE;
    const xcb_screen_iterator_t roots = m_rootsIterator(setup);
    // The root window of the first screen; a setup listing no screens gives XCB_WINDOW_NONE.
    return roots.rem > 0 && roots.data ? roots.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t X11Calls::atom(const char *name, bool onlyIfExists) const
{
    if (!usable())
        return XCB_ATOM_NONE;
    // Passing a null error pointer means a failed request yields a null reply, which becomes
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *reply = m_internAtomReply(
        m_connection, m_internAtom(m_connection, onlyIfExists, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::optional<X11Calls::Property> X11Calls::property(xcb_window_t window, xcb_atom_t name, std::uint32_t units) const
{
    if (!usable())
        return std::nullopt;
    // Reads from offset 0 without deleting, accepting any type, up to units 32-bit units. For
    // example, units 256 reads at most 1024 bytes, and a nonzero bytes_after means the property
    // was longer, leaving complete false.
    xcb_get_property_reply_t *reply = m_getPropertyReply(
        m_connection, m_getProperty(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, units), nullptr);
    if (!reply)
        return std::nullopt;
    Property p;
    p.type = reply->type;
    p.format = reply->format;
    p.complete = reply->bytes_after == 0;
    const auto *bytes = static_cast<const std::uint8_t *>(m_getPropertyValue(reply));
    p.bytes.assign(bytes, bytes + m_getPropertyValueLength(reply));   // the length is in bytes
    std::free(reply);
    return p;
}

void X11Calls::replaceProperty(xcb_window_t window, xcb_atom_t name, xcb_atom_t type,
                               const std::vector<std::uint32_t> &values) const
{
    if (!usable())
        return;
    constexpr std::uint8_t ValueBits = 32;
    // The format is 32 bits, and the count is the number of 32-bit values, not bytes.
    m_changeProperty(m_connection, XCB_PROP_MODE_REPLACE, window, name, type, ValueBits,
                     std::uint32_t(values.size()), values.data());
    // Flushing sends the change now instead of leaving it queued until the toolkit next flushes
    // the connection.
    m_flush(m_connection);
}

} // namespace qt
