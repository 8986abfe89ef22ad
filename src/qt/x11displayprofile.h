#pragma once

#include "imaging/colour.h"

namespace qt {

// The monitor profile an X11 display publishes for its first screen (the
// _ICC_PROFILE property of the root window, as colour managers set it). Empty
// without one, or on another platform (offscreen included).
imaging::IccProfile x11DisplayProfile();

} // namespace qt
