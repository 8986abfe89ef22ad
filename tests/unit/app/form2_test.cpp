// The application object and its views on the stand-in window system: start-up, a step
// and the exit run with no Qt at all.
#include "app/form2.h"
#include "core/texts.h"
#include "settings/settingsfile.h"
#include "support/nullbackend.h"
#include "support/tempdir.h"
#include "views/form3.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace {

class NullBackendApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_program = m_dir.filePath("program");
        ASSERT_EQ(mkdir(m_program.c_str(), 0755), 0);
        for (const char *name : {"a.jpg", "b.jpg", "notes.txt"})
            ASSERT_TRUE(testsupport::touch(m_program + "/" + name));
        m_backend = std::make_shared<fakes::NullBackend>();
        m_backend->pictureSizes = {{m_program + "/a.jpg", {800, 600}}, {m_program + "/b.jpg", {600, 800}}};
        m_env = std::make_unique<core::Environment>(core::ScreenMetrics{}, core::DriveTable({"/"}),
                                                    m_program, m_backend);
        m_settings = std::make_unique<settings::SettingsFile>(m_dir.filePath("settings.ini"));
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
    m_form2->start();
    ASSERT_NE(m_form2->form3(), nullptr);
    core::FormWindow &window = m_form2->form3()->window();
    EXPECT_TRUE(window.visible());
    EXPECT_EQ(window.width(), 6000);
    EXPECT_EQ(window.height(), 4500);
    EXPECT_TRUE(m_form2->ModeB->checked());
    EXPECT_EQ(window.caption(), std::string(texts::ExeName) + " " + m_program + " -a.jpg-");

    core::KeyEvent space{core::KeySpace, 0};
    window.onKeyDown(space);
    EXPECT_EQ(space.keyCode, 0);
    EXPECT_EQ(window.caption(), std::string(texts::ExeName) + " " + m_program + " -b.jpg-");

    m_form2->exitProgram();
    EXPECT_EQ(m_ends, 1);
    EXPECT_EQ(m_settings->readWindowStyle(), texts::WindowMode);
    EXPECT_EQ(m_settings->readDisplayMode(), texts::ModeB);
    EXPECT_EQ(m_settings->readLastFolder(""), m_program);
    EXPECT_EQ(m_settings->readLastImage(), "b.jpg");
}

} // namespace
