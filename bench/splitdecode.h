#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// One JPEG decode with its entropy decoding on one thread and split over two, side by
// side in this process: 24-megapixel baseline 4:2:0 photos of three qualities at the
// decoder's scales 1/8, 1/4 and 1/1; where the second thread fell into step; and which
// of the given photos the split takes on its own.
int benchSplitDecode(const QString &root, int runs, const QStringList &photos);

} // namespace bench
