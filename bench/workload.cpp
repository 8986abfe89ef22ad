/*
 * Writes the pictures the measurements use under a root folder and skips whatever is already
 * there, so later runs reuse it. prepareWorkload fills a Workload with twelve large noisy JPEGs
 * and with two folders of many small entries, made as hard links of one source file.
 * prepareLargePictures paints three large JPEGs, and prepareHostileFolder rewrites the fixtures'
 * hostile files on every call. Files are written under a ".part" name and then renamed, or a
 * marker is written after them, so an interrupted run leaves nothing that looks finished.
 */
#include "workload.h"

#include "support/imagefixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <unistd.h>

namespace bench {

namespace {

constexpr int PhotoCount = 12;
constexpr int PhotoW = 6000;
constexpr int PhotoH = 4000;
// Qualities that put the files between about 5 and 10 MB, like camera pictures.
constexpr int PhotoQualities[] = {80, 83, 86, 88};
constexpr int ManyCount = 30000;
constexpr int HugeCount = 100000;
constexpr int ManyW = 1600;
constexpr int ManyH = 1200;

// Four digits, zero-padded: 7 gives IMG_0007.jpg.
QString photoName(int i) { return QString("IMG_%1.jpg").arg(i, 4, 10, QChar('0')); }
QString manyName(int i, int count)
{
    // Padded to the digit count of count: with 30000 the width is 5, so 7 gives P00007.jpg, and
    // the names sort as text in numeric order.
    return QString("P%1.jpg").arg(i, int(QString::number(count).size()), 10, QChar('0'));
}

bool ensurePhotos(const QString &folder, Workload &out)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 1; i <= PhotoCount; ++i) {
        const QString path = folder + "/" + photoName(i);
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "writing %s\n", qPrintable(path));
            const QString part = path + ".part";
            // Cycles through the four qualities: picture 1 gets 83, picture 4 gets 80.
            const int quality = PhotoQualities[i % 4];
            // The final name appears only after a complete write, so an existing file counts as
            // done.
            if (!fixtures::writeNoisyJpeg(part, PhotoW, PhotoH, unsigned(i), quality)
                || !QFile::rename(part, path))
                return false;
        }
        // Names and sizes are recorded for all twelve pictures, new or reused, in number order.
        out.photoNames << photoName(i);
        out.photoBytes << QFileInfo(path).size();
    }
    return true;
}

// A file system counts the links of one file in 16 bits or so: a copy of the
// picture takes over after this many.
constexpr int LinksPerCopy = 50000;

// A folder of `count` hard links of copies of one small JPEG; false on failure.
bool ensureLinks(const QString &source, const QString &folder, int count)
{
    // The marker sits beside the folder, not inside it, so it is not listed among the entries.
    const QString done = folder + ".done";
    if (QFileInfo::exists(done))
        return true;
    std::fprintf(stderr, "linking %d files into %s\n", count, qPrintable(folder));
    // A folder without its marker may be partial, so it is rebuilt from nothing.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    QByteArray from;
    for (int i = 1; i <= count; ++i) {
        // A new copy starts at i = 1 and at i = 50001, so 100,000 links use two copies and 30,000
        // use one. The copies lie beside the folder, outside its entries.
        if ((i - 1) % LinksPerCopy == 0) {
            const QString copy = QString("%1.source-%2.jpg").arg(folder).arg((i - 1) / LinksPerCopy);
            // QFile::copy does not overwrite an existing file, so a leftover copy is removed
            // first.
            QFile::remove(copy);
            if (!QFile::copy(source, copy))
                return false;
            from = QFile::encodeName(copy);
        }
        const QByteArray to = QFile::encodeName(folder + "/" + manyName(i, count));
        if (::link(from.constData(), to.constData()) != 0)
            return false;
    }
    QFile marker(done);
    return marker.open(QIODevice::WriteOnly);
}

bool ensureMany(const QString &root, Workload &out)
{
    const QString source = root + "/many-source.jpg";
    if (!QFileInfo::exists(source)
        && !fixtures::writeNoisyJpeg(source, ManyW, ManyH, 99, 85))
        return false;
    out.many = root + "/many";
    out.huge = root + "/huge";
    if (!ensureLinks(source, out.many, ManyCount) || !ensureLinks(source, out.huge, HugeCount))
        return false;
    out.manyCount = ManyCount;
    // The middle entry: 15000 of 30000 gives P15000.jpg, and 50000 of 100000 gives P050000.jpg.
    out.manySelected = manyName(ManyCount / 2, ManyCount);
    out.hugeCount = HugeCount;
    out.hugeSelected = manyName(HugeCount / 2, HugeCount);
    // Kilobytes by integer division.
    out.manyPictureSize = QString("%1 x %2, %3 KB").arg(ManyW).arg(ManyH)
                              .arg(QFileInfo(source).size() / 1024);
    return true;
}

} // namespace

bool prepareWorkload(const QString &root, Workload &out)
{
    // Reset so that no field from an earlier call survives a failure partway through.
    out = Workload();
    out.root = root;
    out.photos = root + "/photos";
    out.photoWidth = PhotoW;
    if (!ensurePhotos(out.photos, out)) {
        std::fprintf(stderr, "cannot write the photos under %s\n", qPrintable(root));
        return false;
    }
    if (!ensureMany(root, out)) {
        std::fprintf(stderr, "cannot write the many-file folder under %s\n", qPrintable(root));
        return false;
    }
    return true;
}

bool prepareLargePictures(const QString &root, QList<LargePicture> &out)
{
    struct Spec {
        const char *label, *name;
        int width, height;
        bool progressive;
        int goalMib;
    };
    const Spec specs[] = {
        {"24 MP progressive JPEG", "progressive-24mp", 6000, 4000, true, 200},
        {"70 MP progressive JPEG", "progressive-70mp", 10240, 6830, true, 512},
        {"100 MP baseline JPEG", "baseline-100mp", 10000, 10000, false, 0},
    };
    for (const Spec &spec : specs) {
        const QString folder = root + "/large/" + spec.name;
        const QString path = folder + "/picture.jpg";
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "writing %s\n", qPrintable(path));
            // A smooth picture with some detail: the file stays small, the decode is whole.
            QImage image(spec.width, spec.height, QImage::Format_RGB32);
            // A null image means the pixel buffer could not be allocated; 10000 x 10000 RGB32
            // needs 400,000,000 bytes.
            if (image.isNull() || !QDir().mkpath(folder))
                return false;
            QPainter painter(&image);
            QLinearGradient gradient(0, 0, spec.width, spec.height);
            gradient.setColorAt(0, QColor(200, 60, 30));
            gradient.setColorAt(1, QColor(30, 90, 220));
            painter.fillRect(image.rect(), gradient);
            painter.setPen(Qt::white);
            for (int x = 0; x < spec.width; x += 97)
                painter.drawLine(x, 0, spec.width - x, spec.height);
            painter.end();
            const QString part = path + ".part";
            QImageWriter writer(part, "jpeg");
            writer.setQuality(90);
            writer.setProgressiveScanWrite(spec.progressive);
            if (!writer.write(image) || !QFile::rename(part, path))
                return false;
        }
        // Listed whether the picture was written now or earlier.
        out << LargePicture{spec.label, folder, spec.goalMib};
    }
    return true;
}

bool prepareHostileFolder(const QString &folder)
{
    // Unlike the other folders, this one is removed and rewritten on every call.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        return false;
    for (const fixtures::HostileFile &f : fixtures::hostileFiles()) {
        if (!f.write(folder + "/" + f.name)) {
            std::fprintf(stderr, "cannot write %s in %s\n", f.name, qPrintable(folder));
            return false;
        }
    }
    return true;
}

} // namespace bench
