#include "imaging/picturedecode.h"

#include "imaging/bmpheader.h"
#include "imaging/colour.h"
#include "imaging/contentformat.h"
#include "imaging/helperdecode.h"
#include "imaging/gifheader.h"
#include "imaging/icoheader.h"
#include "imaging/jpegheader.h"
#include "imaging/jpegscaledecode.h"
#include "imaging/picturememory.h"
#include "imaging/resample.h"
#include "system/descriptor.h"
#include "system/memorypages.h"
#include "system/regularfile.h"
#include "system/systemfilesystem.h"

#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace imaging {

namespace {

void ensureAllocationLimit()
{
    // The limit is global to the process; set it once, whichever thread decodes first.
    static const bool done = [] {
        constexpr long long Mib = 1024 * 1024;
        QImageReader::setAllocationLimit(int(pictureBudgetBytes() / Mib));
        return true;
    }();
    (void)done;
}

// The reader's transformation flags are the same bits as a source's orientation.
static_assert(unsigned(QImageIOHandler::TransformationMirror) == PictureSource::Mirror
              && unsigned(QImageIOHandler::TransformationFlip) == PictureSource::Flip
              && unsigned(QImageIOHandler::TransformationRotate90) == PictureSource::QuarterTurn);


QByteArray readerFormat(PictureFormat format)
{
    const std::string_view name = core::typeName(format);
    return QByteArray(name.data(), qsizetype(name.size()));
}

// Whether the content begins as the format's files do. The toolkit's GIF reader, told
// that a file is a GIF, decodes whatever it holds in search of a frame, onto a canvas
// of the screen the bytes claim: a gigabyte for 85 bytes. The other readers check their
// signatures themselves.
bool signatureAgrees(QFile &device, PictureFormat format)
{
    if (format != PictureFormat::Gif)
        return true;
    const QByteArray head = device.peek(6);
    return gifSignature(std::span(reinterpret_cast<const std::uint8_t *>(head.constData()), std::size_t(head.size())));
}

// The format the toolkit takes the file for, as it does given a file name: the one the
// name's extension names when the content agrees, else whatever the content is.
QByteArray contentFormat(QFile &device, const std::string &name)
{
    QByteArray format;
    if (const std::optional<PictureFormat> named = core::formatOfName(name)) {
        if (signatureAgrees(device, *named) && QImageReader(&device, readerFormat(*named)).canRead())
            format = readerFormat(*named);
        device.seek(0);
    }
    if (format.isEmpty()) {
        format = QImageReader::imageFormat(&device);
        device.seek(0);
    }
    return format;
}

// A regular file opened by the bytes of its name (os::openRegularFile): the toolkit's
// file names are text, which a name that is not UTF-8 does not survive. Its descriptor
// is closed here, not inside the toolkit, where a thread checker cannot see it
// released for reuse.
class FileByName {
public:
    explicit FileByName(const std::string &name) : m_fd(os::openRegularFile(name))
    {
        m_open = m_fd.get() >= 0 && m_file.open(m_fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    }

    bool isOpen() const { return m_open; }
    QFile &file() { return m_file; }
    int descriptor() const { return m_fd.get(); }

private:
    const os::Descriptor m_fd;   // outlives the file that reads through it
    QFile m_file;
    bool m_open = false;
};

// A file mapped whole, for its header's readers: only the pages they look at are read.
class MappedFile {
public:
    explicit MappedFile(QFile &file) : m_file(file), m_data(file.size() > 0 ? file.map(0, file.size()) : nullptr) {}
    ~MappedFile()
    {
        if (m_data)
            m_file.unmap(m_data);
    }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    bool isMapped() const { return m_data; }
    std::span<const std::uint8_t> bytes() const
    {
        return m_data ? std::span<const std::uint8_t>(m_data, std::size_t(m_file.size())) : std::span<const std::uint8_t>();
    }

private:
    QFile &m_file;
    uchar *const m_data;
};

// What the header says of how the pixels are stored, where that bounds what the file
// can hold or what its decode needs.
struct StoredLayout {
    bool known = true;             // false: a header too short to say
    BmpLayout bmp;
    long long jpegWorkBytes = 0;   // see jpegWorkBytes
    QSize gifScreen;               // a GIF's logical screen
};

StoredLayout storedLayout(std::span<const std::uint8_t> file, PictureFormat format)
{
    StoredLayout layout;
    StoredLayout unknown;
    unknown.known = false;
    if (format == PictureFormat::Bmp) {
        const std::optional<BmpLayout> bmp = bmpLayout(file);
        if (!bmp)
            return unknown;
        layout.bmp = *bmp;
    } else if (format == PictureFormat::Gif) {
        const std::optional<QSize> screen = gifScreen(file);
        if (!screen)
            return unknown;
        layout.gifScreen = *screen;
    } else if (format == PictureFormat::Jpeg) {
        const std::optional<long long> work = jpegWorkBytes(jpegMarkers(file));
        if (!work)
            return unknown;
        layout.jpegWorkBytes = *work;
    }
    return layout;
}

// Whether the file's bytes can hold the pixels its header claims, by its format's rule.
bool claimFits(PictureFormat format, long long pixels, long long fileBytes, const StoredLayout &layout)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return jpegClaimFits(pixels, fileBytes);
    case PictureFormat::Gif:
        return gifClaimFits(pixels, fileBytes);
    case PictureFormat::Ico:
        return icoClaimFits(pixels, fileBytes);
    case PictureFormat::Bmp:
        return bmpClaimFits(pixels, fileBytes, layout.bmp);
    case PictureFormat::Png:
    case PictureFormat::WebP:
    case PictureFormat::Avif:
    case PictureFormat::Heif:
    case PictureFormat::Jxl:
    case PictureFormat::Tiff:
        break;   // their headers state their own bound (StoredHeader::leastFileBytes)
    }
    return false;
}

const ColourTransforms &srgbDisplay()
{
    // Shared by every decode that is given no display: its transforms are kept for all.
    static const ColourTransforms transforms;
    return transforms;
}

// The format the resampler and the colour transforms take a picture in.
QImage::Format workingFormat(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB888:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image.format();
    default:
        return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    }
}

QImage inWorkingFormat(const QImage &image)
{
    return image.convertToFormat(workingFormat(image));
}

// The picture resized; one stored in another format than the resampler's is brought
// to it a row at a time, so that a picture of few bits a pixel is never held whole at
// four bytes a pixel.
QImage resampledByRows(const QImage &image, QSize target)
{
    const QImage::Format working = workingFormat(image);
    if (image.format() == working)
        return resample(image, target);
    QImage out(target, working);
    if (out.isNull())
        return QImage();
    StreamingResampler rows(image.size(), out);
    for (int y = 0; y < image.height(); ++y)
        rows.addRow(image.copy(0, y, image.width(), 1).convertToFormat(working).constScanLine(0));
    return out;
}

// A picture the toolkit reads, with the profile it carries: a bitmap's from its
// header, any other as the toolkit found it.
struct ReadPicture {
    QImage image;
    IccProfile profile;
    bool opened = false;
};

// A picture of the helper's formats, decoded in a helper process.
ReadPicture readInHelper(const PictureSource &source, const std::atomic<bool> *cancel, const HelperDecoder *helpers)
{
    ReadPicture read;
    read.opened = true;
    if (!helpers)
        return read;
    HelperPicture decoded = helpers->decode(source, cancel);
    read.opened = decoded.fault != core::PictureFault::Unreadable;
    read.image = std::move(decoded.image);
    read.profile = std::move(decoded.profile);
    return read;
}

ReadPicture readWithToolkit(const PictureSource &source)
{
    ReadPicture read;
    FileByName opened(source.file);
    if (!opened.isOpen())
        return read;
    read.opened = true;
    QFile &file = opened.file();
    QImageReader reader;
    if (source.format == PictureFormat::Bmp) {
        // The header and the profile it points to lie anywhere in the file: it is mapped,
        // so that only the pages they are on are read into memory.
        const MappedFile mapped(file);
        const BmpColour colour = bmpColour(mapped.bytes());
        if (colour.kind == BmpColour::Kind::Embedded)
            read.profile = colour.profile;
    }
    reader.setDevice(&file);
    reader.setFormat(readerFormat(source.format));
    reader.setAutoTransform(false);
    if (source.imageIndex > 0 && !reader.jumpToImage(source.imageIndex))
        return read;
    read.image = reader.read();
    const QColorSpace space = read.image.colorSpace();
    if (read.profile.empty() && space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        const QByteArray icc = space.iccProfile();
        read.profile.assign(icc.begin(), icc.end());
    }
    return read;
}

bool rotates(unsigned orientation)
{
    return orientation & PictureSource::QuarterTurn;
}

// The picture as a slot keeps it: transparent parts on black, in a format that
// paints fast. An opaque 32-bit or 24-bit picture comes back as it is.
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

DecodedPicture decodeUpright(const PictureSource &source, QSize target, const std::atomic<bool> *cancel,
                             const ColourTransforms *colours, const HelperDecoder *helpers, JpegSplit split)
{
    ensureAllocationLimit();
    if (source.isNull() || target.isEmpty() || (cancel && *cancel))
        return QImage();
    // A decode this large runs alone: what the heaps freed must not stay resident beside it.
    if (decodeNeed(source, target) > SoloDecodeBytes)
        os::giveFreePagesBack();
    const ColourTransforms &display = colours ? *colours : srgbDisplay();
    if (source.format == PictureFormat::Jpeg) {
        // Straight to the size in one pass where the system's JPEG library allows it.
        const QSize stored = turnedSize(target, source.orientation);
        const ScaledJpeg scaled = decodeJpegScaled(source.file, stored, display, cancel, split);
        if (scaled.handled) {
            if (scaled.unreadable)
                return core::PictureFault::Unreadable;
            if (scaled.image.isNull() || (cancel && *cancel))
                return QImage();
            return uprightPicture(scaled.image, source.orientation);
        }
    }
    ReadPicture read = core::decodedInHelper(source.format) ? readInHelper(source, cancel, helpers)
                                                            : readWithToolkit(source);
    if (!read.opened)
        return core::PictureFault::Unreadable;
    if (read.image.isNull() || (cancel && *cancel))
        return QImage();
    QImage image = uprightPicture(read.image, source.orientation);
    read.image = QImage();
    image = image.size() == target ? inWorkingFormat(image) : resampledByRows(image, target);
    if (cancel && *cancel)
        return QImage();
    // After the scaling, on the fewest pixels.
    display.convert(image, read.profile);
    return image;
}

// The header of a picture the helper decodes: its size and orientation by the format's
// own reader, its claim against the file's bytes, its helper's memory against the budget.
PictureSource helperSource(PictureSource source, PictureFormat format, QFile &device)
{
    const auto refused = [&source](core::PictureFault fault) {
        source.fault = fault;
        return source;
    };
    const MappedFile mapped(device);
    const std::optional<StoredHeader> header = mapped.isMapped() ? helperFormatHeader(mapped.bytes(), format) : std::nullopt;
    if (!header || device.size() < header->leastFileBytes)
        return refused(core::PictureFault::Damaged);
    const long long pixels = (long long)header->width * header->height;
    if (pixels > MaxPicturePixels || helperPictureBytes(format, pixels, device.size()) > pictureBudgetBytes())
        return refused(core::PictureFault::TooLarge);
    // The helper's pixels are held whole while they are resampled.
    source.workBytes = WidePixelBytes * pixels;
    const QSize upright = turnedSize(QSize(header->width, header->height), header->orientation);
    source.width = upright.width();
    source.height = upright.height();
    source.format = format;
    source.orientation = header->orientation;
    return source;
}

} // namespace

QSize turnedSize(QSize size, unsigned orientation)
{
    return rotates(orientation) ? size.transposed() : size;
}

QImage uprightPicture(const QImage &stored, unsigned orientation)
{
    QImage out = stored;
    const bool mirror = orientation & PictureSource::Mirror;
    const bool flip = orientation & PictureSource::Flip;
    if (mirror || flip)
        out = out.mirrored(mirror, flip);
    if (rotates(orientation))
        out = out.transformed(QTransform().rotate(90));
    return out;
}

PictureSource readPictureSource(const std::string &file, core::FormatChoice formats)
{
    ensureAllocationLimit();
    PictureSource source;
    if (file.empty())
        return source;
    source.file = file;
    const auto refused = [&source](core::PictureFault fault) {
        source.fault = fault;
        return source;
    };
    FileByName opened(file);
    if (!opened.isOpen())
        return refused(core::PictureFault::Unreadable);
    source.stamp = os::descriptorStamp(opened.descriptor());
    QFile &device = opened.file();
    QByteArray readerType;
    if (formats == core::FormatChoice::All) {
        // The content alone says what the file is: a PNG named .jpg opens as a PNG.
        const QByteArray head = device.peek(qint64(ContentHeadBytes));
        const std::optional<PictureFormat> content = formatOfContent(
            std::span(reinterpret_cast<const std::uint8_t *>(head.constData()), std::size_t(head.size())));
        if (!content)
            return refused(core::PictureFault::Damaged);
        if (core::decodedInHelper(*content))
            return helperSource(std::move(source), *content, device);
        readerType = readerFormat(*content);
    } else {
        readerType = contentFormat(device, file);
    }
    QImageReader reader(&device, readerType);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return refused(core::PictureFault::Damaged);
    const QByteArray type = reader.format();
    const std::optional<PictureFormat> format =
        core::formatOfType(std::string_view(type.constData(), std::size_t(type.size())));
    if (!format)
        return refused(core::PictureFault::Damaged);

    QSize size = reader.size();
    // A bitmap stored top-down gives its height as the header has it, negative; the
    // one negative height without a positive counterpart counts as none.
    if (*format == PictureFormat::Bmp && size.height() < 0)
        size.setHeight(size.height() == std::numeric_limits<int>::min() ? 0 : -size.height());
    const MappedFile mapped(device);
    if (!mapped.isMapped())
        return refused(core::PictureFault::Damaged);
    int index = 0;
    if (*format == PictureFormat::Ico) {
        // An icon file holds several images; show the largest.
        long long best = -1;
        const int images = std::min(reader.imageCount(), icoEntriesHeld(mapped.bytes()));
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
    if (size.isEmpty())
        return refused(core::PictureFault::Damaged);
    const StoredLayout layout = storedLayout(mapped.bytes(), *format);
    // The toolkit draws a GIF's first frame onto a canvas of its screen, which the size it
    // gives may not show: a small frame on a huge screen is a huge picture to decode.
    const QSize held = size.expandedTo(layout.gifScreen);
    const long long pixels = (long long)held.width() * held.height();
    if (!layout.known || !claimFits(*format, pixels, device.size(), layout))
        return refused(core::PictureFault::Damaged);
    if (pixels > MaxPicturePixels)
        return refused(core::PictureFault::TooLarge);
    // The toolkit reads the other formats whole, at four bytes a pixel at most.
    source.workBytes = *format == PictureFormat::Jpeg ? layout.jpegWorkBytes : WidePixelBytes * pixels;
    if (source.workBytes > pictureBudgetBytes())
        return refused(core::PictureFault::TooLarge);

    const unsigned orientation = *format == PictureFormat::Jpeg ? unsigned(reader.transformation()) : 0;
    const QSize upright = turnedSize(size, orientation);
    source.width = upright.width();
    source.height = upright.height();
    source.format = *format;
    source.orientation = orientation;
    source.imageIndex = index;
    return source;
}

DecodedPicture decodePicture(const PictureSource &source, QSize target, const std::atomic<bool> *cancel,
                             const ColourTransforms *colours, const HelperDecoder *helpers, JpegSplit split)
{
    DecodedPicture decoded = decodeUpright(source, target, cancel, colours, helpers, split);
    if (decoded.image.isNull())
        return decoded;
    return opaquePicture(decoded.image);
}

QImage picturePrepared(QSize size, QImage::Format format)
{
    QImage picture(size, format);
    if (!picture.isNull())
        os::preparePages(picture.bits(), std::size_t(picture.sizeInBytes()));
    return picture;
}

} // namespace imaging
