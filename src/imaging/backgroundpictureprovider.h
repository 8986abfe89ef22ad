#pragma once

#include "imaging/colour.h"
#include "imaging/decodeschedule.h"
#include "imaging/decodeworkers.h"
#include "imaging/earlypicture.h"
#include "imaging/headermemo.h"
#include "imaging/helperdecode.h"
#include "imaging/picturecache.h"
#include "imaging/pictureprovider.h"
#include "system/systemfilesystem.h"

#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace imaging {

// Decodes on worker threads while the GUI thread goes on handling events, in
// the order the schedule decides (decodeschedule.h). Finished pictures stay in
// a small cache, so that a picture read ahead is answered at once when its
// slot asks; the cache's own pictures are kept within a memory budget.
//
// Create, use and destroy it on the GUI thread; answers are delivered there,
// from the event loop, except cache hits, which are delivered at once.
class BackgroundPictureProvider : public PictureProvider {
public:
    // Runs on a worker: the picture at the size, ready for a slot, or why it cannot
    // be decoded. Should stop early when cancel is set. bothCores: nothing else
    // decodes meanwhile, and the decode may take the other core as well.
    using Decoder =
        std::function<DecodedPicture(const PictureSource &, QSize, const std::atomic<bool> &cancel, bool bothCores)>;

    // colours: the display's; none, an sRGB display. No decoder: decodePicture
    // in those colours, the formats beyond the first four by the helpers of formats.
    BackgroundPictureProvider(int workers, long long cacheBytes, Decoder decoder = {},
                              std::shared_ptr<const ColourTransforms> colours = {},
                              FormatDecoding formats = {});
    ~BackgroundPictureProvider() override;

    // Remembered while the file is unchanged: a file named ahead is not opened again
    // when a decoding box loads it.
    PictureSource source(const std::string &file) override;
    void request(PictureRequest r) override;
    void readAhead(ReadAheadContext context, const std::vector<std::string> &files) override;
    // Begins decoding the file on a worker before anyone asks (earlypicture.h);
    // the schedule says which request it answers, or when it is let go
    // (decodeschedule.h). screen: pixels.
    void prepare(const std::string &file, QSize screen);
    // Where the picture shown at the end is kept for the next start (keptpicture.h),
    // and prepare looks for it; nothing is kept or looked for until this is set.
    void keepShownPictureIn(const std::string &folder) { m_keptFolder = folder; }
    void keepForNextStart(const std::string &file, QSize size) override;
    // The schedule may let the work it held back for the paint go on.
    void painted() override;

    // What it did so far, for tests and measurements.
    struct Counts {
        int decodesStarted = 0;
        int decodesCancelled = 0;   // stopped while running
        int requestsDropped = 0;    // never started: nobody wanted them any more
        int cacheHits = 0;
    };
    Counts counts() const;
    bool idle() const { return m_schedule.idle(); }   // nothing queued or decoding
    int decoding() const { return m_schedule.running(); }
    const PictureCache &cache() const { return m_cache; }

    static int defaultWorkers() { return DecodeWorkers::defaultCount(); }

private:
    struct Waiter {
        PictureDelivery deliver;
        std::function<bool()> wanted;
        std::function<bool()> onScreen;
    };
    // What the schedule's work needs beyond the schedule: the boxes waiting
    // and the task on or for a worker.
    struct Job {
        DecodeTaskPtr task;
        std::vector<Waiter> waiters;
    };

    Job &jobFor(const PictureKey &key, const PictureSource &source);
    // How a picture is made, chosen here alone: from the early picture when it
    // serves, else by the decoder. On a worker, or on the spot when none can answer.
    DecodedPicture decode(DecodeTask &task);
    // Tells the schedule what the waiting boxes say, and does what its plan says.
    void dispatch();
    void tellSchedule();
    void finished(const DecodeTaskPtr &task, DecodedPicture decoded);
    void deliver(const PictureDelivery &to, bool onScreen, const DecodedPicture &decoded);
    // The timer wakes the provider when the schedule stops waiting for a paint.
    void armPaintWait();
    bool pinned(const PictureKey &key) const { return m_schedule.pinned(key); }

    const std::shared_ptr<const ColourTransforms> m_colours;
    const Decoder m_decoder;
    PictureCache m_cache;
    DecodeSchedule m_schedule;
    std::shared_ptr<EarlyPicture> m_early;   // prepared, not yet asked for
    std::string m_keptFolder;
    QTimer m_paintWait;
    const os::SystemFileSystem m_files;
    const FormatDecoding m_formats;
    HeaderMemo m_headers;
    std::map<PictureKey, Job> m_jobs;   // one per work of the schedule
    int m_cacheHits = 0;
    // Last, so that it is gone, its threads joined, before anything they answer to.
    DecodeWorkers m_workers;
};

} // namespace imaging
