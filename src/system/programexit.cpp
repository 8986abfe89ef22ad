/*
 * Ends the process with status 0 after flushing C output streams.
 */
#include "system/programexit.h"

#include <cstdio>
#include <cstdlib>

namespace os {

void endProgramNow()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace os
