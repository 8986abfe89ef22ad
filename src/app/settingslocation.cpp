#include "app/settingslocation.h"

#include "core/texts.h"
#include "system/configfolder.h"

#include <string>

namespace app {

settings::SettingsFile settingsFileFor(bool desktop)
{
    const std::string config = desktop ? os::userConfigFolder() : std::string();
    // Without a home folder to keep it in, the working folder keeps it as for any start.
    if (config.empty())
        return settings::SettingsFile::inWorkingDirectory();
    const std::string folder = config + "/" + texts::CommandName;
    // A folder that cannot be made leaves the file unread; its write then fails and says so.
    os::makeFolders(folder);
    return settings::SettingsFile(folder + "/" + texts::SettingsFileName);
}

std::string preferencesPath()
{
    const std::string config = os::userConfigFolder();
    if (config.empty())
        return std::string();
    return config + "/" + texts::CommandName + "/" + texts::PreferencesFileName;
}

} // namespace app
