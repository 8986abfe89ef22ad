/*
 * Ids count up atomically from 1, so none is the default.
 */
#include "imaging/readaheadcontext.h"

#include <atomic>

namespace imaging {

ReadAheadContext ReadAheadContext::make()
{
    static std::atomic<std::uint64_t> last{0};
    return ReadAheadContext(++last);
}

} // namespace imaging
