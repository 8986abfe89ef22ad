#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// The pictures the measurements browse, written once and kept between runs.
struct Workload {
    QString root;
    QString photos;              // twelve noisy 6000 x 4000 JPEGs
    QStringList photoNames;      // in list order
    int photoWidth = 0;          // pixels, as stored
    QList<qint64> photoBytes;
    QString many;                // a folder of many small JPEGs (hard links of one file)
    int manyCount = 0;
    QString manySelected;        // the remembered entry in the middle of it
    QString manyPictureSize;     // "W x H, N KB"
    QString huge;                // the same, with still more entries
    int hugeCount = 0;
    QString hugeSelected;
};

// Writes what is missing under root; false, with a message on stderr, on failure.
bool prepareWorkload(const QString &root, Workload &out);

// A folder holding one large picture, and the peak memory it should stay within.
struct LargePicture {
    QString label;
    QString folder;
    int goalMib = 0;   // 0: none set
};

// The large pictures, written once under root: progressive JPEGs of 24 and 70
// megapixels and a baseline one of 100; false, with a message, on failure.
bool prepareLargePictures(const QString &root, QList<LargePicture> &out);

// Writes the hostile picture files of the fixtures into folder, afresh.
bool prepareHostileFolder(const QString &folder);

} // namespace bench
