/*
 * Compares two ways of decoding each helper-handled picture format and reducing it to screen size:
 * through the separate helper process, as the viewer does, and with the same decoders called
 * directly in this process. preparedPictures writes each format's noisy test pictures once, using
 * that format's encoder command. benchHelperFormats then times both paths on every file, once per
 * run. It prints the median times as pictures a second, along with the helper's extra cost.
 * decodedHere rebuilds the in-process path: decode into a buffer it owns, convert to 8-bit sRGB
 * when needed, then resample to the same target.
 */
#include "helperformats.h"

#include "stats.h"

#include "core/picturesource.h"
#include "decodehelper/picture.h"
#include "decodehelper/tonemap.h"
#include "imaging/helperdecode.h"
#include "imaging/picturedecode.h"
#include "imaging/resample.h"
#include "support/encodedfixtures.h"
#include "support/imagefixtures.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

namespace {

using core::PictureFormat;

struct FormatFolder {
    const char *label;
    PictureFormat format;
    const char *extension;
    int width, height;
    fixtures::EncoderCommand command;
};

// HEIC pictures are 4000 x 3000 while the others are 6000 x 4000, so the HEIC row decodes half as
// many pixels.
const FormatFolder Folders[] = {
    {"PNG, 24 MP", PictureFormat::Png, "png", 6000, 4000, {"convert", "IN", "OUT"}},
    {"WebP, 24 MP", PictureFormat::WebP, "webp", 6000, 4000, {"cwebp", "-quiet", "-q", "85", "IN", "-o", "OUT"}},
    {"AVIF, 24 MP", PictureFormat::Avif, "avif", 6000, 4000, {"avifenc", "-s", "10", "-j", "2", "IN", "OUT"}},
    {"HEIC, 12 MP", PictureFormat::Heif, "heic", 4000, 3000, {"heif-enc", "-q", "85", "IN", "-o", "OUT"}},
    {"JPEG XL, 24 MP", PictureFormat::Jxl, "jxl", 6000, 4000, {"cjxl", "-d", "1", "-e", "3", "IN", "OUT"}},
};
constexpr int PicturesPerFormat = 3;
const QSize Screen(1920, 1080);

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The pictures of the folder, written when missing.
QStringList preparedPictures(const QString &root, const FormatFolder &f)
{
    const QString folder = root + "/formats/" + f.extension;
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < PicturesPerFormat; ++i) {
        const QString file = folder + QString("/photo%1.").arg(i) + f.extension;
        if (!QFile::exists(file)) {
            std::printf("writing %s\n", qPrintable(file));
            std::fflush(stdout);
            // The seed i + 1 gives each of the three pictures different noise; a failed encode
            // returns an empty list, which the caller treats as fatal.
            if (!fixtures::encodePicture(fixtures::noisyImage(f.width, f.height, unsigned(i + 1)), file, f.command))
                return {};
            QFile::remove(file + ".source.png");
        }
        files << file;
    }
    return files;
}

// The benchmark's own path: the helper's decoders run here, then the same reduction.
QImage decodedHere(const QString &file, PictureFormat format, QSize target)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    std::vector<std::uint8_t> pixels;
    decodehelper::Picture picture;
    // The decoder asks for its output storage through this callback; resizing the vector keeps the
    // pixels owned here, and the returned pointer is where the decoder writes.
    picture.finalRoom = [&pixels](std::size_t size) {
        pixels.resize(size);
        return pixels.data();
    };
    const decodehelper::Bytes data(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    bool decoded = false;
    switch (format) {
    case PictureFormat::Png: decoded = decodehelper::decodePng(data, picture); break;
    case PictureFormat::WebP: decoded = decodehelper::decodeWebp(data, picture); break;
    case PictureFormat::Avif: decoded = decodehelper::decodeAvif(data, picture); break;
    case PictureFormat::Heif: decoded = decodehelper::decodeHeif(data, picture); break;
    case PictureFormat::Jxl: decoded = decodehelper::decodeJxl(data, picture); break;
    default: break;
    }
    if (!decoded)
        return {};
    if (!decodehelper::isEightBitSrgb(picture)) {
        // Wide pictures get a fresh 8-bit RGBX buffer of width × height × 4 bytes before
        // conversion, e.g. 6000 × 4000 × 4 = 96,000,000 bytes.
        if (picture.wide)
            picture.finalRoom(std::size_t(picture.width) * std::size_t(picture.height) * 4);
        decodehelper::toEightBitSrgb(picture, pixels.data());
    }
    // This QImage only wraps the vector without copying; convertToFormat makes a separate image,
    // so the result outlives pixels.
    const QImage image(pixels.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBX8888);
    return imaging::resample(image.convertToFormat(QImage::Format_RGB32), target);
}

} // namespace

int benchHelperFormats(const QString &root, int runs)
{
    // A single helper decoder, built once, serves every file and run below.
    const imaging::HelperDecoder helpers(PITORIKA_DECODE_HELPER, std::chrono::seconds(60));
    std::printf("| format | through the helper | in this process | helper's cost |\n|---|---|---|---|\n");
    for (const FormatFolder &f : Folders) {
        const QStringList files = preparedPictures(root, f);
        if (files.isEmpty()) {
            std::fprintf(stderr, "cannot write the %s pictures\n", f.label);
            return 1;
        }
        std::vector<double> helperMs, hereMs;
        for (int r = 0; r < runs; ++r) {
            for (const QString &file : files) {
                const core::PictureSource source = imaging::readPictureSource(file.toStdString(), core::FormatChoice::All);
                // Fits the picture inside 1920 × 1080 keeping its aspect ratio: 6000 × 4000
                // becomes 1620 × 1080, and 4000 × 3000 becomes 1440 × 1080.
                const QSize target = imaging::pictureSize(source).scaled(Screen, Qt::KeepAspectRatio);
                auto start = std::chrono::steady_clock::now();
                // Both paths are timed in the same iteration, so helperMs and hereMs always hold
                // one entry per file per run.
                const imaging::DecodedPicture viaHelper = imaging::decodePicture(source, target, nullptr, nullptr, &helpers);
                helperMs.push_back(msSince(start));
                start = std::chrono::steady_clock::now();
                const QImage here = decodedHere(file, f.format, target);
                hereMs.push_back(msSince(start));
                // The result is checked after timing; either path failing ends the whole benchmark
                // with 1.
                if (viaHelper.image.isNull() || here.isNull()) {
                    std::fprintf(stderr, "%s did not decode\n", qPrintable(file));
                    return 1;
                }
            }
        }
        const double helper = median(helperMs), own = median(hereMs);
        // The cost is relative to the in-process time: helper 60 ms and own 50 ms print 16.7 / s,
        // 20.0 / s and +20%.
        std::printf("| %s | %.1f / s (%.0f ms) | %.1f / s (%.0f ms) | %+.0f%% |\n", f.label, 1000 / helper, helper,
                    1000 / own, own, 100 * (helper - own) / own);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace bench
