#pragma once

#include "core/events.h"

namespace qt {

// The key as the logic names it; a key it has no name for is Other, whatever it types.
core::Key toKey(int key);

} // namespace qt
