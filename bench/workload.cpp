#include "workload.h"

#include "support/imagefixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
constexpr int ManyW = 1600;
constexpr int ManyH = 1200;

QString photoName(int i) { return QString("IMG_%1.jpg").arg(i, 4, 10, QChar('0')); }
QString manyName(int i) { return QString("P%1.jpg").arg(i, 5, 10, QChar('0')); }

bool ensurePhotos(const QString &folder, Workload &out)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 1; i <= PhotoCount; ++i) {
        const QString path = folder + "/" + photoName(i);
        if (!QFileInfo::exists(path)) {
            std::fprintf(stderr, "writing %s\n", qPrintable(path));
            const QString part = path + ".part";
            const int quality = PhotoQualities[i % 4];
            if (!fixtures::writeNoisyJpeg(part, PhotoW, PhotoH, unsigned(i), quality)
                || !QFile::rename(part, path))
                return false;
        }
        out.photoNames << photoName(i);
        out.photoBytes << QFileInfo(path).size();
    }
    return true;
}

bool ensureMany(const QString &root, const QString &folder, Workload &out)
{
    const QString source = root + "/many-source.jpg";
    if (!QFileInfo::exists(source)
        && !fixtures::writeNoisyJpeg(source, ManyW, ManyH, 99, 85))
        return false;
    const QString done = root + "/many.done";
    if (!QFileInfo::exists(done)) {
        std::fprintf(stderr, "linking %d files into %s\n", ManyCount, qPrintable(folder));
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            return false;
        const QByteArray from = QFile::encodeName(source);
        for (int i = 1; i <= ManyCount; ++i) {
            const QByteArray to = QFile::encodeName(folder + "/" + manyName(i));
            if (::link(from.constData(), to.constData()) != 0)
                return false;
        }
        QFile marker(done);
        if (!marker.open(QIODevice::WriteOnly))
            return false;
    }
    out.many = folder;
    out.manyCount = ManyCount;
    out.manySelected = manyName(ManyCount / 2);
    out.manyPictureSize = QString("%1 x %2, %3 KB").arg(ManyW).arg(ManyH)
                              .arg(QFileInfo(source).size() / 1024);
    return true;
}

} // namespace

bool prepareWorkload(const QString &root, Workload &out)
{
    out = Workload();
    out.root = root;
    out.photos = root + "/photos";
    if (!ensurePhotos(out.photos, out)) {
        std::fprintf(stderr, "cannot write the photos under %s\n", qPrintable(root));
        return false;
    }
    if (!ensureMany(root, root + "/many", out)) {
        std::fprintf(stderr, "cannot write the many-file folder under %s\n", qPrintable(root));
        return false;
    }
    return true;
}

} // namespace bench
