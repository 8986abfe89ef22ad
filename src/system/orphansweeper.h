#pragma once

#include "system/trash.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>

namespace os {

// Removes a trash's orphaned information files (removeOrphans) on a thread of its own,
// so that a move into a trash of many entries never waits for them to be read. One
// sweep runs at a time; of the sweeps asked for meanwhile only the latest waits.
class OrphanSweeper {
public:
    OrphanSweeper() = default;
    ~OrphanSweeper();   // stops a running sweep between two entries
    OrphanSweeper(const OrphanSweeper &) = delete;
    OrphanSweeper &operator=(const OrphanSweeper &) = delete;

    void sweep(TrashFolders trash, std::time_t now);
    void waitUntilIdle();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::pair<TrashFolders, std::time_t>> m_waiting;
    bool m_busy = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;   // started at the first sweep
};

} // namespace os
