/*
 * Flushes every C output stream, then ends with status 0, skipping destructors and atexit
 * handlers.
 */
#include "platform/programexit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void endProgramNow()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace platform
