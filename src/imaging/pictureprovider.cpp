#include "imaging/pictureprovider.h"

#include <atomic>

namespace imaging {

ReadAheadContext ReadAheadContext::make()
{
    static std::atomic<std::uint64_t> last{0};
    return ReadAheadContext(++last);
}

void DirectPictureProvider::request(PictureRequest r)
{
    r.deliver(decodePicture(r.source, r.size));
}

PictureProvider &directPictureProvider()
{
    static DirectPictureProvider provider;
    return provider;
}

} // namespace imaging
