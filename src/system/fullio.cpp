/*
 * Wraps read and write so callers see whole transfers. readSome retries only on EINTR, readAll
 * loops it until size bytes arrive, and writeAll loops write, retrying interrupts, until all of
 * data is taken.
 */
#include "system/fullio.h"

#include "system/syserror.h"

#include <unistd.h>

#include <cerrno>

namespace os {

long readSome(int fd, void *data, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, data, size);
        if (got >= 0 || errno != EINTR)
            return long(got);
    }
}

bool readAll(int fd, void *data, std::size_t size)
{
    char *at = static_cast<char *>(data);
    while (size > 0) {
        const long got = readSome(fd, at, size);
        if (got <= 0)
            return false;
        at += got;
        size -= std::size_t(got);
    }
    return true;
}

std::error_code writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return lastError();
        // A write that takes nothing would loop forever, so it is reported as EIO.
        if (put == 0)
            return errorOf(EIO);
        data.remove_prefix(std::size_t(put));
    }
    return {};
}

} // namespace os
