#include "engine/firstpicture.h"

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every test gets its own temporary folder, and SetUp stops the test if that folder could not be
// made.
class RememberedPicture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Writes a settings file holding the given folder and selected image, then asks what picture
    // it remembers.
    std::string remembered(const std::string &folder, const std::string &image)
    {
        const settings::SettingsFile file(m_dir.filePath("settings.ini"));
        settings::IniValues v;
        v.visibleForm = core::FormId::FullScreen;
        v.path = folder;
        v.selectedImage = image;
        EXPECT_TRUE(file.write(v));
        return engine::rememberedPicture(file, "/program");
    }

    testsupport::TempDir m_dir;
};

TEST_F(RememberedPicture, IsTheRememberedPictureOfTheRememberedFolder)
{
    // A saved folder that ends in a slash still joins with one separator; a name that is not a
    // picture's, or an empty selection, gives an empty name.
    EXPECT_EQ(remembered("/pics/", "IMG_1.JPG"), "/pics/IMG_1.JPG");
    EXPECT_EQ(remembered("/pics", "readme.txt"), "");   // not a picture's name
    EXPECT_EQ(remembered("/pics", ""), "");             // nothing was selected
    // No settings file at all: the default names no picture.
    EXPECT_EQ(engine::rememberedPicture(settings::SettingsFile(m_dir.filePath("none.ini")), "/program"), "");
}

// What the file system says of the path, asked of the one given: none of these paths is there.
class StandInFiles : public core::FileSystem {
public:
    // Only the three listed paths are known; every other path, such as "/given/gone.jpg", reports
    // AttributeOther.
    int attributes(const std::string &path) const override
    {
        if (path == "/given/photo.jpg" || path == "/given/notes.txt")
            return core::AttributeFile;
        if (path == "/given")
            return core::AttributeDirectory;
        return core::AttributeOther;
    }
    // The stamps are empty and names compare byte by byte; the file choice under test does not
    // depend on them.
    core::FileStamp stamp(const std::string &) const override { return {}; }
    int compareNames(const std::string &a, const std::string &b) const override { return a.compare(b); }
};

TEST_F(RememberedPicture, PictureFileGivenToOpenComesFirstAFolderGivenNamesNone)
{
    const settings::SettingsFile file(m_dir.filePath("settings.ini"));
    settings::IniValues v;
    v.visibleForm = core::FormId::FullScreen;
    v.path = "/pics";
    v.selectedImage = "IMG_1.JPG";
    ASSERT_TRUE(file.write(v));
    const StandInFiles files;

    EXPECT_EQ(engine::firstPicture(file, "/program", files, "/given/photo.jpg"), "/given/photo.jpg");
    // A given folder names no first picture at all: it does not fall back to the remembered one.
    EXPECT_EQ(engine::firstPicture(file, "/program", files, "/given"), "");
    // What the start cannot open leaves the remembered picture first.
    EXPECT_EQ(engine::firstPicture(file, "/program", files, "/given/notes.txt"), "/pics/IMG_1.JPG");
    EXPECT_EQ(engine::firstPicture(file, "/program", files, "/given/gone.jpg"), "/pics/IMG_1.JPG");
    EXPECT_EQ(engine::firstPicture(file, "/program", files, std::nullopt), "/pics/IMG_1.JPG");
}

} // namespace
