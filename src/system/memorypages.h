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

// Every thread allocates from the one heap from here on, so that giveFreePagesBack
// reaches all that was freed: the allocator never gives back the free end of a
// thread's own heap. Call it first thing in main, before any thread starts.
void useOneHeap();

// Gives the system back the pages freed inside the heap, which stay resident
// otherwise: the holes freed pictures leave came to some 50 MiB after a walk
// through large pictures. It walks the whole heap, so it is for the moments a
// large allocation is about to come.
void giveFreePagesBack();

} // namespace os
