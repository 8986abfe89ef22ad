#pragma once

#include "imaging/decodehold.h"
#include "imaging/picturedecode.h"
#include "imaging/picturekey.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace imaging {

class EarlyPicture;

// One decode for a worker: the picture at the key's size, the flag that stops
// it early and the hold that pauses it.
struct DecodeTask {
    PictureKey key;
    PictureSource source;
    std::shared_ptr<EarlyPicture> early;   // begun before anyone asked (earlypicture.h); none: the usual decode
    bool bothCores = false;                // nothing else decodes beside it: it may use the other core too
    std::atomic<bool> cancelled{false};
    DecodeHold hold;

    // Stops it, held or not.
    void cancel()
    {
        cancelled = true;
        hold.set(false);
    }
};
using DecodeTaskPtr = std::shared_ptr<DecodeTask>;

// Threads that decode tasks while the GUI thread goes on handling events. The
// pictures come back to the GUI thread from its event loop: the workers only
// knock on an event counter the loop watches, and never touch the loop.
// Create, use and destroy it on the GUI thread.
class DecodeWorkers {
public:
    // Runs on a worker: the task's picture, ready for a slot, or why it cannot be
    // decoded. Should stop early when the task is cancelled.
    using Decode = std::function<DecodedPicture(DecodeTask &)>;
    // On the GUI thread: a task came back, with its picture or its fault (a cancelled one's is moot).
    using Done = std::function<void(const DecodeTaskPtr &, DecodedPicture)>;

    DecodeWorkers(int threads, Decode decode, Done done);
    // Waits for the running tasks (cancel them first); what came back but was
    // not handed over is dropped with its pictures.
    ~DecodeWorkers();

    // False when the event counter could not be made (no descriptors left):
    // nothing can come back, decode on the spot instead.
    bool canRun() const { return m_wake >= 0; }
    void run(DecodeTaskPtr task);
    // Work that helps a task along (a share of its rows, a decode it will
    // wait for): it goes before the queued tasks, and nothing comes back for it.
    // May be called from a worker.
    void runAside(std::function<void()> work);

    // The worker count a machine gets: one a core, up to MaxDecodeWorkers.
    static int defaultCount();

private:
    // A task to decode and hand back, or work aside.
    struct Item {
        DecodeTaskPtr task;
        std::function<void()> aside;
    };

    void startThreads();
    void work();
    void collect();

    const int m_threadCount;
    const Decode m_decode;
    const Done m_done;
    int m_wake = -1;
    std::unique_ptr<QSocketNotifier> m_wakeWatch;

    // Shared with the workers:
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::deque<Item> m_ready;
    std::vector<std::pair<DecodeTaskPtr, DecodedPicture>> m_finished;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace imaging
