#include "system/processfolders.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace os {

std::string workingFolder()
{
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string programFolder()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return "";
        if (std::size_t(length) < buffer.size()) {
            const std::string file(buffer.data(), std::size_t(length));
            const std::size_t slash = file.rfind('/');
            return slash == std::string::npos ? "" : slash == 0 ? "/" : file.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);   // cut short: ask again with more room
    }
}

} // namespace os
