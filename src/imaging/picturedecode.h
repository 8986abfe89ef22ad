#pragma once

#include "core/picturesource.h"
#include "imaging/jpegsplitdecode.h"
#include "imaging/pixelsize.h"
#include "imaging/tunables.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <string>
#include <utility>

namespace imaging {

class ColourTransforms;
class HelperDecoder;

using core::PictureFormat;
using core::PictureSource;

// The upright size of the picture.
inline QSize pictureSize(const PictureSource &source) { return QSize(source.width, source.height); }

// The toolkit's sizes and the plain ones of the decode plan and the cache.
inline PixelSize pixelSize(QSize size) { return {size.width(), size.height()}; }
inline QSize qSize(PixelSize size) { return QSize(size.width, size.height); }

// The size on the other side of the orientation: the stored size of an upright one,
// and the upright size of a stored one. Only a quarter turn changes it.
QSize turnedSize(QSize size, unsigned orientation);
// The picture as stored, turned upright by the orientation.
QImage uprightPicture(const QImage &stored, unsigned orientation);

// Reads the header of a picture file, and what its decode will need (picturememory.h).
// A null source, with the file and why, when the file cannot be read, is not a picture
// of one of the formats, claims more pixels than its bytes can hold, or would need
// more memory than a picture may take; nothing is allocated for the picture then.
// The four formats are told by the name's ending and the content, as the toolkit
// tells them; with every format chosen, by the content alone (contentformat.h).
PictureSource readPictureSource(const std::string &file, core::FormatChoice formats = core::FormatChoice::Classic);

// A decode's one answer: the picture, or why there is none.
struct DecodedPicture {
    // A picture; a null one, without a reason given, stands for damaged data.
    DecodedPicture(QImage picture = QImage())
        : image(std::move(picture)), fault(image.isNull() ? core::PictureFault::Damaged : core::PictureFault::None)
    {
    }
    DecodedPicture(core::PictureFault why) : fault(why) {}

    QImage image;
    core::PictureFault fault;   // None exactly when image is not null
};

// Decodes the picture upright at exactly the target size (one Lanczos
// resample; JPEGs are first reduced by the decoder to the smallest scale not
// below the target), then brings its colours from its embedded profile, or
// sRGB, to the display's (no colours given: an sRGB display). It comes as a
// slot keeps it: transparent parts on black, in a format that paints fast. No
// picture, with the fault, when the file can no longer be opened (Unreadable),
// when its data is damaged, or when cancel was set meanwhile: the decode then
// stops as soon as it can. The formats beyond the first four decode in the helper
// processes of helpers (none: such a picture is damaged). A JPEG may split its decoding
// over two threads when the split allows it (jpegsplitdecode.h). Thread-safe.
DecodedPicture decodePicture(const PictureSource &source, QSize target,
                     const std::atomic<bool> *cancel = nullptr,
                     const ColourTransforms *colours = nullptr,
                     const HelperDecoder *helpers = nullptr, JpegSplit split = {});

// A picture to be written whole, its memory given in one call (os::preparePages)
// rather than a fault at the first write to each page; null when it cannot be had.
QImage picturePrepared(QSize size, QImage::Format format);

} // namespace imaging
