#pragma once

#include <array>
#include <csignal>

// Holding the exit signals (a logout, Ctrl+C, a closed terminal) while a file is
// written, so that the one that would end the program at once waits for the write.

namespace os {

inline constexpr std::array<int, 3> ExitSignalNumbers = {SIGTERM, SIGINT, SIGHUP};

// While one lives, the exit signals are blocked in this thread, and a signal
// handler on another thread that would end the program (deferExitSignal) leaves
// that to the end of the hold, when the signal is raised again. One at a time.
class ExitSignalHold {
public:
    ExitSignalHold();
    ~ExitSignalHold();
    ExitSignalHold(const ExitSignalHold &) = delete;
    ExitSignalHold &operator=(const ExitSignalHold &) = delete;

private:
    sigset_t m_previousMask;
};

// For a signal handler about to end the program by the signal: true when a hold
// takes the signal over, to raise it again when it ends. Async-signal-safe.
bool deferExitSignal(int number);

} // namespace os
