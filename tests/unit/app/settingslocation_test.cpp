// Where the settings file lives: the working folder, or for a start from the desktop
// entry the program's folder among the user's configuration files.
#include "app/settingslocation.h"
#include "core/texts.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // Saves the variable's current value, if it has one, before changing it; a null value unsets
    // the variable instead of setting it.
    ScopedVariable(const char *name, const char *value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before the object was made is unset again here, not left holding a
    // value.
    ~ScopedVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The name is kept only as a pointer, so its text must outlive this object; every use here
    // passes a string literal.
    const char *m_name;
    // Holds nothing when the variable was unset at construction.
    std::optional<std::string> m_old;
};

// True only when stat succeeds and reports a directory, so a missing path or a plain file gives
// false.
bool isFolder(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(SettingsLocation, AStartFromAShellKeepsItInTheWorkingFolder)
{
    // A start from a shell names the file relative to the working folder, as "./" plus the
    // settings file name.
    EXPECT_EQ(app::settingsFileFor(false).filePath(), std::string("./") + texts::SettingsFileName);
}

TEST(SettingsLocation, AStartFromTheDesktopKeepsItInTheConfigFolderMadeWhenMissing)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    // The value is the c_str of a temporary; setenv copies it, so the temporary may end after this
    // line.
    const ScopedVariable config("XDG_CONFIG_HOME", dir.filePath("config").c_str());
    EXPECT_EQ(app::settingsFileFor(true).filePath(),
              dir.filePath("config/pitorika/") + texts::SettingsFileName);
    // The folder did not exist before the call; settingsFileFor(true) must create it.
    EXPECT_TRUE(isFolder(dir.filePath("config/pitorika")));
}

TEST(SettingsLocation, WithoutXdgConfigHomeTheHomeFoldersConfigServes)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    // With XDG_CONFIG_HOME unset, the configuration folder falls back to ".config" under HOME.
    const ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    const ScopedVariable home("HOME", dir.path().c_str());
    EXPECT_EQ(app::settingsFileFor(true).filePath(),
              dir.filePath(".config/pitorika/") + texts::SettingsFileName);
    EXPECT_TRUE(isFolder(dir.filePath(".config/pitorika")));
}

TEST(SettingsLocation, ThePreferencesAreAmongTheConfigurationFilesOfEveryStartAndMakeNothing)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.isValid());
    const ScopedVariable config("XDG_CONFIG_HOME", dir.filePath("config").c_str());
    EXPECT_EQ(app::preferencesPath(), dir.filePath("config/pitorika/preferences"));
    // preferencesPath only builds the path: the configuration folder is left uncreated.
    EXPECT_FALSE(isFolder(dir.filePath("config")));
}

} // namespace
