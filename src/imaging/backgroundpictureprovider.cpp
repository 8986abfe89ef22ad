/*
 * Answers picture requests on the calling thread while worker threads decode. A request is
 * answered at once from the cache or from the kept picture of an early decode; otherwise it joins
 * a Job, which holds one DecodeTask and the waiters for its key. Requests, read-ahead, paints and
 * finished decodes all lead to dispatch. dispatch updates what the schedule knows about the
 * waiters, trims the cache and carries out the schedule's plan. The worker calls decode and then
 * finished, which caches the image, answers the waiters still wanted and dispatches again. prepare
 * starts one early decode before any request, and a single-shot timer runs dispatch when the
 * schedule's paint wait ends.
 */
#include "imaging/backgroundpictureprovider.h"

#include "imaging/keptpicture.h"
#include "imaging/picturememory.h"
#include "imaging/tunables.h"
#include "system/configfolder.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace imaging {

namespace {

DecodeTaskPtr newTask(const PictureKey &key, const PictureSource &source)
{
    auto task = std::make_shared<DecodeTask>();
    task->key = key;
    task->source = source;
    return task;
}

} // namespace

// With no transforms given, an empty ColourTransforms is used. With no decoder, decodePicture runs
// with those transforms and the format helpers, and bothCores chooses the JpegSplit.
BackgroundPictureProvider::BackgroundPictureProvider(int workers, long long cacheBytes, Decoder decoder,
                                                     std::shared_ptr<const ColourTransforms> colours,
                                                     FormatDecoding formats)
    : m_colours(colours ? std::move(colours) : std::make_shared<const ColourTransforms>()),
      m_decoder(decoder ? std::move(decoder)
                        : Decoder([colours = m_colours, helpers = formats.helpers](
                                      const PictureSource &source, QSize size, const std::atomic<bool> &cancel,
                                      bool bothCores) {
                              return decodePicture(source, size, &cancel, colours.get(), helpers.get(),
                                                   JpegSplit{bothCores});
                          })),
      m_cache(cacheBytes),
      m_schedule(workers, pictureBudgetBytes(), SoloDecodeBytes, PaintWait),
      m_formats(std::move(formats)),
      m_headers(m_formats.choice),
      m_workers(
          workers, [this](DecodeTask &task) { return decode(task); },
          [this](const DecodeTaskPtr &task, DecodedPicture decoded) { finished(task, std::move(decoded)); })
{
    // Single-shot: armPaintWait starts it again for each new end of the wait, or stops it.
    m_paintWait.setSingleShot(true);
    QObject::connect(&m_paintWait, &QTimer::timeout, [this] { dispatch(); });
}

void BackgroundPictureProvider::painted()
{
    // A new plan is made only when the schedule's painted returns true.
    if (m_schedule.painted())
        dispatch();
}

void BackgroundPictureProvider::deliver(const PictureDelivery &to, bool onScreen, const DecodedPicture &decoded)
{
    // An answer with an image that the schedule counts as answered cancels and releases any early
    // decode still held. The delivery happens either way, even for a null image.
    if (!decoded.image.isNull() && m_schedule.answered(onScreen, DecodeSchedule::Clock::now()) && m_early) {
        m_early->cancel();
        m_early.reset();
    }
    to(decoded);
}

void BackgroundPictureProvider::armPaintWait()
{
    const std::optional<DecodeSchedule::Clock::time_point> ends = m_schedule.paintWaitEnds();
    if (!ends) {
        m_paintWait.stop();
        return;
    }
    // Rounded up: a timer that fires before the wait is over would find nothing to do.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*ends - DecodeSchedule::Clock::now());
    // An end already past gives a zero delay, so the timer fires at once.
    m_paintWait.start(std::max(left, std::chrono::milliseconds(0)));
}

BackgroundPictureProvider::~BackgroundPictureProvider()
{
    // Running decodes stop early; the workers are joined next.
    for (auto &entry : m_jobs)
        entry.second.task->cancel();
    if (m_early)
        m_early->cancel();
}

void BackgroundPictureProvider::prepare(const std::string &file, QSize screen)
{
    // Nothing is prepared without workers, a file or a screen size. A new prepare cancels the
    // early decode before it.
    if (!m_workers.canRun() || file.empty() || screen.isEmpty())
        return;
    if (m_early)
        m_early->cancel();
    // The kept file is passed only when a kept folder is set, and an empty path otherwise.
    m_early = std::make_shared<EarlyPicture>(file, screen, m_keptFolder.empty() ? std::string() : keptFile(m_keptFolder),
                                             m_colours->displayTag(), m_formats.choice);
    // Lets takesEarly hand this early decode to the request that matches it.
    m_schedule.prepared(file);
    m_workers.runAside([early = m_early] { early->decode(); });
}

void BackgroundPictureProvider::keepForNextStart(const std::string &file, QSize size)
{
    if (m_keptFolder.empty())
        return;
    // Stores the newest cached image of the file at this size, with the display tag. Nothing is
    // written without such an image or when the folder cannot be made.
    const auto shown = m_cache.newest(file, pixelSize(size));
    if (!shown || !os::makeFolders(m_keptFolder))
        return;
    writeKeptPicture(keptFile(m_keptFolder), KeptPicture{shown->first, m_colours->displayTag(), shown->second});
}

DecodedPicture BackgroundPictureProvider::decode(DecodeTask &task)
{
    // A task that carries an early decode first tries to finish it, running its side work through
    // runAside; only when that gives no image does the ordinary decoder run.
    if (task.early) {
        const auto share = [this](std::function<void()> work) { m_workers.runAside(std::move(work)); };
        const std::optional<QImage> made =
            task.early->finish(task.source, qSize(task.key.size), m_colours, task.cancelled, share);
        if (made)
            return *made;
    }
    return m_decoder(task.source, qSize(task.key.size), task.cancelled, task.bothCores);
}

BackgroundPictureProvider::Counts BackgroundPictureProvider::counts() const
{
    const DecodeSchedule::Counts s = m_schedule.counts();
    return {s.started, s.cancelled, s.dropped, m_cacheHits};
}

BackgroundPictureProvider::Job &BackgroundPictureProvider::jobFor(const PictureKey &key,
                                                                   const PictureSource &source)
{
    // operator[] makes an empty Job for a new key. The task is created only once, so later calls
    // for the key keep its first source.
    Job &job = m_jobs[key];
    if (!job.task)
        job.task = newTask(key, source);
    return job;
}

PictureSource BackgroundPictureProvider::source(const std::string &file)
{
    // A negative byte count means the file has no stamp.
    const core::FileStamp stamp = m_files.stamp(file);
    // A file that cannot be looked at has no stamp to know its header by.
    if (stamp.bytes < 0)
        return PictureProvider::source(file);
    return m_headers.sourceOf(file, stamp);
}

// The request's header was read through the file it names, and its stamp tells the
// file's state then: the picture is known by that, with no further look at the file.
void BackgroundPictureProvider::request(PictureRequest r)
{
    // The key joins file, pixel size, stamp and orientation, so a changed file, another size or a
    // turn is a separate cache entry and job.
    const PictureKey key{r.source.file, pixelSize(r.size), r.source.stamp, r.source.orientation};
    if (!m_workers.canRun()) {
        // Without workers, the decode runs right here and is delivered directly, past the cache
        // and the schedule.
        r.deliver(decode(*newTask(key, r.source)));
        return;
    }
    // Records the size at which a picture of this shape is asked for in this context; readAhead
    // reads it back through aheadSize.
    if (!r.context.isNone())
        m_schedule.learnSize(r.context, pixelSize(pictureSize(r.source)), key.size);
    // Only stamped sources are remembered and looked up in the cache; unstamped ones are always
    // decoded.
    if (key.stamp.bytes >= 0) {
        m_headers.remember(r.source);
        const QImage hit = m_cache.find(key);
        if (!hit.isNull()) {
            ++m_cacheHits;
            // onScreen is optional: a request without it counts as off screen.
            deliver(r.deliver, r.onScreen && r.onScreen(), hit);
            dispatch();
            return;
        }
    }
    std::shared_ptr<EarlyPicture> early;
    if (m_schedule.takesEarly(key))
        early = std::exchange(m_early, nullptr);
    // A kept picture read already is answered at once, so the window's first frame can show it.
    if (early && key.stamp.bytes >= 0) {
        if (const std::optional<QImage> kept = early->keptAnswer(r.source, r.size)) {
            // A kept answer is cached like a finished decode, under the pinned test.
            m_cache.insert(key, *kept, [this](const PictureKey &k) { return pinned(k); });
            deliver(r.deliver, r.onScreen && r.onScreen(), *kept);
            dispatch();
            return;
        }
    }
    // A second request for the same key joins the same Job as another waiter rather than starting
    // another task.
    m_schedule.ask(key, pictureBytes(r.source, r.size), decodeNeed(r.source, r.size));
    Job &job = jobFor(key, r.source);
    if (early)
        job.task->early = std::move(early);
    job.waiters.push_back({std::move(r.deliver), std::move(r.wanted), std::move(r.onScreen)});
    dispatch();
}

void BackgroundPictureProvider::readAhead(ReadAheadContext context, const std::vector<std::string> &files)
{
    std::vector<DecodeSchedule::Named> named;
    std::map<PictureKey, PictureSource> sources;
    int rank = 0;
    for (const std::string &file : files) {
        // rank counts every entry, skipped ones included, so each file keeps its place in the
        // caller's nearest-first order.
        ++rank;
        if (file.empty())
            continue;
        const core::FileStamp stamp = m_files.stamp(file);
        if (stamp.bytes < 0)
            continue;
        const PictureSource source = m_headers.sourceOf(file, stamp);
        if (source.isNull() || source.stamp.bytes < 0)
            continue;
        const std::optional<PixelSize> size = m_schedule.aheadSize(context, pixelSize(pictureSize(source)));
        if (!size)
            continue;   // no picture of this shape shown yet: its size is not known
        const PictureKey key{file, *size, source.stamp, source.orientation};
        // The contains flag tells the schedule which read-ahead pictures are already cached.
        named.push_back({key, pictureBytes(source, qSize(*size)), decodeNeed(source, qSize(*size)), rank,
                         m_cache.contains(key)});
        sources[key] = source;
    }
    for (const PictureKey &key : m_schedule.readAhead(context, named))
        jobFor(key, sources[key]);
    dispatch();
}


void BackgroundPictureProvider::tellSchedule()
{
    for (auto &[key, job] : m_jobs) {
        // Waiters whose boxes moved on are forgotten, so they hold nothing up.
        auto gone = std::remove_if(job.waiters.begin(), job.waiters.end(),
                                   [](const Waiter &w) { return w.wanted && !w.wanted(); });
        job.waiters.erase(gone, job.waiters.end());
        DecodeSchedule::Work *work = m_schedule.find(key);
        if (!work)
            continue;
        // waited and onScreen are worked out afresh on every dispatch.
        work->waited = !job.waiters.empty();
        work->onScreen = std::any_of(job.waiters.begin(), job.waiters.end(),
                                     [](const Waiter &w) { return w.onScreen && w.onScreen(); });
    }
}

// Nothing here delivers an answer, and the boxes' answers to the questions ask nothing
// of the provider: a plan is never made inside another.
void BackgroundPictureProvider::dispatch()
{
    tellSchedule();
    const auto pinnedKey = [this](const PictureKey &key) { return pinned(key); };
    // Keys for which pinned returns true are spared by the trim, and by makeRoom when the plan
    // asks for space.
    m_cache.trim(pinnedKey);
    const DecodeSchedule::Plan plan = m_schedule.plan(
        [&](long long bytes) { return m_cache.makeRoom(bytes, pinnedKey); }, DecodeSchedule::Clock::now());

    // Dropped keys just lose their Job, and with it their waiters, who get no answer; cancelled
    // keys first signal their task.
    for (const PictureKey &key : plan.dropped)
        m_jobs.erase(key);
    for (const PictureKey &key : plan.cancelled) {
        m_jobs[key].task->cancel();
        m_jobs.erase(key);
    }
    for (const PictureKey &key : plan.restarted) {
        Job &job = m_jobs[key];
        job.task->cancel();
        // The fresh task keeps the key, the source and the Job's waiters. The old one ends as
        // cancelled, so its result is not used.
        job.task = newTask(key, job.task->source);
    }
    for (const PictureKey &key : plan.held)
        m_jobs[key].task->hold.set(true);
    for (const PictureKey &key : plan.released)
        m_jobs[key].task->hold.set(false);
    // decode passes this flag on to the decoder as the JpegSplit.
    for (const PictureKey &key : plan.shared)
        m_jobs[key].task->bothCores = true;
    for (const PictureKey &key : plan.started)
        m_workers.run(m_jobs[key].task);
    armPaintWait();
}

void BackgroundPictureProvider::finished(const DecodeTaskPtr &task, DecodedPicture decoded)
{
    // The schedule hears of every end, cancelled or not. A cancelled result is neither cached nor
    // delivered, and a restarted key's Job stays for its new task.
    m_schedule.finished(task->key, task->cancelled);
    if (!task->cancelled) {
        auto it = m_jobs.find(task->key);
        std::vector<Waiter> waiters;
        if (it != m_jobs.end()) {
            // The waiters are moved out before the Job is erased, so they can still be answered
            // after it is gone.
            waiters = std::move(it->second.waiters);
            m_jobs.erase(it);
        }
        m_cache.insert(task->key, decoded.image, [this](const PictureKey &key) { return pinned(key); });
        for (const Waiter &w : waiters) {
            // A waiter without a wanted test is always answered.
            if (!w.wanted || w.wanted())
                deliver(w.deliver, w.onScreen && w.onScreen(), decoded);
        }
    }
    // What the cache alone holds is counted against its budget: hold no copy here.
    decoded.image = QImage();
    dispatch();
}

} // namespace imaging
