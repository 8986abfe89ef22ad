#include "qt/exitsignals.h"

#include "system/exitsignalhold.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace qt {

namespace {

// The handler's only ways out: the pipe the event loop watches, and the flag that
// tells a second signal from the first. Set and read in one step: two signals that
// wait while the program is stopped can be handled on two threads at once, and each
// would otherwise take itself for the first.
int wakeWrite = -1;
std::atomic_flag signalled = ATOMIC_FLAG_INIT;
using os::ExitSignalNumbers;
std::array<struct sigaction, ExitSignalNumbers.size()> previous;
std::array<bool, ExitSignalNumbers.size()> caught;

void onSignal(int number)
{
    if (signalled.test_and_set()) {
        // A file being written is finished first; the hold raises the signal again.
        if (os::deferExitSignal(number))
            return;
        signal(number, SIG_DFL);
        raise(number);
        return;
    }
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
    errno = saved;
}

} // namespace

ExitSignals::ExitSignals(std::function<void()> exit) : m_exit(std::move(exit))
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;   // the signals keep their default action: they end the program unsaved
    wakeWrite = ends[1];
    signalled.clear();
    m_notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { received(); });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < ExitSignalNumbers.size(); ++i) {
        // A signal ignored from the start (nohup) stays ignored.
        sigaction(ExitSignalNumbers[i], nullptr, &previous[i]);
        caught[i] = previous[i].sa_handler != SIG_IGN;
        if (caught[i])
            sigaction(ExitSignalNumbers[i], &action, nullptr);
    }
}

ExitSignals::~ExitSignals()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < ExitSignalNumbers.size(); ++i) {
        if (caught[i])
            sigaction(ExitSignalNumbers[i], &previous[i], nullptr);
    }
    const int readEnd = int(m_notifier->socket());
    delete m_notifier;
    close(readEnd);
    close(wakeWrite);
    wakeWrite = -1;
}

void ExitSignals::received()
{
    char byte;
    while (read(int(m_notifier->socket()), &byte, 1) == 1) {
    }
    m_exit();
}

} // namespace qt
