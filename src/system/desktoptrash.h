#pragma once

#include "core/trash.h"
#include "system/orphansweeper.h"
#include "system/trash.h"

#include <vector>

namespace os {

// The desktop's trash as the views use it: the moves of this run are kept, so that each
// undo puts back the most recent one not yet put back.
class DesktopTrash : public core::Trash {
public:
    explicit DesktopTrash(os::Trash trash) : m_trash(std::move(trash)) {}

    core::TrashOutcome moveToTrash(const std::string &path) override;
    core::TrashOutcome putBack() override;

    // The orphans of the trash moved into last are gone, for whoever needs to know.
    void waitForSweep() { m_sweeper.waitUntilIdle(); }

private:
    os::Trash m_trash;
    std::vector<TrashedFile> m_moved;   // oldest first
    OrphanSweeper m_sweeper;
};

} // namespace os
