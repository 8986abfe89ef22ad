#include "imaging/backgroundpictureprovider.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <tuple>

namespace imaging {

namespace {

// Recent headers kept so that hints for pictures the slots already asked for
// do not open the files again.
constexpr std::size_t MaxHeaders = 32;

// Read-ahead is budgeted before the picture exists: JPEGs come as 24-bit
// pixels, other pictures as 32-bit.
long long expectedBytes(const PictureSource &source, QSize size)
{
    return (source.format == "jpeg" ? 3LL : 4LL) * size.width() * size.height();
}

} // namespace

int BackgroundPictureProvider::defaultWorkers()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores >= 2 ? 2 : 1;
}

BackgroundPictureProvider::BackgroundPictureProvider(int workers, long long cacheBytes, Decoder decoder)
    : m_workers(std::max(1, workers)),
      m_decoder(decoder ? std::move(decoder)
                        : Decoder([](const PictureSource &source, QSize size, const std::atomic<bool> &cancel) {
                              return opaquePicture(decodePicture(source, size, &cancel));
                          })),
      m_cache(cacheBytes)
{
    // A knock on an event counter rather than a posted event: the hand-over then
    // goes through our own lock only, and the workers never touch the event loop.
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake >= 0) {
        m_wakeWatch = std::make_unique<QSocketNotifier>(m_wake, QSocketNotifier::Read);
        QObject::connect(m_wakeWatch.get(), &QSocketNotifier::activated, [this] { collect(); });
    }
}

BackgroundPictureProvider::~BackgroundPictureProvider()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_ready.clear();
    }
    for (auto &entry : m_jobs)
        entry.second->cancelled = true;   // running decodes stop early
    m_workAvailable.notify_all();
    for (std::thread &t : m_threads)
        t.join();
    // Work finished but not collected is dropped with its pictures.
    m_wakeWatch.reset();
    if (m_wake >= 0)
        ::close(m_wake);
}

void BackgroundPictureProvider::request(const PictureSource &source, QSize size, Delivery deliver)
{
    PictureRequest r;
    r.source = source;
    r.size = size;
    r.deliver = std::move(deliver);
    submit(std::move(r));
}

void BackgroundPictureProvider::submit(PictureRequest r)
{
    if (m_wake < 0) {
        // No way to hear from a worker (no descriptors left): decode on the spot.
        r.deliver(m_decoder(r.source, r.size, std::atomic<bool>(false)));
        return;
    }
    if (r.context)
        learnSize(r.context, r.source.size, r.size);
    const PictureKey key = pictureKey(r.source.file, r.size);
    if (key.bytes >= 0) {
        rememberHeader(key, r.source);
        const QImage hit = m_cache.find(key);
        if (!hit.isNull()) {
            ++m_counts.cacheHits;
            r.deliver(hit);
            dispatch();
            return;
        }
    }
    JobPtr &job = m_jobs[key];
    if (!job) {
        job = std::make_shared<Job>();
        job->key = key;
        job->source = r.source;
        job->serial = ++m_serial;
    }
    job->waiters.push_back({std::move(r.deliver), std::move(r.wanted), std::move(r.onScreen)});
    dispatch();
}

void BackgroundPictureProvider::learnSize(const void *context, QSize source, QSize size)
{
    auto &sizes = m_sizes[context];
    const std::pair<int, int> from(source.width(), source.height());
    auto it = sizes.find(from);
    // Another size for a known shape means the view's mode or area changed:
    // what was learnt before no longer holds for any shape.
    if (it != sizes.end() && it->second != size)
        sizes.clear();
    sizes[from] = size;
}

PictureSource BackgroundPictureProvider::sourceOf(const std::string &file, const PictureKey &stamp)
{
    auto it = m_headers.find(file);
    if (it != m_headers.end() && it->second.first.bytes == stamp.bytes
        && it->second.first.modifiedNs == stamp.modifiedNs)
        return it->second.second;
    PictureSource source = readPictureSource(file);
    rememberHeader(stamp, source);
    return source;
}

void BackgroundPictureProvider::rememberHeader(const PictureKey &stamp, const PictureSource &source)
{
    if (m_headers.size() >= MaxHeaders && !m_headers.count(stamp.file))
        m_headers.erase(m_headers.begin());
    m_headers[stamp.file] = {stamp, source};
}

void BackgroundPictureProvider::readAhead(const void *context, const std::vector<std::string> &files)
{
    for (auto &entry : m_jobs) {
        if (entry.second->aheadFor == context)
            entry.second->aheadFor = nullptr;
    }
    std::vector<PictureKey> &ahead = m_ahead[context];
    ahead.clear();
    const auto &sizes = m_sizes[context];
    int rank = 0;
    for (const std::string &file : files) {
        ++rank;
        if (file.empty())
            continue;
        const PictureKey stamp = pictureKey(file, QSize());
        if (stamp.bytes < 0)
            continue;
        const PictureSource source = sourceOf(file, stamp);
        if (source.isNull())
            continue;
        auto size = sizes.find({source.size.width(), source.size.height()});
        if (size == sizes.end())
            continue;   // no picture of this shape shown yet: its size is not known
        PictureKey key = stamp;
        key.size = size->second;
        ahead.push_back(key);
        if (m_cache.contains(key))
            continue;
        JobPtr &job = m_jobs[key];
        if (!job) {
            job = std::make_shared<Job>();
            job->key = key;
            job->source = source;
            job->serial = ++m_serial;
        }
        job->aheadFor = context;
        job->aheadRank = rank;
    }
    dispatch();
}

bool BackgroundPictureProvider::wanted(Job &job) const
{
    // Waiters whose boxes moved on are forgotten, so they hold nothing up.
    auto gone = std::remove_if(job.waiters.begin(), job.waiters.end(),
                               [](const Waiter &w) { return w.wanted && !w.wanted(); });
    job.waiters.erase(gone, job.waiters.end());
    return job.aheadFor != nullptr || !job.waiters.empty();
}

bool BackgroundPictureProvider::onScreen(const Job &job) const
{
    return std::any_of(job.waiters.begin(), job.waiters.end(),
                       [](const Waiter &w) { return w.onScreen && w.onScreen(); });
}

bool BackgroundPictureProvider::pinned(const PictureKey &key) const
{
    for (const auto &entry : m_ahead) {
        if (std::find(entry.second.begin(), entry.second.end(), key) != entry.second.end())
            return true;
    }
    return false;
}

long long BackgroundPictureProvider::aheadBytesInFlight() const
{
    long long sum = 0;
    for (const auto &entry : m_jobs) {
        if (entry.second->running && entry.second->waiters.empty())
            sum += expectedBytes(entry.second->source, entry.first.size);
    }
    return sum;
}

void BackgroundPictureProvider::dispatch()
{
    // A delivery or a question asked of a box might ask anew: run once more after.
    if (m_dispatching) {
        m_dispatchAgain = true;
        return;
    }
    m_dispatching = true;
    do {
        m_dispatchAgain = false;
        dispatchOnce();
    } while (m_dispatchAgain);
    m_dispatching = false;
}

BackgroundPictureProvider::Rank BackgroundPictureProvider::rankOf(const Job &job) const
{
    // On screen first, then what a view's read-ahead list names, in its order,
    // then the other slots; first asked, first served within a rank.
    if (onScreen(job))
        return {0, 0, job.serial};
    if (job.aheadFor)
        return {1, job.aheadRank, job.serial};
    return {2, 0, job.serial};
}

void BackgroundPictureProvider::cancel(std::map<PictureKey, JobPtr>::iterator it)
{
    Job &job = *it->second;
    if (job.running) {
        job.cancelled = true;
        ++m_stopping;
        ++m_counts.decodesCancelled;
    } else {
        ++m_counts.requestsDropped;
    }
    m_jobs.erase(it);
}

void BackgroundPictureProvider::dispatchOnce()
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        auto next = std::next(it);
        if (!wanted(*it->second))
            cancel(it);
        it = next;
    }

    const auto pinnedKey = [this](const PictureKey &key) { return pinned(key); };
    m_cache.trim(pinnedKey);

    // Queued work, best first.
    bool screenWaiting = false;   // a picture on screen is queued or decoding
    std::vector<std::pair<Rank, JobPtr>> queued;
    for (const auto &entry : m_jobs) {
        const Rank rank = rankOf(*entry.second);
        screenWaiting = screenWaiting || std::get<0>(rank) == 0;
        if (!entry.second->running)
            queued.emplace_back(rank, entry.second);
    }
    std::sort(queued.begin(), queued.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });

    for (const auto &[rank, job] : queued) {
        // While a picture on screen is waiting nothing else starts.
        if (screenWaiting && std::get<0>(rank) != 0)
            break;
        if (m_running >= m_workers) {
            if (std::get<0>(rank) == 0)
                makeWayForScreen();
            break;
        }
        // A picture only read ahead waits for room in the cache, counting the
        // ones on their way; older pictures nobody named make way.
        if (job->waiters.empty()
            && !m_cache.makeRoom(aheadBytesInFlight() + expectedBytes(job->source, job->key.size),
                                 pinnedKey))
            continue;
        start(job);
    }
}

void BackgroundPictureProvider::makeWayForScreen()
{
    // One stopping decode frees a worker soon enough.
    if (m_stopping > 0)
        return;
    // Only a slot the user has left behind gives way: what lies ahead of him
    // will be on screen next.
    auto victim = m_jobs.end();
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
        const Job &job = *it->second;
        if (job.running && std::get<0>(rankOf(job)) == 2
            && (victim == m_jobs.end() || job.serial > victim->second->serial))
            victim = it;
    }
    if (victim == m_jobs.end())
        return;
    // Its slot still wants it: it starts again when a worker is free.
    auto again = std::make_shared<Job>();
    again->key = victim->second->key;
    again->source = victim->second->source;
    again->serial = victim->second->serial;
    again->waiters = std::move(victim->second->waiters);
    cancel(victim);
    m_jobs[again->key] = again;
}

void BackgroundPictureProvider::start(const JobPtr &job)
{
    job->running = true;
    ++m_running;
    ++m_counts.decodesStarted;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_threads.size() < std::size_t(m_workers)) {
        // Threads start with the first work, so a provider that is never asked costs none.
        while (m_threads.size() < std::size_t(m_workers))
            m_threads.emplace_back([this] { work(); });
    }
    m_ready.push_back(job);
    m_workAvailable.notify_one();
}

void BackgroundPictureProvider::work()
{
    for (;;) {
        JobPtr job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_workAvailable.wait(lock, [this] { return m_stop || !m_ready.empty(); });
            if (m_stop)
                return;
            job = m_ready.front();
            m_ready.pop_front();
        }
        QImage image;
        if (!job->cancelled)
            image = m_decoder(job->source, job->key.size, job->cancelled);
        {
            // The worker keeps no reference: the job ends its life on the GUI thread.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done.emplace_back(std::move(job), std::move(image));
        }
        const std::uint64_t one = 1;
        while (::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
}

void BackgroundPictureProvider::collect()
{
    std::uint64_t knocks = 0;
    while (::read(m_wake, &knocks, sizeof knocks) < 0 && errno == EINTR) {
    }
    std::vector<std::pair<JobPtr, QImage>> done;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        done.swap(m_done);
    }
    for (auto &[job, image] : done)
        finished(job, std::exchange(image, QImage()));
}

void BackgroundPictureProvider::finished(const JobPtr &job, QImage image)
{
    --m_running;
    if (job->cancelled)
        --m_stopping;
    auto it = m_jobs.find(job->key);
    if (it != m_jobs.end() && it->second == job)
        m_jobs.erase(it);
    job->running = false;
    if (!job->cancelled) {
        m_cache.insert(job->key, image, [this](const PictureKey &key) { return pinned(key); });
        const std::vector<Waiter> waiters = std::move(job->waiters);
        for (const Waiter &w : waiters) {
            if (!w.wanted || w.wanted())
                w.deliver(image);
        }
    }
    // What the cache alone holds is counted against its budget: hold no copy here.
    image = QImage();
    dispatch();
}

} // namespace imaging
