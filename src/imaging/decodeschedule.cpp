/*
 * Keeps one Work per wanted picture key and turns them, at each plan() call, into lists of decodes
 * to drop, cancel, restart, start, hold and release. The provider registers wants through ask()
 * and readAhead() and marks waited and onScreen before planning; workers report back through
 * finished(). A stopped decode stays in m_stopping until finished(key, true), so its worker and
 * memory still count. answered(), painted() and passTime() keep the paint wait.
 */
#include "imaging/decodeschedule.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace imaging {

namespace {

// Rank classes, best first.
constexpr int OnScreenClass = 0;
constexpr int AheadClass = 1;
constexpr int SlotClass = 2;

} // namespace

DecodeSchedule::DecodeSchedule(int workers, long long budgetBytes, long long soloBytes,
                               Clock::duration paintWait)
    : m_workers(std::max(1, workers)), m_budget(budgetBytes), m_solo(soloBytes), m_paintWait(paintWait)
{
}

void DecodeSchedule::prepared(const std::string &file)
{
    m_early = file;
}

bool DecodeSchedule::takesEarly(const PictureKey &key)
{
    // Another picture may be asked for before it: a start given a file to open
    // lists the remembered folder first.
    if (m_early.empty() || m_early != key.file || m_works.count(key))
        return false;
    // Cleared, so only the first asking for the file takes the early picture.
    m_early.clear();
    return true;
}

bool DecodeSchedule::answered(bool onScreen, Clock::time_point now)
{
    passTime(now);
    // Each such answer moves the end to now plus the paint wait: with a 200 ms wait, answers at 0
    // and 150 ms hold the rest back until 350 ms.
    if (onScreen || !m_firstPainted)
        m_paintWaitEnds = now + m_paintWait;
    // The start showed another picture first: the early one will not be asked for.
    if (!onScreen || m_early.empty())
        return false;
    m_early.clear();
    return true;
}

bool DecodeSchedule::painted()
{
    m_firstPainted = true;
    // Clears the wait either way and tells whether one was running, so a second paint, or a
    // timeout after a paint, returns false.
    return std::exchange(m_paintWaitEnds, std::nullopt).has_value();
}

void DecodeSchedule::passTime(Clock::time_point now)
{
    // A paint that does not come counts as done once the wait is over.
    if (m_paintWaitEnds && now >= *m_paintWaitEnds)
        painted();
}

DecodeSchedule::Work &DecodeSchedule::ask(const PictureKey &key, long long bytes, long long need)
{
    // Asking again for a known key keeps its first bytes, need and serial, so it neither changes
    // size nor loses its place.
    auto [it, added] = m_works.try_emplace(key);
    if (added) {
        it->second.bytes = bytes;
        it->second.need = need;
        it->second.serial = ++m_serial;
    }
    return it->second;
}

std::vector<PictureKey> DecodeSchedule::readAhead(ReadAheadContext context, const std::vector<Named> &named)
{
    // The view's earlier claims go first: a work it named before but not now is left with no
    // aheadFor, and the next plan() drops or cancels it unless a box still waits for it.
    for (auto &entry : m_works) {
        if (entry.second.aheadFor == context)
            entry.second.aheadFor = ReadAheadContext();
    }
    std::vector<PictureKey> &list = m_ahead[context];
    list.clear();
    std::vector<PictureKey> worked;
    for (const Named &n : named) {
        list.push_back(n.key);
        if (n.cached)
            continue;
        Work &work = ask(n.key, n.bytes, n.need);
        work.aheadFor = context;
        work.aheadRank = n.rank;
        worked.push_back(n.key);
    }
    return worked;
}

DecodeSchedule::Work *DecodeSchedule::find(const PictureKey &key)
{
    auto it = m_works.find(key);
    return it == m_works.end() ? nullptr : &it->second;
}

bool DecodeSchedule::pinned(const PictureKey &key) const
{
    return std::any_of(m_ahead.begin(), m_ahead.end(), [&](const auto &entry) {
        return std::find(entry.second.begin(), entry.second.end(), key) != entry.second.end();
    });
}

void DecodeSchedule::learnSize(ReadAheadContext context, PixelSize source, PixelSize size)
{
    auto &sizes = m_sizes[context];
    auto it = sizes.find(source);
    // A known source now asked at another size empties the context's whole map before the new pair
    // goes in: 4000x3000 learnt as 800x600, then asked at 1200x900, forgets every other shape too.
    if (it != sizes.end() && it->second != size)
        sizes.clear();
    sizes[source] = size;
}

std::optional<PixelSize> DecodeSchedule::aheadSize(ReadAheadContext context, PixelSize source) const
{
    auto sizes = m_sizes.find(context);
    if (sizes == m_sizes.end())
        return std::nullopt;
    auto it = sizes->second.find(source);
    if (it == sizes->second.end())
        return std::nullopt;
    return it->second;
}

int DecodeSchedule::running() const
{
    const auto count = std::count_if(m_works.begin(), m_works.end(),
                                     [](const auto &entry) { return entry.second.running; });
    return int(count + m_stopping.size());
}

DecodeSchedule::InFlight DecodeSchedule::inFlight() const
{
    InFlight sum;
    const auto add = [&sum](long long need) {
        sum.need += need;
        sum.largest = std::max(sum.largest, need);
    };
    for (const auto &entry : m_works) {
        if (entry.second.running)
            add(entry.second.need);
    }
    for (const auto &entry : m_stopping)
        add(entry.second);
    return sum;
}

bool DecodeSchedule::fitsBesideInFlight(const Work &work) const
{
    // With nothing running any work starts, even one over the solo size or the budget.
    if (running() == 0)
        return true;
    const InFlight flying = inFlight();
    // With a budget of 100 and a solo size of 60, beside a running need of 40 a work needing 50
    // starts (90 fits), one needing 70 does not.
    return work.need <= m_solo && flying.largest <= m_solo && flying.need + work.need <= m_budget;
}

void DecodeSchedule::stop(const PictureKey &key, const Work &work)
{
    // A multimap, since one key can be stopping twice, restarted and then stopped again before its
    // first worker handed it back.
    m_stopping.emplace(key, work.need);
    ++m_counts.cancelled;
}

DecodeSchedule::Rank DecodeSchedule::rankOf(const Work &work) const
{
    // Compared class first, then list place, then serial: ahead rank 1 asked ninth beats rank 2
    // asked third.
    if (work.onScreen)
        return {OnScreenClass, 0, work.serial};
    if (!work.aheadFor.isNone())
        return {AheadClass, work.aheadRank, work.serial};
    return {SlotClass, 0, work.serial};
}

long long DecodeSchedule::aheadBytesInFlight() const
{
    long long sum = 0;
    for (const auto &entry : m_works) {
        if (entry.second.running && !entry.second.waited)
            sum += entry.second.bytes;
    }
    return sum;
}

std::optional<PictureKey> DecodeSchedule::leftBehind() const
{
    // Only a slot the user has left behind gives way, the one asked for last:
    // what lies ahead of him will be on screen next.
    const std::pair<const PictureKey, Work> *victim = nullptr;
    for (const auto &entry : m_works) {
        const Work &work = entry.second;
        if (work.running && std::get<0>(rankOf(work)) == SlotClass
            && (!victim || work.serial > victim->second.serial))
            victim = &entry;
    }
    if (!victim)
        return std::nullopt;
    return victim->first;
}

DecodeSchedule::Plan DecodeSchedule::plan(const MakeRoom &makeRoom, Clock::time_point now)
{
    passTime(now);
    Plan plan;
    for (auto it = m_works.begin(); it != m_works.end();) {
        const Work &work = it->second;
        // Works no box waits for and no read-ahead list names leave now.
        if (work.waited || !work.aheadFor.isNone()) {
            ++it;
            continue;
        }
        if (work.running) {
            stop(it->first, work);
            plan.cancelled.push_back(it->first);
        } else {
            ++m_counts.dropped;
            plan.dropped.push_back(it->first);
        }
        it = m_works.erase(it);
    }

    bool screenWaiting = m_paintWaitEnds.has_value();   // a picture on screen is queued, decoding or painting
    std::vector<std::pair<Rank, std::pair<const PictureKey, Work> *>> queued;
    for (auto &entry : m_works) {
        const Rank rank = rankOf(entry.second);
        screenWaiting = screenWaiting || std::get<0>(rank) == OnScreenClass;
        if (!entry.second.running)
            queued.emplace_back(rank, &entry);
    }
    std::sort(queued.begin(), queued.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });

    for (const auto &[rank, entry] : queued) {
        Work &work = entry->second;
        if (screenWaiting && std::get<0>(rank) != OnScreenClass)
            break;
        if (running() >= m_workers) {
            // One stopping decode frees a worker soon enough.
            if (std::get<0>(rank) == OnScreenClass && m_stopping.empty()) {
                if (const std::optional<PictureKey> victim = leftBehind()) {
                    // Its slot still wants it: it starts again when a worker is free.
                    Work &stopped = m_works[*victim];
                    stop(*victim, stopped);
                    // Back in the queue at its old serial; its stopped decode counts in m_stopping
                    // meanwhile.
                    stopped.running = false;
                    stopped.held = false;
                    plan.restarted.push_back(*victim);
                }
            }
            break;
        }
        if (!fitsBesideInFlight(work)) {
            // A screen work that does not fit ends the loop so nothing passes it; other works are
            // skipped.
            if (std::get<0>(rank) == OnScreenClass)
                break;
            continue;
        }
        // Only work no box waits for asks the cache, for its bytes plus the read-ahead already
        // running.
        if (!work.waited && makeRoom && !makeRoom(aheadBytesInFlight() + work.bytes))
            continue;
        // Set first, so inFlight() below counts this work's need too.
        work.running = true;
        // What the decodes on their way hold counts against the cache: it gives up what
        // it alone holds for them, as far as it can.
        if (makeRoom)
            makeRoom(inFlight().need);
        ++m_counts.started;
        plan.started.push_back(entry->first);
    }

    // A slot the user left behind would take a share of a busy machine's cores
    // from the picture he waits for.
    int busy = int(m_stopping.size());   // workers decoding, not held
    for (auto &[key, work] : m_works) {
        const bool hold = screenWaiting && work.running && std::get<0>(rankOf(work)) == SlotClass;
        if (hold != work.held) {
            work.held = hold;
            (hold ? plan.held : plan.released).push_back(key);
        }
        busy += work.running && !work.held;
    }
    // busy is 1 only when the just-started screen work is the one worker decoding, not held.
    if (busy == 1 && plan.started.size() == 1 && std::get<0>(rankOf(m_works[plan.started.front()])) == OnScreenClass)
        plan.shared.push_back(plan.started.front());
    return plan;
}

void DecodeSchedule::finished(const PictureKey &key, bool cancelled)
{
    if (cancelled) {
        // Removes one stopping entry; the key's Work, if restarted, stays wanted.
        if (auto it = m_stopping.find(key); it != m_stopping.end())
            m_stopping.erase(it);
        return;
    }
    // A decode that came back done ends its work, whatever flags it had.
    m_works.erase(key);
}

} // namespace imaging
