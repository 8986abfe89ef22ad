// The header memo when full: the header used longest ago goes, whichever way the
// folder is stepped through.
#include "imaging/headermemo.h"
#include "imaging/picturekey.h"
#include "imaging/tunables.h"
#include "support/imagefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HeaderMemo, WhenFullForgetsTheHeaderUsedLongestAgo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One more picture than the memo holds, named in folder order.
    std::vector<std::string> files;
    std::vector<core::FileStamp> stamps;
    for (std::size_t i = 0; i <= imaging::MaxHeaders; ++i) {
        const QString path = dir.filePath(QString("P%1.bmp").arg(i, 3, 10, QChar('0')));
        ASSERT_TRUE(fixtures::writeImage(path, 4, 4, Qt::red, "BMP"));
        files.push_back(path.toStdString());
        stamps.push_back(imaging::pictureKey(files.back(), {}).stamp);
    }

    imaging::HeaderMemo memo;
    // Stepping back from the folder's end: each header read once, the last past the memo's size.
    for (std::size_t i = files.size(); i-- > 0;)
        ASSERT_FALSE(memo.sourceOf(files[i], stamps[i]).isNull());
    // Gone from the disk, a file is answered only from what the memo kept.
    for (const std::string &file : files)
        ASSERT_TRUE(QFile::remove(QString::fromStdString(file)));

    EXPECT_FALSE(memo.sourceOf(files[1], stamps[1]).isNull()) << "the header read just before the last";
    EXPECT_FALSE(memo.sourceOf(files[0], stamps[0]).isNull()) << "the last header read";
    EXPECT_TRUE(memo.sourceOf(files.back(), stamps.back()).isNull()) << "the first header read";
}

} // namespace
