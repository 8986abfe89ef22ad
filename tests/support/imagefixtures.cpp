#include "support/imagefixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace fixtures {

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, int(v & 0xFFFF));
    put16(out, int(v >> 16));
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "jpg", quality))
        return QByteArray();
    return bytes;
}

// Image data of one GIF frame with the LZW table never growing: 8-bit codes,
// a clear code every 100 pixels, so each code is one byte.
QByteArray gifPixelData(const QList<int> &indexes)
{
    const char clearCode = char(0x80);
    const char endCode = char(0x81);
    QByteArray codes;
    codes.append(clearCode);
    int sinceClear = 0;
    for (int index : indexes) {
        if (sinceClear == 100) {
            codes.append(clearCode);
            sinceClear = 0;
        }
        codes.append(char(index));
        ++sinceClear;
    }
    codes.append(endCode);

    QByteArray out;
    out.append(char(7));   // minimum code size: 128 colours
    for (int at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

} // namespace

QImage quarters(int w, int h, QColor tl, QColor tr, QColor bl, QColor br)
{
    QImage image(w, h, QImage::Format_RGB32);
    const int hw = w / 2;
    const int hh = h / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, hw, hh, tl);
    painter.fillRect(hw, 0, w - hw, hh, tr);
    painter.fillRect(0, hh, hw, h - hh, bl);
    painter.fillRect(hw, hh, w - hw, h - hh, br);
    return image;
}

bool writeGif(const QString &path, const QList<QImage> &frames)
{
    if (frames.isEmpty())
        return false;
    const QSize size = frames.first().size();
    QHash<QRgb, int> palette;
    QList<QRgb> colours;
    QList<QList<int>> indexes;
    for (const QImage &frame : frames) {
        if (frame.size() != size)
            return false;
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        QList<int> pixels;
        pixels.reserve(size.width() * size.height());
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const QRgb c = line[x] | 0xFF000000u;
                auto it = palette.find(c);
                if (it == palette.end()) {
                    if (colours.size() == 128)
                        return false;
                    it = palette.insert(c, int(colours.size()));
                    colours.append(c);
                }
                pixels.append(it.value());
            }
        }
        indexes.append(pixels);
    }

    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out.append(char(0xF6));   // global table of 128 entries, 8 bits per primary
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 128; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    for (const QList<int> &pixels : indexes) {
        // Graphic control: keep the previous frame, 0.1 s delay, no transparency.
        out.append("\x21\xF9\x04\x04", 4);
        put16(out, 10);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out.append(char(0));
        out.append(gifPixelData(pixels));
    }
    out.append(char(0x3B));
    return writeBytes(path, out);
}

bool writeIco(const QString &path, const QList<QImage> &images)
{
    if (images.isEmpty())
        return false;
    QByteArray directory;
    QByteArray data;
    put16(directory, 0);
    put16(directory, 1);
    put16(directory, int(images.size()));
    const int dataStart = 6 + 16 * int(images.size());
    for (const QImage &source : images) {
        const int w = source.width();
        const int h = source.height();
        if (w < 1 || h < 1 || w > 256 || h > 256)
            return false;
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        const int maskRow = ((w + 31) / 32) * 4;
        QByteArray entry;
        put32(entry, 40);
        put32(entry, quint32(w));
        put32(entry, quint32(2 * h));   // colour rows and mask rows
        put16(entry, 1);
        put16(entry, 32);
        put32(entry, 0);
        put32(entry, quint32(w * h * 4 + maskRow * h));
        put32(entry, 0);
        put32(entry, 0);
        put32(entry, 0);
        put32(entry, 0);
        for (int y = h - 1; y >= 0; --y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                entry.append(char(qBlue(line[x])));
                entry.append(char(qGreen(line[x])));
                entry.append(char(qRed(line[x])));
                entry.append(char(qAlpha(line[x])));
            }
        }
        entry.append(QByteArray(maskRow * h, '\0'));

        directory.append(char(w == 256 ? 0 : w));
        directory.append(char(h == 256 ? 0 : h));
        directory.append(char(0));
        directory.append(char(0));
        put16(directory, 1);
        put16(directory, 32);
        put32(directory, quint32(entry.size()));
        put32(directory, quint32(dataStart + data.size()));
        data.append(entry);
    }
    return writeBytes(path, directory + data);
}

bool writeImage(const QString &path, const QImage &image, const char *format)
{
    const QByteArray f = QByteArray(format).toLower();
    if (f == "gif")
        return writeGif(path, {image});
    if (f == "ico")
        return writeIco(path, {image});
    if (f == "jpg" || f == "jpeg")
        return writeBytes(path, encodeJpeg(image, 95));
    if (f == "bmp")
        return image.convertToFormat(QImage::Format_RGB32).save(path, "bmp");
    return false;
}

bool writeImage(const QString &path, int w, int h, QColor colour, const char *format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return writeImage(path, image, format);
}

bool writeJpegWithOrientation(const QString &path, const QImage &stored, int orientation,
                              int quality)
{
    QByteArray jpeg = encodeJpeg(stored, quality);
    if (jpeg.size() < 2)
        return false;
    // EXIF: a little-endian TIFF header and one IFD with the orientation tag.
    QByteArray exif("Exif\0\0", 6);
    exif.append("II\x2A\x00", 4);
    put32(exif, 8);
    put16(exif, 1);
    put16(exif, 0x0112);
    put16(exif, 3);
    put32(exif, 1);
    put16(exif, orientation);
    put16(exif, 0);
    put32(exif, 0);

    QByteArray segment("\xFF\xE1", 2);
    const int length = exif.size() + 2;
    segment.append(char((length >> 8) & 0xFF));
    segment.append(char(length & 0xFF));
    segment.append(exif);
    jpeg.insert(2, segment);   // right after the start-of-image marker
    return writeBytes(path, jpeg);
}

QImage noisyImage(int w, int h, unsigned seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-24, 24);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int r = 255 * x / std::max(1, w - 1) + noise(random);
            const int g = 255 * y / std::max(1, h - 1) + noise(random);
            const int b = 128 + noise(random) * 2;
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

bool writeNoisyJpeg(const QString &path, int w, int h, unsigned seed, int quality)
{
    const QByteArray jpeg = encodeJpeg(noisyImage(w, h, seed), quality);
    return !jpeg.isEmpty() && writeBytes(path, jpeg);
}

bool writeTruncatedJpeg(const QString &path, int w, int h)
{
    const QByteArray jpeg = encodeJpeg(noisyImage(w, h, 7), 90);
    return !jpeg.isEmpty() && writeBytes(path, jpeg.left(jpeg.size() / 2));
}

bool writeRandomBytes(const QString &path, int count, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(count, '\0');
    for (char &c : bytes)
        c = char(random() & 0xFF);
    return writeBytes(path, bytes);
}

bool writeZeroBytes(const QString &path)
{
    return writeBytes(path, QByteArray());
}

bool writeHugeHeaderGif(const QString &path, int w, int h)
{
    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out.append(char(0xF6));
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray(128 * 3, '\0'));
    out.append(char(0x2C));
    put16(out, 0);
    put16(out, 0);
    put16(out, w);
    put16(out, h);
    out.append(char(0));
    out.append(gifPixelData({}));   // a clear and an end code: no pixels at all
    out.append(char(0x3B));
    return writeBytes(path, out);
}

bool nearColour(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace fixtures
