#include "system/exitsignalhold.h"

#include <atomic>
#include <pthread.h>

namespace os {

namespace {

// No hold, a hold with nothing deferred, or the signal a hold took over.
constexpr int NotHeld = 0;
constexpr int HeldQuiet = -1;
std::atomic<int> holdState{NotHeld};
static_assert(std::atomic<int>::is_always_lock_free, "the state is changed inside signal handlers");

} // namespace

ExitSignalHold::ExitSignalHold()
{
    sigset_t exitSignals;
    sigemptyset(&exitSignals);
    for (int number : ExitSignalNumbers)
        sigaddset(&exitSignals, number);
    pthread_sigmask(SIG_BLOCK, &exitSignals, &m_previousMask);
    holdState.store(HeldQuiet);
}

ExitSignalHold::~ExitSignalHold()
{
    const int deferred = holdState.exchange(NotHeld);
    // A signal that waited in this thread's mask comes now, one deferred elsewhere after it.
    pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    if (deferred > 0)
        raise(deferred);
}

bool deferExitSignal(int number)
{
    int state = holdState.load();
    while (state != NotHeld) {
        // One deferred already ends the program when the hold ends.
        if (state != HeldQuiet || holdState.compare_exchange_weak(state, number))
            return true;
    }
    return false;
}

} // namespace os
