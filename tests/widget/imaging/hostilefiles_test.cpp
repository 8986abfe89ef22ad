// The hostile picture files of the fixtures (huge claimed sizes with little data, bombs
// that are small on disk, cut files, many frames or entries) read and decoded as a
// slot asks for them: each is refused or comes out at the size asked, and none trips
// the sanitizers.
#include "imaging/picturedecode.h"
#include "support/imagefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

namespace {

class HostileFiles : public ::testing::TestWithParam<fixtures::HostileFile> {};

TEST_P(HostileFiles, AreRefusedOrDecodedAtTheSizeAsked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(GetParam().name);
    ASSERT_TRUE(GetParam().write(path));

    const imaging::PictureSource source = imaging::readPictureSource(path.toStdString());
    if (source.isNull())
        return;
    EXPECT_GT(source.width, 0);
    EXPECT_GT(source.height, 0);
    // A full-screen slot covering a 1920 x 1080 view, and a small window's.
    for (const QSize target : {QSize(1920, 1440), QSize(160, 120)}) {
        const QImage image = imaging::decodePicture(source, target).image;
        if (!image.isNull()) {
            EXPECT_EQ(image.size(), target);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostileFiles, ::testing::ValuesIn(fixtures::hostileFiles()),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

// The kernel's count of this process's peak resident memory starts again from what it has now.
bool resetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    return bool(clear << "5");
}

long long peakMemoryKib()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            long long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// A GIF whose screen is far larger than its frame, with or without the signature: the
// toolkit's reader, told the format, makes a canvas of the screen's size, a gigabyte here,
// whatever size it gives for the picture. Both are refused before it is made.
TEST(HostileFile, GifCanvasBeyondWhatTheFileHoldsIsRefusedUnmade)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const std::string name : {"gif-without-its-signature.gif", "gif-small-frame-on-a-huge-screen.gif"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromStdString(name));
        const auto &files = fixtures::hostileFiles();
        const auto file = std::find_if(files.begin(), files.end(),
                                       [&](const fixtures::HostileFile &f) { return f.name == name; });
        ASSERT_NE(file, files.end());
        ASSERT_TRUE(file->write(path));

        ASSERT_TRUE(resetPeakMemory());
        const long long before = peakMemoryKib();
        const imaging::PictureSource source = imaging::readPictureSource(path.toStdString());
        EXPECT_TRUE(source.isNull());
        EXPECT_EQ(source.fault, core::PictureFault::Damaged);
        // The peak grew by no more than a toolkit's read, far from the canvas.
        constexpr long long CanvasKib = 14336LL * 17920 * 4 / 1024;
        EXPECT_LT(peakMemoryKib() - before, CanvasKib / 8);
    }
}

// Read calls this process has made so far, as the kernel counts them.
long long readCalls()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    long long value = 0;
    while (io >> field >> value) {
        if (field == "syscr:")
            return value;
    }
    return -1;
}

// Files whose claims would have a reader go over the same few bytes again and
// again: each is read with a bounded number of read calls, and what it holds is found.
struct ClaimBeyondTheFile {
    const char *name;
    bool (*write)(const QString &path);
    bool (*readsWhatItHolds)(const std::string &path);
};

const ClaimBeyondTheFile ClaimsBeyondTheFile[] = {
    // An icon whose header claims the most entries a count can say; the file holds one.
    {"IconCountBeyondItsDirectory",
     [](const QString &path) {
         if (!fixtures::writeIco(path, {fixtures::quarters(4, 4, Qt::red, Qt::green, Qt::blue, Qt::white)}))
             return false;
         QFile file(path);
         return file.open(QIODevice::ReadWrite) && file.seek(4) && file.write("\xFF\xFF", 2) == 2;
     },
     [](const std::string &path) { return imaging::pictureSize(imaging::readPictureSource(path)) == QSize(4, 4); }},
    // A JPEG cut inside a marker that says it goes on for 64 KiB: the decoder skips it.
    {"JpegMarkerBeyondItsEnd",
     [](const QString &path) {
         QFile file(path);
         return file.open(QIODevice::WriteOnly) && file.write("\xFF\xD8\xFF\xE1\xFF\xFF" "Exif", 10) == 10;
     },
     [](const std::string &path) {
         return fixtures::decodeAsClaimed(path, imaging::PictureFormat::Jpeg).isNull();
     }},
};

class ClaimsBeyondTheFileTest : public ::testing::TestWithParam<ClaimBeyondTheFile> {};

TEST_P(ClaimsBeyondTheFileTest, AreReadWithFewReadCalls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(GetParam().name);
    ASSERT_TRUE(GetParam().write(path));
    const long long before = readCalls();
    ASSERT_GE(before, 0);
    EXPECT_TRUE(GetParam().readsWhatItHolds(path.toStdString()));
    // A few hundred cover the file and the toolkit's own; going over a claim takes thousands.
    constexpr long long FewReadCalls = 500;
    EXPECT_LT(readCalls() - before, FewReadCalls);
}

INSTANTIATE_TEST_SUITE_P(Imaging, ClaimsBeyondTheFileTest, ::testing::ValuesIn(ClaimsBeyondTheFile),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
