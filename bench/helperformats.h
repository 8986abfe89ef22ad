#pragma once

#include <QString>

namespace bench {

// The formats decoded in the helper process, at 1920 x 1080: a folder of photo-like
// pictures per format (24 megapixels; HEIC 12), written once under root by the
// distribution's encoders. Each picture is decoded through the helper, as the viewer
// does, and in this process by the same decoders (a path only the benchmark has), the
// two side by side, runs times; prints pictures a second and the helper's cost.
int benchHelperFormats(const QString &root, int runs);

} // namespace bench
