#include "imaging/decodeworkers.h"

#include "imaging/tunables.h"
#include "system/fullio.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace imaging {

int DecodeWorkers::defaultCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::clamp(cores, 1u, unsigned(MaxDecodeWorkers)));
}

DecodeWorkers::DecodeWorkers(int threads, Decode decode, Done done)
    : m_threadCount(std::max(1, threads)), m_decode(std::move(decode)), m_done(std::move(done))
{
    // A knock on an event counter rather than a posted event: the hand-over then
    // goes through our own lock only.
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake >= 0) {
        m_wakeWatch = std::make_unique<QSocketNotifier>(m_wake, QSocketNotifier::Read);
        QObject::connect(m_wakeWatch.get(), &QSocketNotifier::activated, [this] { collect(); });
    }
}

DecodeWorkers::~DecodeWorkers()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_ready.clear();
    }
    m_workAvailable.notify_all();
    for (std::thread &t : m_threads)
        t.join();
    m_wakeWatch.reset();
    if (m_wake >= 0)
        ::close(m_wake);
}

void DecodeWorkers::startThreads()
{
    // Threads start with the first work, so a pipeline that is never asked costs
    // none; only the GUI thread starts them, and only before it could be tearing them down.
    while (m_threads.size() < std::size_t(m_threadCount))
        m_threads.emplace_back([this] { work(); });
}

void DecodeWorkers::run(DecodeTaskPtr task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    startThreads();
    m_ready.push_back({std::move(task), {}});
    m_workAvailable.notify_one();
}

void DecodeWorkers::runAside(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_threads.empty())
        startThreads();   // from the GUI thread: a worker asking has threads started already
    m_ready.push_front({nullptr, std::move(work)});
    m_workAvailable.notify_one();
}

void DecodeWorkers::work()
{
    for (;;) {
        Item item;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_workAvailable.wait(lock, [this] { return m_stop || !m_ready.empty(); });
            if (m_stop)
                return;
            item = std::move(m_ready.front());
            m_ready.pop_front();
        }
        if (item.aside) {
            item.aside();
            continue;
        }
        DecodeTaskPtr task = std::move(item.task);
        DecodedPicture decoded;
        if (!task->cancelled) {
            const DecodeHold::Scope held(task->hold);
            decoded = m_decode(*task);
        }
        {
            // The worker keeps no reference: the task ends its life on the GUI thread.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished.emplace_back(std::move(task), std::move(decoded));
        }
        const std::uint64_t one = 1;
        os::writeAll(m_wake, std::string_view(reinterpret_cast<const char *>(&one), sizeof one));
    }
}

void DecodeWorkers::collect()
{
    std::uint64_t knocks = 0;
    os::readSome(m_wake, &knocks, sizeof knocks);
    std::vector<std::pair<DecodeTaskPtr, DecodedPicture>> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        finished.swap(m_finished);
    }
    for (auto &[task, decoded] : finished)
        m_done(task, std::exchange(decoded, DecodedPicture()));
}

} // namespace imaging
