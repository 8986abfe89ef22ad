#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include "imaging/picturedecode.h"

#include <string>
#include <vector>

// Picture files for tests and benches, written on the spot. Every writer
// returns false when the file could not be written. Formats are named by
// their usual extension: "jpg", "bmp", "gif", "ico".

namespace fixtures {

// A picture of one colour. GIF and ICO are written by our own small writers
// (the GIF with a 128-entry palette, the ICO as one 32-bit image, w and h <= 256).
bool writeImage(const QString &path, int w, int h, QColor colour, const char *format);

// Any picture in one of the four formats (GIF: at most 128 distinct colours).
bool writeImage(const QString &path, const QImage &image, const char *format);

// A picture split into four coloured quarters: top-left, top-right,
// bottom-left, bottom-right. Handy to tell orientations apart.
QImage quarters(int w, int h, QColor tl, QColor tr, QColor bl, QColor br);

// A JPEG of the image stored as given, carrying an EXIF orientation tag (1..8).
bool writeJpegWithOrientation(const QString &path, const QImage &stored, int orientation,
                              int quality = 95);

// A GIF of several frames of the same size (at most 128 distinct colours in all).
bool writeGif(const QString &path, const QList<QImage> &frames);

// An icon file holding each image in turn (each side 1..256), as 32-bit entries.
bool writeIco(const QString &path, const QList<QImage> &images, bool pngEntries = false);

// The first half of a noisy JPEG: a valid header, damaged data.
bool writeTruncatedJpeg(const QString &path, int w, int h);

// count pseudo-random bytes, the same for the same seed.
bool writeRandomBytes(const QString &path, int count, unsigned seed = 1);

// An empty file.
bool writeZeroBytes(const QString &path);

// A GIF whose header claims a picture of w x h pixels but holds no pixel data.
bool writeHugeHeaderGif(const QString &path, int w = 60000, int h = 60000);

// Files that claim more than they hold, or hold more than they look: the shapes a
// decoder must survive within its memory budget, whatever the header says. Written
// by our own small writers, each small on disk.
struct HostileFile {
    const char *name;   // a file name with a picture extension
    bool (*write)(const QString &path);
};
const QList<HostileFile> &hostileFiles();

// How far a colour read back may stray from the one written, per channel: a JPEG's
// compression, and scaling that blends in the black around a slot, move it a little.
inline constexpr int JpegTolerance = 12;
inline constexpr int ScaledTolerance = 16;
// Whether two colours agree within tolerance on every channel.
bool nearColour(QColor a, QColor b, int tolerance);

// A photograph-like JPEG: smooth gradients and noise, so it compresses like a photo.
QImage noisyImage(int w, int h, unsigned seed = 1);

// The file decoded as a picture of that format whose header claimed 8 x 8 pixels, at
// that size: for files no decoder should make a picture of.
QImage decodeAsClaimed(const std::string &path, imaging::PictureFormat format);

// The bytes written to path and read back as a slot reads a picture's header; a null
// source when they cannot be written.
imaging::PictureSource sourceOfBytes(const QString &path, const std::vector<std::uint8_t> &bytes);
bool writeNoisyJpeg(const QString &path, int w, int h, unsigned seed = 1, int quality = 90);

} // namespace fixtures
