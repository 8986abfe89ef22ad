// The hostile picture files of the fixtures (huge claimed sizes with little data, bombs
// that are small on disk, cut files, many frames or entries) read and decoded as a
// slot asks for them: each is refused or comes out at the size asked, and none trips
// the sanitizers.
#include "imaging/picturedecode.h"
#include "support/imagefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        const QImage image = imaging::decodePicture(source, target);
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

TEST(HostileIcon, CountBeyondItsDirectoryIsNotWalked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("many.ico");
    ASSERT_TRUE(fixtures::writeIco(path, {fixtures::quarters(4, 4, Qt::red, Qt::green, Qt::blue, Qt::white)}));
    // The header claims the most entries a count can say; the file holds one.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(4));
    ASSERT_EQ(file.write("\xFF\xFF", 2), 2);
    file.close();

    const long long before = readCalls();
    ASSERT_GE(before, 0);
    const imaging::PictureSource source = imaging::readPictureSource(path.toStdString());
    // Each entry looked at costs reads; a few hundred cover the one held and the toolkit's own.
    constexpr long long ReadsForOneEntry = 500;
    EXPECT_LT(readCalls() - before, ReadsForOneEntry);
    ASSERT_FALSE(source.isNull());
    EXPECT_EQ(imaging::pictureSize(source), QSize(4, 4));
}

} // namespace
