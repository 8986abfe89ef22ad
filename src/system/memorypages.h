#pragma once

#include <cstddef>

namespace os {

// Gives the pages of a fresh buffer their memory at once, in one call, where
// writing to each page for the first time would stop on a fault per page: on a
// virtual machine a full-screen image's two thousand faults take tens of
// milliseconds, this call a few. What the buffer holds is left as it is. Only
// the whole pages inside the range are prepared; does nothing where the system
// cannot do it.
void preparePages(void *data, std::size_t bytes);

} // namespace os
