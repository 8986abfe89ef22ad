/*
 * Makes a decoder's thread wait at pause points while the hold a Scope installed there is set,
 * until set(false) wakes it or cancel is seen.
 */
#include "imaging/decodehold.h"

#include "imaging/tunables.h"

#include <chrono>

namespace imaging {

namespace {

thread_local DecodeHold *current = nullptr;

} // namespace

void DecodeHold::set(bool held)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = held;
    }
    if (!held)
        m_lifted.notify_all();
}

DecodeHold::Scope::Scope(DecodeHold &hold) : m_outer(current)
{
    current = &hold;
}

DecodeHold::Scope::~Scope()
{
    current = m_outer;
}

void DecodeHold::pausePoint(const std::atomic<bool> *cancel)
{
    DecodeHold *hold = current;
    if (!hold || !hold->m_held)
        return;
    std::unique_lock<std::mutex> lock(hold->m_mutex);
    // Rechecked every CancelLook, since a cancel flag set alone notifies nobody.
    while (hold->m_held && !(cancel && *cancel))
        hold->m_lifted.wait_for(lock, CancelLook);
}

} // namespace imaging
