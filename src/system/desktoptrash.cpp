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
    if (error == TrashRefused::FolderGone || error == std::errc::no_such_file_or_directory)
        return core::TrashRefusal::Gone;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted
        || error == std::errc::read_only_file_system)
        return core::TrashRefusal::NotPermitted;
    return core::TrashRefusal::Failed;
}

} // namespace

core::TrashOutcome DesktopTrash::moveToTrash(const std::string &path)
{
    TrashedFile trashed;
    if (const std::error_code error = m_trash.moveToTrash(path, trashed))
        return {refusal(error), path};
    m_moved.push_back(trashed);
    return {core::TrashRefusal::None, path};
}

core::TrashOutcome DesktopTrash::putBack()
{
    if (m_moved.empty())
        return {core::TrashRefusal::NothingToPutBack, {}};
    const TrashedFile &last = m_moved.back();
    if (const std::error_code error = m_trash.restore(last))
        return {refusal(error), last.original};
    core::TrashOutcome back{core::TrashRefusal::None, last.original};
    m_moved.pop_back();
    return back;
}

} // namespace os
