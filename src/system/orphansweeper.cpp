/*
 * Runs removeOrphans on a thread started by the first sweep call. The mutex guards the pending
 * request and the busy flag, and one condition variable wakes the worker, idle waiters and
 * shutdown alike.
 */
#include "system/orphansweeper.h"

namespace os {

OrphanSweeper::~OrphanSweeper()
{
    {
        const std::lock_guard lock(m_mutex);
        // m_stop is also polled by removeOrphans, so a sweep in progress ends before its next
        // entry.
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void OrphanSweeper::sweep(TrashFolders trash, std::time_t now)
{
    {
        const std::lock_guard lock(m_mutex);
        // emplace replaces any request still pending.
        m_waiting.emplace(std::move(trash), now);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_changed.notify_all();
}

void OrphanSweeper::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_waiting && !m_busy; });
}

void OrphanSweeper::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || m_waiting; });
        // Stop is checked first, so a request still pending is dropped at shutdown.
        if (m_stop)
            return;
        const auto [trash, now] = std::move(*m_waiting);
        m_waiting.reset();
        m_busy = true;
        // The lock is released during the sweep so sweep() can queue the next request meanwhile.
        lock.unlock();
        removeOrphans(trash, now, &m_stop);
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace os
