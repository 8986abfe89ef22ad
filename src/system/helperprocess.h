#pragma once

#include "system/descriptor.h"

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace os {

// A helper program running as a child process, connected to this one by a socket of
// messages on its descriptor 3; killed and reaped when its owner ends.
class HelperProcess {
public:
    HelperProcess() = default;
    ~HelperProcess();
    HelperProcess(HelperProcess &&other) noexcept;
    HelperProcess &operator=(HelperProcess &&other) noexcept;

    // Starts the program with no arguments, the environment of this one, no signal
    // blocked, and only the socket beside the standard descriptors. Not running when it
    // cannot be started.
    static HelperProcess start(const std::string &program);

    bool running() const { return m_pid > 0; }

    // Sends one message with the descriptors; false when the helper is gone.
    bool send(std::span<const std::uint8_t> message, std::span<const int> descriptors);

    // Waits for one message of at most out.size() bytes, until the deadline or until
    // cancelled() says so (asked every few milliseconds): its size, or -1 when none came
    // (the helper ended, or the time ran out).
    template <typename Cancelled>
    long receive(std::span<std::uint8_t> out, std::chrono::steady_clock::time_point deadline, Cancelled cancelled);

    // Kills the helper, when it runs, and reaps it: once it has answered, nothing it does
    // afterwards counts.
    void end();

private:
    long receiveWithin(std::span<std::uint8_t> out, int milliseconds);

    pid_t m_pid = -1;
    Descriptor m_socket;
};

template <typename Cancelled>
long HelperProcess::receive(std::span<std::uint8_t> out, std::chrono::steady_clock::time_point deadline,
                            Cancelled cancelled)
{
    using namespace std::chrono;
    constexpr milliseconds Look(20);
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0 || cancelled())
            return -1;
        const long got = receiveWithin(out, int(std::min(left, Look).count()));
        if (got != 0)
            return got;
    }
}

} // namespace os
