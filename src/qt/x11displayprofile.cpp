#include "qt/x11displayprofile.h"

#include "qt/x11calls.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace qt {

namespace {

constexpr char ProfileAtom[] = "_ICC_PROFILE";
// Read at most a profile's largest size (imaging::MaxIccProfileBytes) of the
// property, in the 32-bit units xcb counts in.
constexpr std::uint32_t MaxProfileUnits = imaging::MaxIccProfileBytes / 4;
constexpr std::uint8_t ByteFormat = 8;

} // namespace

imaging::IccProfile x11DisplayProfile()
{
    const X11Calls x11;
    const xcb_window_t root = x11.rootWindow();
    if (root == XCB_WINDOW_NONE)
        return {};
    const xcb_atom_t name = x11.atom(ProfileAtom, true);
    if (name == XCB_ATOM_NONE)
        return {};   // nobody ever published one
    std::optional<X11Calls::Property> value = x11.property(root, name, MaxProfileUnits);
    if (!value || value->format != ByteFormat || !value->complete)
        return {};
    return std::move(value->bytes);
}

} // namespace qt
