/*
 * Checks PictureCache's byte budget, eviction order and keys. Each test picture is 10 x 10 at 32
 * bits, so 400 bytes, against a budget of 1000. A picture's bytes count in ownBytes only while the
 * cache holds its only copy, and that is what trim and makeRoom measure against the budget. The
 * pin predicate passed to insert, trim and makeRoom marks keys that must stay. A key is built from
 * a file's path, its stamp and the pixel size, so it has to come from a file that exists.
 */
#include "imaging/picturecache.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using imaging::PictureCache;
using imaging::PictureKey;

namespace {

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // A key of an existing file; each picture 10 x 10 at 32 bits is 400 bytes.
    PictureKey key(const char *name)
    {
        const QString path = m_dir.filePath(name);
        // Each file is written once with one byte, so later calls for the same name give an equal
        // key until the test changes the file.
        if (!QFile::exists(path)) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        return imaging::pictureKey(path.toStdString(), imaging::PixelSize{10, 10});
    }
    static QImage picture()
    {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }

    QTemporaryDir m_dir;
};

TEST_F(PictureCacheTest, OnlyPicturesNobodyElseHoldsCountAgainstTheBudget)
{
    PictureCache cache(1000);
    QImage shown = picture();
    cache.insert(key("a"), shown, {});
    EXPECT_EQ(cache.ownBytes(), 0);   // a slot still shows it
    // Once the caller's copy is released, the cache holds the only copy, and its 400 bytes start
    // to count.
    shown = QImage();
    EXPECT_EQ(cache.ownBytes(), 400);
    EXPECT_FALSE(cache.find(key("a")).isNull());
}

TEST_F(PictureCacheTest, OverTheBudgetTheOldestUnpinnedGoFirst)
{
    PictureCache cache(1000);
    const PictureKey a = key("a"), b = key("b"), c = key("c");
    const auto pinA = [&](const PictureKey &k) { return k == a; };
    cache.insert(a, picture(), pinA);
    cache.insert(b, picture(), pinA);
    cache.insert(c, picture(), pinA);
    // The caller's own copy of c counted as held elsewhere while it was inserted.
    EXPECT_EQ(cache.ownBytes(), 1200);
    // 1200 is over the budget of 1000, so one 400-byte picture has to go. `a` is pinned, so `b`,
    // the oldest unpinned one, is dropped and 800 are left.
    cache.trim(pinA);
    EXPECT_TRUE(cache.contains(a));
    EXPECT_FALSE(cache.contains(b));
    EXPECT_TRUE(cache.contains(c));
    EXPECT_LE(cache.ownBytes(), cache.budget());
}

TEST_F(PictureCacheTest, MakingRoomNeverDropsPinnedOrShownPictures)
{
    PictureCache cache(1000);
    const PictureKey a = key("a"), b = key("b");
    const QImage shown = picture();
    const auto pinA = [&](const PictureKey &k) { return k == a; };
    cache.insert(a, picture(), pinA);
    // `b` is still held by `shown` and counts nothing, while `a` is pinned. So nothing can be
    // freed, and makeRoom can only succeed when the own 400 bytes plus the request fit within
    // 1000.
    cache.insert(b, shown, pinA);
    EXPECT_TRUE(cache.makeRoom(600, pinA));   // 400 own + 600 fit
    // 400 + 601 = 1001, which is over the budget, and no picture may be dropped to make up the
    // difference.
    EXPECT_FALSE(cache.makeRoom(601, pinA));
    EXPECT_TRUE(cache.contains(a));
    EXPECT_TRUE(cache.contains(b));
}

TEST_F(PictureCacheTest, KeyTellsAChangedFileFromTheOldOne)
{
    const PictureKey before = key("a");
    QFile f(m_dir.filePath("a"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("more");
    f.close();
    // The file grew from one byte to five, so a key rebuilt from the same path and size differs
    // through its stamp. An entry stored under the old key is then never returned for the new one.
    const PictureKey after = imaging::pictureKey(before.file, before.size);
    EXPECT_NE(before, after);

    PictureCache cache(1000);
    cache.insert(before, picture(), {});
    EXPECT_TRUE(cache.find(after).isNull());
}

TEST_F(PictureCacheTest, FileThatCannotBeLookedAtIsNotKept)
{
    const PictureKey missing = imaging::pictureKey(m_dir.filePath("none").toStdString(), imaging::PixelSize{10, 10});
    // A stamp whose byte count is -1 marks a file that could not be looked at. insert stores
    // nothing for such a key.
    EXPECT_EQ(missing.stamp.bytes, -1);
    PictureCache cache(1000);
    cache.insert(missing, picture(), {});
    EXPECT_EQ(cache.count(), 0);
}

} // namespace
