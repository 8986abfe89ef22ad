/*
 * Adapts os::Trash to the core::Trash interface. refusal translates its error codes into core
 * refusals. moveToTrash records each successful move and starts an orphan sweep of the trash
 * folders it used, and putBack restores the newest recorded move.
 */
#include "system/desktoptrash.h"

#include <cerrno>

namespace os {

namespace {

core::TrashRefusal refusal(const std::error_code &error)
{
    if (error == TrashRefused::NoTrash)
        return core::TrashRefusal::NoTrash;
    if (error == TrashRefused::PlaceTaken)
        return core::TrashRefusal::NameTaken;
    if (error == TrashRefused::AlreadyInTrash)
        return core::TrashRefusal::AlreadyInTrash;
    if (error == TrashRefused::NotInTrash)
        return core::TrashRefusal::NotInTrash;
    if (error == TrashRefused::NotTheSame)
        return core::TrashRefusal::NotTheSame;
    // A missing file is treated like a vanished trash folder: both are reported as Gone.
    if (error == TrashRefused::FolderGone || error == std::errc::no_such_file_or_directory)
        return core::TrashRefusal::Gone;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted
        || error == std::errc::read_only_file_system)
        return core::TrashRefusal::NotPermitted;
    return core::TrashRefusal::Failed;
}

// A move that nothing the user may do brings back into reach.
bool lostForGood(core::TrashRefusal refusal)
{
    return refusal == core::TrashRefusal::Gone || refusal == core::TrashRefusal::NotInTrash
           || refusal == core::TrashRefusal::NotTheSame;
}

} // namespace

core::TrashOutcome DesktopTrash::moveToTrash(const std::string &path)
{
    TrashedFile trashed;
    TrashFolders used;
    if (const std::error_code error = m_trash.moveToTrash(path, trashed, &used))
        return {refusal(error), path};
    m_moved.push_back(trashed);
    m_sweeper.sweep(std::move(used), trashed.deleted);
    return {core::TrashRefusal::None, path};
}

core::TrashOutcome DesktopTrash::putBack()
{
    if (m_moved.empty())
        return {core::TrashRefusal::NothingToPutBack, {}};
    // Copied rather than referenced, because pop_back below would leave a reference dangling.
    const TrashedFile last = m_moved.back();
    if (const std::error_code error = m_trash.restore(last)) {
        const core::TrashOutcome refused{refusal(error), last.original};
        // A refusal the user can clear, such as a taken name or a missing permission, keeps the
        // move so the next undo tries it again.
        if (lostForGood(refused.refusal))
            m_moved.pop_back();
        return refused;
    }
    m_moved.pop_back();
    return {core::TrashRefusal::None, last.original};
}

} // namespace os
