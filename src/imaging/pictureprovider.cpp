#include "imaging/pictureprovider.h"

namespace imaging {

void DirectPictureProvider::request(const PictureSource &source, QSize size, Delivery deliver)
{
    deliver(decodePicture(source, size));
}

PictureProvider &directPictureProvider()
{
    static DirectPictureProvider provider;
    return provider;
}

} // namespace imaging
