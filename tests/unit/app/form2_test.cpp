// The application object and its views on the stand-in window system: start-up, a step
// and the exit run with no Qt at all.
#include "app/form2.h"
#include "core/texts.h"
#include "settings/settingsfile.h"
#include "support/nullbackend.h"
#include "system/systemfilesystem.h"
#include "support/tempdir.h"
#include "views/form1.h"
#include "views/form3.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

// A program folder with two empty JPEGs and a text file; the backend claims 800 x 600 and 600 x
// 800 for the two pictures, and the end callback counts in m_ends.
class NullBackendApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_program = m_dir.filePath("program");
        // mkdir returns 0 on success; any failure stops the test.
        ASSERT_EQ(mkdir(m_program.c_str(), 0755), 0);
        for (const char *name : {"a.jpg", "b.jpg", "notes.txt"})
            ASSERT_TRUE(testsupport::touch(m_program + "/" + name));
        m_backend = std::make_shared<fakes::NullBackend>();
        // Keys are full paths, the form in which the backend is asked for a picture's size.
        m_backend->pictureSizes = {{m_program + "/a.jpg", {800, 600}}, {m_program + "/b.jpg", {600, 800}}};
        // Default screen metrics and a single drive "/"; the program folder is the one just made.
        m_env = std::make_unique<core::Environment>(core::ScreenMetrics{}, core::DriveTable({"/"}),
                                                    m_program, m_backend,
                                                    std::make_shared<os::SystemFileSystem>());
        m_settings = std::make_unique<settings::SettingsFile>(m_dir.filePath("settings.ini"));
        // The callback captures the fixture, so m_ends counts every call to end the program.
        m_form2 = std::make_unique<app::Form2>(*m_env, *m_settings, [this] { ++m_ends; });
    }

    testsupport::TempDir m_dir;
    std::string m_program;
    std::shared_ptr<fakes::NullBackend> m_backend;
    std::unique_ptr<core::Environment> m_env;
    std::unique_ptr<settings::SettingsFile> m_settings;
    std::unique_ptr<app::Form2> m_form2;
    int m_ends = 0;
};

TEST_F(NullBackendApp, StartsStepsAndSavesWithoutAWindowSystem)
{
    // With an empty settings file, start shows the windowed view in mode B on the program folder's
    // first picture.
    m_form2->start();
    ASSERT_NE(m_form2->form3(), nullptr);
    core::FormWindow &window = m_form2->form3()->window();
    EXPECT_TRUE(window.visible());
    // The expected size in twips.
    EXPECT_EQ(window.width(), 6000);
    EXPECT_EQ(window.height(), 4500);
    EXPECT_TRUE(m_form2->ModeB->checked());
    EXPECT_EQ(window.caption(), std::string(texts::ExeName) + " " + m_program + " -a.jpg-");

    // Space is taken and steps to the next picture, which the caption shows.
    EXPECT_TRUE(window.onKeyDown({core::Key::Space}));
    EXPECT_EQ(window.caption(), std::string(texts::ExeName) + " " + m_program + " -b.jpg-");

    // Exiting calls the end callback once and saves the style, the mode, the folder and the
    // picture now shown.
    m_form2->exitProgram();
    EXPECT_EQ(m_ends, 1);
    EXPECT_EQ(m_settings->readWindowStyle(), texts::WindowMode);
    EXPECT_EQ(m_settings->readDisplayMode(), texts::ModeB);
    EXPECT_EQ(m_settings->readLastFolder(""), m_program);
    EXPECT_EQ(m_settings->readLastImage(), "b.jpg");
}

// A key press as the window's key preview hands it over; true when it was taken.
bool press(core::FormWindow &window, core::Key key, core::Modifiers modifiers = core::Modifiers::None)
{
    // The key and modifiers go straight to onKeyDown; the result says whether the window took the
    // key.
    return window.onKeyDown({key, modifiers});
}

TEST_F(NullBackendApp, F11AndEscapeSwitchViewsAsTheWindowStyleItemsDo)
{
    m_form2->start();
    core::FormWindow &windowed = m_form2->form3()->window();
    // Escape belongs to the full-screen view only.
    EXPECT_FALSE(press(windowed, core::Key::Escape));
    EXPECT_EQ(m_form2->form1(), nullptr);

    // F11 brings the full-screen form into being, moves the check to FullScreenMode and shows only
    // the new view.
    EXPECT_TRUE(press(windowed, core::Key::F11));
    ASSERT_NE(m_form2->form1(), nullptr);
    core::FormWindow &full = m_form2->form1()->window();
    EXPECT_EQ(m_form2->shared().VisibleForm, core::FormId::FullScreen);
    EXPECT_TRUE(m_form2->FullScreenMode->checked());
    EXPECT_FALSE(m_form2->WindowMode->checked());
    EXPECT_TRUE(full.visible());
    EXPECT_FALSE(windowed.visible());

    // Escape in full screen returns to the same windowed form object.
    EXPECT_TRUE(press(full, core::Key::Escape));
    EXPECT_EQ(m_form2->shared().VisibleForm, core::FormId::Windowed);
    EXPECT_TRUE(m_form2->WindowMode->checked());
    EXPECT_TRUE(windowed.visible());
    EXPECT_FALSE(full.visible());

    // Two F11 presses make a round trip and end windowed.
    EXPECT_TRUE(press(windowed, core::Key::F11));
    EXPECT_TRUE(press(full, core::Key::F11));
    EXPECT_EQ(m_form2->shared().VisibleForm, core::FormId::Windowed);
    // With a modifier they are left alone.
    EXPECT_FALSE(press(windowed, core::Key::F11, core::Modifiers::Shift));
    EXPECT_EQ(m_form2->shared().VisibleForm, core::FormId::Windowed);
    EXPECT_EQ(m_ends, 0);
}

TEST_F(NullBackendApp, CtrlQSavesAndEndsAsTheExitButtonDoes)
{
    m_form2->start();
    core::FormWindow &windowed = m_form2->form3()->window();
    // Neither Q alone nor Ctrl+Shift+Q ends the program; only Ctrl+Q does.
    EXPECT_FALSE(press(windowed, core::Key::Q));
    EXPECT_FALSE(press(windowed, core::Key::Q, core::Modifiers::Ctrl | core::Modifiers::Shift));
    EXPECT_EQ(m_ends, 0);
    ASSERT_TRUE(press(windowed, core::Key::F11));
    core::FormWindow &full = m_form2->form1()->window();
    // Stepping to b.jpg in full screen before Ctrl+Q shows that the saved picture and style come
    // from the view in use at exit.
    ASSERT_TRUE(press(full, core::Key::Space));
    EXPECT_TRUE(press(full, core::Key::Q, core::Modifiers::Ctrl));
    EXPECT_EQ(m_ends, 1);
    EXPECT_EQ(m_settings->readWindowStyle(), texts::FullScreenMode);
    EXPECT_EQ(m_settings->readLastFolder(""), m_program);
    EXPECT_EQ(m_settings->readLastImage(), "b.jpg");
}

TEST_F(NullBackendApp, APathOpensAsADropOfItInTheViewOnShow)
{
    const std::string other = m_dir.filePath("other");
    ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
    // c.jpg and d.jpg have no entry in pictureSizes, yet the test expects them to open and to show
    // in the caption.
    for (const char *name : {"c.jpg", "d.jpg"})
        ASSERT_TRUE(testsupport::touch(other + "/" + name));
    m_form2->start();
    core::FormWindow &window = m_form2->form3()->window();

    // A file path opens its folder with that file selected; a folder path opens on its first
    // picture, a.jpg.
    EXPECT_TRUE(m_form2->openPath(other + "/d.jpg"));
    EXPECT_EQ(m_form2->shared().path, other);
    EXPECT_EQ(window.caption(), std::string(texts::ExeName) + " " + other + " -d.jpg-");
    EXPECT_TRUE(m_form2->openPath(m_program));
    EXPECT_EQ(window.caption(), std::string(texts::ExeName) + " " + m_program + " -a.jpg-");

    // Neither a missing path nor a file that is no picture changes what is shown.
    EXPECT_FALSE(m_form2->openPath(other + "/gone.jpg"));
    // A file with no picture extension is refused.
    EXPECT_FALSE(m_form2->openPath(m_program + "/notes.txt"));
    // An empty path opens nothing rather than the working folder.
    EXPECT_FALSE(m_form2->openPath(""));
    // After the refusals the folder and the caption stay as the last successful open left them.
    EXPECT_EQ(m_form2->shared().path, m_program);
    EXPECT_EQ(window.caption(), std::string(texts::ExeName) + " " + m_program + " -a.jpg-");
}

} // namespace
