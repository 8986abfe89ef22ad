/*
 * Asks the kernel for the working folder and the program file's folder, growing the buffer until
 * the answer fits.
 */
#include "system/processfolders.h"

#include "core/folderpath.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace os {

std::string workingFolder()
{
    std::vector<char> buffer(PATH_MAX);
    while (!getcwd(buffer.data(), buffer.size())) {
        // ERANGE only means the buffer was too small; other failures give "".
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
        // readlink cuts silently and adds no terminator, so a length equal to the buffer size, say
        // 4096 of 4096, may be cut and is asked again with 8192.
        if (std::size_t(length) < buffer.size()) {
            return core::folderPart(std::string_view(buffer.data(), std::size_t(length)));
        }
        buffer.resize(buffer.size() * 2);   // cut short: ask again with more room
    }
}

} // namespace os
