#pragma once

#include "settings/settingsfile.h"

#include <string>

namespace app {

// Where the settings file lives: in the working folder; for a start from the desktop
// entry, whose working folder is the home folder, in the program's own folder among
// the user's configuration files, made when missing. The file's name is the same.
settings::SettingsFile settingsFileFor(bool desktop);

// The preferences file, in the program's folder among the user's configuration files
// whatever the start; "" when there is no home folder. Nothing is made.
std::string preferencesPath();

} // namespace app
