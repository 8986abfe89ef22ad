#include "system/memorypages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

// Linux 5.14 and later; older headers do not name it, older kernels refuse it.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace os {

void preparePages(void *data, std::size_t bytes)
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (std::uintptr_t(data) + page - 1) / page * page;
    const std::uintptr_t to = (std::uintptr_t(data) + bytes) / page * page;
    if (data && to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
}

void useOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}

void giveFreePagesBack()
{
    malloc_trim(0);
}

} // namespace os
