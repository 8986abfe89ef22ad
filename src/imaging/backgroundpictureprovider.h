#pragma once

#include "imaging/picturecache.h"
#include "imaging/pictureprovider.h"


#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

class QSocketNotifier;

namespace imaging {

// Decodes on worker threads while the GUI thread goes on handling events.
//
// Order: a picture asked for by a box on show comes first, and while one is
// waiting nothing else starts, so the picture on screen is painted before its
// neighbours are decoded; when all workers are busy, a slot the user left
// behind gives its worker up to it. Then what the views said they need next,
// nearest first; then the remaining slots. A request nobody wants any more
// (its box has moved on) is dropped, or cancelled when it already runs.
//
// Finished pictures stay in a small cache, so that a picture read ahead is
// answered at once when its slot asks; the cache's own pictures are kept within
// a memory budget, and reading ahead waits while the cache is full.
//
// Create, use and destroy it on the GUI thread; answers are delivered there,
// from the event loop, except cache hits, which are delivered at once.
class BackgroundPictureProvider : public PictureProvider {
public:
    // Runs on a worker: the picture at the size, ready for a slot; null when it
    // cannot be decoded. Should stop early when cancel is set.
    using Decoder = std::function<QImage(const PictureSource &, QSize, const std::atomic<bool> &cancel)>;

    // No decoder: decodePicture, made opaque for the slots.
    BackgroundPictureProvider(int workers, long long cacheBytes, Decoder decoder = {});
    ~BackgroundPictureProvider() override;

    void request(const PictureSource &source, QSize size, Delivery deliver) override;
    void submit(PictureRequest r) override;
    void readAhead(const void *context, const std::vector<std::string> &files) override;

    // What it did so far, for tests and measurements.
    struct Counts {
        int decodesStarted = 0;
        int decodesCancelled = 0;   // stopped while running
        int requestsDropped = 0;    // never started: nobody wanted them any more
        int cacheHits = 0;
    };
    Counts counts() const { return m_counts; }
    bool idle() const { return m_jobs.empty() && m_running == 0; }   // nothing queued or decoding
    int decoding() const { return m_running; }
    const PictureCache &cache() const { return m_cache; }

    // The worker count a machine gets: both cores of a two-core machine, never
    // more than two, so that memory for pictures in flight stays bounded.
    static int defaultWorkers();

private:
    struct Waiter {
        PictureDelivery deliver;
        std::function<bool()> wanted;
        std::function<bool()> onScreen;
    };
    struct Job {
        PictureKey key;
        PictureSource source;
        std::atomic<bool> cancelled{false};
        // GUI thread only:
        std::uint64_t serial = 0;
        std::vector<Waiter> waiters;
        const void *aheadFor = nullptr;   // the context whose read-ahead list holds it
        int aheadRank = 0;
        bool running = false;
    };
    using JobPtr = std::shared_ptr<Job>;
    using Rank = std::tuple<int, int, std::uint64_t>;

    void dispatch();
    void dispatchOnce();
    Rank rankOf(const Job &job) const;
    void cancel(std::map<PictureKey, JobPtr>::iterator it);
    void makeWayForScreen();
    void start(const JobPtr &job);
    void finished(const JobPtr &job, QImage image);
    void work();
    void collect();
    bool wanted(Job &job) const;
    bool onScreen(const Job &job) const;
    bool pinned(const PictureKey &key) const;
    long long aheadBytesInFlight() const;
    void learnSize(const void *context, QSize source, QSize size);
    PictureSource sourceOf(const std::string &file, const PictureKey &stamp);
    void rememberHeader(const PictureKey &stamp, const PictureSource &source);

    const int m_workers;
    const Decoder m_decoder;
    // Finished work reaches the GUI thread through m_done; the workers only
    // knock on m_wake, which the event loop watches.
    int m_wake = -1;
    std::unique_ptr<QSocketNotifier> m_wakeWatch;

    // GUI thread only:
    std::map<PictureKey, JobPtr> m_jobs;   // queued or running, not cancelled
    int m_running = 0;                     // handed to workers, cancelled ones included
    int m_stopping = 0;                    // cancelled, still on a worker
    std::uint64_t m_serial = 0;
    PictureCache m_cache;
    std::map<const void *, std::map<std::pair<int, int>, QSize>> m_sizes;   // per context: source -> asked
    std::map<const void *, std::vector<PictureKey>> m_ahead;
    std::map<std::string, std::pair<PictureKey, PictureSource>> m_headers;   // recent headers by file
    bool m_dispatching = false;
    bool m_dispatchAgain = false;
    Counts m_counts;

    // Shared with the workers:
    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::deque<JobPtr> m_ready;
    std::vector<std::pair<JobPtr, QImage>> m_done;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace imaging
