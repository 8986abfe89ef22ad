/*
 * Times deleting one picture into a trash and undoing it, in an empty trash and in one of 100,000
 * entries, both built once under root. Each round writes a fresh picture and deletes it through
 * os::DesktopTrash in each trash in turn, recording from one start both the moment moveToTrash
 * returns and the end of waitForSweep. putBack then restores the picture, so every round starts
 * the same way.
 */
#include "trashdelete.h"

#include "stats.h"
#include "system/desktoptrash.h"
#include "system/trash.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

namespace {

constexpr int ManyEntries = 100000;

// A trash of `entries` deleted files, each with its information file, written once.
bool prepareTrash(const QString &trash, int entries)
{
    const QString ready = trash + "/ready";
    // The ready mark is written last, so an interrupted build is redone, rewriting the entries
    // under the same names.
    if (QFile::exists(ready))
        return true;
    if (!QDir().mkpath(trash + "/files") || !QDir().mkpath(trash + "/info"))
        return false;
    for (int i = 0; i < entries; ++i) {
        const QString name = QString("old-%1.jpg").arg(i);
        QFile file(trash + "/files/" + name);
        QFile info(trash + "/info/" + name + ".trashinfo");
        // The deleted files stay empty; only their information files get contents.
        if (!file.open(QIODevice::WriteOnly) || !info.open(QIODevice::WriteOnly))
            return false;
        info.write("[Trash Info]\nPath=/old.jpg\nDeletionDate=2026-01-01T00:00:00\n");
    }
    QFile mark(ready);
    return mark.open(QIODevice::WriteOnly);
}

struct Timing {
    std::vector<double> moveMs;
    std::vector<double> sweepMs;
};

// One delete and its undo in the trash at `trash`, timed.
bool deleteOnce(const QString &root, const QString &trash, Timing &timing)
{
    const QString picture = root + "/pictures/a.jpg";
    QFile file(picture);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("a picture");
    file.close();
    os::DesktopTrash desk(os::Trash(trash.toStdString(), os::folderDevice, [] { return std::time(nullptr); }));
    QElapsedTimer clock;
    clock.start();
    const bool moved = desk.moveToTrash(picture.toStdString()).done();
    timing.moveMs.push_back(clock.nsecsElapsed() / 1e6);
    desk.waitForSweep();
    // Measured from the same start as the move, so this time includes the move.
    timing.sweepMs.push_back(clock.nsecsElapsed() / 1e6);
    // The timings are recorded even when the move or the undo fails; the caller then stops.
    return moved && desk.putBack().done();
}

} // namespace

int benchTrashDelete(const QString &root, int runs)
{
    const QString empty = root + "/trash-empty";
    const QString full = root + "/trash-100000";
    if (!QDir().mkpath(root + "/pictures") || !prepareTrash(empty, 0) || !prepareTrash(full, ManyEntries)) {
        std::fprintf(stderr, "cannot write the trash workload under %s\n", qPrintable(root));
        return 1;
    }
    Timing none;
    Timing many;
    for (int round = 0; round < runs; ++round) {
        // In each round the empty trash goes first, then the full one.
        if (!deleteOnce(root, empty, none) || !deleteOnce(root, full, many)) {
            std::fprintf(stderr, "a delete or its undo failed\n");
            return 1;
        }
    }
    std::printf("delete, %d alternating rounds, medians   no entries   %d entries\n", runs, ManyEntries);
    std::printf("  move into the trash (ms)                %8.3f   %8.3f\n", median(none.moveMs), median(many.moveMs));
    std::printf("  until the sweep beside it ends (ms)     %8.3f   %8.3f\n", median(none.sweepMs),
                median(many.sweepMs));
    return 0;
}

} // namespace bench
