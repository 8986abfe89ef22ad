#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace imaging {

// A running decode that can be held back: while held, the worker's thread waits
// at the decoder's next pause point, keeping what it decoded so far, until the
// hold is lifted or the decode is cancelled. Decoders reach the hold of the decode
// their thread runs through pausePoint, so that no decoder's signature carries it.
class DecodeHold {
public:
    // Any thread.
    void set(bool held);

    // On a worker, around one decode: pausePoint answers to this hold meanwhile.
    class Scope {
    public:
        explicit Scope(DecodeHold &hold);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        DecodeHold *m_outer;
    };

    // Called by decoders between blocks of rows: returns at once unless the
    // decode running on this thread is held, and when cancel is set.
    static void pausePoint(const std::atomic<bool> *cancel);

private:
    std::mutex m_mutex;
    std::condition_variable m_lifted;
    std::atomic<bool> m_held{false};   // written under the mutex, so that no wait misses a lift
};

} // namespace imaging
