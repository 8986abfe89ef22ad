// The file that keeps the picture on screen at exit for the next start.
#include "imaging/keptpicture.h"

#include "support/imagefixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

using imaging::KeptPicture;

namespace {

// Where the kept file's header holds the pixels' width and height.
constexpr int WidthAt = 56, HeightAt = 60;

class KeptPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(fixtures::writeImage(QString::fromStdString(m_picture), 40, 30, Qt::gray, "bmp"));
    }

    // Three-byte pixels in rows that do not end on a word: the odd width keeps the padding honest.
    KeptPicture kept(QImage::Format format = QImage::Format_RGB888)
    {
        QImage image(7, 5, format);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                image.setPixelColor(x, y, QColor(x * 30, y * 50, 200));
        return {imaging::pictureKey(m_picture, imaging::pixelSize(image.size())), 42, image};
    }

    std::optional<KeptPicture> read(std::uint64_t colours = 42)
    {
        return imaging::readKeptPicture(m_path, m_picture, colours);
    }

    QTemporaryDir m_dir;
    std::string m_picture = m_dir.filePath("shown.bmp").toStdString();
    std::string m_path = m_dir.filePath("kept").toStdString();
};

TEST_F(KeptPictureTest, ReadsBackWhatWasWrittenForTheSameFileAndColours)
{
    for (const QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB32}) {
        const KeptPicture written = kept(format);
        ASSERT_TRUE(imaging::writeKeptPicture(m_path, written));
        const std::optional<KeptPicture> back = read();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->image, written.image);
        EXPECT_EQ(back->key, written.key);
    }
    EXPECT_FALSE(read(7));   // made for another display
    EXPECT_FALSE(imaging::readKeptPicture(m_path, m_picture + "x", 42));
}

TEST_F(KeptPictureTest, PictureFileChangedSinceIsNotServed)
{
    ASSERT_TRUE(imaging::writeKeptPicture(m_path, kept()));
    const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, m_picture.c_str(), times, 0), 0);
    EXPECT_FALSE(read());
}

TEST_F(KeptPictureTest, PictureFileReplacedByOneOfTheSameLengthAndTimeIsNotServed)
{
    ASSERT_TRUE(imaging::writeKeptPicture(m_path, kept()));
    struct stat before;
    ASSERT_EQ(::stat(m_picture.c_str(), &before), 0);
    // Another picture of the same length, put in its place with the old modification
    // time, as a copy that keeps times does.
    const std::string other = m_dir.filePath("other.bmp").toStdString();
    ASSERT_TRUE(fixtures::writeImage(QString::fromStdString(other), 40, 30, Qt::red, "bmp"));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
    ASSERT_EQ(std::rename(other.c_str(), m_picture.c_str()), 0);
    struct stat after;
    ASSERT_EQ(::stat(m_picture.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_FALSE(read());
}

TEST_F(KeptPictureTest, DamagedOrForeignFileGivesNothing)
{
    ASSERT_TRUE(imaging::writeKeptPicture(m_path, kept()));
    QFile file(QString::fromStdString(m_path));
    ASSERT_TRUE(file.resize(file.size() - 1));   // cut short
    EXPECT_FALSE(read());
    ASSERT_TRUE(file.resize(0));
    EXPECT_FALSE(read());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_FALSE(read());
    EXPECT_FALSE(imaging::readKeptPicture(m_dir.filePath("none").toStdString(), m_picture, 42));

    // A header that claims more rows than the file holds.
    ASSERT_TRUE(imaging::writeKeptPicture(m_path, kept()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const std::int32_t side = 30000;
    std::memcpy(bytes.data() + WidthAt, &side, sizeof side);
    std::memcpy(bytes.data() + HeightAt, &side, sizeof side);
    file.seek(0);
    file.write(bytes);
    file.close();
    EXPECT_FALSE(read());
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator tells each allocation to a hook; the largest one is kept
// while a test looks.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, std::size_t),
                                                         void (*onFree)(const volatile void *));
std::atomic<std::size_t> largestAllocation{0};

void noteAllocation(const volatile void *, std::size_t size)
{
    std::size_t seen = largestAllocation;
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
void noteFree(const volatile void *) {}

// The kept file rewritten to claim side x side pixels of four bytes while it holds
// `held` bytes of them, unwritten ones sparse; its new length.
qint64 claim(const std::string &path, std::int32_t side, qint64 held, qint64 headerAndName)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadWrite))
        return -1;
    QByteArray bytes = file.read(headerAndName);
    std::memcpy(bytes.data() + WidthAt, &side, sizeof side);
    std::memcpy(bytes.data() + HeightAt, &side, sizeof side);
    if (!file.resize(0) || !file.seek(0) || file.write(bytes) != bytes.size() || !file.resize(headerAndName + held))
        return -1;
    return headerAndName + held;
}

TEST_F(KeptPictureTest, ForgedClaimsAreRefusedBeforeAnythingIsAllocated)
{
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree) != 0;
    ASSERT_TRUE(hooked);
    const qint64 headerAndName = WidthAt + 16 + qint64(m_picture.size());
    // 8192 x 8192 claimed with one byte a row held; then 32768 x 32768, every row held
    // as a sparse file holds them at no cost, beyond what a decoded picture may take.
    for (const auto &[side, held] : {std::pair<std::int32_t, qint64>{8192, 8192}, {32768, 32768LL * 32768 * 4}}) {
        ASSERT_TRUE(imaging::writeKeptPicture(m_path, kept(QImage::Format_RGB32)));
        ASSERT_GT(claim(m_path, side, held, headerAndName), 0);
        largestAllocation = 0;
        EXPECT_FALSE(read()) << side;
        EXPECT_LT(largestAllocation.load(), std::size_t(headerAndName + 8192)) << side;
    }
}
#endif

TEST_F(KeptPictureTest, WriteThatCannotBeDoneLeavesTheKeptFileAsItWas)
{
    ASSERT_TRUE(imaging::writeKeptPicture(m_path, kept()));
    // A picture with transparency is never kept, and a folder that is not there takes nothing.
    EXPECT_FALSE(imaging::writeKeptPicture(m_path, kept(QImage::Format_ARGB32)));
    EXPECT_FALSE(imaging::writeKeptPicture(m_dir.filePath("none/kept").toStdString(), kept()));
    const std::optional<KeptPicture> back = read();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->image, kept().image);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);   // no leftover beside it
}

} // namespace
