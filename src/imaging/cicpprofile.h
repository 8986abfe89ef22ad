#pragma once

#include "imaging/iccprofile.h"

#include <cstdint>

namespace imaging {

// A colour profile for pixels in the colour primaries that a CICP number names, with
// sRGB's transfer (the decoding helper brings every transfer to it): BT.470 M (4),
// BT.601 (5, 6, 7), BT.2020 (9), DCI-P3 (11), Display P3 (12). Empty, standing for
// sRGB, for sRGB's own primaries (1) and for any number it does not know.
IccProfile profileOfPrimaries(std::uint32_t primaries);

} // namespace imaging
