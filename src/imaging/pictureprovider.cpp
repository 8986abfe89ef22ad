/*
 * Answers each request by decoding it on the caller's thread and delivering at once.
 */
#include "imaging/pictureprovider.h"

namespace imaging {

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
