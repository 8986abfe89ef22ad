#include "imaging/picturedecode.h"

#include "imaging/jpegscaledecode.h"

#include <QImageReader>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <optional>
#include <string_view>

namespace imaging {

namespace {

// Enough for a maximal picture in 32-bit pixels with a margin.
constexpr int AllocationLimitMb = int(MaxPicturePixels * 4 / (1024 * 1024)) + 64;

// The decoder's fast reduction skips filtering below this quality; ask for the careful one.
constexpr int ReaderQuality = 75;

void ensureAllocationLimit()
{
    // The limit is global to the process; set it once, whichever thread decodes first.
    static const bool done = [] {
        QImageReader::setAllocationLimit(AllocationLimitMb);
        return true;
    }();
    (void)done;
}

// The reader's transformation flags are the same bits as a source's orientation.
static_assert(unsigned(QImageIOHandler::TransformationMirror) == PictureSource::Mirror
              && unsigned(QImageIOHandler::TransformationFlip) == PictureSource::Flip
              && unsigned(QImageIOHandler::TransformationRotate90) == PictureSource::QuarterTurn);

bool rotates(unsigned orientation)
{
    return orientation & PictureSource::QuarterTurn;
}

QImage applyOrientation(const QImage &image, unsigned orientation)
{
    QImage out = image;
    const bool mirror = orientation & PictureSource::Mirror;
    const bool flip = orientation & PictureSource::Flip;
    if (mirror || flip)
        out = out.mirrored(mirror, flip);
    if (rotates(orientation))
        out = out.transformed(QTransform().rotate(90));
    return out;
}

QByteArray readerFormat(PictureFormat format)
{
    const std::string_view name = core::typeName(format);
    return QByteArray(name.data(), qsizetype(name.size()));
}

} // namespace

PictureSource readPictureSource(const std::string &file)
{
    ensureAllocationLimit();
    PictureSource source;
    if (file.empty())
        return source;
    QImageReader reader(QString::fromStdString(file));
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return source;
    const QByteArray type = reader.format();
    const std::optional<PictureFormat> format =
        core::formatOfType(std::string_view(type.constData(), std::size_t(type.size())));
    if (!format)
        return source;

    QSize size = reader.size();
    int index = 0;
    if (*format == PictureFormat::Ico) {
        // An icon file holds several images; show the largest.
        long long best = -1;
        const int images = reader.imageCount();
        for (int i = 0; i < images; ++i) {
            if (!reader.jumpToImage(i))
                continue;
            const QSize s = reader.size();
            const long long area = (long long)s.width() * s.height();
            if (s.isValid() && area > best) {
                best = area;
                size = s;
                index = i;
            }
        }
    }
    if (size.isEmpty() || (long long)size.width() * size.height() > MaxPicturePixels)
        return source;

    const unsigned orientation = *format == PictureFormat::Jpeg ? unsigned(reader.transformation()) : 0;
    const QSize upright = rotates(orientation) ? size.transposed() : size;
    source.file = file;
    source.width = upright.width();
    source.height = upright.height();
    source.format = *format;
    source.orientation = orientation;
    source.imageIndex = index;
    return source;
}

QImage decodePicture(const PictureSource &source, QSize target, const std::atomic<bool> *cancel)
{
    ensureAllocationLimit();
    if (source.isNull() || target.isEmpty() || (cancel && *cancel))
        return QImage();
    if (source.format == PictureFormat::Jpeg) {
        // Straight to the size in one pass where the system's JPEG library allows it.
        const QSize stored = rotates(source.orientation) ? target.transposed() : target;
        const ScaledJpeg scaled = decodeJpegScaled(source.file, stored, cancel);
        if (scaled.handled) {
            if (scaled.image.isNull() || (cancel && *cancel))
                return QImage();
            return applyOrientation(scaled.image, source.orientation);
        }
    }
    QImageReader reader(QString::fromStdString(source.file), readerFormat(source.format));
    reader.setAutoTransform(false);
    QImage image;
    if (source.format == PictureFormat::Jpeg) {
        // The decoder reduces by its DCT scale and then smooth-scales the rest;
        // it works on the stored orientation.
        reader.setQuality(ReaderQuality);
        reader.setScaledSize(rotates(source.orientation) ? target.transposed() : target);
        image = reader.read();
    } else {
        if (source.imageIndex > 0 && !reader.jumpToImage(source.imageIndex))
            return QImage();
        image = reader.read();
    }
    if (image.isNull())
        return QImage();
    image = applyOrientation(image, source.orientation);
    if (cancel && *cancel)
        return QImage();
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage opaquePicture(const QImage &image)
{
    if (image.isNull())
        return image;
    const QImage::Format f = image.format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_RGB888)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    return opaque;
}

} // namespace imaging
