/*
 * Finds the user's configuration, cache and data folders by the XDG base-directory rules. Each
 * comes in two forms: one reads the environment and the password database, and the other takes
 * those values as arguments. makeFolders then creates such a folder together with its missing
 * parents.
 */
#include "system/configfolder.h"

#include "core/folderpath.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace os {

namespace {

bool absolute(const char *path)
{
    return path && path[0] == '/';
}

// An absolute $XDG_..._HOME, else the named folder in the home folder. A relative
// XDG value is to be ignored, as if it were unset.
std::string userFolder(const char *xdgHome, const char *home, const char *inHome)
{
    if (absolute(xdgHome))
        return core::cleanPath(xdgHome);
    if (absolute(home))
        return core::cleanPath(std::string(home) + "/" + inHome);
    return "";
}

const char *homeFolder()
{
    const char *home = std::getenv("HOME");
    // A relative or unset HOME falls back to the password database. If that lookup gives null or a
    // relative pw_dir, userFolder returns "".
    if (!absolute(home)) {
        if (const passwd *user = getpwuid(getuid()))
            home = user->pw_dir;
    }
    return home;
}

} // namespace

std::string userConfigFolder(const char *xdgConfigHome, const char *home)
{
    return userFolder(xdgConfigHome, home, ".config");
}

std::string userConfigFolder()
{
    return userConfigFolder(std::getenv("XDG_CONFIG_HOME"), homeFolder());
}

std::string userCacheFolder(const char *xdgCacheHome, const char *home)
{
    return userFolder(xdgCacheHome, home, ".cache");
}

std::string userCacheFolder()
{
    return userCacheFolder(std::getenv("XDG_CACHE_HOME"), homeFolder());
}

std::string userDataFolder(const char *xdgDataHome, const char *home)
{
    return userFolder(xdgDataHome, home, ".local/share");
}

std::string userDataFolder()
{
    return userDataFolder(std::getenv("XDG_DATA_HOME"), homeFolder());
}

bool makeFolders(const std::string &folder)
{
    constexpr mode_t UserOnly = 0700;
    // Starting the search at index 1 skips a leading slash. For "/a/b" it makes "/a" and then
    // "/a/b", and npos as the length takes the whole path last.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), UserOnly) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    // EEXIST was accepted for every part, so only this check shows that the last part is a folder.
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace os
