#pragma once

#include <string>

namespace os {

// The folder of the user's configuration files: $XDG_CONFIG_HOME when it is an absolute
// path, else .config in the home folder ($HOME, else the user's entry in the password
// database); "" when there is no home folder either.
std::string userConfigFolder();
// The same from given values of XDG_CONFIG_HOME and HOME; null stands for unset.
std::string userConfigFolder(const char *xdgConfigHome, const char *home);

// The folder of the user's cached files, by the same rules: $XDG_CACHE_HOME, else .cache
// in the home folder; "" when there is none.
std::string userCacheFolder();
std::string userCacheFolder(const char *xdgCacheHome, const char *home);

// The folder of the user's data files, by the same rules: $XDG_DATA_HOME, else
// .local/share in the home folder; "" when there is none. It holds the user's trash.
std::string userDataFolder();
std::string userDataFolder(const char *xdgDataHome, const char *home);

// Makes the folder and the parents it lacks, each for the user alone, as configuration
// folders are made; true when it is a folder afterwards.
bool makeFolders(const std::string &folder);

} // namespace os
