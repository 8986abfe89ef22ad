/*
 * Writes picture files for tests, either byte by byte or through Qt's encoders. Small helpers
 * append little- and big-endian integers, per-format builders assemble GIF, ICO, BMP, JPEG and PNG
 * streams, and writeBytes stores each stream with one write. The public writers make well-formed
 * or plainly damaged files, while hostileFiles lists files whose headers claim huge sizes, many
 * frames or many entries, or whose data is cut short, each small on disk. The last helpers compare
 * colours and read a written file back through imaging::decodePicture or
 * imaging::readPictureSource.
 */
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

// Truncates any existing file and succeeds only when every byte was written, so a short write
// counts as failure. An empty array leaves an empty file and returns true.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// Little-endian, as GIF, ICO and BMP fields are: put16(out, 300) appends 0x2C then 0x01. Only the
// low 16 bits of v are kept, so a negative value goes out in two's complement.
void put16(QByteArray &out, int v)
{
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

// Low half first, so the whole value lands little-endian: put32(out, 40) gives 28 00 00 00.
void put32(QByteArray &out, quint32 v)
{
    put16(out, int(v & 0xFFFF));
    put16(out, int(v >> 16));
}

// Big-endian, for JPEG segment lengths and PNG fields: put16be(out, 67) appends 0x00 then 0x43.
void put16be(QByteArray &out, int v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void put32be(QByteArray &out, quint32 v)
{
    put16be(out, int(v >> 16));
    put16be(out, int(v & 0xFFFF));
}

// Encodes into memory through Qt's JPEG writer. An empty array signals failure, which callers
// detect by size or isEmpty.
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
    // With a minimum code size of 7, the clear code is 128 and the end code 129, so palette
    // indexes 0..127 each stand for themselves.
    const char clearCode = char(0x80);
    const char endCode = char(0x81);
    QByteArray codes;
    codes.append(clearCode);
    int sinceClear = 0;
    for (int index : indexes) {
        // After a clear, new table entries start at 130 and the decoder adds one per code after
        // the first. So 100 codes reach at most 229, below the 256 that would widen codes to 9
        // bits.
        if (sinceClear == 100) {
            codes.append(clearCode);
            sinceClear = 0;
        }
        // An index must stay below 128 or it would read as a clear or end code; writeGif never
        // hands out more than 128.
        codes.append(char(index));
        ++sinceClear;
    }
    codes.append(endCode);

    QByteArray out;
    out.append(char(7));   // minimum code size: 128 colours
    // Sub-blocks hold at most 255 bytes, each led by its length: 600 codes become blocks of 255,
    // 255 and 90.
    for (int at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    // A zero-length block ends the frame's data.
    out.append(char(0));
    return out;
}

// A GIF's header and logical screen, with a global table of 128 black colours.
QByteArray gifScreen(int w, int h)
{
    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    // Same packed field as in writeGif, so the 384 zero bytes below form the 128-entry table.
    out.append(char(0xF6));
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray(128 * 3, '\0'));
    return out;
}

} // namespace

// Odd sizes give the extra column to the right quarters and the extra row to the bottom ones: at 5
// x 3, top-left is 2 x 1 and bottom-right 3 x 2.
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

// Builds one palette shared by all frames. Fails on an empty list, on frames of differing sizes,
// or on a 129th distinct colour. Each frame is then written at full size at the origin, after its
// own graphic control block.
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
                // Alpha is forced opaque so that colours differing only in alpha share one palette
                // entry.
                const QRgb c = line[x] | 0xFF000000u;
                auto it = palette.find(c);
                if (it == palette.end()) {
                    // Slots are handed out in order of first appearance, so a colour's index is
                    // its position in colours.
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
        // Unused slots are padded with black so the table always has the 128 entries the packed
        // field declares.
        const QRgb c = i < colours.size() ? colours[i] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    for (const QList<int> &pixels : indexes) {
        // Graphic control: keep the previous frame, 0.1 s delay, no transparency.
        out.append("\x21\xF9\x04\x04", 4);
        put16(out, 10);
        // Transparent index 0, unused since the flags set none, then the block terminator.
        out.append(char(0));
        out.append(char(0));
        // Image descriptor: position 0,0, full size, then a packed byte of 0 for no local table
        // and no interlace.
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out.append(char(0));
        out.append(gifPixelData(pixels));
    }
    // The trailer byte ends the stream.
    out.append(char(0x3B));
    return writeBytes(path, out);
}

// An icon entry as a bitmap: its header, its 32-bit rows bottom-up, then an empty mask.
QByteArray bitmapIconEntry(const QImage &image)
{
    const int w = image.width(), h = image.height();
    // Mask rows hold one bit a pixel, padded to 32 bits: width 40 gives ((40 + 31) / 32) * 4 = 8
    // bytes.
    const int maskRow = ((w + 31) / 32) * 4;
    QByteArray entry;
    // A 40-byte info header: width, doubled height, one plane, 32 bits, no compression, the data
    // size, then four zero resolution and palette fields.
    put32(entry, 40);
    put32(entry, quint32(w));
    put32(entry, quint32(2 * h));   // colour rows and mask rows
    put16(entry, 1);
    put16(entry, 32);
    put32(entry, 0);
    // Colour bytes plus mask bytes: 16 x 16 gives 1024 + 4 * 16 = 1088.
    put32(entry, quint32(w * h * 4 + maskRow * h));
    put32(entry, 0);
    put32(entry, 0);
    put32(entry, 0);
    put32(entry, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Each pixel is stored in blue, green, red, alpha order.
            entry.append(char(qBlue(line[x])));
            entry.append(char(qGreen(line[x])));
            entry.append(char(qRed(line[x])));
            entry.append(char(qAlpha(line[x])));
        }
    }
    // A zeroed mask of maskRow * h bytes closes the entry, matching the size field above.
    entry.append(QByteArray(maskRow * h, '\0'));
    return entry;
}

// Writes a directory of 6 bytes plus 16 per image, then each entry's data in order. Fails on an
// empty list, a side outside 1..256, or a PNG entry Qt cannot encode.
bool writeIco(const QString &path, const QList<QImage> &images, bool pngEntries)
{
    if (images.isEmpty())
        return false;
    QByteArray directory;
    QByteArray data;
    put16(directory, 0);
    put16(directory, 1);
    put16(directory, int(images.size()));
    // Offsets count from the start of the file: with 3 images the data starts at 6 + 48 = 54, and
    // the second entry's offset is 54 plus the first entry's size.
    const int dataStart = 6 + 16 * int(images.size());
    for (const QImage &source : images) {
        const int w = source.width();
        const int h = source.height();
        if (w < 1 || h < 1 || w > 256 || h > 256)
            return false;
        // ARGB32 gives bitmapIconEntry scanlines it can read as QRgb, alpha included.
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        QByteArray entry;
        if (pngEntries) {
            QBuffer buffer(&entry);
            if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "png"))
                return false;
        } else {
            entry = bitmapIconEntry(image);
        }
        // A side of 256 does not fit in a byte and is stored as 0.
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

// Dispatches on the lower-cased format, so "JPG" works too. GIF and ICO go to the writers above
// with their limits, and any format not listed returns false.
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

// The solid image is built first, so the size limits of the chosen format still apply.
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
    // An encoder failure leaves fewer than the two bytes of the start-of-image marker that the
    // segment is inserted after.
    if (jpeg.size() < 2)
        return false;
    // EXIF: a little-endian TIFF header and one IFD with the orientation tag.
    QByteArray exif("Exif\0\0", 6);
    exif.append("II\x2A\x00", 4);
    // Offset 8: the IFD follows the 8-byte TIFF header directly.
    put32(exif, 8);
    put16(exif, 1);
    // One entry: tag 0x0112, type 3 (16-bit), count 1, with the value in the first two of its four
    // value bytes.
    put16(exif, 0x0112);
    put16(exif, 3);
    put32(exif, 1);
    put16(exif, orientation);
    put16(exif, 0);
    // A next-IFD offset of 0 ends the chain.
    put32(exif, 0);

    QByteArray segment("\xFF\xE1", 2);
    // The APP1 length counts its own two bytes but not the marker: the EXIF block is 6 + 8 + 2 +
    // 12 + 4 = 32 bytes, so the length is 34.
    const int length = exif.size() + 2;
    segment.append(char((length >> 8) & 0xFF));
    segment.append(char(length & 0xFF));
    segment.append(exif);
    jpeg.insert(2, segment);   // right after the start-of-image marker
    return writeBytes(path, jpeg);
}

// The same seed gives the same pixels. Red rises left to right and green top to bottom, while blue
// sits near 128. Each channel carries noise of up to 24 (48 for blue) and is clamped to 0..255.
QImage noisyImage(int w, int h, unsigned seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-24, 24);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // max(1, w - 1) keeps a one-pixel-wide image from dividing by zero; at w = 1 red is
            // just noise around 0.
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
    // A fixed seed of 7 and quality 90 make the same cut file on every run. Keeping half the bytes
    // drops the end-of-image marker along with the rest of the data.
    const QByteArray jpeg = encodeJpeg(noisyImage(w, h, 7), 90);
    return !jpeg.isEmpty() && writeBytes(path, jpeg.left(jpeg.size() / 2));
}

bool writeRandomBytes(const QString &path, int count, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(count, '\0');
    // Each byte takes the low 8 bits of one mt19937 output; mt19937's sequence is fixed by the
    // standard, so a seed gives the same file everywhere.
    for (char &c : bytes)
        c = char(random() & 0xFF);
    return writeBytes(path, bytes);
}

bool writeZeroBytes(const QString &path)
{
    return writeBytes(path, QByteArray());
}

// Unlike gifScreen alone, the frame descriptor also claims w x h, so both screen and frame ask for
// the full size.
bool writeHugeHeaderGif(const QString &path, int w, int h)
{
    QByteArray out = gifScreen(w, h);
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

namespace {

// The fuzzer's find: a screen of 14336 x 17920 after the signature given, a colour table
// of 16 entries, and a 64 x 64 frame whose data stops at once.
bool writeSmallFrameOnHugeScreen(const QString &path, const char *signature)
{
    // Exactly six bytes are copied from signature, so zero bytes inside it are kept.
    QByteArray out(signature, 6);
    put16(out, 14336);
    put16(out, 17920);
    out.append("\xF3\x00\x00", 3);
    // The 48 bytes of the 16-entry colour table, as the fuzzer produced them.
    out.append(QByteArray::fromHex("fb8500fb8700fb8900fc8d00fc9401fc9601fc9801fda12e"
                                   "fda202fea602feab02feaf03ffb281ffb403ffb603dfb703"));
    out.append(QByteArray::fromHex("21f9040100004100"));               // a graphic control extension
    out.append(QByteArray::fromHex("2c000000004000400000" "04c92202003b"));   // the frame, cut
    return writeBytes(path, out);
}

// A JPEG of one grey component in which every block is flat: one-symbol Huffman
// tables make a block two bits (one in a DC-only progressive scan), so a picture of
// any size stays small on disk. keep is the share of the coded data written; less
// than all cuts the file there.
QByteArray flatGreyJpeg(int w, int h, bool progressive, double keep = 1.0)
{
    QByteArray out("\xFF\xD8", 2);
    out.append("\xFF\xDB", 2);   // quantisation table 0, all ones
    // Segment lengths count their own two bytes: 2 + 1 + 64 = 67.
    put16be(out, 2 + 1 + 64);
    out.append(char(0));
    out.append(QByteArray(64, char(1)));
    out.append(progressive ? "\xFF\xC2" : "\xFF\xC0", 2);   // frame: one component, no subsampling
    put16be(out, 8 + 3);
    out.append(char(8));
    // Height comes before width, both 16-bit big-endian, so a side must stay at most 65535.
    put16be(out, h);
    put16be(out, w);
    // One component, id 1, sampling 1 x 1, quantisation table 0.
    out.append("\x01\x01\x11\x00", 4);
    out.append("\xFF\xC4", 2);   // DC and AC table 0: category 0 and end of block, one bit each
    // Two tables of one class/id byte, 16 counts and one symbol each: 2 + 2 * 18 = 38.
    put16be(out, 2 + 2 * (1 + 16 + 1));
    for (const char tableClass : {char(0x00), char(0x10)}) {
        out.append(tableClass);
        QByteArray counts(16, '\0');
        // One code of length 1 with symbol 0: for DC a difference of category 0, for AC end of
        // block.
        counts[0] = 1;
        out.append(counts);
        out.append(char(0));
    }
    out.append("\xFF\xDA", 2);   // scan: all coefficients, or the DC ones of a progressive frame
    put16be(out, 6 + 2);
    out.append("\x01\x01\x00\x00", 4);
    out.append(char(progressive ? 0 : 63));
    out.append(char(0));
    // The number of 8 x 8 blocks, with each side rounded up and counted in 64 bits: 10000 x 10000
    // gives 1250 x 1250 = 1,562,500 blocks.
    const long long blocks = ((w + 7) / 8LL) * ((h + 7) / 8LL);
    // Two bits a block, or one in the DC-only scan, rounded up to bytes: 390,625 bytes for the
    // baseline picture and 195,313 for the progressive one.
    const long long bytes = (blocks * (progressive ? 1 : 2) + 7) / 8;
    // Zero bits read as the one-bit code every time, so each block is flat. A keep of 0.1 shortens
    // 390,625 bytes to 39,062.
    out.append(QByteArray(qsizetype(double(bytes) * keep), '\0'));
    // Only a whole file gets its end-of-image marker, so a cut file just stops.
    if (keep >= 1.0)
        out.append("\xFF\xD9", 2);
    return out;
}

// A JPEG header that claims a size and ends before any coded data.
QByteArray jpegHeaderOnly(int w, int h)
{
    // Built from an 8 x 8 baseline file and patched in place: after the frame marker come two
    // length bytes, precision, then height at offsets 5..6 and width at 7..8.
    QByteArray full = flatGreyJpeg(8, 8, false);
    const qsizetype frame = full.indexOf("\xFF\xC0");
    full[frame + 5] = char((h >> 8) & 0xFF);
    full[frame + 6] = char(h & 0xFF);
    full[frame + 7] = char((w >> 8) & 0xFF);
    full[frame + 8] = char(w & 0xFF);
    // Cut just before the scan marker, so the table and frame segments stay and no coded data
    // follows.
    return full.left(full.indexOf("\xFF\xDA"));
}

quint32 crc32(const QByteArray &bytes)
{
    // Bitwise CRC-32 with the reflected polynomial that PNG chunks use. 0u - (crc & 1u) is all
    // ones when the low bit is set and zero otherwise, so the polynomial is applied without a
    // branch.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void pngChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    // The length counts only the data, while the CRC covers the type and the data.
    put32be(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    put32be(out, crc32(typed));
}

// A black PNG of one bit a pixel: its deflated rows are a few kilobytes for millions of pixels.
QByteArray blackPng(int w, int h)
{
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    put32be(header, quint32(w));
    put32be(header, quint32(h));
    header.append("\x01\x00\x00\x00\x00", 5);   // 1 bit, grey, deflate, no filter, no interlace
    pngChunk(out, "IHDR", header);
    // Each row is a filter byte plus w bits rounded up to bytes: w = 10000 gives 1 + 1250 = 1251
    // bytes, or 12,510,000 bytes for 10000 rows before compression.
    const qsizetype row = 1 + (w + 7) / 8;
    // What remains after Qt's 4-byte prefix is a zlib stream, the form IDAT holds.
    pngChunk(out, "IDAT", qCompress(QByteArray(row * h, '\0'), 9).mid(4));   // without Qt's length
    pngChunk(out, "IEND", QByteArray());
    return out;
}

// An icon directory of count entries that all claim 256 x 256 and all point at the same data.
QByteArray iconOf(const QByteArray &data, int count)
{
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, count);
    for (int i = 0; i < count; ++i) {
        out.append(QByteArray(4, '\0'));   // 256 x 256, no palette
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(data.size()));
        // Every entry points at 6 + 16 * count, just past the directory, so the data is stored
        // once however many entries claim it.
        put32(out, quint32(6 + 16 * count));
    }
    return out + data;
}

QByteArray bmpHeaders(int w, int h, int bits, int compression, int paletteEntries, quint32 dataSize)
{
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry: 256 entries give 1078.
    const quint32 offset = 14 + 40 + quint32(paletteEntries) * 4;
    QByteArray out("BM");
    put32(out, offset + dataSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, quint32(w));
    // A negative height passes through quint32 as its two's complement, which marks rows stored
    // top-down.
    put32(out, quint32(h));
    put16(out, 1);
    put16(out, bits);
    put32(out, quint32(compression));
    put32(out, dataSize);
    // 2835 pixels a metre in each direction, about 72 dpi.
    put32(out, 2835);
    put32(out, 2835);
    put32(out, quint32(paletteEntries));
    put32(out, 0);
    for (int i = 0; i < paletteEntries; ++i)
        put32(out, quint32(i * 0x010101));
    return out;
}

// A run-length coded bitmap of 8 bits a pixel: runs of 255 pixels, two bytes each.
QByteArray rle8Bmp(int w, int h)
{
    QByteArray row;
    // Width 10000 takes 39 runs of 255 and one of 55: 80 bytes, plus 2 for end of line, makes 82
    // bytes per row.
    for (int left = w; left > 0; left -= 255) {
        row.append(char(std::min(left, 255)));
        // Every run uses palette index 7.
        row.append(char(7));
    }
    row.append("\x00\x00", 2);   // end of line
    // All rows are alike, so 10000 rows take 82 x 10000 + 2 = 820,002 bytes for 100 million
    // pixels.
    QByteArray data = row.repeated(h);
    data.append("\x00\x01", 2);   // end of bitmap
    // Compression 1 is 8-bit run-length coding, with a full 256-entry grey palette.
    return bmpHeaders(w, h, 8, 1, 256, quint32(data.size())) + data;
}

// A frame of one pixel at a place on the screen.
QByteArray gifDot(int x, int y)
{
    // Graphic control with a delay of one hundredth of a second, then a 1 x 1 frame at (x, y) of
    // palette index 3: 24 bytes a frame.
    QByteArray out("\x21\xF9\x04\x04", 4);
    put16(out, 1);
    out.append(char(0));
    out.append(char(0));
    out.append(char(0x2C));
    put16(out, x);
    put16(out, y);
    put16(out, 1);
    put16(out, 1);
    out.append(char(0));
    out.append(gifPixelData({3}));
    return out;
}

} // namespace

const QList<HostileFile> &hostileFiles()
{
    // Built once on the first call and returned by reference; captureless lambdas convert to the
    // plain function pointers HostileFile holds.
    static const QList<HostileFile> files = {
        {"gif-screen-60000x60000.gif", [](const QString &p) { return writeHugeHeaderGif(p); }},
        {"gif-screen-12000x10000.gif", [](const QString &p) { return writeHugeHeaderGif(p, 12000, 10000); }},
        // Found by fuzzing: no GIF signature, a screen of 14336 x 17920 and a frame of
        // 64 x 64 whose data stops at once. Told that it is a GIF, the toolkit's reader
        // decodes it all the same, onto a canvas of the screen's size: a gigabyte.
        {"gif-without-its-signature.gif", [](const QString &p) { return writeSmallFrameOnHugeScreen(p, "GI\0@8\0"); }},
        // The same signed: the toolkit gives the frame's size, and still makes the canvas.
        {"gif-small-frame-on-a-huge-screen.gif", [](const QString &p) { return writeSmallFrameOnHugeScreen(p, "GIF89a"); }},
        {"gif-frame-beyond-a-small-screen.gif", [](const QString &p) {
             // A 16 x 16 screen with a frame of 12000 x 10000 at its corner and no pixels.
             QByteArray out = gifScreen(16, 16);
             out.append(char(0x2C));
             put16(out, 0);
             put16(out, 0);
             put16(out, 12000);
             put16(out, 10000);
             out.append(char(0));
             out.append(gifPixelData({}));
             out.append(char(0x3B));
             return writeBytes(p, out);
         }},
        {"gif-3000-frames-on-4000x3000.gif", [](const QString &p) {
             QByteArray out = gifScreen(4000, 3000);
             // 3000 one-pixel frames along the diagonal, 24 bytes each, about 72 kB in all.
             for (int i = 0; i < 3000; ++i)
                 out.append(gifDot(i, i % 3000));
             out.append(char(0x3B));
             return writeBytes(p, out);
         }},
        {"gif-cut.gif", [](const QString &p) {
             // Writes a whole GIF beside the target, reads it back, removes it, and keeps only the
             // first third.
             const QString whole = p + ".whole";
             if (!writeGif(whole, {quarters(400, 300, Qt::red, Qt::green, Qt::blue, Qt::white)}))
                 return false;
             QFile file(whole);
             if (!file.open(QIODevice::ReadOnly))
                 return false;
             const QByteArray bytes = file.readAll();
             file.remove();
             return writeBytes(p, bytes.left(bytes.size() / 3));
         }},
        {"bmp-header-30000x30000.bmp", [](const QString &p) {
             // The claimed data size of 30000 x 30000 x 3 = 2,700,000,000 still fits in 32 bits,
             // while only 4096 bytes of pixels follow.
             return writeBytes(p, bmpHeaders(30000, 30000, 24, 0, 0, 30000u * 30000u * 3u) + QByteArray(4096, '\x55'));
         }},
        {"bmp-header-10000x10000-cut.bmp", [](const QString &p) {
             return writeBytes(p, bmpHeaders(10000, 10000, 24, 0, 0, 10000u * 10000u * 3u) + QByteArray(65536, '\x55'));
         }},
        {"bmp-top-down-10000x10000-cut.bmp", [](const QString &p) {
             return writeBytes(p, bmpHeaders(10000, -10000, 32, 0, 0, 10000u * 10000u * 4u) + QByteArray(65536, '\x55'));
         }},
        {"bmp-rle8-10000x10000.bmp", [](const QString &p) { return writeBytes(p, rle8Bmp(10000, 10000)); }},
        {"bmp-rle8-10000x10000-cut.bmp", [](const QString &p) {
             const QByteArray bmp = rle8Bmp(10000, 10000);
             return writeBytes(p, bmp.left(bmp.size() / 10));
         }},
        {"ico-png-10000x10000.ico", [](const QString &p) { return writeBytes(p, iconOf(blackPng(10000, 10000), 1)); }},
        {"ico-64-png-entries-4000x4000.ico", [](const QString &p) { return writeBytes(p, iconOf(blackPng(4000, 4000), 64)); }},
        {"ico-bmp-entry-claiming-30000x30000.ico", [](const QString &p) {
             // mid(14) drops the file header, leaving the bare info header an icon entry holds.
             // The height of 60000 is twice 30000, as for colour plus mask rows.
             QByteArray dib = bmpHeaders(30000, 60000, 32, 0, 0, 0).mid(14);
             dib.append(QByteArray(4096, '\0'));
             return writeBytes(p, iconOf(dib, 1));
         }},
        {"ico-4096-entries-without-data.ico", [](const QString &p) { return writeBytes(p, iconOf(QByteArray(), 4096)); }},
        {"jpeg-header-65000x65000.jpg", [](const QString &p) { return writeBytes(p, jpegHeaderOnly(65000, 65000)); }},
        {"jpeg-header-10000x10000.jpg", [](const QString &p) { return writeBytes(p, jpegHeaderOnly(10000, 10000)); }},
        {"jpeg-flat-10000x10000.jpg", [](const QString &p) { return writeBytes(p, flatGreyJpeg(10000, 10000, false)); }},
        {"jpeg-flat-10000x10000-cut.jpg", [](const QString &p) { return writeBytes(p, flatGreyJpeg(10000, 10000, false, 0.1)); }},
        {"jpeg-progressive-10000x10000.jpg", [](const QString &p) { return writeBytes(p, flatGreyJpeg(10000, 10000, true)); }},
        {"jpeg-progressive-10000x10000-cut.jpg", [](const QString &p) { return writeBytes(p, flatGreyJpeg(10000, 10000, true, 0.01)); }},
        {"jpeg-progressive-6000x4000.jpg", [](const QString &p) { return writeBytes(p, flatGreyJpeg(6000, 4000, true)); }},
        {"jpeg-cut.jpg", [](const QString &p) { return writeTruncatedJpeg(p, 3000, 2000); }},
        {"random-bytes.jpg", [](const QString &p) { return writeRandomBytes(p, 65536, 9); }},
        {"zero-bytes.bmp", [](const QString &p) { return writeZeroBytes(p); }},
        {"png-named-as-a-jpeg.jpg", [](const QString &p) { return writeBytes(p, blackPng(10000, 10000)); }},
    };
    return files;
}

bool nearColour(QColor a, QColor b, int tolerance)
{
    // Alpha is ignored: red, green and blue must each differ by at most tolerance.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QImage decodeAsClaimed(const std::string &path, imaging::PictureFormat format)
{
    imaging::PictureSource source;
    source.file = path;
    // The source claims 8 x 8 whatever the file holds, and the decode is asked for 8 x 8; only the
    // image is returned.
    source.width = source.height = 8;
    source.format = format;
    return imaging::decodePicture(source, QSize(8, 8)).image;
}

imaging::PictureSource sourceOfBytes(const QString &path, const std::vector<std::uint8_t> &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        return imaging::PictureSource();
    // Closed before reading back, so the written bytes are on disk when readPictureSource opens
    // the path.
    file.close();
    return imaging::readPictureSource(path.toStdString());
}

} // namespace fixtures
