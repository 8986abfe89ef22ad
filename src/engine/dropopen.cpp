// Opening a dropped folder, or a dropped picture in its folder.
#include "engine/engine.h"
#include "engine/imagename.h"
#include "core/folderpath.h"

namespace engine {

void Engine::DropOpen(const core::DropPaths &paths)
{
    if (paths.empty())
        return;
    const std::string dropped = paths.front();
    const DropTarget target = dropTarget(m_files, dropped);

    if (target == DropTarget::Folder) {
        m_state.OutFlag = true;
        if (!m_c.Dir1->setPath(dropped) || !m_c.Drive1->setDrive(dropped))
            return;
        if (dropped != m_shared.path)
            openFolder(dropped);
        return;
    }
    if (target != DropTarget::Picture)
        return;

    // A file in a drive's root opens that root, named as the folder list names it.
    const std::string folder = core::folderPart(dropped);
    if (folder.empty())
        return;
    const std::string file = core::namePart(dropped);

    m_state.OutFlag = true;
    if (!m_c.Dir1->setPath(folder) || !m_c.Drive1->setDrive(dropped))
        return;

    if (folder == m_shared.path) {
        if (m_list.window().now == file)
            return;
        const int at = m_list.indexOf(file);
        if (at >= 0)
            m_list.select(at);
        Lapper(core::Para::Redisplay);
        return;
    }

    // Another folder: list it and select the dropped file. A folder that cannot be
    // listed leaves the current folder and its list as they are.
    if (!m_c.File1->setPath(folder))
        return;
    m_shared.path = folder;
    m_state.NowPic->setVisible(false);
    listAfresh(file);   // empty when the dropped file vanished meanwhile
}

} // namespace engine
