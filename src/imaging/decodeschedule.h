#pragma once

#include "imaging/picturekey.h"
#include "imaging/pixelsize.h"
#include "imaging/readaheadcontext.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace imaging {

// What the decoding workers do next, decided with plain calls: no threads, no
// event loop, no pictures; the time is handed in where it matters.
//
// Order: a picture asked for by a box on show comes first, and while one is
// waiting, or is answered but not yet painted, nothing else starts, so the
// picture on screen is painted before its neighbours are decoded; a paint that
// does not come within the paint wait (a covered window gets none) holds nothing
// back after it. Before the first paint, any answer holds the rest back so: a
// start's boxes ask while their window is still hidden, and building and showing
// it needs the cores; after it, an answer for a hidden box holds nothing back.
// When all workers are busy, a slot the user left behind gives its worker up to
// the screen's picture; when it starts with no other decode running beside it, it
// may use both cores, and while the cores are busy with other pictures it has one. Then what the views said they need next, nearest first;
// then the remaining slots; first asked, first served within a rank. While the
// picture on screen is on its way, a running slot that no read-ahead list names
// pauses where it is, and goes on from there afterwards. Work nobody wants any more
// is dropped, or cancelled when it runs. Work only read ahead starts when the
// cache has room for it and for the read-ahead already on its way; the cache gives
// up what it alone holds for the memory of every decode on its way. Memory: work
// starts beside the decodes on their way (stopping ones too) only when all their
// needs fit the picture budget together and none of them, itself included, needs
// more than the solo size; otherwise it waits until nothing runs, and while the
// screen's picture waits for memory nothing passes it.
//
// An early picture, decoded before anyone asks, answers the first asking for its
// file; once a box on screen is answered another picture, it is let go.
class DecodeSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // One picture wanted at one size.
    struct Work {
        long long bytes = 0;           // the answer's expected size
        long long need = 0;            // memory its decode holds at most
        std::uint64_t serial = 0;      // order of asking
        bool running = false;          // on a worker
        bool held = false;             // running, paused for the screen's picture
        // Told by the provider before each plan:
        bool waited = false;           // some box still waits for it
        bool onScreen = false;         // one of those boxes is on screen
        // Set by readAhead:
        ReadAheadContext aheadFor;     // the view whose read-ahead list names it
        int aheadRank = 0;             // its place in that list, from 1
    };

    // A file a view's read-ahead list names, at the size that view would ask for.
    struct Named {
        PictureKey key;
        long long bytes = 0;
        long long need = 0;
        int rank = 0;          // its place in the list, from 1
        bool cached = false;   // already decoded: kept, not decoded again
    };

    struct Plan {
        std::vector<PictureKey> dropped;     // never started: forget them
        std::vector<PictureKey> cancelled;   // running: stop them and forget them
        std::vector<PictureKey> restarted;   // running: stop them, they start again later
        std::vector<PictureKey> started;     // hand them to workers now
        std::vector<PictureKey> held;        // running: pause them where they are
        std::vector<PictureKey> released;    // held: let them go on
        // Started now: the picture on screen, with no other decode running beside it but
        // the held ones. Its decode may take the other core as well.
        std::vector<PictureKey> shared;
    };

    struct Counts {
        int started = 0;
        int cancelled = 0;   // stopped while running, restarts included
        int dropped = 0;     // never started: nobody wanted them any more
    };

    // Asked whether `bytes` more fit in the cache, which may make room for them.
    using MakeRoom = std::function<bool(long long bytes)>;

    // budgetBytes: what the decodes on their way may hold together; soloBytes: a
    // decode that needs more runs alone; paintWait: how long an answer waits for its paint.
    DecodeSchedule(int workers, long long budgetBytes, long long soloBytes,
                   Clock::duration paintWait);

    // A box asks for the picture: its work, added when new.
    Work &ask(const PictureKey &key, long long bytes, long long need);
    // The view's new read-ahead list replaces its old one: what only the old
    // one named is no longer wanted. Returns the keys that now have work.
    std::vector<PictureKey> readAhead(ReadAheadContext context, const std::vector<Named> &named);
    Work *find(const PictureKey &key);

    // Named by a view's current read-ahead list: the cache keeps it longest.
    bool pinned(const PictureKey &key) const;

    // The view asked for a picture of the source size at this size. Another
    // size for a known shape means the view's mode or area changed: what was
    // learnt before holds for no shape any more.
    void learnSize(ReadAheadContext context, PixelSize source, PixelSize size);
    // The size the view would ask for a picture of this shape; none when no
    // picture of that shape was shown yet.
    std::optional<PixelSize> aheadSize(ReadAheadContext context, PixelSize source) const;

    // An early picture of the file is on its way before anyone asks; it stands for
    // any earlier one.
    void prepared(const std::string &file);
    // Whether a box asking for the picture, before ask(), is answered from the early
    // picture: the first asking for its file at a size no work is for yet; true once.
    bool takesEarly(const PictureKey &key);

    // A box was answered a picture; onScreen: it is on show. True when the early
    // picture, if one is still on its way, is to be stopped and let go.
    bool answered(bool onScreen, Clock::time_point now);
    // A box on screen painted the picture it was answered. True when the rest was
    // held back for that paint: a plan may start it now.
    bool painted();
    // When the rest stops waiting for a paint that does not come; none when nothing waits.
    std::optional<Clock::time_point> paintWaitEnds() const { return m_paintWaitEnds; }

    // What to do now; the plan is taken as done when it returns. now: matters
    // only while an answer waits for its paint.
    Plan plan(const MakeRoom &makeRoom, Clock::time_point now);
    // A worker handed back the key's work; cancelled: it had been stopped.
    void finished(const PictureKey &key, bool cancelled);

    int running() const;   // works on workers, the stopping ones included
    bool idle() const { return m_works.empty() && m_stopping.empty(); }
    Counts counts() const { return m_counts; }

private:
    using Rank = std::tuple<int, int, std::uint64_t>;
    Rank rankOf(const Work &work) const;
    long long aheadBytesInFlight() const;
    // The memory the decodes on their way hold, stopping ones included, and the most one holds.
    struct InFlight {
        long long need = 0;
        long long largest = 0;
    };
    InFlight inFlight() const;
    bool fitsBesideInFlight(const Work &work) const;
    void stop(const PictureKey &key, const Work &work);
    std::optional<PictureKey> leftBehind() const;
    void passTime(Clock::time_point now);

    const int m_workers;
    const long long m_budget;
    const long long m_solo;
    const Clock::duration m_paintWait;
    std::map<PictureKey, Work> m_works;
    std::multimap<PictureKey, long long> m_stopping;   // stopped, still on a worker: their needs
    std::uint64_t m_serial = 0;
    std::map<ReadAheadContext, std::vector<PictureKey>> m_ahead;
    std::map<ReadAheadContext, std::map<PixelSize, PixelSize>> m_sizes;   // source -> asked
    Counts m_counts;
    std::optional<Clock::time_point> m_paintWaitEnds;   // an answer is not painted yet
    bool m_firstPainted = false;                        // some box has painted a picture
    std::string m_early;                                // the early picture's file; "" none
};

} // namespace imaging
