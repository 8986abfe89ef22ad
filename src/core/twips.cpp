#include "core/twips.h"

#include <cfenv>
#include <cmath>

namespace core {

long long roundEven(double value)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even
    // unless someone changed it; make the mode explicit for this one call.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<long long>(r);
}

} // namespace core
