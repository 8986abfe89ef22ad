/*
 * Full-screen loaders yield two, one or no times; windowed loaders always yield once.
 */
#include "engine/viewpolicy.h"

namespace engine {

int loaderYields(ViewKind kind, Loader loader, bool scaled)
{
    if (kind == ViewKind::Windowed)
        return 1;
    if (loader == Loader::Now)
        return 2;
    return scaled ? 1 : 0;
}

} // namespace engine
