// The hostile picture files of the fixtures (huge claimed sizes with little data, bombs
// that are small on disk, cut files, many frames or entries) read and decoded as a
// slot asks for them: each is refused or comes out at the size asked, and none trips
// the sanitizers.
#include "imaging/picturedecode.h"
#include "support/imagefixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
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

} // namespace
