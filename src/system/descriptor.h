/*
 * Owns one file descriptor and closes it on destruction and when a move overwrites it. A move
 * leaves the source at -1, so each descriptor is closed only once.
 */
#pragma once

#include <unistd.h>

#include <utility>

namespace os {

// An open file descriptor, closed when its owner ends; -1 owns nothing.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        // Guards against self-move, which would otherwise close the descriptor it keeps.
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

} // namespace os
