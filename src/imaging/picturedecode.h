#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <atomic>
#include <string>

namespace imaging {

// What is known of a picture file after reading its header: enough to decode
// it later at any size, on any thread.
struct PictureSource {
    std::string file;
    QSize size;                 // upright pixel size, after the orientation
    QByteArray format;          // "bmp", "jpeg", "gif" or "ico"
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
    int imageIndex = 0;         // which image of an icon file

    bool isNull() const { return file.empty() || size.isEmpty(); }
    bool operator==(const PictureSource &other) const = default;
};

// Largest picture, in pixels, that is accepted at all; bigger ones count as
// unreadable instead of exhausting memory.
inline constexpr long long MaxPicturePixels = 120LL * 1000 * 1000;

// Reads the header of a picture file; a null source when the file cannot be
// read, is not a BMP, JPEG, GIF or ICO picture, or exceeds MaxPicturePixels.
PictureSource readPictureSource(const std::string &file);

// Decodes the picture upright at exactly the target size (one smooth scale;
// JPEGs are first reduced by the decoder to the smallest scale not below the
// target). Thread-safe. A null image means the decode failed, or that cancel
// was set meanwhile: the decode then stops as soon as it can.
QImage decodePicture(const PictureSource &source, QSize target,
                     const std::atomic<bool> *cancel = nullptr);

// The picture as a slot keeps it: transparent parts on black, in a format that
// paints fast. An opaque 32-bit or 24-bit picture comes back as it is.
QImage opaquePicture(const QImage &image);

} // namespace imaging
